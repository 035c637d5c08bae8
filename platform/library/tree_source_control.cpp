#include "platform/library/tree_source_control.h"

#include "kz/library/entries.h"
#include "kz/shell/targets.h"
#include "kz/sourcecontrol/library_manager.h"
#include "kz/vcsclient/svn_client.h"
#include "platform/library/source_control_resources.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

namespace kz {
namespace {

using Level = TreePlace::Level;

struct MenuCommand {
    UINT id;
    const wchar_t* text;
};

// Their own submenu, so that their keys meet no item of the tree's menus.
constexpr MenuCommand kGitCommands[] = {{1646, L"&Commit..."},
                                        {1648, L"&Pull"},
                                        {1645, L"P&ush"},
                                        {1654, L"Re&vert..."},
                                        {1652, L"&Resolve..."},
                                        {1662, L"&Diff"},
                                        {1664, L"Show &Log"},
                                        {1655, L"Re&fresh"},
                                        {1657, L"Upload L&ibrary..."},
                                        {1665, L"Open Containing F&older"}};
constexpr MenuCommand kSvnCommands[] = {{1647, L"&Commit..."},
                                        {1649, L"&Update"},
                                        {1653, L"Re&vert..."},
                                        {1651, L"&Resolve..."},
                                        {1659, L"Get Loc&k..."},
                                        {1660, L"Release Lock..."},
                                        {1661, L"&Diff"},
                                        {1663, L"Show &Log"},
                                        {1655, L"Re&fresh"},
                                        {1656, L"Upload L&ibrary..."},
                                        {1665, L"Open Containing F&older"}};
constexpr MenuCommand kAddCommand = {1644, L"Add to Source Con&trol..."};
constexpr wchar_t kGitMenu[] = L"Git Source Con&trol";
constexpr wchar_t kSvnMenu[] = L"Subversion Source Con&trol";

template <typename Function>
Function* SourceControlExport(const char* name)
{
    return FindExport<Function>(SourceControlLibrary(), name);
}

int SourceControlType()
{
    const auto type = SourceControlExport<int32_t()>("GetSourceControlType");
    return type ? type() : 0;
}

std::wstring WorkspaceFolder(IKZ_ServiceTable* services)
{
    const auto workspace = FindService<IKZ_Workspace>(services);
    return workspace ? FolderOf(PathOf(workspace.Get())) : std::wstring();
}

} // namespace

std::wstring SourceFolder(const std::wstring& library, const std::wstring& workspaceFolder)
{
    const std::wstring base =
        workspaceFolder.empty() || workspaceFolder.back() == L'\\' ? workspaceFolder : workspaceFolder + L"\\";
    if (base.empty() || !StartsWithNoCase(library, base))
        return library + L".src";
    return base + L"ws_objects\\" + library.substr(base.size()) + L".src";
}

namespace {

void AddOnce(std::vector<std::wstring>& paths, const std::wstring& path)
{
    if (!path.empty()
        && std::ranges::none_of(paths, [&](const std::wstring& known) { return EqualsNoCase(known, path); }))
        paths.push_back(path);
}

HWND g_tree = nullptr;

} // namespace

void StartSourceControlMarks(HWND tree)
{
    g_tree = tree;
    if (const auto set = SourceControlExport<long(void*)>("SetTreeViewHandle"))
        set(tree);
}

HWND SourceControlTree()
{
    return g_tree && IsWindow(g_tree) ? g_tree : nullptr;
}

HMODULE SourceControlLibrary()
{
    return GetModuleHandleW(L"kzSourceControl170.dll");
}

bool IsSourceControlCommand(UINT command)
{
    return command >= 1643 && command <= 1665 && command != 1650;
}

namespace {

// What the client tells of the item: whether it has a difference or a history to show, or a lock to take or give.
bool CanRun(UINT command, const TreePlace& place, IKZ_ServiceTable* services, HTREEITEM item)
{
    const auto ask = [&](const char* name) {
        const auto query = SourceControlExport<long(void*, void*)>(name);
        return !query || query(services, item) > 0;
    };
    const auto lock = [&](bool release) {
        const auto query =
            SourceControlExport<long(void*, void*, const wchar_t*, uint8_t*, uint8_t*)>("GetObjectFolderCanLock");
        uint8_t canLock = 0, lockedHere = 0;
        if (!query)
            return true;
        if (query(services, item, nullptr, &canLock, &lockedHere) != 0)
            return false;
        return release ? lockedHere != 0 : canLock != 0;
    };
    switch (command) {
    case 1662: return ask("GitIsCanShowDiff");
    case 1664: return ask("GitIsCanShowLog");
    case 1661: return ask("GetFileCanShowDiff");
    case 1663: return ask("SVNIsCanShowLog");
    case 1659: return lock(false);
    case 1660: return lock(true);
    // A library is uploaded whole: an object alone has none to give.
    case 1656:
    case 1657: return place.level != Level::Object;
    default: return true;
    }
}

} // namespace

void AppendSourceControlCommands(HMENU menu, const TreePlace& place, IKZ_ServiceTable* services, HTREEITEM item)
{
    if (!SourceControlLibrary() || place.level == Level::NoWorkspace)
        return;
    const int type = SourceControlType();
    if (type == 0) {
        if (place.level == Level::Workspace) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, kAddCommand.id, kAddCommand.text);
        }
        return;
    }
    // The menu owns the submenu and destroys it with itself.
    HMENU commands = CreatePopupMenu();
    for (const auto& command :
         type == 2 ? std::span<const MenuCommand>(kGitCommands) : std::span<const MenuCommand>(kSvnCommands))
        AppendMenuW(commands, MF_STRING | (CanRun(command.id, place, services, item) ? 0 : MF_GRAYED), command.id,
                    command.text);
    AppendMenuW(commands, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(commands, MF_STRING, kSccSettingsCommand, L"Advanced Se&ttings...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(commands), type == 2 ? kGitMenu : kSvnMenu);
}

void RunSourceControlCommand(tagThis* root, HTREEITEM item, UINT command)
{
    if (const auto request = SourceControlExport<long(void*, void*, uint32_t)>("RequestHandle"))
        request(item, root->services, command);
}

void DescribeItem(IKZ_ServiceTable* services, const TreePlace& place, SccItemQuery& query)
{
    query.level = place.level;
    const std::wstring workspaceFolder = WorkspaceFolder(services);
    const auto addTarget = [&](IKZ_Target* target) {
        AddOnce(query.paths, PathOf(target));
        for (const std::wstring& library : LibrariesOf(target))
            AddOnce(query.paths, library);
    };
    switch (place.level) {
    case Level::Workspace: {
        const auto workspace = FindService<IKZ_Workspace>(services);
        query.path = workspace ? PathOf(workspace.Get()) : std::wstring();
        AddOnce(query.paths, query.path);
        for (const auto& target : TargetsOf(workspace.Get()))
            addTarget(target.Get());
        break;
    }
    case Level::Target:
        query.path = PathOf(place.target.Get());
        addTarget(place.target.Get());
        break;
    case Level::Library:
        query.path = place.object.library;
        query.paths = {query.path};
        query.kind = 1;
        break;
    case Level::Object:
        query.path = JoinPath(SourceFolder(place.object.library, workspaceFolder),
                              place.object.name + place.object.kind->sourceExtension);
        query.paths = {query.path};
        query.kind = 1;
        break;
    default: break;
    }
}

int SourceEditState(IKZ_ServiceTable* services, const std::wstring& library, const std::wstring& name,
                    const ObjectKindInfo& kind)
{
    const auto state = SourceControlExport<long(const wchar_t*)>("GetFileEditState");
    if (!state || SourceControlType() == 0)
        return 0;
    const bool named = EndsWithNoCase(name, kind.sourceExtension);
    const std::wstring file =
        JoinPath(SourceFolder(library, WorkspaceFolder(services)), named ? name : name + kind.sourceExtension);
    switch (state(file.c_str())) {
    case KZSVN_EDIT_NEEDS_LOCK: return kEntryNotCheckedOut;
    case KZSVN_EDIT_LOCKED_ELSEWHERE: return kEntryCheckedOutByOther;
    default: return 0;
    }
}

int SourceControlMark(IKZ_ServiceTable* services, const TreePlace& place)
{
    if (place.level != Level::Object && place.level != Level::Library)
        return NoMark;
    const auto status = SourceControlExport<int32_t(const wchar_t*)>("GetStatus");
    if (!status || SourceControlType() == 0)
        return NoMark;
    SccItemQuery query;
    DescribeItem(services, place, query);
    const std::wstring path =
        place.level == Level::Library ? SourceFolder(place.object.library, WorkspaceFolder(services)) : query.path;
    switch (status(path.c_str())) {
    case 1: return ModifiedMark;
    case 3: return NewMark;
    case 4: return UnchangedMark;
    case 14: return LockedMark;
    case 15: return ConflictedMark;
    case 16: return DeletedMark;
    default: return NoMark;
    }
}

HIMAGELIST MakeMarkImages()
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 7, 0);
    // Picture 0 stands for no mark.
    for (int id = IDI_SCC_MODIFIED - 1; id <= IDI_SCC_DELETED; ++id) {
        const int icon = id < IDI_SCC_MODIFIED ? IDI_SCC_MODIFIED : id;
        if (HICON picture =
                static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(icon), IMAGE_ICON, size, size, 0))) {
            ImageList_AddIcon(images, picture);
            DestroyIcon(picture);
        }
    }
    return images;
}

