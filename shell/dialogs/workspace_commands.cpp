// Making, opening and closing the workspace, and keeping its context blocks up to date.

#include "kz/plugins/generic.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/commands.h"
#include "shell/workspace/presentation.h"
#include "shell/workspace/texts.h"
#include "support/file.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

// A string object in the root table: where the workspace dialogs were last. The target dialog shares
// service::LastFileFolder with the other file dialogs.
constexpr GUID kWorkspaceFolder = MakeGuid("{21E65BD2-088E-11D3-80F0-00104BA05ED8}");

constexpr size_t kMaxWorkspacePath = 225;
constexpr wchar_t kWorkspaceExtension[] = L".kzw";

enum class FileUse { Open, Save };

// Empty when the user cancels.
std::wstring AskForFile(tagThis* root, FileUse use, TextId caption, TextId filter, REFGUID folderId)
{
    const std::wstring currentFolder = FullPath(L".");
    if (const auto folder = FindService<IKZ_String>(root->services, folderId))
        SetCurrentDirectoryW(TextOf(folder.Get()).data());

    wchar_t path[MAX_PATH] = {};
    const std::wstring title = LoadText(caption);
    const std::wstring types = LoadText(filter);
    const bool chosen = use == FileUse::Save
                            ? KZ_FileSaveDlg(root, nullptr, title.c_str(), L"", types.c_str(), path, nullptr)
                            : KZ_FileOpenDlg(root, nullptr, title.c_str(), L"", types.c_str(), path, nullptr, FALSE);

    if (chosen)
        root->services->Register(folderId, KZStringPtr(FolderOf(path)));
    SetCurrentDirectoryW(currentFolder.c_str());
    return chosen ? path : L"";
}

template <typename... Arguments>
int TellFrom(HWND owner, TextId caption, UINT type, TextId message, const Arguments&... arguments)
{
    return MessageBoxW(owner, FormatText(message, arguments...).c_str(), LoadText(caption).c_str(), type);
}

template <typename... Arguments>
int Tell(tagThis* root, TextId caption, UINT type, TextId message, const Arguments&... arguments)
{
    return TellFrom(root->hwndFrame, caption, type, message, arguments...);
}

HRESULT CloseOpenWorkspace(tagThis* root)
{
    const auto workspace = FindService<IKZ_Workspace>(root->services);
    if (!workspace)
        return S_OK;
    root->services->Revoke(IID_IKZ_Workspace);
    const HRESULT result = workspace->Close();
    if (FAILED(result))
        root->services->Register(IID_IKZ_Workspace, workspace.Get());
    return result;
}

// With null when there is none any more.
void ShowWorkspace(tagThis* root, IKZ_Workspace* workspace)
{
    KZ_SysSetCaption(nullptr, root, NameOf(workspace).c_str());
    if (workspace)
        KZ_AddWorkspaceToRecentList(root, PathOf(workspace).c_str());
    ResetFrameMenus(root);
}

// Asked while the open workspace is still open: a missing file, a file of another kind and one whose web targets
// cannot be worked on leave it open.
bool CanOpen(tagThis* root, const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        Tell(root, text::OpenWorkspaceCaption, MB_ICONWARNING, text::WorkspaceMissing, path);
    else if (path.find(kWorkspaceExtension) == std::wstring::npos)
        TellFrom(nullptr, text::OpenWorkspaceCaption, MB_OK, text::NotAWorkspace, path);
    else
        return !KZ_IsUnavailableWTWorkspace(KZStringPtr(path), root->services);
    return false;
}

// A workspace file that cannot be read is named to the user rather than failing without a word.
bool CanRead(tagThis* root, const std::wstring& path)
{
    ComPtr<IKZ_List> targets;
    const HRESULT read = path.empty() ? S_OK : KZ_GetTargetsFromWorkspaceFile(KZStringPtr(path), nullptr, &targets);
    if (FAILED(read))
        Tell(root, text::OpenWorkspaceCaption, MB_ICONERROR, text::CannotReadWorkspace, path, ErrorText(read));
    return SUCCEEDED(read);
}

// The root block, and those of the workspace's targets.
std::vector<tagThis*> AllContexts(IKZ_ServiceTable* services)
{
    std::vector<tagThis*> contexts{FindService<tagThis>(services, service::RootContext).Get()};
    for (const auto& target : TargetsOf(FindService<IKZ_Workspace>(services).Get()))
        contexts.push_back(ContextOf(target.Get()));
    std::erase(contexts, nullptr);
    return contexts;
}

} // namespace

HRESULT KZ_SysNewWorkspace(tagThis* context, const wchar_t* path)
{
    tagThis* root = RootContext(context);
    std::wstring file = path && *path ? FullPath(path)
                                      : AskForFile(root, FileUse::Save, text::NewWorkspaceCaption,
                                                   text::WorkspaceFilter, kWorkspaceFolder);
    if (file.empty())
        return S_FALSE;
    // Without it, the workspace could never be opened again.
    if (file.find(kWorkspaceExtension) == std::wstring::npos)
        file += kWorkspaceExtension;
    if (file.size() > kMaxWorkspacePath) {
        Tell(root, text::NewWorkspaceCaption, MB_ICONERROR, text::WorkspaceNameTooLong);
        return S_FALSE;
    }
    if (FileExists(file)
        && Tell(root, text::NewWorkspaceCaption, MB_ICONQUESTION | MB_YESNO, text::AskReplaceFile, file) != IDYES)
        return S_FALSE;

    KZ_RETURN_IF_FAILED(CloseOpenWorkspace(root));
    ForgetWorkspacePainters(root->services, file.c_str());
    ComPtr<IKZ_Workspace> workspace;
    const HRESULT result = KZ_NewWorkspace(KZStringPtr(file), root->services, &workspace);
    ShowWorkspace(root, workspace.Get());
    if (FAILED(result))
        Tell(root, text::NewWorkspaceCaption, MB_ICONERROR, text::CannotSaveWorkspace, file, ErrorText(result));
    return workspace ? S_OK : S_FALSE;
}

