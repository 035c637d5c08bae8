#pragma once

// Changes to the items of a painter's menu.

#include "kz/painters/events.h"

#include <string>

namespace kz {

void EnableCommand(HMENU menu, CommandId command, bool enabled);
void CheckCommand(HMENU menu, CommandId command, bool checked);
// Keeps the name of the item's shortcut. False when the menu has no such item.
bool RenameMenuItem(HMENU menu, CommandId command, const std::wstring& text);

// Gives the items the states that the views have reported.
void ApplyCommandStates(HMENU menu, const KZWS_CommandStateList& list);

} // namespace kz
