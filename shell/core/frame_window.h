#pragma once

// The frame's creation, commands, menus and end, as the shell's own parts need them.

#include "kz/shell/frame.h"
#include "kz/shell/sheets.h"

namespace kz {

constexpr UINT_PTR kLogoTimer = 1;
// Writes the menus' key texts that the start held.
constexpr UINT_PTR kKeyTextsTimer = 2;
// "1" from start-up until a clean exit.
constexpr wchar_t kCrashFlagKey[] = L"KzCrashFlag";

// Makes the frame, hidden; the start shows it once its panes are made (KZ_SysShowFrame), so that it is laid out and
// painted once.
bool KZ_SysCreateFrame(tagThis* context, int show);
void KZ_SysShowFrame(tagThis* context, int show);
// The built-in shortcuts of this variant.
HACCEL LoadFrameAccelerators(const tagThis* context);
void KZ_SysCreateClient(tagThis* context);
LRESULT OnFrameCommand(tagThis* context, WPARAM wParam, LPARAM lParam);
// A request of another process. False when it is malformed or not for this variant.
bool OnCopyData(tagThis* context, const COPYDATASTRUCT& request);

// The close sequence, for WM_CLOSE or the frame's own request (overruling the painters); the answer is the message's.
LRESULT CloseFrame(tagThis* context, bool overruleSheets);
// Ends the frame without asking anybody.
void DestroyFrame(tagThis* context);
// With a single sheet the frame has no purpose without one.
void CloseFrameIfNoSheet(tagThis* context);
// Ends a process that was started to do one thing.
void CloseAfterCommand(tagThis* context, bool succeeded);

// True when the user chose to leave the application running.
bool KZ_SysAskApplicationRunning(tagThis* context, HWND owner, bool mayTerminate);

// The menu bar while no sheet is active, and the popups that all menu bars share.
void LoadFrameMenus(tagThis* context);
void DestroyFrameMenus(tagThis* context);
// Replaces the placeholders of a menu bar that has just been loaded, and appends the shared popups.
void KZ_SheetAppendFrameMenus(tagThis* context, HMENU menu, SheetKind sheetKind);
// Destroys such a menu bar, but not the shared popups.
void KZ_SheetRemoveFrameMenus(tagThis* context, HMENU menu);

// Null while the active MDI child is not a painter's sheet.
HWND ActivePainterSheet(const tagThis* context);

} // namespace kz
