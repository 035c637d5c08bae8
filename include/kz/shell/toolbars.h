#pragma once

// How a painter drives the toolbars of its sheet.
//
// The shell makes them from the painter's answers to msg::ToolbarCommands. A button is greyed and checked as its item
// in the sheet's menu is after WM_INITMENU. Its texts come from the painter's string table, else from the shell's,
// which has those of kz/runtime/commands.h: string `id` is the micro-help and string `id + 1` is "Short text,Tip", or
// string `id` is "Micro-help\nShort text,Tip". The pictures of all commands are in
// platform/runtime/toolbar/pictures.rc.

#include "kz/runtime/toolbar.h"
#include "kz/shell/context.h"

#include <algorithm>
#include <span>

namespace kz {

struct tagSheet;

// The controls that the control palette (cmd::ControlsTool) offers after cmd::ToolSelect, in its order.
// clang-format off
inline constexpr CommandId kControlTools[] = {
    cmd::ToolCommandButton, cmd::ToolPictureButton, cmd::ToolCheckBox, cmd::ToolRadioButton, cmd::ToolStaticText,
    cmd::ToolStaticHyperLink, cmd::ToolPicture, cmd::ToolPictureHyperLink, cmd::ToolGroupBox, cmd::ToolLine,
    cmd::ToolOval, cmd::ToolRectangle, cmd::ToolRoundRectangle, cmd::ToolSingleLineEdit, cmd::ToolEditMask,
    cmd::ToolMultiLineEdit, cmd::ToolRichTextEdit, cmd::ToolHScrollBar, cmd::ToolVScrollBar, cmd::ToolHTrackBar,
    cmd::ToolVTrackBar, cmd::ToolHProgressBar, cmd::ToolVProgressBar, cmd::ToolDropDownListBox,
    cmd::ToolDropDownPictureListBox, cmd::ToolListBox, cmd::ToolPictureListBox, cmd::ToolListView, cmd::ToolTreeView,
    cmd::ToolTab, cmd::ToolRavelin, cmd::ToolGraph, cmd::ToolMonthCalendar, cmd::ToolDatePicker, cmd::ToolAnimation,
    cmd::ToolInkEdit, cmd::ToolInkPicture, cmd::ToolOle, cmd::ToolUserObject};
// clang-format on

// The WM_NOTIFY that the active sheet gets when the user changes the font on the style bar.
struct StyleBarNotification {
    static constexpr UINT kCode = 100;
    enum Change : UINT { Face = 1, Size = 2, Weight = 4, Italic = 8, StrikeOut = 0x10, Underline = 0x20 };

    NMHDR header;
    // Its height is the negative size in points.
    LOGFONTW font;
    UINT changes;
};

// `owner` is the painter's work window.
KZ_API void KZ_ToolBarReset(tagThis* context, HWND unused);
KZ_API UINT KZ_ToolBarGetState(tagThis* context, HWND owner, CommandId item);
KZ_API void KZ_ToolBarSetState(tagThis* context, HWND owner, CommandId item, UINT state);
// As though the user had chosen the command.
KZ_API BOOL KZ_ToolBarCommand(tagThis* context, HWND owner, CommandId command);
KZ_API void KZ_ToolBarReplace(tagThis* context, HWND owner, CommandId oldCommand, CommandId newCommand);
// The palette button `item` shows and repeats `command`.
KZ_API void KZ_ToolBarSetItem(tagThis* context, HWND owner, CommandId item, CommandId command);
// `color` is a colour value of the runtime.
KZ_API void KZ_ToolBarSetColor(tagThis* context, HWND owner, CommandId item, COLORREF color);
KZ_API tagSheet* KZ_ToolBarSwitch(tagThis* context, HWND owner, WORD set);
KZ_API HWND KZ_ToolBarGetHandle(tagThis* context, HWND owner);
KZ_API BOOL KZ_ToolBarRemove(tagThis* context, HWND owner);
KZ_API HWND KZ_ToolBarHwndFirst(tagThis* context, HWND owner, CommandId control);
KZ_API HWND KZ_ToolBarHwndNext(tagThis* context, HWND owner, CommandId control);

// The style bar.
KZ_API void KZ_ToolBarGetFont(tagThis* unused, HWND owner, LOGFONTW* font);
KZ_API void KZ_ToolBarSetFont(tagThis* context, HWND owner, const LOGFONTW* font);
KZ_API void KZ_ToolBarSetEdit(tagThis* context, HWND owner, const wchar_t* text, BOOL enable);
KZ_API BOOL KZ_ToolBarSetFocusToEdit(tagThis* context, HWND owner);
KZ_API BOOL KZ_ToolBarEditHasFocus(tagThis* context, HWND owner);
KZ_API BOOL KZ_ToolBarEditIsEnabled(tagThis* context, HWND owner);

// The Customize dialog's procedure (its parameter is the dialog's record) and that of its windows of the class
// "TOOLBARCUSTWND", which the dialog registers while it is open.
KZ_API INT_PTR CALLBACK KZ_ToolBarCustDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API LRESULT CALLBACK KZ_ToolBarCustWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The Toolbars dialog's and the New Toolbar dialog's procedures; the second ends with the chosen kind, or -1.
KZ_API INT_PTR CALLBACK KZ_ToolBarShowDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_ToolBarNewDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The Toolbar Item Command dialog's procedure, on the custom command that it edits.
KZ_API INT_PTR CALLBACK KZ_ToolBarCmdDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

KZ_API int KZ_GetToolTip(tagThis* context, HINSTANCE instance, CommandId command, wchar_t* buffer, int size);

} // namespace kz