namespace {

uint32_t UnixTime(const FILETIME& time)
{
    const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    constexpr uint64_t kEpoch = 116444736000000000ULL;
    return ticks < kEpoch ? 0 : static_cast<uint32_t>((ticks - kEpoch) / 10000000ULL);
}

} // namespace

namespace {

// A file that a merge left with both sides in it, by its state in the working copy or by its marker lines.
bool IsConflicted(const std::wstring& path, const std::wstring& text)
{
    if (const auto status = SourceControlExport<int32_t(const wchar_t*)>("GetStatus");
        status && SourceControlType() != 0 && status(path.c_str()) == 15)
        return true;
    for (const auto& line : SplitLines(text))
        if (line.starts_with(L"<<<<<<< ") || line.starts_with(L">>>>>>> "))
            return true;
    return false;
}

bool IsConflictedFile(const std::wstring& path)
{
    std::wstring text;
    return SUCCEEDED(LoadTextFile(path, text, Encoding::Utf8)) && IsConflicted(path, text);
}

} // namespace

namespace {

// Source files that their library could not take in (it was busy, a write failed, or their bytes are not UTF-8), by
// what they held then. Times of files and objects are whole seconds: in the second that its object was stored, such
// a file is the newer, and the library's older source is not written over it, until the file changes or is taken in.
class UntakenSources {
public:
    void Keep(const std::wstring& path)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto content = ContentOf(path))
            m_files[path] = *content;
    }
    void Forget(const std::wstring& path)
    {
        const std::lock_guard lock(m_mutex);
        m_files.erase(path);
    }
    bool Holds(const std::wstring& path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_files.find(path);
        return found != m_files.end() && ContentOf(path) == found->second;
    }

