#include "kz/shared/menu_renderer.h"

#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <map>
#include <unordered_set>

namespace kz {
namespace {

// What an item of such a menu carries as its data; its address tells the items of one menu apart.
struct DrawnItem {
    HMENU menu;
    bool onBar;
};

// What the renderer needs of an item, read as it is at the time.
struct ItemState {
    std::wstring text;
    UINT command = 0;
    bool hasSubmenu = false;
};

struct HotItem {
    HWND window = nullptr;
    HMENU bar = nullptr;
    int position = -1;

    bool operator==(const HotItem&) const = default;
};

MenuPictureSource g_pictures = nullptr;
MenuLook g_dropDownLook{};
MenuLook g_barLook{};
std::map<HMENU, std::vector<std::unique_ptr<DrawnItem>>> g_items;
std::unordered_set<const DrawnItem*> g_known;
std::unordered_set<HMENU> g_bars;
HotItem g_hot;

const DrawnItem* Known(ULONG_PTR data)
{
    const auto* item = reinterpret_cast<const DrawnItem*>(data);
    return g_known.contains(item) ? item : nullptr;
}

// Menus that have been destroyed, and items that have been removed, leave their records behind.
void ForgetUnused(HMENU menu)
{
    std::erase_if(g_items, [](const auto& entry) {
        if (IsMenu(entry.first))
            return false;
        for (const auto& item : entry.second)
            g_known.erase(item.get());
        return true;
    });
    std::erase_if(g_bars, [](HMENU bar) { return !IsMenu(bar); });
    const auto found = g_items.find(menu);
    if (found == g_items.end())
        return;
    std::unordered_set<ULONG_PTR> used;
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_DATA};
        if (GetMenuItemInfoW(menu, position, TRUE, &item))
            used.insert(item.dwItemData);
    }
    std::erase_if(found->second, [&used](const std::unique_ptr<DrawnItem>& item) {
        if (used.contains(reinterpret_cast<ULONG_PTR>(item.get())))
            return false;
        g_known.erase(item.get());
        return true;
    });
}

void Prepare(HMENU menu, bool onBar)
{
    ForgetUnused(menu);
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_BITMAP | MIIM_SUBMENU};
        if (!GetMenuItemInfoW(menu, position, TRUE, &item))
            continue;
        if (item.hSubMenu)
            Prepare(item.hSubMenu, false);
        // The icon and the buttons of a maximised sheet are pictures of the system's; others draw their own items.
        if (item.fType & (MFT_BITMAP | MFT_OWNERDRAW) || item.hbmpItem)
            continue;
        auto& drawn = g_items[menu].emplace_back(std::make_unique<DrawnItem>(DrawnItem{menu, onBar}));
        g_known.insert(drawn.get());
        item.fMask = MIIM_FTYPE | MIIM_DATA;
        item.fType |= MFT_OWNERDRAW;
        item.dwItemData = reinterpret_cast<ULONG_PTR>(drawn.get());
        SetMenuItemInfoW(menu, position, TRUE, &item);
    }
}

void Unprepare(HMENU menu)
{
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU};
        if (!GetMenuItemInfoW(menu, position, TRUE, &item))
            continue;
        if (item.hSubMenu)
            Unprepare(item.hSubMenu);
        if (item.fType & MFT_OWNERDRAW && Known(item.dwItemData)) {
            item.fMask = MIIM_FTYPE | MIIM_DATA;
            item.fType &= ~MFT_OWNERDRAW;
            item.dwItemData = 0;
            SetMenuItemInfoW(menu, position, TRUE, &item);
        }
    }
    ForgetUnused(menu);
}

int PositionOf(HMENU menu, const DrawnItem* drawn)
{
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_DATA};
        if (GetMenuItemInfoW(menu, position, TRUE, &item) && item.dwItemData == reinterpret_cast<ULONG_PTR>(drawn))
            return position;
    }
    return -1;
}

std::optional<ItemState> Read(HMENU menu, int position)
{
    MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU};
    if (position < 0 || !GetMenuItemInfoW(menu, position, TRUE, &item))
        return std::nullopt;
    const bool separator = item.fType & MFT_SEPARATOR;
    return ItemState{separator ? L"-" : MenuItemText(menu, position, true), item.wID, item.hSubMenu != nullptr};
}

const MenuLook& LookOf(const DrawnItem& drawn)
{
    return drawn.onBar ? g_barLook : g_dropDownLook;
}

// The first "&" that is not doubled marks the mnemonic.
wchar_t MnemonicOf(std::wstring_view text)
{
    for (size_t at = text.find(L'&'); at != text.npos && at + 1 < text.size(); at = text.find(L'&', at + 2)) {
        if (text[at + 1] != L'&')
            return static_cast<wchar_t>(towupper(text[at + 1]));
    }
    return 0;
}

void SetHot(const HotItem& hot)
{
    if (hot == g_hot)
        return;
    const HotItem previous = std::exchange(g_hot, hot);
    if (previous.window && previous.window != hot.window && IsWindow(previous.window))
        DrawMenuBar(previous.window);
    if (hot.window) {
        if (previous.window != hot.window) {
            TRACKMOUSEEVENT leaving{sizeof leaving, TME_LEAVE | TME_NONCLIENT, hot.window, 0};
            TrackMouseEvent(&leaving);
        }
        DrawMenuBar(hot.window);
    }
}

void TrackHotItem(HWND window, POINT screen)
{
    const HMENU bar = GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD ? nullptr : GetMenu(window);
    if (!bar || !g_bars.contains(bar)) {
        if (g_hot.window == window)
            SetHot({});
        return;
    }
    const int position = MenuItemFromPoint(window, bar, screen);
    SetHot(position < 0 ? HotItem{} : HotItem{window, bar, position});
}

