#pragma once

// The user's shortcuts: in the registry, in the accelerator tables, and in the menu texts.

#include "kz/shell/sheets.h"
#include "shell/tools/shortcut_table.h"

namespace kz::tools {

// Whether a command's shortcut is kept in the frame's table.
bool KZ_IsFrameCommand(UINT command);

ShortcutTable BuiltInFrameShortcuts(const tagThis* context);

// A command takes its keys from the frame's table first.
void WriteKeyTexts(HMENU menu, const ShortcutTable& frame, const ShortcutTable& sheet = {});

// Stores the table, and puts it in effect for the sheet or, for null, the frame.
void KZ_WriteShortcuts(tagThis* context, tagSheet* sheet, const ShortcutTable& table);

} // namespace kz::tools
