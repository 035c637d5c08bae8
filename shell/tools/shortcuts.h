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
// From the one call to the other the menus' key texts are kept and not written: the start holds them until the frame
// is idle, or a menu is about to open.
void HoldKeyTexts();
void WriteHeldKeyTexts();

// The accelerator table id under which the sheet's or, for null, the frame's shortcuts are saved.
UINT ShortcutTableId(const tagSheet* sheet);

// False when no table is saved under the id; the table is then left as it was.
bool KZ_ReadShortcuts(tagThis* context, UINT tableId, ShortcutTable& table);
// Replaces the table saved under the id.
void KZ_WriteShortcuts(tagThis* context, UINT tableId, int count, const ACCEL* records);

// Makes the table the current one of the sheet or, for null, the frame.
void PutInEffect(tagThis* context, tagSheet* sheet, const ShortcutTable& table);

} // namespace kz::tools
