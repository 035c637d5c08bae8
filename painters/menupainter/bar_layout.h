// Where the bar view puts things, in content coordinates: the menu bar, the toolbars under it, and the open drop-downs
// over those.
#pragma once

#include <optional>

#include "kz/shared/menu_renderer.h"
#include "painters/menupainter/menu_item.h"
#include "support/handles.h"

namespace kz {

// The room at either end of a drop-down item in the classic style, for the check mark and the arrow.
constexpr int kMenuGlyphSize = 14;

// The system's menu font.
struct MenuFonts {
    MenuFonts();
    HFONT For(const CKZWS_MenuItemInfo& item) const;

    UniqueFont normal;
    UniqueFont bold;
};

// What a toolbar button says beside its picture: ToolbarItemText up to the comma before its tip.
std::wstring ButtonText(const CKZWS_MenuItemInfo& item);

struct BarCell {
    CKZWS_MenuItemInfo* item;
    RECT bounds;
};

// The children of one item, or the buttons of one toolbar.
struct BarLevel {
    CKZWS_MenuItemInfo* parent = nullptr;
    RECT box{};
    std::vector<BarCell> cells;
    int shortcutWidth = 0;
};

struct BarLayout {
    // The bar is always open, and so is every level down to that of `deepestOpen`. The controls stand on the toolbars
    // beside the buttons.
    BarLayout(HDC dc, const MenuFonts& fonts, CKZWS_MenuItemInfo& deepestOpen, const MenuItems& controls);

    const BarCell* CellAt(POINT point) const;
    const BarCell* ButtonAt(POINT point) const;
    const BarCell* CellOf(const CKZWS_MenuItemInfo& item) const;
    const BarCell* ButtonOf(const CKZWS_MenuItemInfo& item) const;

    std::optional<MenuLook> look; // in the contemporary style
    std::vector<BarLevel> levels; // the bar first
    std::vector<BarLevel> toolbars;
    SIZE extent{};
};

} // namespace kz
