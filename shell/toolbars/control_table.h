#pragma once

#include "kz/runtime/toolbar.h"

namespace kz {

// The description of a toolbar item that is more than a button; null for the other commands.
const KZ_ToolbarControlRow* FindControlRow(CommandId command);

constexpr bool IsControlCommand(CommandId command)
{
    constexpr CommandId kLastControl = 819;
    return command >= cmd::StyleText && command <= kLastControl;
}

} // namespace kz
