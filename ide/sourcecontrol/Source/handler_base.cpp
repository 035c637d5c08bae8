/*
 * Gives source control commands their common groundwork: from the chosen item and the service
 * object of a request it finds the workspace, the selected files and folders and the open
 * painters, and it imports, exports and reports on object sources. The work itself is mostly
 * passed on to library manager interfaces and to exports of the product's libraries, which are
 * looked up at each use and may be absent. CollectSelectedPaths is the source of the selection
 * that SplitSelection and CollectSelectedLibraries sort. Results and failures go to the source
 * control output as lines of text.
 */
#include "ide/sourcecontrol/Source/handler_base.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/shell/workspace.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/com_object.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

#include <algorithm>

namespace kz::scc {
namespace {

// The longest path that the system takes.
constexpr size_t kLongPath = 32768;

} // namespace

// An absent interface and a text that cannot be loaded both give an empty string, which
// WriteLibraryManagerString takes as nothing to write.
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

// The reference that Query adds is released on return, so the caller gets a borrowed pointer: it
// must not release it, and may use it only while the service object keeps the context alive.
tagThis* ContextOfObject(void* object)
{
    auto* services = static_cast<IKZ_ServiceTable*>(object);
    ComPtr<IUnknown> found;
    if (!services || FAILED(services->Query(__uuidof(tagThis), found.GetAddressOf())))
        return nullptr;
    return static_cast<tagThis*>(found.Get());
}

bool CanCloseWorkspace(void* item, void* object)
{
    auto* services = static_cast<IKZ_ServiceTable*>(object);
    ComPtr<IKZ_Workspace> workspace;
    if (!item || !services
        || FAILED(services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
        return false;
    // A success code is never negative, so a refusal to close comes back as false.
    return workspace->QueryClose() >= 0;
}

// A request names its workspace through its selection: one without a selection has none.
std::wstring GetWorkspacePath(void* item, void* object)
{
    if (!item || !object)
        return {};
    return WorkspacePathOfServices(object);
}

std::wstring WorkspacePathOfServices(void* object)
{
    // The request's own services are asked first, then the shared ones. The first path that is not
    // empty wins, so a null object can still yield the workspace.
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

// Unregisters the client of the current source control kind and the status converter, then clears
// the manager's values. The git repository is closed first, as the client can no longer be found
// once its registration is gone.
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

// Looks only in the folder itself and ignores case; when several files match, the first one listed
// is taken.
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
    // Turned off so that the lines written so far are not cleared while the workspace closes and
    // opens again.
    const HRESULT previous = autoClear(FALSE);
    // Path and context are fetched before the close, while the workspace can still be asked for
    // them. It is opened again only when the close succeeded.
    const std::wstring path = GetWorkspacePath(item, object);
    tagThis* context = ContextOfObject(object);
    const bool reopened = context && close(context) && open(context, path.c_str());
    if (previous == E_FAIL)
        autoClear(TRUE);
    return reopened;
}

bool ItemFilePathOf(void* item, void* object, std::wstring& path)
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    if (!selection)
        return false;
    // The buffer grows until the whole path fits.
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    // The call returns the size it needs, or 0 or less on failure. The buffer starts at 261
    // characters; an answer of 300 enlarges it to 300 and the call is repeated, and the second
    // answer of 300 then fits.
    for (;;) {
        const int needed =
            selection->ItemFilePath(object, State().treeView, item, buffer.data(), static_cast<int>(buffer.size()));
        if (needed <= 0)
            return false;
        if (static_cast<size_t>(needed) <= buffer.size()) {
            path = buffer.data();
            return true;
        }
        buffer.assign(static_cast<size_t>(needed), L'\0');
    }
}

bool GetSelectedItemPath(void* item, void* object, std::wstring& path)
{
    return item && object && ItemFilePathOf(item, object, path);
}

namespace {

int __cdecl AddPath(const wchar_t* path, void* list)
{
    if (path && list)
        static_cast<std::vector<std::wstring>*>(list)->push_back(path);
    return 0;
}

} // namespace

// Adds the selected paths to the list through AddPath. A failed collection empties the whole list,
// including what the caller had in it, so that no partial selection is acted upon.
bool CollectSelectedPaths(void* item, void* object, std::vector<std::wstring>& paths, int& kind)
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    if (!selection)
        return false;
    kind = 0;
    if (!selection->CollectSelectedPaths(object, State().treeView, item, AddPath, &paths, &kind)) {
        paths.clear();
        return false;
    }
    return true;
}

bool CollectSelectedLibraries(void* item, void* object, std::vector<std::wstring>& libraries)
{
    std::vector<std::wstring> paths;
    int kind = 0;
    const bool collected = CollectSelectedPaths(item, object, paths, kind);
    for (auto& path : paths)
        if (IsKzlFile(path))
            libraries.push_back(std::move(path));
    return collected;
}

// Divides the selection into files to act on and library source folders. If kind is not 0, files
// stays as collected and only its first entry, when it is a library, adds a folder. Otherwise a
// library is replaced by its source folder, an existing folder stays among the files, and any
// other file stays there and also adds the nearest folder that exists.
bool SplitSelection(void* item, void* object, std::vector<std::wstring>& files, std::vector<std::wstring>& folders,
                    int& kind)
{
    const bool result = CollectSelectedPaths(item, object, files, kind);
    const std::wstring workspaceFolder = ReduceToExistingDirectory(FolderOf(GetWorkspacePath(item, object)));
    // Takes only library source folders, each once whatever its case, since several files often
    // share one folder.
    const auto addFolder = [&](const std::wstring& folder) {
        if (!IsKzlSourceFolder(folder))
            return;
        for (const auto& known : folders)
            if (EqualsNoCase(known, folder))
                return;
        folders.push_back(folder);
    };
    if (kind) {
        // A library chosen as a whole names its source folder, whether that exists yet or not.
        if (!files.empty() && IsKzlFile(files.front())) {
            const std::wstring folder = LibraryToSourceFolder(files.front(), workspaceFolder);
            // Added without the test in addFolder; if no folder can be derived, the library's path
            // with .src at its end stands in.
            folders.push_back(folder.empty() ? files.front() + L".src" : folder);
        }
        return result;
    }
    std::vector<std::wstring> kept;
    for (const auto& file : files) {
        if (FolderExists(file)) {
            kept.push_back(file);
        } else if (IsKzlFile(file)) {
            const std::wstring folder = LibraryToSourceFolder(file, workspaceFolder);
            addFolder(folder.empty() ? file : folder);
        } else {
            kept.push_back(file);
            addFolder(ReduceToExistingDirectory(FolderOf(file)));
        }
    }
    // Replaced only after the loop, which still reads the old list.
    files = std::move(kept);
    return result;
}

bool IsWorkspaceItem(void* item)
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    return item && selection && selection->IsWorkspaceItem(item);
}

