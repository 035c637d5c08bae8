// Where the bar view puts the menu, in content coordinates: the bar, and the open drop-downs over the toolbars that
// stand under it.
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

struct BarCell {
    CKZWS_MenuItemInfo* item;
    RECT bounds;
    // Where the label and the shortcut are drawn in the classic style.
    RECT text{};
    RECT shortcut{};
};

// The children of one item.
struct BarLevel {
    CKZWS_MenuItemInfo* parent = nullptr;
    std::optional<MenuLook> look; // in the contemporary style
    RECT box{};
    std::vector<BarCell> cells;
};

// The look of the items of `parent` in the contemporary style of the menu's `look`.
MenuLook LevelLook(MenuLook look, const CKZWS_MenuItemInfo& parent);

struct BarLayout {
    // The bar is always open, and so is every level down to that of `deepestOpen`.
    BarLayout(HDC dc, const MenuFonts& fonts, CKZWS_MenuItemInfo& deepestOpen);

    const BarCell* CellAt(POINT point) const;
    const BarCell* CellOf(const CKZWS_MenuItemInfo& item) const;

    std::optional<MenuLook> look; // the menu's, in the contemporary style
    std::vector<BarLevel> levels; // the bar first
    SIZE extent{};
};

} // namespace kz