private:
    static std::optional<size_t> ContentOf(const std::wstring& path)
    {
        std::string bytes;
        if (FAILED(LoadFile(path, bytes)))
            return std::nullopt;
        return std::hash<std::string>()(bytes);
    }

    mutable std::mutex m_mutex;
    std::map<std::wstring, size_t, LessNoCase> m_files;
};

UntakenSources& Untaken()
{
    static UntakenSources sources;
    return sources;
}

} // namespace

void NoteSourceTakenIn(const std::wstring& path, bool taken)
{
    if (taken)
        Untaken().Forget(path);
    else
        Untaken().Keep(path);
}

bool MirrorSavedObjects(IKZ_ServiceTable* services)
{
    const auto exportFile = SourceControlExport<long(const wchar_t*, const wchar_t*, uint8_t)>("ExportObjectFile");
    if (!exportFile || SourceControlType() == 0)
        return false;
    bool wrote = false;
    const auto workspace = FindService<IKZ_Workspace>(services);
    const std::wstring workspaceFolder = workspace ? FolderOf(PathOf(workspace.Get())) : std::wstring();
    std::vector<std::wstring> libraries;
    for (const auto& target : TargetsOf(workspace.Get()))
        for (const auto& library : LibrariesOf(target.Get()))
            AddOnce(libraries, library);
    for (const auto& library : libraries) {
        const std::wstring folder = SourceFolder(library, workspaceFolder);
        std::map<std::wstring, uint32_t, LessNoCase> written;
        for (const auto& item : ListFolder(folder))
            if (!item.isFolder)
                written[item.name] = UnixTime(item.modified);
        const Library opened(library, LibMode::Read);
        for (const auto& entry : opened.Entries())
            if (KindOfEntry(entry.name)) {
                // A file in conflict holds both sides until it is resolved: it is not written over. Times are whole
                // seconds, so a file written in the second its object was stored may be the newer; one that its
                // library could not take in is, and so is one whose bytes no library writes (not UTF-8), even one
                // that an earlier run of the IDE found so.
                const std::wstring path = JoinPath(folder, entry.name);
                const auto found = written.find(entry.name);
                if (found == written.end()
                    || (found->second <= entry.time && !IsConflictedFile(path)
                        && !(found->second == entry.time && (Untaken().Holds(path) || FirstInvalidUtf8InFile(path))))) {
                    exportFile(library.c_str(), entry.name.c_str(), 0);
                    Untaken().Forget(path);
                    wrote = true;
                }
            }
    }
    return wrote;
}