bool IsTargetItem(void* item)
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    return item && selection && selection->IsTargetItem(item);
}

// Adds the path of each open painter that has one. True means at least one path was added; a
// missing workspace or export gives false, just as having no painters does.
bool GetOpenPainters(std::vector<std::wstring>& paths, void* object)
{
    ComPtr<IKZ_Workspace> workspace;
    auto* services = static_cast<IKZ_ServiceTable*>(object);
    if (!services
        || FAILED(services->Query(__uuidof(IKZ_Workspace), reinterpret_cast<IUnknown**>(workspace.GetAddressOf()))))
        return false;
    const UniqueModule shell(LoadProductLibrary(L"kzsys170.dll"));
    const auto get = FindExport<HWND*(IKZ_Workspace*, int*)>(shell.get(), "KZ_GetPainters_SrcCtrl");
    const auto free = FindExport<BOOL(HWND*, int)>(shell.get(), "KZ_FreePainters_SrcCtrl");
    const auto full = FindExport<BOOL(HWND, wchar_t*, int)>(shell.get(), "KZ_GetPainterFullPath_SrcCtrl");
    if (!get || !free || !full)
        return false;
    int count = 0;
    HWND* painters = get(workspace.Get(), &count);
    bool found = false;
    for (int i = 0; painters && i < count; ++i) {
        // 32768 characters take 64 KB, so the buffer lies on the heap and not on the stack.
        std::vector<wchar_t> buffer(kLongPath);
        if (full(painters[i], buffer.data(), static_cast<int>(buffer.size()))) {
            paths.push_back(buffer.data());
            found = true;
        }
    }
    // The array comes from the shell library and goes back through its own export with the same
    // count, even if no painter gave a path.
    if (painters)
        free(painters, count);
    return found;
}

bool FindOpenPainter(void*, void* object, const std::vector<std::wstring>& files,
                     const std::vector<std::wstring>& folders, std::wstring& name)
{
    std::vector<std::wstring> painters;
    if (!GetOpenPainters(painters, object))
        return false;
    for (const auto& painter : painters) {
        const std::wstring folder = FolderOf(painter);
        const auto listed = [](const std::vector<std::wstring>& paths, const std::wstring& path) {
            return std::ranges::any_of(paths, [&](const std::wstring& known) { return EqualsNoCase(known, path); });
        };
        // A painter matches by its own path or by the folder directly above it, ignoring case; a
        // listed folder further up does not match. For C:\w\a\x.txt with C:\w\a among the folders,
        // the name is x.
        if (listed(files, painter) || listed(folders, folder)) {
            name = StemOf(painter);
            return true;
        }
    }
    return false;
}

