/*
 * Supplies the names, titles and icons that a workspace or target is shown with, and runs the
 * automation object's dialogs for it. Apart from the shared image list it keeps no state.
 */
#include "shell/workspace/presentation.h"

#include "kz/devservices/images.h"
#include "kz/shell/tools.h"
#include "shell/workspace/texts.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr GUID kWorkspaceIconKey = MakeGuid("{77E96230-0C6D-11D3-BD8F-000086095DDA}");

} // namespace

std::wstring DisplayName(const std::wstring& path, TextId temporaryName)
{
    return path.empty() ? LoadText(temporaryName) : StemOf(path);
}

std::wstring DisplayTitle(const std::wstring& path, TextId temporaryName)
{
    const std::wstring folder = FolderOf(path);
    return DisplayName(path, temporaryName) + (folder.empty() ? L"" : L" (" + folder + L")");
}

int RegisterIcon(IKZ_ServiceTable* services, REFGUID key, UINT iconId)
{
    int index = 0;
    const auto images = FindService<IKZ_ImageListService>(services);
    // The icon is added only when the key is not found, and its index is then recorded, so later
    // calls with the key reuse it. Without the image service the index is 0.
    if (images && FAILED(images->FindIndex(key, &index))
        && SUCCEEDED(images->AddIconResource(ThisModule(), iconId, &index)))
        images->RecordIndex(key, index);
    return index;
}

int WorkspaceIcon(IKZ_ServiceTable* services)
{
    return RegisterIcon(services, kWorkspaceIconKey, target_icon::Workspace);
}

HRESULT RunToolDialog(IKZ_ServiceTable* services, const wchar_t* name)
{
    ComPtr<IKZ_DevApp> automation;
    KZ_RETURN_IF_FAILED(QueryService(services, automation));
    // Starts as 0, which is not IDOK, so a dialog that reports nothing counts as cancelled.
    int result = 0;
    KZ_RETURN_IF_FAILED(automation->DoDialog(KZStringPtr(name), &result));
    return result == IDOK ? S_OK : S_FALSE;
}

} // namespace kz
