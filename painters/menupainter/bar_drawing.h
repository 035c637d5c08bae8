#pragma once

#include "painters/menupainter/bar_layout.h"
#include "painters/menupainter/menu_document.h"
#include "painters/menupainter/menu_pictures.h"

namespace kz {

// Draws a layout of the bar view over the toolbars: the menu as it will look, the controls on the toolbars that have
// no window, and the selection.
struct BarDrawing {
    // The bar reaches across to `reach.cx`, and the space of an empty menu down to `reach.cy`.
    void Draw(SIZE reach) const;

    HDC dc;
    const BarLayout& layout;
    const std::vector<BarCell>& controls;
    const MenuFonts& fonts;
    const CKZWS_MenuDocument& document;
    MenuPictures& pictures;
    const CKZWS_MenuItemInfo* hotItem;
    // Where the toolbars stand under the bar.
    RECT toolbars;

private:
    void DrawControl(const BarCell& control) const;
    void DrawShape(const CDS_Object& shape, const RECT& cell) const;
    void DrawLevel(const BarLevel& level, SIZE reach) const;
    void DrawClassicBox(const BarLevel& level, SIZE reach) const;
    void DrawClassicItem(const BarLevel& level, const BarCell& cell) const;
    void DrawClassicText(const BarLevel& level, const CKZWS_MenuItemInfo& item, RECT area, int color) const;
    void DrawContemporaryItem(const BarLevel& level, const BarCell& cell) const;
    bool IsSelected(const CKZWS_MenuItemInfo& item) const;
    HICON PictureOf(const CKZWS_MenuItemInfo& item) const;
};

} // namespace kz
