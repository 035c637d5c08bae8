/*
 * Records what was opened as URLs, one list for each kind, and opens it again from a menu command.
 * On the way in, an entry becomes URL keys and then a text that Apply() adds or removes before it
 * refreshes the menus. On the way out, a command id gives a list and a position, and the URL found
 * there is opened. In the IDE, objects other than files also carry their target, so that they open
 * in its context.
 */
#include "shell/tools/recent_lists.h"

#include "kz/devservices/application.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "shell/core/outside_libraries.h"
#include "shell/dialogs/texts.h"
#include "shell/tools/stores.h"
#include "shell/workspace/commands.h"
#include "support/collections.h"
#include "support/handles.h"
#include "support/profile.h"

namespace kz::tools {
namespace {

constexpr wchar_t kTargetKey[] = L"target";
constexpr GUID kProjectKeyService = MakeGuid("{00E541DB-AF00-11D1-BB3E-000086095DDA}");

// In the IDE, objects and connections belong to the workspace; the connections lie one level
// lower, under "Connection", so the two lists stay apart. Applications, workspaces and projects
// belong to the user in every mode.
Key OwnerKey(tagThis* context, RecentKind kind)
{
    const bool isIde = context->InMode(mode::Ide);
    const auto key = [context](REFGUID id) { return KeyService(context->services, id); };
    switch (kind) {
    case RecentKind::Objects:
        return key(isIde                             ? service::WorkspaceKeyWrite
                   : context->InMode(mode::Designer) ? kProjectKeyService
                                                     : service::TargetKeyWrite);
    case RecentKind::Connections:
        return key(isIde ? service::WorkspaceKeyWrite : service::UserKey).Create(L"Connection");
    case RecentKind::Applications: return key(service::UserKey).Create(L"Application");
    case RecentKind::Workspaces: return key(service::UserKey).Create(L"Workspace");
    default: return key(service::UserKey).Create(L"RVProject");
    }
}

// The keys of an entry's URL; none when it has no URL.
UrlKeys UrlKeysOf(tagThis* context, const tagLibEntry& entry)
{
    wchar_t* url = nullptr;
    KZ_EntryToURL(context, &entry, &url);
    return ParseUrl(OrEmpty(HeapBlock<wchar_t>(url).get())).value_or(UrlKeys());
}

enum class Change { Add, Remove };

void Apply(tagThis* context, Change change, RecentKind kind, const UrlKeys& keys)
{
    if (keys.empty())
        return;
    const RecentListStore list = OpenRecentList(context, kind);
    // Both changes go through FormatUrl(), because the store compares whole URLs, ignoring case: a
    // removal must produce the text that the addition wrote.
    change == Change::Add ? list.AddEntry(FormatUrl(keys)) : list.RemoveEntry(FormatUrl(keys));
    KZ_RefreshRecentMenus(context);
}

void Record(tagThis* context, RecentKind kind, CommandId command, EntryAction action, const wchar_t* path,
            const wchar_t* name)
{
    tagLibEntry entry{.action = action, .painterCommand = static_cast<WORD>(command)};
    CopyText(entry.library, OrEmpty(path));
    CopyText(entry.name, OrEmpty(name));
    if (*entry.library || *entry.name)
        Apply(context, Change::Add, kind, UrlKeysOf(context, entry));
}

bool IsWorthRecording(const tagLibEntry& entry)
{
    constexpr CommandId kNoObjects[] = {cmd::WorkspaceService, cmd::TargetService,  cmd::SystemService,
                                        cmd::SystemOptions,    cmd::LibraryPainter, cmd::PluginPainter};
    const CommandId command = entry.painterCommand;
    const bool runs = entry.action == EntryAction::Run || entry.action == EntryAction::RunOnly;
    // Leaves out the range from WizardService to ExecuteService, both ends included, and runs from
    // the project painter; opening a project there is still recorded.
    return (command < cmd::WizardService || command > cmd::ExecuteService) && !(command == cmd::ProjectPainter && runs)
           && std::ranges::count(kNoObjects, command) == 0;
}

// The last entry's URL, with the target that it belongs to. One object has one URL, however it was opened.
UrlKeys LastObjectUrl(tagThis* context)
{
    // A copy, so clearing the argument leaves the context's own entry as it is. The caller must
    // have checked lastEntry for null. An entry without a name keeps its argument.
    tagLibEntry entry = *context->lastEntry;
    if (*entry.name)
        entry.argument = nullptr;
    UrlKeys keys = UrlKeysOf(context, entry);
    if (keys.empty() || !context->InMode(mode::Ide) || entry.action == EntryAction::File)
        return keys;

    keys[kTargetKey] = PathOf(FindService<IKZ_Target>(context->services).Get());
    // Empty keys make Apply() do nothing, so an object without a current target is neither added
    // nor removed. Files have returned above and are kept without a target.
    return keys[kTargetKey].empty() ? UrlKeys() : keys;
}

void OpenObject(tagThis* context, const std::wstring& url)
{
    const std::wstring targetPath = TargetOfUrl(url);
    if (targetPath.empty()) {
        KZ_Hyperlink(context, url.c_str());
    } else if (const auto target = FindTarget(context, targetPath)) {
        KZ_Hyperlink(ContextOf(target.Get()), url.c_str());
    } else {
        // A target path was read from this URL, so ParseUrl() has a value here. The dead entry
        // leaves the list and the menus before the message appears.
        Apply(context, Change::Remove, RecentKind::Objects, *ParseUrl(url));
        ShowError(context, text::RecentTargetIsGone, targetPath);
    }
}

void OpenApplication(tagThis* context, const tagLibEntry& entry)
{
    if (KZ_SheetQueryTarget(context, msg::IsObjectPainterOpen, 0, 0))
        ShowError(context, text::ObjectPainterIsOpen);
    else
        dev_ApplicationOpen(context, entry.name, entry.library);
}

void OpenEntry(tagThis* context, RecentKind kind, const std::wstring& url)
{
    const tagLibEntry entry = EntryOfUrl(context, url);
    switch (kind) {
    // Objects pass on the URL itself, since their target is read from it and not from the entry.
    case RecentKind::Objects: return OpenObject(context, url);
    case RecentKind::Applications: return OpenApplication(context, entry);
    case RecentKind::Connections: return OpenDatabaseConnection(context, entry);
    case RecentKind::Workspaces: KZ_SysOpenWorkspace(RootContext(context), entry.library); return;
    case RecentKind::Projects:
        KZ_SysPainterCmd(context, cmd::ProjectService, 0,
                         KZ_EntryCreate(context, cmd::ProjectService, EntryAction::Open, entry.library, nullptr));
        return;
    }
}

} // namespace

RecentListStore OpenRecentList(tagThis* context, RecentKind kind)
{
    const RecentList& list = RecentListOf(kind);
    // The setting is cut to the number of menu commands, and the store then clamps it to 1 to 36.
    // A setting of 50 gives 15 for connections, and 40 and then 36 for the other kinds; 0 gives 1.
    return {OwnerKey(context, kind).Create(kRecentListKey),
            std::min(shr_ProfileGetInt(list.section, list.maximumKey, list.defaultMaximum), CommandCount(list))};
}

tagLibEntry EntryOfUrl(tagThis* context, const std::wstring& url)
{
    tagLibEntry entry{};
    if (FAILED(KZ_URLToEntry(context, url.c_str(), &entry)))
        return {};
    // Freed and set to null, so that callers can copy and drop the entry without releasing an
    // argument.
    shr_MemFree(context->heap, std::exchange(entry.argument, nullptr));
    return entry;
}

std::wstring TargetOfUrl(const std::wstring& url)
{
    return ParseUrl(url).value_or(UrlKeys())[kTargetKey];
}

KZ_API void KZ_AddAppToRecentList(tagThis* context)
{
    if (const AppRecord* application = context->appRecord)
        Record(context, RecentKind::Applications, cmd::ApplicationPainter, EntryAction::Open, application->library,
               application->name);
}

KZ_API void KZ_AddWorkspaceToRecentList(tagThis* context, const wchar_t* path)
{
    Record(context, RecentKind::Workspaces, cmd::WorkspaceService, EntryAction::Open, path, nullptr);
}

KZ_API void KZ_AddConnectionToRecentList(tagThis* context, const wchar_t* profile)
{
    // The profile is stored as the entry's name, which is where the menu text of a connection
    // reads it.
    Record(context, RecentKind::Connections, cmd::DatabaseProfile, EntryAction::Run, nullptr, profile);
}

KZ_API void KZ_AddRVProjectToRecentList(tagThis* context, const wchar_t* path)
{
    Record(context, RecentKind::Projects, cmd::ProjectService, EntryAction::Open, path, nullptr);
}

KZ_API void KZ_AddFileToRecentList(tagThis* context, const wchar_t* path)
{
    Record(context, RecentKind::Objects, cmd::FileEditor, EntryAction::File, path, nullptr);
}

KZ_API void KZ_AddEntryToRecentObjects(tagThis* context)
{
    if (context->lastEntry && IsWorthRecording(*context->lastEntry))
        Apply(context, Change::Add, RecentKind::Objects, LastObjectUrl(context));
}

KZ_API void KZ_RemoveEntryFromRecentObjects(tagThis* context)
{
    if (context->lastEntry)
        Apply(context, Change::Remove, RecentKind::Objects, LastObjectUrl(context));
}

KZ_API void KZ_RemoveEntryFromRecentApplications(tagThis* context)
{
    if (context->lastEntry)
        Apply(context, Change::Remove, RecentKind::Applications, UrlKeysOf(context, *context->lastEntry));
}

KZ_API BOOL KZ_ObjectGetRecent(tagThis* context, wchar_t* name, int size, CommandId painterCommand)
{
    const std::wstring target = PathOf(CurrentTarget(context).Get());
    for (const std::wstring& url : OpenRecentList(context, RecentKind::Objects).Entries()) {
        const tagLibEntry entry = EntryOfUrl(context, url);
        // The list runs from newest to oldest, so the first match is the latest. A painterCommand
        // of 0 accepts any painter, and name stays untouched when FALSE is returned.
        if (EqualsNoCase(TargetOfUrl(url), target) && (!painterCommand || entry.painterCommand == painterCommand)) {
            CopyText(name, std::max(size, 0), entry.name);
            return TRUE;
        }
    }
    return FALSE;
}

KZ_API void KZ_OpenRecentItem(tagThis* context, CommandId item)
{
    for (const RecentList& list : kRecentLists) {
        // An item below the first command wraps to a huge position, so one comparison rejects both
        // sides. Item 502 gives 42 for the applications, which is not below 40, and 2 for the
        // connections, the third newest.
        const size_t position = item - list.firstCommand;
        if (position >= static_cast<size_t>(CommandCount(list)))
            continue;
        // urls is a separate copy, so OpenEntry() may remove the entry from the list while it
        // runs. A position past the end opens nothing.
        if (const auto urls = OpenRecentList(context, list.kind).Entries(); position < urls.size())
            OpenEntry(context, list.kind, urls[position]);
        return;
    }
}

} // namespace kz::tools
