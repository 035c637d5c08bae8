#pragma once

// The way of a platform library to the shell's site, for texts of this library.

#include "kz/shared/shell_site.h"
#include "support/text.h"

namespace kz {

// Without a site nobody is asked, and the answer is IDCANCEL.
int ShowSiteMessage(HWND owner, UINT type, const std::wstring& text);

// A string of this library, formatted as FormatText does; the frame owns the box unless an owner is given.
template <class... Arguments>
int ShowSiteText(HWND owner, UINT type, UINT textId, const Arguments&... arguments)
{
    return ShowSiteMessage(owner, type, FormatText(textId, arguments...));
}

template <class... Arguments>
void ShowSiteError(UINT textId, const Arguments&... arguments)
{
    ShowSiteMessage(nullptr, MB_ICONERROR, FormatText(textId, arguments...));
}

void SetSiteStatus(IUnknown* context, const wchar_t* text);

} // namespace kz
