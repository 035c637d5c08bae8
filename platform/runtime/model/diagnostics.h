#pragma once

// What the parsers and the compiler find wrong with a text.

#include "kz/compiler/compiler.h"

#include <string>
#include <vector>

namespace kz::vm {

// Shown as "C0015". Users look these up, so a number keeps its meaning.
enum class Fault : int {
    Syntax = 1,
    BadLiteral = 2,
    Unterminated = 3,
    Unsupported = 4,
    TooComplex = 5,
    UnknownType = 10,
    UnknownFunction = 11,
    UnknownEvent = 12,
    UnknownEnumValue = 13,
    UnknownAncestor = 14,
    UnknownVariable = 15,
    Duplicate = 16,
    TypeMismatch = 20,
    BadArguments = 21,
    NotAssignable = 22,
    NoAccess = 23,
    Misplaced = 24,
    BadOverride = 25,
    Library = 30,
    Orphan = 40,
    Unused = 41,
};

struct Diagnostic {
    Fault fault;
    std::wstring text;
    int line = 0;
    int column = 0;
    MessageKind kind = MessageKind::Error;
};
using Diagnostics = std::vector<Diagnostic>;

} // namespace kz::vm
