#pragma once

// The style bar: keeps its controls in step with each other and with the sheet's font, and reports changes.

#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"

namespace kz {

void KZ_SheetInitStyleBar(tagSheet& sheet);
// After the printer has changed.
void ForgetPrinterFonts(tagThis* context);

bool IsStyleCommand(CommandId command);
void KZ_StyleBarCommand(tagThis* context, HWND control, CommandId command, UINT notification);
void KZ_StyleBarEditNotify(tagThis* context, HWND control, UINT notification);
// WM_MEASUREITEM and WM_DRAWITEM. False when the control is not the list of faces.
bool OnStyleBarOwnerDraw(UINT message, WPARAM control, LPARAM item);

// Some painters name their toolbars' owner by its sheet.
HWND AsOwner(HWND workWindowOrSheet);

} // namespace kz
