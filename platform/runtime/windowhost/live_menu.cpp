/*
 * Keeps a Windows menu in step with a tree of menu item objects and turns the user's choices into
 * events of those items. Build empties the menu and walks the tree, giving each item the next id,
 * which is its place in m_items plus one; clicks, selections and later writes find items by that
 * number. A write that alters the structure builds everything anew, others change one item in
 * place. For a menu with a window, the items hold it as their peer while it holds them, so Detach
 * has to break that circle.
 */
#include "platform/runtime/windowhost/live_menu.h"

#include "platform/runtime/windowhost/live_window.h"
#include "platform/runtime/windowhost/property_reader.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

// The text that is passed must outlive the description.
MENUITEMINFOW DescribeItem(const Object& item)
{
    const PropertyReader properties(item);
    const std::wstring& label = item.Get(L"Text").AsText();
    MENUITEMINFOW description{};
    description.cbSize = sizeof description;
    description.fMask = MIIM_FTYPE | MIIM_STATE;
    // The false in the first entry turns the test round: MFS_DISABLED is set when Enabled is
    // false, the others when their property is true.
    description.fState =
        properties.Bits({{L"Enabled", MFS_DISABLED, false}, {L"Checked", MFS_CHECKED}, {L"Default", MFS_DEFAULT}});
    if (label == L"-") {
        description.fType = MFT_SEPARATOR;
    } else {
        description.fMask |= MIIM_STRING;
        description.dwTypeData = const_cast<wchar_t*>(label.c_str());
    }
    return description;
}

std::vector<Object*> ItemsOf(const Object& parent)
{
    std::vector<Object*> items;
    for (const Value& element : PropertyReader(parent).Elements(L"Item")) {
        if (Object* item = element.AsObject(); item && !item->destroyed)
            items.push_back(item);
    }
    // Items shifted to the right go last, and the order within both groups stays: File, Help
    // (shifted), Edit becomes File, Edit, Help.
    std::ranges::stable_partition(items, [](const Object* item) { return !item->Get(L"ShiftToRight").AsBoolean(); });
    return items;
}

// An item that is hidden keeps its shortcut; one that is disabled, or lies in a disabled menu, does not.
Object* FindShortcut(const Object& parent, int shortcut, int depthLeft)
{
    // A depth of zero gives an empty list, which ends the search even where an item lies in its
    // own menu.
    for (Object* item : depthLeft > 0 ? ItemsOf(parent) : std::vector<Object*>()) {
        if (!item->Get(L"Enabled").AsBoolean())
            continue;
        if (Object* found =
                item->Get(L"Shortcut").AsInt() == shortcut ? item : FindShortcut(*item, shortcut, depthLeft - 1))
            return found;
    }
    return nullptr;
}

// The toolbars show the items that name a picture, and the menu's controls.
bool ShapesToolbars(const std::wstring& property)
{
    constexpr std::wstring_view kToolbarProperty = L"Toolbar";
    return StartsWithNoCase(property, kToolbarProperty) || EqualsNoCase(property, L"Enabled")
           || EqualsNoCase(property, L"Checked") || EqualsNoCase(property, L"Item")
           || EqualsNoCase(property, L"Control");
}

} // namespace

std::shared_ptr<LiveMenu> LiveMenu::Create(Object& root, Object* window, bool bar)
{
    const auto menu = std::make_shared<LiveMenu>();
    menu->m_root = &root;
    menu->m_window = window;
    menu->m_isBar = bar;
    menu->m_menu.reset(bar ? CreateMenu() : CreatePopupMenu());
    // Build calls shared_from_this, so it can run only once a shared pointer owns the menu, not in
    // a constructor.
    menu->Build();
    return menu;
}

void LiveMenu::Build()
{
    // DeleteMenu destroys submenus too, while the handle itself stays valid for a window that
    // shows it. The entries go before m_styled is cleared, because they hold addresses into it.
    while (GetMenuItemCount(Handle()) > 0)
        DeleteMenu(Handle(), 0, MF_BYPOSITION);
    m_items.clear();
    m_styled.clear();
    if (m_window) {
        m_root->peer = shared_from_this();
        m_root->Set(L"ParentWindow", Value::Of(m_window));
    }
    AppendItems(Handle(), *m_root);
    ShowBarGround();
}

// The system colour of the bar would show round items that have the menu's colour.
void LiveMenu::ShowBarGround()
{
    if (!m_isBar)
        return;
    // The old brush lives until this returns, when SetMenuInfo has already put another, or none,
    // in its place. An unstyled bar gets null and so the system's colour.
    UniqueBrush previous = std::move(m_barGround);
    if (IsStyledMenu(*m_root))
        m_barGround.reset(CreateSolidBrush(MenuBarColor(*m_root)));
    MENUINFO ground{.cbSize = sizeof ground, .fMask = MIM_BACKGROUND, .hbrBack = m_barGround.get()};
    SetMenuInfo(Handle(), &ground);
}

void LiveMenu::PaintBarGround(HWND window) const
{
    MENUBARINFO bar{.cbSize = sizeof bar};
    if (!m_barGround || !GetMenuBarInfo(window, OBJID_MENU, 0, &bar))
        return;
    RECT rest = bar.rcBar;
    // Leaves the part to the right of the last item, in that item's row if the bar has wrapped. If
    // there is no item, the whole bar is painted.
    if (RECT last{}; GetMenuItemRect(window, Handle(), GetMenuItemCount(Handle()) - 1, &last)) {
        rest.left = last.right;
        rest.top = last.top;
    }
    const RECT frame = ScreenRect(window);
    // Both rectangles are in screen coordinates, but a window DC starts at the window's corner:
    // with the window at 100,50 a bar at 108,81 is painted at 8,31.
    OffsetRect(&rest, -frame.left, -frame.top);
    const HDC dc = GetWindowDC(window);
    FillRect(dc, &rest, m_barGround.get());
    ReleaseDC(window, dc);
}

