#pragma once

// The message boxes of every library.

#include "kz/shell/context.h"
#include "kz/shell/message_box_ids.h"
#include "support/text.h"

namespace kz {

// The text is a string of `instance`, formatted as wsprintf does. The frame owns the box unless an owner is given, and
// the product's name is its caption unless one is given.
KZ_API int _KZ_UtilMsgBox(tagThis* context, HWND owner, const wchar_t* caption, UINT type, HINSTANCE instance,
                          UINT textId, ...);

// With a check box that keeps it from showing again; it then answers its default button at once.
KZ_API int KZ_UtilOptionalMessageBox(tagThis* context, HWND owner, const wchar_t* text, const wchar_t* caption,
                                     UINT type, const wchar_t* section, const wchar_t* key);
KZ_API INT_PTR CALLBACK KZ_OptionalMessageBoxDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// With up to four buttons, whose captions are separated by line feeds. Answers custom_button::First + n, or IDCANCEL.
KZ_API int KZ_UtilNonStandardMessageBox(tagThis* context, HWND owner, const wchar_t* text, const wchar_t* caption,
                                        const wchar_t* buttons, UINT type);
KZ_API INT_PTR CALLBACK KZ_NonStandardMessageBoxDlg(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A string of the calling module. The arguments may be numbers, wide texts or std::wstring.
template <class... Arguments>
int ShowMessage(tagThis* context, HWND owner, UINT type, UINT textId, const Arguments&... arguments)
{
    return _KZ_UtilMsgBox(context, owner, nullptr, type, ThisModule(), textId, detail::FormatArgument(arguments)...);
}

template <class... Arguments>
void ShowError(tagThis* context, UINT textId, const Arguments&... arguments)
{
    ShowMessage(context, nullptr, MB_ICONERROR, textId, arguments...);
}

} // namespace kz
