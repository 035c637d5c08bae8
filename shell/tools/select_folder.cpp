#include "kz/shell/settings_dialogs.h"
#include "shell/tools/option_ids.h"
#include "support/handles.h"
#include "support/text.h"

#include <shlobj.h>

namespace kz {

KZ_API BOOL KZ_SelectFolder(HWND owner, wchar_t* path)
{
    const std::wstring title = LoadText(text::ChooseFolder);
    wchar_t chosen[MAX_PATH];
    BROWSEINFOW request{
        .hwndOwner = owner, .pszDisplayName = chosen, .lpszTitle = title.c_str(), .ulFlags = BIF_RETURNONLYFSDIRS};
    const Unique<void*, CoTaskMemFree> folder(SHBrowseForFolderW(&request));
    if (!folder || !SHGetPathFromIDListW(static_cast<LPCITEMIDLIST>(folder.get()), chosen))
        return FALSE;
    CopyText(path, MAX_PATH, chosen);
    return TRUE;
}

} // namespace kz
