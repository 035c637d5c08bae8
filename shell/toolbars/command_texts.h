#pragma once

#include "kz/runtime/commands.h"
#include "kz/shell/context.h"

#include <string>

namespace kz {

enum class CommandString {
    // The micro-help.
    Help,
    // "Short text,Tip"
    Button,
};

// From the module's string table, or the shell's; from the user's definition; or from the toolbar's owner. Empty when
// the command has none.
std::wstring KZ_ToolBarCommandString(tagThis* context, HINSTANCE module, CommandId command, CommandString which);

} // namespace kz
