// The library's exports for the shell and the library manager: start and end, binding a workspace, status, logging
// and the stored instance.

#include "ide/sourcecontrol/Source/Workflow/SourceControlAsyncTask.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/dispatch.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/settings.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/library/entries.h"
#include "kz/library/object_kinds.h"
#include "kz/shell/workspace.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "kz/vcsclient/svn_client.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

std::wstring CanonicalPath(const wchar_t* path)
{
    std::wstring text = path;
    std::replace(text.begin(), text.end(), L'/', L'\\');
    return FullPath(text);
}

// The file that a tree item stands for, as the library manager tells it.
std::wstring ItemFile(void* services, void* item)
{
    std::wstring path;
    return ItemFilePathOf(item, services, path) ? path : std::wstring();
}

} // namespace

KZ_API long SourceControlAPIInitialize(tagThis* shell)
{
    auto& state = State();
    if (state.registry) {
        DeleteCriticalSection(&state.lock);
        delete std::exchange(state.registry, nullptr);
    }
    if (shell) {
        state.shell = shell;
        state.services = shell->services;
    }
    state.registry = new (std::nothrow) SourceControlContext;
    if (!state.registry)
        return -1;
    InitializeCriticalSection(&state.lock);
    StartOutputRoute();
    RegisterContextService(service::RequestDispatcher, new GeneralRequestHandleDispatcher);
    RegisterContextService(service::FileMonitor, new FileMonitor(state.shell));
    auto* manager = new StatusManager;
    manager->Own(std::make_unique<PainterStatusObserver>(state.shell));
    RegisterContextService(service::StatusManager, manager);
    RegisterContextService(service::FileWatcher, new FileWatcher);
    return 0;
}

KZ_API long SourceControlAPIUninitialize()
{
    ResetAllTasks();
    StopOutputRoute();
    auto& state = State();
    if (!state.registry)
        return -1;
    DeleteCriticalSection(&state.lock);
    delete std::exchange(state.registry, nullptr);
    return 0;
}

KZ_API long InitWorkSpaceReg(HKEY root, const wchar_t* productKey)
{
    if (!IsInitialised())
        return 1;
    auto& state = State();
    state.root = root;
    if (!GetStatusManager())
        return -1;
    state.keyPath = std::wstring(OrEmpty(productKey)) + L"\\Workspace";
    RegisterContextService(service::RegInfo, new SourceControlRegInfo);
    return 0;
}

KZ_API long InitWorkSpaceSourceControl(IKZ_Workspace* workspace)
{
    if (!workspace || !IsInitialised())
        return 1;
    const std::wstring path = GetWorkspaceFilePath(workspace);
    if (path.empty())
        return -1;
    const bool same = IsSamePath(path, State().workspacePath);
    const long result = OpenWorkspaceSourceControl(workspace, same);
    State().workspacePath = path;
    return result;
}

KZ_API long TerminateWorkSpaceSourceControl(IKZ_Workspace* workspace)
{
    return CloseWorkspaceSourceControl(workspace);
}

KZ_API int32_t GetSourceControlType()
{
    auto* manager = IsInitialised() ? GetStatusManager() : nullptr;
    return manager ? manager->GetSourceControlType() : kNone;
}

KZ_API int DoesSourceControlValid()
{
    return GetSourceControlType() != kNone ? 1 : 0;
}

KZ_API void SetSourceControlParam(int value)
{
    CallShell<BOOL(int, tagThis**)>("KZ_SetSourceControlParam", value, &State().shell);
}

