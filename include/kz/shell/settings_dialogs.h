#pragma once

// The procedures of the shell's option pages and of its about box, for hosts that build dialogs of their own.

#include "kz/shared/font_page.h"
#include "kz/shell/context.h"

namespace kz {

// A page's parameter is the context block.
KZ_API INT_PTR CALLBACK KZ_SysOptGeneral(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_SysOptProfiling(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_SysOptFirewall(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// What the two font pages call when they are applied.
KZ_API BOOL KZ_SysOptFont(FontPageRecord* record);
KZ_API BOOL KZ_SysSaveLibraryFont(FontPageRecord* record);

constexpr UINT kAboutDialog = 422;
struct AboutParameter {
    // What OK ends the box with.
    BOOL flag;
    tagThis* context;
};
KZ_API INT_PTR CALLBACK KZ_AboutDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A procedure for a read-only text control of an about box: the text can be read, but neither changed nor moved
// about in with the keys, and private messages are refused.
KZ_API LRESULT CALLBACK KZ_AboutEditWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The path has MAX_PATH characters, and is left alone when the user cancels.
KZ_API BOOL KZ_SelectFolder(HWND owner, wchar_t* path);

} // namespace kz
