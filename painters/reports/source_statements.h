#pragma once

// An object's source split into its top-level statements, each of a kind that the reports print differently.

#include <string>
#include <string_view>
#include <vector>

namespace kz {

enum class StatementKind : int {
    Other = 0,
    Variables = 1, // global or shared variables
    Structure = 3,
    Event = 4,
    Function = 5,
    Subroutine = 6,
    Prototypes = 7,
    InstanceVariables = 8,
};

struct Statement {
    StatementKind kind;
    std::wstring text; // its lines, the end line included, each ending in CR LF
};

std::vector<Statement> SplitStatements(std::wstring_view source);

// The text without the access word in front ("public function ..." gives "function ...").
std::wstring_view WithoutAccess(std::wstring_view text);

} // namespace kz