KZ_API long FileHasBeenModified(wchar_t* path)
{
    if (!IsInitialised())
        return 1;
    const std::unique_ptr<wchar_t[]> owned(path);
    ComPtr<IKZ_Workspace> workspace;
    if (!State().services
        || FAILED(
            State().services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
        return 0;
    CallShell<BOOL(IKZ_Workspace*, const wchar_t*)>("KZ_Refresh_Painter_SrcCtrl", workspace.Get(),
                                                    static_cast<const wchar_t*>(path));
    return 0;
}

KZ_API void SourceControl_CancelAllTask()
{
    CancelAllTasks();
}

KZ_API void* SetSourceControlInst(void* instance)
{
    State().instance = instance;
    return instance;
}

KZ_API void* GetKZTreeview()
{
    return State().treeView;
}

KZ_API long SetStatus(const wchar_t* path, int32_t status)
{
    if (!IsInitialised())
        return 1;
    auto* manager = GetStatusManager();
    return manager && path && manager->SetStatus(CanonicalPath(path), status) == 0 ? 0 : -1;
}

KZ_API int32_t GetStatus(const wchar_t* path)
{
    if (!IsInitialised() || !path || !DoesSourceControlValid())
        return kNoStatus;
    auto* manager = GetStatusManager();
    return manager ? manager->GetStatus(CanonicalPath(path)) : kNoStatus;
}

KZ_API long GetStatusByItem(void* item)
{
    return ::GetStatusByItem(State().services, item);
}

KZ_API long RefreshStatus(const wchar_t* path, int32_t* status)
{
    if (!IsInitialised())
        return 1;
    auto* manager = GetStatusManager();
    int32_t refreshed = 0;
    if (!manager || !path || !status || !manager->RefreshStatus(CanonicalPath(path), refreshed))
        return -1;
    *status = refreshed;
    return 0;
}

KZ_API long SetTreeViewHandle(void* tree)
{
    if (!IsInitialised())
        return 1;
    if (!State().treeView)
        State().treeView = tree;
    auto* manager = GetStatusManager();
    if (!manager)
        return 1;
    if (auto* previous = GetContextService<TreeviewStatusObserver>(service::TreeObserver))
        manager->Detach(previous);
    auto* observer = new TreeviewStatusObserver(tree);
    RegisterContextService(service::TreeObserver, observer);
    manager->Attach(observer);
    return 0;
}

KZ_API int DoesLogallActivity()
{
    if (!IsInitialised() || !State().services)
        return 0;
    auto* manager = GetStatusManager();
    return manager ? TextToInt(manager->Data().GetValue(setting::LogAllActivity)).value_or(0) : 0;
}

KZ_API long GetLogallActivityTypeAppendOrOverwrite(int* mode)
{
    if (!IsInitialised() || !State().services)
        return 1;
    auto* manager = GetStatusManager();
    const auto value = manager ? TextToInt(manager->Data().GetValue(setting::AppendOverwrite)) : std::nullopt;
    if (!value || !mode)
        return -1;
    *mode = *value;
    return 0;
}

KZ_API long GetLogallActivityFilePath(wchar_t* buffer, int size)
{
    if (!IsInitialised() || !State().services)
        return 1;
    auto* manager = GetStatusManager();
    if (!buffer || size <= 0 || !manager)
        return -1;
    // The path is given whole, as far as the caller's buffer holds it: a cut path would name another file.
    const std::wstring path = manager->Data().GetValue(setting::LogFilePath);
    if (path.empty())
        return -1;
    CopyText(buffer, static_cast<size_t>(size), path);
    return 0;
}

KZ_API long RequestHandle(void* item, void* object, uint32_t command)
{
    if (!IsInitialised())
        return 1;
    const GlobalLock lock;
    if (command == kCommandDeleteSource) {
        EnsureRequestDispatcher();
        auto* dispatcher = GetContextService<RequestHandleDispatcher>(service::RequestDispatcher);
        return dispatcher && dispatcher->Handle(item, object, command) ? 0 : -1;
    }
    DispatchSourceControlTask(command, item, object);
    return 0;
}

KZ_API long RequestHandleAsyn(void*, void*, uint32_t)
{
    return -1;
}

KZ_API void SourceControlConnectToWorkspaceDialog(void* object, uint32_t command)
{
    DispatchSourceControlTask(command, nullptr, object);
}

KZ_API long SourceControl_EnumActions(void* item, void** actions)
{
    if (!item || !IsInitialised() || !State().services)
        return E_FAIL;
    LibraryManagerInterface<ISccLibraryManagerDialogs> dialogs(0);
    if (!dialogs)
        return E_FAIL;
    ComPtr<IKZ_Workspace> workspace;
    if (SUCCEEDED(
            State().services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf())))) {
        ComPtr<IKZ_WorkspaceConnector> connector;
        workspace->GetLibraryConnector(connector.GetAddressOf());
        if (connector)
            return E_FAIL;
    }
    switch (GetSourceControlType()) {
    case kSubversion: return dialogs->EnumSvnActions(item, actions);
    case kGit: return dialogs->EnumGitActions(item, actions);
    default: return dialogs->EnumActions(item, actions);
    }
}

} // namespace kz::scc