void LiveMenu::AppendItems(HMENU menu, Object& parent)
{
    for (Object* item : ItemsOf(parent)) {
        // A script can put an item into its own menu.
        if (item == m_root.Get() || std::ranges::find(m_items, item, &ObjectRef::Get) != m_items.end())
            continue;
        m_items.emplace_back(item);
        if (m_window) {
            item->peer = shared_from_this();
            item->Set(L"ParentWindow", Value::Of(m_window));
        }
        MENUITEMINFOW description = DescribeItem(*item);
        description.fMask |= MIIM_ID | MIIM_SUBMENU;
        // The item is already in the list, so the first one gets id 1, and ItemOf subtracts the 1
        // again.
        description.wID = static_cast<UINT>(m_items.size());
        if (IsStyledMenu(*m_root)) {
            description.fMask |= MIIM_DATA;
            description.fType |= MFT_OWNERDRAW;
            // The address must hold for as long as the entry does; a deque does not move its
            // elements when more are added at its end.
            description.dwItemData =
                AsParam(&m_styled.emplace_back(m_root, &parent, item, m_isBar && menu == Handle()));
        }
        UniqueMenu submenu(ItemsOf(*item).empty() ? nullptr : CreatePopupMenu());
        // Runs for a hidden item too, so that the items below it also get ids and their peer. A
        // submenu that is not inserted is destroyed with its handle at the end of the round.
        AppendItems(submenu.get(), *item);
        if (item->Get(L"Visible").AsBoolean()) {
            // Once inserted, the submenu belongs to the menu above it, so the handle must be given
            // up here.
            description.hSubMenu = submenu.release();
            InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &description);
        }
    }
}

void LiveMenu::AfterWrite(Object& item, int field)
{
    const std::wstring& property = item.FieldName(field);
    if (EqualsNoCase(property, L"Visible") || EqualsNoCase(property, L"Item") || EqualsNoCase(property, L"MenuStyle")) {
        Build();
    } else if (&item == m_root.Get() && EqualsNoCase(property, L"MenuBackColor")) {
        ShowBarGround();
    } else {
        // The root is not in the list; a write to it gives an id one past the last, which no entry
        // has, so nothing is changed.
        const auto id = std::ranges::find(m_items, &item, &ObjectRef::Get) - m_items.begin() + 1;
        MENUITEMINFOW description = DescribeItem(item);
        // DescribeItem knows nothing of styles, and setting the type replaces all of it: without
        // this flag a styled item would lose its owner drawing.
        if (std::ranges::any_of(m_styled, [&](const StyledMenuItem& styled) { return styled.item.Get() == &item; }))
            description.fType |= MFT_OWNERDRAW;
        SetMenuItemInfoW(Handle(), static_cast<UINT>(id), FALSE, &description);
    }
    if (m_shownIn)
        DrawMenuBar(m_shownIn);
    if (const auto window = ShapesToolbars(property) ? LiveWindow::Of(m_window) : nullptr)
        window->ShowToolbars();
}

void LiveMenu::Detach()
{
    // The items' peers may be the last owners of this menu, and the loop clears them.
    const auto self = shared_from_this();
    m_items.push_back(m_root);
    for (const ObjectRef& item : std::exchange(m_items, {})) {
        // An item may have become part of another menu meanwhile, as when UpdateMenu creates the
        // new menu before it detaches the old one; that peer must stay.
        if (item->peer == self)
            item->peer.reset();
    }
}

ObjectRef LiveMenu::ItemOf(UINT id) const
{
    // Id 0 wraps round to the largest UINT and so fails the test like any id past the end.
    return id - 1 < m_items.size() ? m_items[id - 1] : ObjectRef();
}

void LiveMenu::Click(UINT id)
{
    if (const ObjectRef item = ItemOf(id))
        FireEvent(*item, L"clicked");
}

std::wstring LiveMenu::Select(WPARAM wParam, HMENU menu)
{
    MENUITEMINFOW description{};
    description.cbSize = sizeof description;
    description.fMask = MIIM_ID;
    // For an entry that opens a submenu the low word is a position, otherwise an id; MF_POPUP
    // tells which, and serves directly as the by-position argument. A null menu means that the
    // menu was closed, which gives an empty text.
    const bool found = menu && GetMenuItemInfoW(menu, LOWORD(wParam), HIWORD(wParam) & MF_POPUP, &description);
    const ObjectRef item = found ? ItemOf(description.wID) : ObjectRef();
    if (!item)
        return {};
    FireEvent(*item, L"selected");
    return item->Get(L"MicroHelp").AsText();
}

bool LiveMenu::ClickShortcut(int shortcut)
{
    // The search walks the objects and not the Windows menu, so it lacks the check for repeated
    // items in AppendItems and needs a limit of depth.
    constexpr int kDeepestMenu = 16;
    const ObjectRef item = FindShortcut(*m_root, shortcut, kDeepestMenu);
    if (item)
        FireEvent(*item, L"clicked");
    return static_cast<bool>(item);
}

} // namespace kz::vm
