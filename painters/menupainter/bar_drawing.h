#pragma once

#include "painters/menupainter/bar_layout.h"
#include "painters/menupainter/menu_document.h"
#include "painters/menupainter/menu_pictures.h"

namespace kz {

// The sub-menu arrow and the check mark of the classic style, from the module's bitmaps.
struct MenuGlyphs {
    MenuGlyphs();

    UniqueBitmap arrow;
    UniqueBitmap check;
};

// Draws a layout of the bar view over the toolbars: the menu as it will look, the controls on the toolbars that have
// no window, and the selection.
struct BarDrawing {
    // The bar reaches across to `reach.cx`, and the space of an empty menu down to `reach.cy`.
    void Draw(SIZE reach) const;

    HDC dc;
    const BarLayout& layout;
    const std::vector<BarCell>& controls;
    const MenuFonts& fonts;
    const MenuGlyphs& glyphs;
    const CKZWS_MenuDocument& document;
    const CKZWS_MenuItemInfo* current; // null while the view shows none
    MenuPictures& pictures;
    const CKZWS_MenuItemInfo* hotItem;
    // Where the toolbars stand under the bar.
    RECT toolbars;

private:
    void DrawControl(const BarCell& control) const;
    void DrawShape(const CDS_Object& shape, const RECT& cell) const;
    void DrawLevel(const BarLevel& level, SIZE reach) const;
    void HatchHidden(const BarLevel& level, const BarCell& cell, bool levelHasPictures) const;
    void DrawClassicBox(const BarLevel& level, SIZE reach) const;
    void DrawClassicItem(const BarCell& cell) const;
    void DrawClassicText(const BarCell& cell, int color) const;
    void DrawContemporaryItem(const BarLevel& level, const BarCell& cell) const;
    bool IsSelected(const CKZWS_MenuItemInfo& item) const;
    HICON PictureOf(const CKZWS_MenuItemInfo& item) const;
};

} // namespace kz
