#pragma once

// Reads the blocks of object source into declarations. What cannot be read is reported and left out.

#include "platform/runtime/model/declarations.h"
#include "platform/runtime/model/lexer.h"

#include <optional>

namespace kz::vm {

enum class BlockKind {
    Unknown,
    Forward,
    ForwardPrototypes,
    Namespace,
    Type,
    InstanceVariables,
    SharedVariables,
    GlobalVariables,
    Prototypes,
    Script,
    GlobalVariable, // "global w_main w_main"
};

// Of the block that starts at the reader's position, or at the start of the text.
BlockKind ClassifyBlock(const TokenReader& reader);
BlockKind ClassifyBlock(std::wstring_view text);

// Whole blocks, with their first and last lines. Lines count from the one behind the first.
std::optional<TypeDecl> ParseTypeBlock(std::wstring_view text, Diagnostics& errors);
VariableDecls ParseVariablesBlock(std::wstring_view text, Diagnostics& errors);
std::vector<Prototype> ParsePrototypesBlock(std::wstring_view text, Diagnostics& errors);
std::optional<ScriptParts> SplitScript(std::wstring_view text, Diagnostics& errors);
// What stands between "forward" and "end forward".
ForwardDecls ParseForwardDecls(std::wstring_view text, Diagnostics& errors);

// The pieces, for the script compiler and the system class table. They throw a Diagnostic.
void ReadTypeName(TokenReader& reader, VariableDecl& variable);
void ReadArrayBounds(TokenReader& reader, VariableDecl& variable);
// A line of one or more variables, or of one indirect variable, which only instance variables may be.
void ReadVariables(TokenReader& reader, Access access, VariableDecls& variables, bool areInstanceVariables = false);
// What follows the word "event" in a type declaration.
Prototype ReadEventDecl(TokenReader& reader);
// "integer Open(create window target)"
Prototype ReadSystemFunction(TokenReader& reader);

} // namespace kz::vm
