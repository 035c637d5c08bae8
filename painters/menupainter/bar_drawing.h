#pragma once

#include "painters/menupainter/bar_layout.h"
#include "painters/menupainter/menu_document.h"
#include "painters/menupainter/menu_pictures.h"

namespace kz {

// Draws a layout of the bar view: the menu and its toolbars as they will look, with the selection on them.
struct BarDrawing {
    // The bar and the toolbars reach to `right`.
    void Draw(LONG right) const;

    HDC dc;
    const BarLayout& layout;
    const MenuFonts& fonts;
    const CKZWS_MenuDocument& document;
    MenuPictures& pictures;
    const CKZWS_MenuItemInfo* hotItem;

private:
    void DrawToolbar(const BarLevel& toolbar, LONG right) const;
    void DrawButton(const BarCell& button) const;
    void DrawShape(const CDS_Object& shape, const RECT& cell) const;
    void DrawLevel(const BarLevel& level, LONG right) const;
    void DrawClassicItem(const BarLevel& level, const BarCell& cell) const;
    void DrawClassicText(const BarLevel& level, const CKZWS_MenuItemInfo& item, RECT area, int color) const;
    void DrawContemporaryItem(const BarLevel& level, const BarCell& cell) const;
    bool IsSelected(const CKZWS_MenuItemInfo& item) const;
};

} // namespace kz
