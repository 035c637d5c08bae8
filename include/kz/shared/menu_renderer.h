#pragma once

// Measures and draws the items of menus in the contemporary style.

#include "kz/base.h"

namespace kz {

// What all items of a menu have in common.
struct MenuLook {
    wchar_t faceName[LF_FACESIZE];
    int textSize; // points
    BOOL bold;
    BOOL italic;
    BOOL underline;
    COLORREF textColor;
    COLORREF backColor;
    COLORREF highlightColor;
    COLORREF titleBackColor;
    COLORREF bitmapBackColor;
    BOOL showTitles;  // a drop-down has a strip with its title down the left edge
    BOOL showBitmaps; // and a column of pictures beside that
    BOOL titleGradient;
    BOOL bitmapGradient;
};

struct MenuItemLook {
    const wchar_t* text; // the label and, after a tab, the shortcut; "-" for a separator
    HICON picture;       // may be null
    BOOL onMenuBar;
    UINT state;           // ODS_ bits
    const wchar_t* title; // of its drop-down
    BOOL animated;        // the picture of a selected item lifts off the item
};

KZ_API void shr_MenuMeasureItem(HDC dc, const MenuLook* look, const MenuItemLook* item, SIZE* size);
// `level` is the area of all the items of the drop-down, along which the title runs.
KZ_API void shr_MenuDrawItem(HDC dc, const MenuLook* look, const MenuItemLook* item, const RECT* cell,
                             const RECT* level);
// The width of the title strip and the picture column of a drop-down.
KZ_API int shr_MenuIndent(const MenuLook* look);
// Fills a toolbar of the same style; a gradient starts lighter at the top.
KZ_API void shr_MenuShade(HDC dc, const RECT* area, COLORREF color, BOOL gradient);
// Draws a picture of 16 by 16 at the point; lifted, it stands up and left of its shadow.
KZ_API void shr_MenuDrawPicture(HDC dc, HICON picture, POINT topLeft, BOOL lifted, BOOL grayed);

} // namespace kz