// A drop-down's own message loop takes the mouse's leaving, so a bar item that is drawn after its menu closed checks
// that the mouse is still on it.
bool IsHot(HMENU bar, int position)
{
    if (g_hot.bar != bar || g_hot.position != position)
        return false;
    // While a drop-down is open, its own item on the bar is the one that is lit.
    GUITHREADINFO thread{.cbSize = sizeof thread};
    if (GetGUIThreadInfo(0, &thread) && thread.flags & GUI_INMENUMODE)
        return false;
    POINT cursor{};
    if (GetCursorPos(&cursor) && MenuItemFromPoint(g_hot.window, bar, cursor) == position)
        return true;
    g_hot = {};
    return false;
}

} // namespace

void shr_MenuRendererInit(MenuPictureSource pictures)
{
    g_pictures = pictures;
    NONCLIENTMETRICSW metrics{.cbSize = sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const LOGFONTW& font = metrics.lfMenuFont;
    const int pixelsPerInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
    MenuLook look{.textSize = MulDiv(std::abs(font.lfHeight), 72, pixelsPerInch),
                  .bold = font.lfWeight >= FW_BOLD,
                  .italic = font.lfItalic,
                  .textColor = GetSysColor(COLOR_MENUTEXT),
                  .backColor = GetSysColor(COLOR_MENU),
                  .highlightColor = GetSysColor(COLOR_HIGHLIGHT),
                  .titleBackColor = GetSysColor(COLOR_ACTIVECAPTION),
                  .bitmapBackColor = GetSysColor(COLOR_BTNFACE),
                  .showTitles = FALSE,
                  .showBitmaps = TRUE,
                  .titleGradient = FALSE,
                  .bitmapGradient = TRUE};
    CopyText(look.faceName, font.lfFaceName);
    g_dropDownLook = look;
    look.backColor = GetSysColor(COLOR_MENUBAR);
    g_barLook = look;
}

void shr_MenuSetStyleName(HMENU bar, const wchar_t* style)
{
    if (!IsMenu(bar))
        return;
    if (style) {
        g_bars.erase(bar);
        Unprepare(bar);
        return;
    }
    g_bars.insert(bar);
    Prepare(bar, true);
}

void shr_MenuRefresh(HMENU menu)
{
    const auto found = g_items.find(menu);
    if (found != g_items.end() && !found->second.empty())
        Prepare(menu, found->second.front()->onBar);
}

BOOL shr_InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    if (!InsertMenuItemW(menu, item, byPosition, info))
        return FALSE;
    shr_MenuRefresh(menu);
    return TRUE;
}

BOOL shr_SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    if (!SetMenuItemInfoW(menu, item, byPosition, info))
        return FALSE;
    shr_MenuRefresh(menu);
    return TRUE;
}

BOOL shr_DestroyMenu(HMENU menu)
{
    if (!DestroyMenu(menu))
        return FALSE;
    ForgetUnused(nullptr);
    return TRUE;
}

BOOL shr_MenuOnMeasureItem(MEASUREITEMSTRUCT* request)
{
    const DrawnItem* drawn = request->CtlType == ODT_MENU ? Known(request->itemData) : nullptr;
    if (!drawn)
        return FALSE;
    const std::optional<ItemState> state = Read(drawn->menu, PositionOf(drawn->menu, drawn));
    const MenuItemLook item{state ? state->text.c_str() : L"", nullptr, drawn->onBar, 0};
    SIZE size{};
    shr_MenuMeasureItem(WindowDC(nullptr), &LookOf(*drawn), &item, &size);
    request->itemWidth = size.cx;
    request->itemHeight = size.cy;
    return TRUE;
}

BOOL shr_MenuOnDrawItem(const DRAWITEMSTRUCT* request)
{
    const DrawnItem* drawn = request->CtlType == ODT_MENU ? Known(request->itemData) : nullptr;
    if (!drawn)
        return FALSE;
    const auto menu = reinterpret_cast<HMENU>(request->hwndItem);
    const int position = PositionOf(menu, drawn);
    const std::optional<ItemState> state = Read(menu, position);
    if (!state)
        return TRUE;
    UINT itemState = request->itemState;
    if (drawn->onBar && !(itemState & ODS_SELECTED) && IsHot(menu, position))
        itemState |= ODS_HOTLIGHT;
    const bool pictured = !drawn->onBar && !state->hasSubmenu && g_pictures;
    const MenuItemLook item{state->text.c_str(), pictured ? g_pictures(state->command) : nullptr, drawn->onBar,
                            itemState};
    RECT level = request->rcItem;
    if (const HWND dropDown = drawn->onBar ? nullptr : WindowFromDC(request->hDC)) {
        level.top = 0;
        level.bottom = std::max(ClientRect(dropDown).bottom, level.bottom);
    }
    shr_MenuDrawItem(request->hDC, &LookOf(*drawn), &item, &request->rcItem, &level);
    return TRUE;
}

int shr_MenuFindMnemonic(HMENU menu, WPARAM character)
{
    const auto key = static_cast<wchar_t>(towupper(LOWORD(character)));
    for (int position = 0, count = IsMenu(menu) ? GetMenuItemCount(menu) : 0; position < count; ++position) {
        if (MnemonicOf(MenuItemText(menu, position, true)) == key)
            return position;
    }
    return -1;
}

BOOL shr_PreTranslateMessage(MSG* message)
{
    if (message->message == WM_NCMOUSEMOVE)
        TrackHotItem(message->hwnd, PointFrom(message->lParam));
    else if (message->message == WM_NCMOUSELEAVE && message->hwnd == g_hot.window)
        SetHot({});
    return FALSE;
}

} // namespace kz
