// Builds the menu bars: the frame's own, and the part that the sheets' have in common.

#include "kz/shared/menu_renderer.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/util.h"
#include "shell/core/frame_window.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/resource_ids.h"
#include "shell/core/texts.h"
#include "shell/core/web_links.h"
#include "shell/plugins/plugin_frame.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// The caller owns the result, and letting it go destroys the menu with all popups still attached
// to it.
UniqueMenu Load(UINT id)
{
    return UniqueMenu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(id)));
}

// The one popup of the resource.
HMENU LoadPopup(UINT id)
{
    const UniqueMenu holder = Load(id);
    const HMENU popup = GetSubMenu(holder.get(), 0);
    // Takes the popup out without destroying it. The holder destroys everything still attached
    // when the function ends, so without this line the returned handle would be dead. The caller
    // owns the popup from here on.
    RemoveMenu(holder.get(), 0, MF_BYPOSITION);
    return popup;
}

// Goes by position, since separators have no command of their own to be found by. A position that
// does not exist gives false.
bool IsSeparator(HMENU popup, int position)
{
    MENUITEMINFOW item = {sizeof item, MIIM_FTYPE};
    return GetMenuItemInfoW(popup, position, TRUE, &item) && (item.fType & MFT_SEPARATOR);
}

// Before the item with that command; at the end when there is none.
void InsertCopy(HMENU source, int position, HMENU target, UINT before)
{
    // Copies only separators and plain text items. A popup has no command, and GetMenuItemID would
    // give -1 for it, so the source menus must not contain nested popups.
    if (IsSeparator(source, position))
        InsertMenuW(target, before, MF_SEPARATOR, 0, nullptr);
    else
        InsertMenuW(target, before, MF_STRING, GetMenuItemID(source, position),
                    MenuItemText(source, position, true).c_str());
}

// Removes separators at the top, at the end and next to another one. Going backwards, a deletion
// never shifts an item still to be visited, and the count is read afresh each time. In "A,
// separator, separator" the last goes first; the other is then at the end and goes too.
void RemoveIdleSeparators(HMENU popup)
{
    for (int position = GetMenuItemCount(popup) - 1; position >= 0; --position) {
        const bool separatesNothing =
            position == 0 || position == GetMenuItemCount(popup) - 1 || IsSeparator(popup, position - 1);
        if (separatesNothing && IsSeparator(popup, position))
            DeleteMenu(popup, position, MF_BYPOSITION);
    }
}

// Single sheet mode is tested before the IDE and wins if a context has both; LoadToolsMenu keeps
// to the same order.
UINT GroupsResource(const tagThis* context)
{
    if (context->InMode(mode::SingleSheet))
        return frame_menu::SingleSheetGroups;
    if (context->InMode(mode::Ide))
        return frame_menu::IdeGroups;
    return context->InMode(mode::Designer) ? frame_menu::DesignerGroups : frame_menu::ReportingGroups;
}

void ExpandPlaceholders(const tagThis* context, HMENU bar)
{
    const UniqueMenu groups = Load(GroupsResource(context));
    for (int group = 0;
         const CommandId placeholder : {cmd::FileObjectsGroup, cmd::FileWorkspaceGroup, cmd::FileRecentGroup}) {
        // The popups of the resource have to be in the order of the placeholder list. The counter
        // moves on before the test below, so that a bar lacking one placeholder still gets the
        // right groups for the others.
        const HMENU items = GetSubMenu(groups.get(), group++);
        // GetMenuState gives -1 when the bar has no such item; its group is then left out.
        if (GetMenuState(bar, placeholder, MF_BYCOMMAND) == static_cast<UINT>(-1))
            continue;
        // Each item goes directly before the placeholder, which keeps the group's order. The
        // placeholder marks the spot and so is deleted only after the loop.
        for (int position = 0; position < GetMenuItemCount(items); ++position)
            InsertCopy(items, position, bar, placeholder);
        DeleteMenu(bar, placeholder, MF_BYCOMMAND);
    }
    // An empty group, or one that begins or ends with a separator, can leave separators with
    // nothing between them.
    RemoveIdleSeparators(GetSubMenu(bar, 0));
}

HMENU LoadToolsMenu(tagThis* context)
{
    const HMENU tools = LoadPopup(context->InMode(mode::SingleSheet) ? frame_menu::SingleSheetTools
                                  : context->InMode(mode::Ide)       ? frame_menu::IdeTools
                                                                     : frame_menu::VariantTools);
    // Runs from the end because a deletion moves up the items after it, and a forward loop would
    // skip the next one.
    for (int position = GetMenuItemCount(tools) - 1; position >= 0; --position) {
        if (!IsCommandAvailable(context, GetMenuItemID(tools, position)))
            DeleteMenu(tools, position, MF_BYPOSITION);
    }
    return tools;
}

