/*
 * Builds the submenus of recent items and attaches them to the main menu and to the menus of the
 * MDI children. Each fill makes new submenus from the stored lists. An item's command id is the
 * first command of its list plus its position, and KZ_OpenRecentItem() reverses that sum against
 * the list as it is then, so the menus must be refreshed whenever an order changes.
 */
#include "kz/shared/menu_renderer.h"
#include "kz/shell/settings.h"
#include "shell/core/sheet.h"
#include "shell/tools/recent_lists.h"
#include "shell/tools/stores.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::tools {
namespace {

std::wstring NumberPrefix(int position)
{
    // Positions 0 to 8 give "&1 " to "&9 ", position 9 gives "1&0 " with the 0 as mnemonic, and
    // later ones get no number.
    return position < 9 ? Format(L"&%d ", position + 1) : position == 9 ? L"1&0 " : L"";
}

// An ampersand in a path is no mnemonic.
std::wstring Literal(std::wstring_view text)
{
    return ReplaceAll(text, L"&", L"&&");
}

std::wstring ObjectText(tagThis* context, const std::wstring& prefix, const std::wstring& url)
{
    const tagLibEntry entry = EntryOfUrl(context, url);
    // An entry without a name shows as a file, with its path taken from library. The prefix is not
    // passed through Literal(), since its ampersand has to remain a mnemonic.
    if (!*entry.name)
        return FormatText(text::RecentPlainItem, prefix, Literal(entry.library)) + LoadText(text::RecentFileSuffix);

    const std::wstring text = FormatText(OpenWorkspace(context) ? text::RecentNameInTarget : text::RecentPlainItem,
                                         prefix, Literal(entry.name), Literal(StemOf(TargetOfUrl(url))));
    switch (entry.action) {
    case EntryAction::Run:
    case EntryAction::RunOnly: return text + LoadText(text::RecentRunSuffix);
    case EntryAction::File: return text + LoadText(text::RecentFileSuffix);
    case EntryAction::OpenSource: return text + LoadText(text::RecentSourceSuffix);
    default: return text;
    }
}

std::wstring ItemText(tagThis* context, RecentKind kind, const std::wstring& prefix, const std::wstring& url)
{
    if (kind == RecentKind::Objects)
        return ObjectText(context, prefix, url);
    const tagLibEntry entry = EntryOfUrl(context, url);
    if (kind == RecentKind::Applications && !context->InMode(mode::ReportingOrDesigner))
        return FormatText(text::RecentNameInLibrary, prefix, Literal(entry.name), Literal(entry.library));
    return FormatText(text::RecentPlainItem, prefix,
                      Literal(kind == RecentKind::Connections ? entry.name : entry.library));
}

// The text is taken by value because dwTypeData needs a pointer to writable characters.
void AppendItem(HMENU popup, UINT command, std::wstring text, UINT state = 0)
{
    const MENUITEMINFOW item{.cbSize = sizeof item,
                             .fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING,
                             .fType = MFT_STRING,
                             .fState = state,
                             .wID = command,
                             .dwTypeData = text.data()};
    shr_InsertMenuItem(popup, GetMenuItemCount(popup), TRUE, &item);
}

UniqueMenu BuildSubmenu(tagThis* context, const RecentList& list)
{
    UniqueMenu popup(CreatePopupMenu());
    int position = 0;
    for (const std::wstring& url : OpenRecentList(context, list.kind).Entries()) {
        // An entry whose URL cannot be read still takes a position, so the ids stay in step with
        // the stored order.
        AppendItem(popup.get(), list.firstCommand + position,
                   ItemText(context, list.kind, NumberPrefix(position), url));
        ++position;
    }
    if (position == 0)
        AppendItem(popup.get(), cmd::Nothing, LoadText(list.emptyText), MFS_GRAYED);
    return popup;
}

} // namespace

KZ_API void KZ_FillRecentMenus(tagThis* context, HMENU menu)
{
    for (const RecentList& list : kRecentLists) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_SUBMENU};
        if (!GetMenuItemInfoW(menu, list.menuItem, FALSE, &item))
            continue;
        // The new submenu passes to the menu here. The old one is destroyed only after the item
        // has been set, so that the item does not point to a dead menu; it is null if the item had
        // none.
        const HMENU replaced = std::exchange(item.hSubMenu, BuildSubmenu(context, list).release());
        shr_SetMenuItemInfo(menu, list.menuItem, FALSE, &item);
        if (IsMenu(replaced))
            shr_DestroyMenu(replaced);
    }
    // Runs after the loop so that it also reaches the items just built.
    KZ_ShowShortcutsInMenu(context, menu);
}

KZ_API void KZ_RefreshRecentMenus(tagThis* context)
{
    KZ_FillRecentMenus(context, context->frameBlock->mainMenu);
    for (const HWND child : MdiChildren(context)) {
        if (const HMENU menu = KZ_GetSheetMenu(child))
            KZ_FillRecentMenus(context, menu);
    }
}

} // namespace kz::tools
