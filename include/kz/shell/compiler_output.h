#pragma once

// Shows the messages of the last compile or link: in the output window, or in a list dialog outside the IDE.

#include "kz/shell/context.h"

namespace kz {

struct IKZ_String;

KZ_API void KZ_UtilCompError(tagThis* context, HWND owner);
// The status bar says that compile errors kept an object from being saved.
KZ_API void KZ_UtilShowNotSaved(tagThis* context);
// Leaves the tabs' operations running, so that later messages join them.
KZ_API void KZ_UtilCompMessages(tagThis* context, HWND owner);
KZ_API void KZ_UtilLinkError(tagThis* context, HWND owner);

KZ_API INT_PTR CALLBACK KZ_CompErrorDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_CompMessagesDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_LinkErrorDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// "2 Errors and 1 Warning." or "Succeeded". Outside the IDE `status` is left as it is.
KZ_API void KZ_UtilGetCompStatusMsg(tagThis* context, IKZ_String** status);

enum class CloseTabs { IfAutoClear = 0, Always = 1, SearchToo = 2 };

// Both clear the output only when the user has chosen "AutoClearOutput".
KZ_API void KZ_UtilClear(tagThis* context);
KZ_API void KZ_UtilClearAndCloseOutputTabs(tagThis* context, CloseTabs which);

KZ_API const wchar_t* KZ_UtilGetDefaultMessageTabName();
KZ_API const wchar_t* KZ_UtilGetErrorMessageTabName();
KZ_API const wchar_t* KZ_UtilGetWarningMessageTabName();
KZ_API const wchar_t* KZ_UtilGetUnsupportedFeatureMessageTabName();
KZ_API const wchar_t* KZ_UtilGetSearchMessageTabName();

} // namespace kz
