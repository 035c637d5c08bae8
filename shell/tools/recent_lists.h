#pragma once

// The five recent lists: where each is kept and how it shows in the menus.

#include "kz/runtime/commands.h"
#include "kz/shell/entry.h"
#include "shell/tools/recent_list_store.h"
#include "shell/tools/tool_ids.h"

namespace kz::tools {

enum class RecentKind { Objects, Applications, Workspaces, Connections, Projects };

struct RecentList {
    RecentKind kind;
    CommandId menuItem;
    CommandId firstCommand;
    const wchar_t* section;
    const wchar_t* maximumKey;
    int defaultMaximum;
    int limit;
    TextId emptyText;
    // "Recent Object %d", in the Keyboard Shortcuts dialog.
    TextId numberedText;
};

inline constexpr RecentList kRecentLists[] = {
    {RecentKind::Objects, cmd::RecentObjects, cmd::FirstRecentItem, L"kz", L"RecentObjects", 8, 36,
     text::NoRecentObjects, text::RecentObjectNumber},
    {RecentKind::Applications, cmd::RecentApplications, 460, L"kz", L"RecentApplications", 8, 36,
     text::NoRecentApplications, text::RecentApplicationNumber},
    {RecentKind::Workspaces, cmd::RecentWorkspaces, 515, L"kz", L"RecentWorkspaces", 8, 36, text::NoRecentWorkspaces,
     text::RecentWorkspaceNumber},
    {RecentKind::Connections, cmd::RecentConnections, 500, L"kz", L"RecentConnections", 5, 10,
     text::NoRecentConnections, text::RecentConnectionNumber},
    {RecentKind::Projects, cmd::RecentProjects, 555, L"RV Designer", L"RecentProjects", 8, 36, text::NoRecentProjects,
     text::RecentProjectNumber},
};

constexpr const RecentList& RecentListOf(RecentKind kind)
{
    return kRecentLists[static_cast<int>(kind)];
}

// How many items its submenu can number: the connections have the ids 500-514, the others forty each.
constexpr int CommandCount(const RecentList& list)
{
    return list.kind == RecentKind::Connections ? 15 : 40;
}

// The key, below the owner of a kind, that holds its list.
constexpr wchar_t kRecentListKey[] = L"MRUList";
RecentListStore OpenRecentList(tagThis* context, RecentKind kind);

// Without its argument. Empty when the URL cannot be read.
tagLibEntry EntryOfUrl(tagThis* context, const std::wstring& url);
// The path of the target that a recent object belongs to, or empty.
std::wstring TargetOfUrl(const std::wstring& url);

} // namespace kz::tools
