#include "ide/sourcecontrol/Source/handler_base.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "kz/shell/workspace.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/text.h"

namespace kz::scc {

std::wstring LoadLibraryManagerText(int id)
{
    LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
    wchar_t text[1000] = {};
    return dialogs && dialogs->LoadText(text, 1000, id) ? std::wstring(text) : std::wstring();
}

void WriteLibraryManagerString(int id)
{
    if (const std::wstring text = LoadLibraryManagerText(id); !text.empty())
        WriteSourceControlOutput(text.substr(0, 260), kLine);
}

tagThis* ContextOfObject(void* object)
{
    auto* services = static_cast<IKZ_ServiceTable*>(object);
    ComPtr<IUnknown> found;
    if (!services || FAILED(services->Query(__uuidof(tagThis), found.GetAddressOf())))
        return nullptr;
    return static_cast<tagThis*>(found.Get());
}

std::wstring GetWorkspacePath(void*, void* object)
{
    for (auto* services : {static_cast<IKZ_ServiceTable*>(object), State().services}) {
        ComPtr<IKZ_Workspace> workspace;
        if (services
            && SUCCEEDED(
                services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
            if (std::wstring path = GetWorkspaceFilePath(workspace.Get()); !path.empty())
                return path;
    }
    return {};
}

void DetachSourceControl()
{
    auto* manager = GetStatusManager();
    if (!manager)
        return;
    switch (manager->GetSourceControlType()) {
    case kSubversion: RegisterContextService(service::SvnClient, nullptr); break;
    case kGit:
        if (auto* client = GetGitClient())
            client->CloseRepository();
        RegisterContextService(service::GitClient, nullptr);
        break;
    default: break;
    }
    if (manager->GetSourceControlType() != kNone)
        RegisterContextService(service::StatusConverter, nullptr);
    manager->Data().ClearValues();
}

std::wstring FindFileBySuffix(const std::wstring& folder, const std::wstring& suffix)
{
    for (const auto& item : ListFolder(folder))
        if (!item.isFolder && EndsWithNoCase(item.name, suffix))
            return JoinPath(folder, item.name);
    return {};
}

bool ReopenWorkspace(void* item, void* object)
{
    const UniqueModule shell(LoadProductLibrary(L"kzsys170.dll"));
    const auto autoClear = FindExport<HRESULT(BOOL)>(shell.get(), "KZ_SourceControl_SetAutoClearOutput");
    const auto open = FindExport<BOOL(tagThis*, const wchar_t*)>(shell.get(), "KZ_OpenWorkspace_SrcCtrl");
    const auto close = FindExport<BOOL(tagThis*)>(shell.get(), "KZ_CloseWorkspace_SrcCtrl");
    if (!autoClear || !open || !close)
        return false;
    const HRESULT previous = autoClear(FALSE);
    const std::wstring path = GetWorkspacePath(item, object);
    tagThis* context = ContextOfObject(object);
    const bool reopened = context && close(context) && open(context, path.c_str());
    if (previous == E_FAIL)
        autoClear(TRUE);
    return reopened;
}

void RefreshTreeStatus(void*, void*)
{
    if (auto* client = GetGitClient())
        client->ForgetStatus();
    NotifyTreeview();
}

} // namespace kz::scc
