#include "kz/shared/dialogs.h"
#include "kz/shell/util.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

UINT_PTR CALLBACK KZ_FileDlgHook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && FromParam<NMHDR>(lParam)->code == CDN_INITDONE)
        shr_DlgCenter(GetParent(dialog));
    return 0;
}

BOOL Show(BOOL (*dialog)(OPENFILENAMEW*), tagThis* context, OPENFILENAMEW request)
{
    std::wstring filter = OrEmpty(request.lpstrFilter);
    std::ranges::replace(filter, L',', L'\0');
    filter.append(2, L'\0');
    if (request.lpstrFileTitle)
        request.lpstrFileTitle[0] = 0;

    request.lStructSize = sizeof request;
    request.hwndOwner = request.hwndOwner ? request.hwndOwner : context->hwndFrame;
    request.hInstance = context->resInstance;
    request.lpstrFilter = filter.c_str();
    request.nMaxFileTitle = MAX_PATH;
    request.Flags |= OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
    request.lpfnHook = KZ_FileDlgHook;
    return dialog(&request);
}

} // namespace

BOOL KZ_FileOpenDlg(tagThis* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                    const wchar_t* filter, wchar_t* path, wchar_t* fileTitle, BOOL multiSelect)
{
    return Show(shr_GetOpenFileName, context,
                {.hwndOwner = owner,
                 .lpstrFilter = filter,
                 .lpstrFile = path,
                 .nMaxFile = static_cast<DWORD>(multiSelect ? kMultiSelectPathSize : MAX_PATH),
                 .lpstrFileTitle = fileTitle,
                 .lpstrTitle = title,
                 .Flags = static_cast<DWORD>(OFN_FILEMUSTEXIST | (multiSelect ? OFN_ALLOWMULTISELECT : 0)),
                 .lpstrDefExt = defaultExtension});
}

BOOL KZ_FileSaveDlg(tagThis* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                    const wchar_t* filter, wchar_t* path, wchar_t* fileTitle)
{
    return Show(shr_GetSaveFileName, context,
                {.hwndOwner = owner,
                 .lpstrFilter = filter,
                 .lpstrFile = path,
                 .nMaxFile = MAX_PATH,
                 .lpstrFileTitle = fileTitle,
                 .lpstrTitle = title ? title : L"File Save",
                 .Flags = OFN_PATHMUSTEXIST,
                 .lpstrDefExt = defaultExtension});
}

} // namespace kz