// Returns true when the command may go on. Since GetOpenPainters also gives false when it cannot
// ask, that case counts as no open painters. Otherwise the user is told both in the output and in
// a message box.
bool CheckNoOpenPainters(void* object)
{
    std::vector<std::wstring> painters;
    if (!GetOpenPainters(painters, object))
        return true;
    const std::wstring text = LoadSourceControlString(text::CloseAllPaintersFirst);
    WriteSourceControlOutput(text, kLine);
    tagThis* context = ContextOfObject(object);
    MessageBoxW(context ? context->DialogOwner() : nullptr, text.c_str(),
                LoadSourceControlString(text::SourceControlTitle).c_str(), MB_OK | MB_ICONWARNING);
    return false;
}

namespace {

int __cdecl WriteImportProgress(const wchar_t* line, void*)
{
    if (line)
        WriteSourceControlOutput(line, kLine);
    return 0;
}

int __cdecl WriteImportFailure(const wchar_t* path, void*)
{
    const std::wstring text = path ? path : L"";
    WriteSourceControlOutput(
        LoadSourceControlString(IsKzlFile(text) ? text::UpdateLibraryFailed : text::ImportFileFailed) + text + L".",
        kLine);
    return 0;
}

} // namespace

int NotifyItemState(void* object, int mode, const std::wstring& path, const std::wstring& folder)
{
    LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
    if (!libraries)
        return 0;
    // Without a folder the path itself is passed in both places.
    const std::wstring& second = folder.empty() ? path : folder;
    return libraries->NotifyItem(object, mode, path.c_str(), second.c_str(), WriteImportFailure, WriteImportProgress,
                                 nullptr)
               ? 1
               : 0;
}

// Code 115 has a text of its own that names the object twice; other codes are looked up in the
// table of object errors. In both cases the file is then checked for bytes that are not UTF-8,
// which may be the real cause.
void WriteObjectImportFailure(const std::wstring& objectName, const std::wstring& file, int code)
{
    if (code == 115)
        WriteSourceControlOutput(LoadSourceControlString(text::IllegalCodeOpenFailed) + objectName
                                     + LoadSourceControlString(text::IllegalCodeOpenSource) + objectName
                                     + LoadSourceControlString(text::IllegalCodeFixIt),
                                 kLine);
    else
        WriteSourceControlOutput(
            JoinMessageParts({LoadSourceControlString(text::ImportFailed),
                              LoadSourceControlString(text::ErrorCodeLabel) + GetErrorText(kObjectErrors, code)}),
            kLine);
    WriteNotUtf8Reason(file);
}

// Returns 0 on success and -1 otherwise. A refused import writes its reason and then a line that
// names the file; without the libraries interface only that second line appears, and without the
// library manager module nothing is written.
int ImportObjectSource(void* item, void* object, const std::wstring& file, const std::wstring& library)
{
    const UniqueModule manager(LoadProductLibrary(L"kzLib170.dll"));
    if (!manager)
        return -1;
    LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
    // Stays empty when there is no item or no selection interface; the import is still tried.
    wchar_t itemPath[MAX_PATH] = {};
    if (LibraryManagerInterface<ISccLibraryManagerSelection> selection(1); selection && item)
        selection->ItemPath(item, itemPath);
    int code = 0;
    if (libraries) {
        if (libraries->ImportObject(file.c_str(), library.c_str(), &code, reinterpret_cast<INT_PTR>(object), itemPath))
            return 0;
        WriteObjectImportFailure(FileNameOf(file), file, code);
    }
    // The library's own reason is told above; this line names the file.
    WriteSourceControlOutput(
        JoinMessageParts({LoadSourceControlString(text::ImportFileFailed) + file + L".",
                          LoadSourceControlString(text::ErrorCodeLabel) + GetErrorText(kObjectErrors, -1)}),
        kLine);
    return -1;
}

void WriteNotUtf8Reason(const std::wstring& file)
{
    // Tests whether an offset was found and not its value, so a bad byte at offset 0 is reported
    // too. A valid file writes nothing.
    if (const auto offset = FirstInvalidUtf8InFile(file))
        WriteSourceControlOutput(SourceNotUtf8Line(FileNameOf(file), *offset), kLine);
}

// True means that the path lies in a library source folder whose library exists, not that the
// export succeeded. The folder is created before these tests, so it may be there even after a
// false.
bool ExportObjectSource(const std::wstring& path)
{
    const std::wstring folder = FolderOf(path);
    CreateFolder(folder);
    const std::wstring library = LibraryPathOfSourceFolder(folder);
    if (!IsKzlSourceFolder(folder) || !FileExists(library))
        return false;
    const std::wstring name = FileNameOf(path);
    if (name.empty())
        return false;
    // Written as the export does it, which tells a failure; the source is there to be committed either way.
    ExportObjectFile(library.c_str(), name.c_str(), 0);
    return true;
}

void RefreshTreeStatus(void*, void*)
{
    // The remembered status is dropped before the tree view is notified, so that the refresh gets
    // new answers from git. Without a git client only the notification is sent.
    if (auto* client = GetGitClient())
        client->ForgetStatus();
    NotifyTreeview();
}

} // namespace kz::scc
