#pragma once

// The sheets, as the shell's own parts need them.

#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/sheets.h"

#include <vector>

namespace kz {

// Topmost first.
std::vector<HWND> MdiChildren(const tagThis* context);

// The sheet that holds the work window, and the active one. Null when there is none.
tagSheet* SheetOf(HWND workWindow);
tagSheet* ActiveSheet(const tagThis* context);
// The active sheet's work window, or the frame when no sheet is active.
HWND ActiveWorkWindow(const tagThis* context);

// 0 when the sheet has no painter, or not yet or no longer a work window.
LRESULT CallPainter(const tagSheet& sheet, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Unlike a query it reaches every painter. True when any answered.
bool KZ_SheetBroadcastAll(tagThis* context, UINT message, WPARAM wParam, LPARAM lParam);
// False when a painter refuses; the sheets after it stay open.
bool KZ_SheetCloseAll(tagThis* context, WPARAM reason);
void KZ_SysLayerSheets(tagThis* context);

// Where the next sheet opens; null for the usual place.
void SetPendingSheetPlacement(const WINDOWPLACEMENT* placement);

// The frame's menu bar and the active sheet, for sheets and running forms. The menu is posted, so that a painter that
// is still being made is not asked about its menu yet; a menu that the frame shows is destroyed only after the menu bar
// has moved on.
void ShowMenuBar(const tagThis* context, HMENU menu);
void ReleaseMenu(tagThis* context, HMENU menu);
void SetActiveSheet(tagThis* context, HWND window);

// Asks the forms that run in the sheet's place to close, as the user would: a sheet must not go while its painter's
// run of a form is under way. False when one of them stays open.
bool EndFormsRunningFor(const tagThis* context, HWND sheet);
// Around a run of the form of the painter in the sheet: the form, once shown, fills the place of a maximized sheet.
void FormRunStarts(HWND sheet);
void FormRunEnded(HWND sheet);

// The steps of a sheet's life that its window procedure takes.
void CreateWorkWindow(tagSheet& sheet);
void ActivateSheet(tagSheet& sheet);
void DeactivateSheet(tagSheet& sheet, bool anotherFollows);
void FreeSheet(tagSheet* sheet);
// (Re)starts the tick that refreshes the active sheet's buttons; nothing without an active sheet.
void StartSheetTick(const tagThis* context);

constexpr UINT_PTR kSheetTimer = 669;

} // namespace kz