HMENU LoadHelpMenu(const tagThis* context)
{
    const HMENU help = LoadPopup(frame_menu::Help);
    KZ_AddWebLinks(help);
    if (shr_ProfileGetInt(L"KZ Welcome", L"IsEnable", 0)) {
        // Both insertions go directly before About, so the result reads news, separator, About.
        InsertMenuW(help, cmd::About, MF_STRING, cmd::ShowProductNews, LoadText(text::LatestProductNews).c_str());
        InsertMenuW(help, cmd::About, MF_SEPARATOR, 0, nullptr);
    }
    // Puts the product title into the text of the resource. The popup is freshly loaded, so each
    // text is filled in just once.
    for (const CommandId item : {cmd::About, cmd::HelpWelcome})
        ModifyMenuW(help, item, MF_STRING, item, Format(MenuItemText(help, item), context->sheetBlock->title).c_str());
    if (context->InMode(mode::Designer)) {
        DeleteMenu(help, 0, MF_BYPOSITION);
        DeleteMenu(help, cmd::HelpWelcome, MF_BYCOMMAND);
    }
    return help;
}

// The frame's own popup, or a copy of it with an item for the painter.
HMENU HelpMenuFor(const tagThis* context, SheetKind sheetKind)
{
    const HMENU shared = context->frameBlock->helpMenu;
    const std::wstring painter =
        sheetKind != SheetKind::None ? MenuItemText(Load(frame_menu::PainterNames).get(), Number(sheetKind)) : L"";
    if (painter.empty())
        return shared;
    // The copy belongs to the bar it is appended to. KZ_SheetRemoveFrameMenus does not recognise
    // it as one of the frame's popups and leaves it attached, so it is destroyed with the bar.
    const HMENU copy = CreatePopupMenu();
    for (int position = 0; position < GetMenuItemCount(shared); ++position) {
        // No item has the command -1, so each copy goes to the end and the order stays the same.
        InsertCopy(shared, position, copy, static_cast<UINT>(-1));
        if (GetMenuItemID(shared, position) == cmd::HelpContents) {
            AppendMenuW(copy, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(copy, MF_STRING, cmd::HelpOnPainter, (LoadText(text::HelpOn) + painter).c_str());
        }
    }
    return copy;
}

void AppendPopup(HMENU bar, HMENU popup, TextId title)
{
    // The Run popup is null outside the IDE, and the bar then simply has no such entry.
    if (popup)
        AppendMenuW(bar, MF_POPUP, AsParam(popup), LoadText(title).c_str());
}

} // namespace

// The four popups have to be loaded before the bar, because KZ_SheetAppendFrameMenus takes them
// from the frame block. They are shared: the same handles hang in the frame's bar and in those of
// the sheets.
void LoadFrameMenus(tagThis* context)
{
    tagFrameBlock& frame = *context->frameBlock;
    frame.runMenu = context->InMode(mode::Ide) ? LoadPopup(frame_menu::Run) : nullptr;
    frame.toolsMenu = LoadToolsMenu(context);
    frame.windowMenu = LoadPopup(context->InMode(mode::Ide) ? frame_menu::IdeWindow : frame_menu::VariantWindow);
    frame.helpMenu = LoadHelpMenu(context);
    frame.mainMenu = Load(frame_menu::Main).release();
    KZ_SheetAppendFrameMenus(context, frame.mainMenu, SheetKind::None);
    shr_MenuSetStyleName(frame.mainMenu, nullptr);
}

void DestroyFrameMenus(tagThis* context)
{
    tagFrameBlock& frame = *context->frameBlock;
    // The bar goes first, while the block still holds the popups, for they are recognised by
    // comparing handles. Clearing the fields below before this call would let the bar destroy the
    // popups along with itself.
    KZ_SheetRemoveFrameMenus(context, std::exchange(frame.mainMenu, nullptr));
    for (HMENU* popup : {&frame.runMenu, &frame.toolsMenu, &frame.windowMenu, &frame.helpMenu})
        DestroyMenu(std::exchange(*popup, nullptr));
}

// Completes a bar in place; the order of the calls is the order of the popups on screen. It needs
// the popups that LoadFrameMenus has loaded, and a bar completed here has to be taken down with
// KZ_SheetRemoveFrameMenus, not with a bare DestroyMenu.
void KZ_SheetAppendFrameMenus(tagThis* context, HMENU menu, SheetKind sheetKind)
{
    const tagFrameBlock& frame = *context->frameBlock;
    ExpandPlaceholders(context, menu);
    // A plug-in's sheet gets only the Window and Help popups from the frame.
    if (sheetKind != SheetKind::Plugin) {
        AppendPopup(menu, frame.runMenu, text::RunMenu);
        AppendPopup(menu, frame.toolsMenu, text::ToolsMenu);
        AppendPluginMenus(context, menu);
    }
    AppendPopup(menu, frame.windowMenu, text::WindowMenu);
    AppendPopup(menu, HelpMenuFor(context, sheetKind), text::HelpMenu);
    KZ_FillRecentMenus(context, menu);
}

void KZ_SheetRemoveFrameMenus(tagThis* context, HMENU menu)
{
    const tagFrameBlock& frame = *context->frameBlock;
    RemovePluginMenus(context, menu);
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const HMENU popup = GetSubMenu(menu, position);
        // Detaches the shared popups so that they survive. DestroyMenu below destroys all that is
        // still attached, and the other bars would be left with dead handles.
        if (popup == frame.runMenu || popup == frame.toolsMenu || popup == frame.windowMenu || popup == frame.helpMenu)
            RemoveMenu(menu, position, MF_BYPOSITION);
    }
    DestroyMenu(menu);
}

} // namespace kz
