#pragma once

// The platform's way to the shell's site, for texts of this library.

#include "kz/shared/shell_site.h"
#include "support/text.h"

namespace kz {

// Without a site nobody is asked, and the answer is IDCANCEL.
int ShowSiteMessage(HWND owner, UINT type, const std::wstring& text);

template <class... Arguments>
void ShowSiteError(UINT textId, const Arguments&... arguments)
{
    ShowSiteMessage(nullptr, MB_ICONERROR, FormatText(textId, arguments...));
}

void SetSiteStatus(IUnknown* context, const wchar_t* text);

} // namespace kz