bool ImportLibrarySources(const std::wstring& library, const std::wstring& workspaceFolder,
                          const std::function<void(const std::wstring&)>& failed, std::vector<std::wstring>* written,
                          const std::function<void(const std::wstring&)>& progress, const CompileStep& compile)
{
    // "Import file: library(name)", with " fail" when it could not be done. With a compile step the lines wait for
    // it, so that an object that does not compile is told as an import that failed.
    // A line may say why below it.
    struct Line {
        bool import;
        std::wstring name;
        bool done;
        std::wstring why;
    };
    std::vector<Line> lines;
    const auto say = [&](const Line& line) {
        if (!progress)
            return;
        progress(SourceImportLine(line.import, library, line.name, line.done));
        if (!line.why.empty())
            progress(line.why);
    };
    const auto tell = [&](bool import, const std::wstring& name, bool done, std::wstring why = {}) {
        if (compile)
            lines.push_back({import, name, done, std::move(why)});
        else
            say({import, name, done, std::move(why)});
        return done;
    };
    const auto fail = [&](const std::wstring& path) {
        if (failed)
            failed(path);
        return false;
    };
    const std::wstring folder = SourceFolder(library, workspaceFolder);
    if (!FolderExists(folder))
        return true;
    // A copy of a workspace brings its libraries as object sources alone: the libraries are made from them.
    if (!FileExists(library) && shr_LibCreate(nullptr, library.c_str(), L"") != LibStatus::Ok)
        return fail(library);
    std::vector<std::wstring> listed;
    std::wstring list;
    const std::wstring listFile = JoinPath(folder, StemOf(library) + L".kzg");
    // A list in conflict names nothing for certain: the folder's files are taken in, and no entry is deleted.
    const bool read = SUCCEEDED(LoadTextFile(listFile, list, Encoding::Utf8));
    const bool mayDelete = !read || !IsConflicted(listFile, list);
    if (read && mayDelete) {
        // A name from the repository stays inside the source folder: no path, no drive, no parent.
        // A listed compiled form is not taken in: the library makes it again from the source.
        for (const auto& line : SplitLines(list))
            if (const std::wstring name(Trim(line)); !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos
                                                     && name != L"." && name != L".." && KindOfEntry(name))
                listed.push_back(name);
    } else {
        for (const auto& item : ListFolder(folder))
            if (!item.isFolder && KindOfEntry(item.name))
                listed.push_back(item.name);
    }
    // Closed before the compile step, which writes the library itself.
    std::optional<Library> opened(std::in_place, library, LibMode::Write);
    if (!*opened) {
        for (const auto& name : listed)
            Untaken().Keep(JoinPath(folder, name));
        return fail(library);
    }
    bool whole = true;
    bool changed = false;
    std::vector<std::wstring> takenIn;
    for (const auto& name : listed) {
        const std::wstring path = JoinPath(folder, name);
        std::wstring source, stored;
        if (FAILED(LoadTextFile(path, source, Encoding::Utf8))) {
            // A listed object whose file is missing keeps its entry.
            if (FileExists(path))
                whole = tell(true, name, false);
            continue;
        }
        // A source in conflict stays out of its library until it is resolved.
        if (IsConflicted(path, source))
            continue;
        // Bytes that are not UTF-8 were read as replacement characters: such a source is not taken in at all.
        if (const auto offset = FirstInvalidUtf8InFile(path)) {
            Untaken().Keep(path);
            whole = tell(true, name, false, SourceNotUtf8Line(name, *offset));
            continue;
        }
        if (opened->ReadSource(name, stored) == LibStatus::Ok && stored == source) {
            Untaken().Forget(path);
            continue;
        }
        if (tell(true, name, opened->WriteSource(name, source) == LibStatus::Ok)) {
            changed = true;
            takenIn.push_back(path);
            if (written)
                written->push_back(name);
        } else {
            Untaken().Keep(path);
            whole = false;
        }
    }
    if (mayDelete)
        for (const auto& entry : opened->Entries())
            if (KindOfEntry(entry.name) && std::ranges::none_of(listed, [&](const std::wstring& name) {
                    return EqualsNoCase(name, entry.name);
                })) {
                if (tell(false, entry.name, opened->Delete(entry.name) == LibStatus::Ok))
                    changed = true;
                else
                    whole = false;
            }
    if (changed && opened->Commit() != LibStatus::Ok) {
        for (const std::wstring& path : takenIn)
            Untaken().Keep(path);
        for (const Line& line : lines)
            say({line.import, line.name, false, line.why});
        return fail(library);
    }
    for (const std::wstring& path : takenIn)
        Untaken().Forget(path);
    opened.reset();
    if (!compile)
        return whole;
    std::vector<std::wstring> taken;
    for (const Line& line : lines)
        if (line.import && line.done)
            taken.push_back(line.name);
    std::vector<std::wstring> uncompiled = compile(taken);
    const auto isUncompiled = [&](const std::wstring& name) {
        return std::ranges::any_of(uncompiled, [&](const std::wstring& known) { return EqualsNoCase(known, name); });
    };
    for (const Line& line : lines)
        say({line.import, line.name, line.done && !(line.import && isUncompiled(line.name)), line.why});
    // Objects taken in before, which compile only now.
    for (const std::wstring& name : uncompiled)
        if (std::ranges::none_of(taken, [&](const std::wstring& known) { return EqualsNoCase(known, name); }))
            say({true, name, false});
    return whole && uncompiled.empty();
}

