#include "support/shell_site.h"

namespace kz {

int ShowSiteMessage(HWND owner, UINT type, const std::wstring& text)
{
    IKZ_ShellSite* site = shr_GetShellSite();
    return site ? site->ShowMessage(owner, text.c_str(), type) : IDCANCEL;
}

void SetSiteStatus(IUnknown* context, const wchar_t* text)
{
    if (IKZ_ShellSite* site = shr_GetShellSite())
        site->SetStatusText(context, text);
}

} // namespace kz
