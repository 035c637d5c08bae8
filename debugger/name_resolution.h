#pragma once

// Finds the variable that a path such as "w_main(win)::orders[2, 1].total" names in the stopped application.

#include "debugger/variables.h"

#include <variant>

namespace kz {

// The numbers are those of the debugger's messages.
enum class PathError : TextId {
    NotFound = 10221,
    UnexpectedCharacter = 10239,
    IdentifierExpected = 10240,
    IncompleteSubscripts = 10241,
};

// The preferred scope is looked at first.
std::variant<tagDebugVar, PathError> ResolvePath(RuntimeSession* session, std::wstring_view path,
                                                 VariableScope preference);

} // namespace kz