namespace kz::scc {
namespace {

// The shell suspends the mirroring of objects while it writes them itself, as in a full build.
bool Suspended()
{
    return State().shell && State().shell->srcCtlParam != 0;
}

std::wstring WorkspaceFolder()
{
    auto* manager = GetStatusManager();
    const std::wstring local = manager ? manager->Data().GetValue(setting::LocalPath) : std::wstring();
    if (!local.empty())
        return local;
    const std::wstring path = WorkspacePathOfServices(State().services);
    return path.empty() ? std::wstring() : ReduceToExistingDirectory(FolderOf(path));
}

// The library's object source folder: beside the workspace's other sources, or beside a library outside it.
std::wstring ObjectSourceFolder(const wchar_t* library)
{
    const std::wstring folder = LibraryToSourceFolder(library, WorkspaceFolder());
    return folder.empty() ? std::wstring(library) + L".src" : folder;
}

void ForgetClientStatus()
{
    if (auto* git = GetGitClient())
        git->ForgetStatus();
}

} // namespace

KZ_API long ImportObjectFile(const wchar_t* library, const wchar_t* objectName, int painterKind,
                             const wchar_t* compareText, INT_PTR value, const wchar_t* data)
{
    if (Suspended())
        return -1;
    if (!IsInitialised())
        return 1;
    if (!DoesSourceControlValid())
        return 14;
    const ObjectKindInfo* kind = FindPainterKind(painterKind);
    if (!kind || !library || !objectName || !IsPlainFileName(objectName))
        return -1;
    const std::wstring folder = ObjectSourceFolder(library);
    // Compared with the painter's entry, the object is named without its kind, which the painter gives.
    const std::wstring file =
        JoinPath(folder, compareText ? std::wstring(objectName) + kind->sourceExtension : std::wstring(objectName));
    if (!FileExists(file))
        return -1;
    ComPtr<IKZ_Workspace> workspace;
    if (!State().services
        || FAILED(
            State().services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
        return -1;
    const UniqueModule shell(LoadProductLibrary(L"kzsys170.dll"));
    const auto same = FindExport<int(IKZ_Workspace*, const wchar_t*, const wchar_t*, const wchar_t*)>(
        shell.get(), "KZ_IsObjectSrcSame");
    // Without the comparison nothing tells whether the library holds the source already: that is no import.
    if (!same)
        return -1;
    if (same(workspace.Get(), compareText ? file.c_str() : library, compareText, objectName))
        return 0;
    LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
    if (!libraries)
        return -1;
    int code = 0;
    State().shell->srcCtlParam = 1;
    const bool imported = libraries->ImportObject(file.c_str(), library, &code, value, data);
    State().shell->srcCtlParam = 0;
    if (imported)
        return 0;
    WriteObjectImportFailure(objectName, file, code);
    return -1;
}

KZ_API long ExportObjectFile(const wchar_t* library, const wchar_t* entryName, uint8_t convertName)
{
    if (Suspended())
        return -1;
    if (!IsInitialised())
        return 1;
    if (!DoesSourceControlValid())
        return 14;
    if (!library || !entryName || !EqualsNoCase(ExtensionOf(library), L".kzl"))
        return -1;
    const std::wstring fileName = convertName ? ObjectFileNameOfEntry(entryName) : std::wstring(entryName);
    if (!IsPlainFileName(fileName))
        return -1;
    const std::wstring folder = LibraryToSourceFolder(library, WorkspaceFolder());
    if (folder.empty() || (!FolderExists(folder) && !CreateFolder(folder)))
        return -1;
    LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
    int code = 0;
    if (libraries && libraries->ExportObject(library, fileName.c_str(), folder.c_str(), 128, &code, 0, 4)) {
        ForgetClientStatus();
        return 0;
    }
    WriteSourceControlOutput(
        JoinMessageParts({LoadSourceControlString(text::ExportFileFailed) + fileName,
                          LoadSourceControlString(text::ErrorCodeLabel) + GetErrorText(kObjectErrors, code)}),
        kLine);
    return -1;
}

KZ_API long DeleteObjectFile(const wchar_t* library, const wchar_t* entryName)
{
    if (Suspended())
        return -1;
    if (!IsInitialised())
        return 1;
    if (!library)
        return 13;
    if (!DoesSourceControlValid())
        return 14;
    const std::wstring folder = ObjectSourceFolder(library);
    // A name without its kind would name the whole folder of the library's sources; one with a path, another file.
    if (entryName && (ExtensionOf(entryName).empty() || !IsPlainFileName(entryName)))
        return -1;
    // An entry named by its kind in the library (w_main.win) is deleted as its object file (w_main.srw).
    std::wstring target =
        !entryName ? folder
                   : JoinPath(folder, IsObjectSourceFile(entryName) ? entryName : ObjectFileNameOfEntry(entryName));
    bool removed = false;
    {
        const GlobalLock lock;
        EnsureRequestDispatcher();
        if (auto* dispatcher = GetContextService<RequestHandleDispatcher>(service::RequestDispatcher))
            removed = dispatcher->Handle(target.data(), State().services, kCommandDeleteSource) != 0;
    }
    if (!removed && FileExists(target) && !DeleteFileW(target.c_str()))
        return -1;
    ForgetClientStatus();
    return 0;
}

namespace {

int __cdecl AddName(const wchar_t* name, void* names)
{
    if (name && names)
        static_cast<std::vector<std::wstring>*>(names)->push_back(name);
    return 0;
}

} // namespace

KZ_API int GetObjectListFromKzl(const wchar_t* library, wchar_t** names, int* count)
{
    LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
    std::vector<std::wstring> found;
    if (!library || !libraries || !libraries->ListObjects(library, AddName, &found))
        return 0;
    if (count)
        *count = static_cast<int>(found.size());
    if (names)
        for (size_t i = 0; i < found.size(); ++i)
            std::copy(found[i].c_str(), found[i].c_str() + found[i].size() + 1, names[i]);
    return 1;
}

KZ_API long ComposeKZL(const wchar_t*)
{
    return 0;
}

KZ_API long ImportObject(const wchar_t*, const wchar_t*)
{
    return -1;
}

KZ_API long RefreshMonitor()
{
    return -1;
}

namespace {

template <typename Client, typename Ask>
long AskClientAboutItem(void* services, void* item, Client* client, Ask ask)
{
    if (!services || !item || !client)
        return -1;
    const std::wstring path = ItemFile(services, item);
    return path.empty() ? -1 : ask(*client, path);
}

} // namespace

KZ_API long GitIsCanShowDiff(void* services, void* item)
{
    return AskClientAboutItem(
        services, item, GetGitClient(),
        [](GitSourceControlClient& client, const std::wstring& path) { return client.CanShowDiff(path); });
}

KZ_API long GitIsCanShowLog(void* services, void* item)
{
    return AskClientAboutItem(
        services, item, GetGitClient(),
        [](GitSourceControlClient& client, const std::wstring& path) { return client.CanShowLog(path); });
}

KZ_API long GetFileCanShowDiff(void* services, void* item)
{
    return AskClientAboutItem(
        services, item, GetSvnClient(),
        [](SVNSourceControlClient& client, const std::wstring& path) { return client.CanShowDiff(path); });
}

KZ_API long SVNIsCanShowLog(void* services, void* item)
{
    return AskClientAboutItem(
        services, item, GetSvnClient(),
        [](SVNSourceControlClient& client, const std::wstring& path) { return client.CanShowLog(path); });
}

KZ_API long GetObjectFolderCanLock(void* services, void* item, const wchar_t*, uint8_t* canLock, uint8_t* lockedHere)
{
    return AskClientAboutItem(services, item, GetSvnClient(),
                              [&](SVNSourceControlClient& client, const std::wstring& path) {
                                  uint8_t first = 0, second = 0;
                                  std::wstring owner, comment;
                                  const int result = client.GetLockInfo(path, first, second, owner, comment);
                                  if (canLock)
                                      *canLock = first;
                                  if (lockedHere)
                                      *lockedHere = second;
                                  return static_cast<long>(result);
                              });
}

KZ_API long GetFileEditState(const wchar_t* path)
{
    SVNSourceControlClient* client =
        IsInitialised() && path && GetSourceControlType() == kSubversion ? GetSvnClient() : nullptr;
    int32_t state = KZSVN_EDIT_FREE;
    return client && client->GetEditState(CanonicalPath(path), state) == kSvnOk ? state : -1;
}

} // namespace kz::scc

// The form with the caller's services carries its C++ name.
long GetStatusByItem(void* services, void* item)
{
    using namespace kz::scc;
    if (!IsInitialised() || !services || !item)
        return 0;
    const std::wstring path = ItemFile(services, item);
    return path.empty() ? 0 : GetStatus(path.c_str());
}