HRESULT KZ_SysOpenWorkspace(tagThis* context, const wchar_t* path)
{
    tagThis* root = RootContext(context);
    std::wstring file;
    if (!path || *path) {
        file =
            path ? FullPath(path)
                 : AskForFile(root, FileUse::Open, text::OpenWorkspaceCaption, text::WorkspaceFilter, kWorkspaceFolder);
        if (file.empty() || !CanOpen(root, file))
            return S_FALSE;
    }
    if (CloseOpenWorkspace(root) == E_FAIL)
        return S_FALSE;

    ComPtr<IKZ_Workspace> workspace;
    if (CanRead(root, file))
        KZ_OpenWorkspace(KZStringPtr(file), root->services, &workspace);
    ShowWorkspace(root, workspace.Get());
    return workspace ? S_OK : S_FALSE;
}

HRESULT KZ_SysCloseWorkspace(tagThis* context)
{
    tagThis* root = RootContext(context);
    KZ_RETURN_IF_FAILED(CloseOpenWorkspace(root));
    ShowWorkspace(root, nullptr);
    PutSetting(root, L"LastWorkspace", nullptr);
    return S_OK;
}

HRESULT KZ_SysNewWorkspaceThenNewDlg(tagThis* context)
{
    constexpr int kTargetTab = 1;
    tagThis* root = RootContext(context);
    const HRESULT result = KZ_SysNewWorkspace(root, nullptr);
    if (result == S_OK) {
        PutSettingInt(root, L"NewSelection", kTargetTab);
        KZ_SysNewDialog(root, false);
    }
    return result;
}

HRESULT KZ_SysNewWorkspaceThenAddTarget(tagThis* context)
{
    const HRESULT result = KZ_SysNewWorkspace(context, nullptr);
    return result == S_OK ? KZ_SysAddTargetDlg() : result;
}

HRESULT KZ_SysAddTargetDlg()
{
    const std::wstring file = AskForFile(RootContext(KZ_GetKzThis()), FileUse::Open, text::AddTargetCaption,
                                         text::AddTargetFilter, service::LastFileFolder);
    if (!file.empty())
        KZ_OpenFile(file.c_str(), TRUE);
    return S_OK;
}

HRESULT KZ_AddTargetToWorkspace(IKZ_String* path, IKZ_ServiceTable* services)
{
    tagThis* context = ContextOf(services);
    return context ? KZ_SysAddTarget(context, path ? TextOf(path).data() : nullptr, SelectMode::AddTarget) : E_FAIL;
}

BOOL KZ_IsUnavailableWTWorkspace(IKZ_String* path, IKZ_ServiceTable* services)
{
    ComPtr<IKZ_List> targets;
    KZ_GetTargetsFromWorkspaceFile(path, nullptr, &targets);
    for (const auto& stored : ItemsOf<IKZ_String>(targets.Get())) {
        if (IsWebTargetFile(MakeAbsolute(TextOf(stored.Get()).data(), FolderOf(TextOf(path))).c_str())
            && !KZ_IsWTAvailable()) {
            ShowError(ContextOf(services), text::WorkspaceHasWebTargets);
            return TRUE;
        }
    }
    return FALSE;
}

HRESULT KZ_SysShowIntroWindow(tagThis* context)
{
    return RunToolDialog(RootContext(context)->services, L"w_kzintro");
}

void KZ_SysSetMainWindow(IKZ_ServiceTable* services, HWND window)
{
    for (tagThis* context : AllContexts(services))
        context->hwndActiveSheet = window;
    KZ_SysActivateWindowTarget(window);
}

void KZ_SysActivateWindowTarget(HWND window)
{
    // Word 0 of a sheet or a form points at a record that starts with its context block.
    tagThis* const* record = window ? FromParam<tagThis*>(GetWindowLongPtrW(window, 0)) : nullptr;
    if (!record || !*record)
        return;
    const auto workspace = FindService<IKZ_Workspace>((*record)->services);
    const auto target = FindService<IKZ_Target>((*record)->services);
    if (workspace && target) {
        workspace->SetActiveTarget(target.Get());
        workspace->SetCurrentTarget(target.Get());
    }
}

HRESULT KZ_SysSetCommandBlock(tagThis* context, void* transaction)
{
    const std::vector<tagThis*> blocks = AllContexts(context->services);
    for (tagThis* block : blocks)
        block->transaction = transaction;
    // The painters that keep something of the connection they started on (the SQL painter's database site) take
    // the new one before the old one is signed off.
    if (!blocks.empty() && blocks.front()->sheetBlock)
        KZ_SheetBroadcastAll(blocks.front(), msg::TransactionChanged, 0, 0);
    return FindService<IKZ_Workspace>(context->services) ? S_OK : E_FAIL;
}

} // namespace kz