namespace {

// One thread per watched folder: it waits for the folder's changes, or for its end.
class SourceWatch : NonCopyable {
public:
    SourceWatch(HWND tree, std::wstring folder) : m_tree(tree), m_folder(std::move(folder))
    {
        m_stop.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        m_thread.reset(CreateThread(nullptr, 0, Run, this, 0, nullptr));
    }
    ~SourceWatch()
    {
        SetEvent(m_stop.get());
        if (m_thread)
            WaitForSingleObject(m_thread.get(), 5000);
    }
    const std::wstring& Folder() const { return m_folder; }

    // The changed paths, each once, in the order they changed.
    static std::vector<std::wstring> Take()
    {
        const std::lock_guard lock(Mutex());
        return std::exchange(Pending(), {});
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::wstring>& Pending()
    {
        static std::vector<std::wstring> pending;
        return pending;
    }
    static DWORD WINAPI Run(void* argument)
    {
        static_cast<SourceWatch*>(argument)->Watch();
        return 0;
    }
    void Watch()
    {
        const HANDLE opened =
            CreateFileW(m_folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return;
        const UniqueHandle folder(opened);
        const UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!done)
            return;
        alignas(DWORD) std::byte buffer[32768];
        bool reached = false;
        for (;;) {
            OVERLAPPED overlapped{};
            overlapped.hEvent = done.get();
            ResetEvent(done.get());
            if (!ReadDirectoryChangesW(folder.get(), buffer, sizeof buffer, TRUE,
                                       FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE, nullptr,
                                       &overlapped, nullptr))
                return;
            if (!std::exchange(reached, true))
                ReachSubfolders(m_folder);
            const HANDLE waited[] = {m_stop.get(), done.get()};
            if (WaitForMultipleObjects(2, waited, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
                CancelIo(folder.get());
                WaitForSingleObject(done.get(), 1000);
                return;
            }
            DWORD size = 0;
            if (!GetOverlappedResult(folder.get(), &overlapped, &size, FALSE))
                return;
            Record(buffer, size);
        }
    }
    // Under Wine a watch of a folder's tree reports only the subfolders made since it began and those opened since:
    // the object folders of a workspace opened at start already exist, so each is opened once, the folders that
    // source control keeps for itself aside. A loop of folder links is not followed.
    void ReachSubfolders(const std::wstring& folder) const
    {
        for (const FolderItem& item : ListFolder(folder)) {
            if (WaitForSingleObject(m_stop.get(), 0) == WAIT_OBJECT_0)
                return;
            if (item.isFolder && !(item.attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !EqualsNoCase(item.name, L".git")
                && !EqualsNoCase(item.name, L".svn"))
                ReachSubfolders(JoinPath(folder, item.name));
        }
    }
    void Record(const std::byte* buffer, DWORD size)
    {
        bool added = false;
        {
            const std::lock_guard lock(Mutex());
            for (DWORD offset = 0; size && offset + sizeof(FILE_NOTIFY_INFORMATION) <= size;) {
                const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
                const std::wstring path =
                    JoinPath(m_folder, std::wstring(change->FileName, change->FileNameLength / sizeof(wchar_t)));
                // Only the object sources of a library's folder; their removal is no change to show.
                if (change->Action != FILE_ACTION_REMOVED && change->Action != FILE_ACTION_RENAMED_OLD_NAME
                    && FindNoCase(path, L".kzl.src\\") != std::wstring::npos && KindOfEntry(FileNameOf(path))
                    && std::ranges::none_of(Pending(),
                                            [&](const std::wstring& known) { return EqualsNoCase(known, path); })) {
                    Pending().push_back(path);
                    added = true;
                }
                if (!change->NextEntryOffset)
                    break;
                offset += change->NextEntryOffset;
            }
        }
        if (added)
            PostMessageW(m_tree, kSccSourcesChanged, 0, 0);
    }

    HWND m_tree;
    std::wstring m_folder;
    UniqueHandle m_stop;
    UniqueHandle m_thread;
};

std::unique_ptr<SourceWatch>& TheWatch()
{
    static std::unique_ptr<SourceWatch> watch;
    return watch;
}

} // namespace

void WatchObjectSources(HWND tree, const std::wstring& workspaceFolder)
{
    auto& watch = TheWatch();
    // A workspace that closes to open again keeps its watch; only another folder, or the tree's end, ends it.
    if (watch && tree && (workspaceFolder.empty() || EqualsNoCase(watch->Folder(), workspaceFolder)))
        return;
    watch.reset();
    if (tree && !workspaceFolder.empty() && FolderExists(workspaceFolder))
        watch = std::make_unique<SourceWatch>(tree, workspaceFolder);
}

void ForwardChangedSources(HWND frame)
{
    for (const auto& path : SourceWatch::Take())
        if (frame && IsWindow(frame) && SourceControlType() != 0) {
            // The source-control library takes the text over and frees it.
            auto* text = new wchar_t[path.size() + 1];
            std::copy(path.c_str(), path.c_str() + path.size() + 1, text);
            SendMessageW(frame, WM_COMMAND, 1650, reinterpret_cast<LPARAM>(text));
        }
}

} // namespace kz
