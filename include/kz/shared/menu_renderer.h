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

// The environment's own menus, drawn by the same renderer: in the system's menu colours and font, each item with the
// picture of its command. The items keep their texts, which are read and written as those of any menu.
using MenuPictureSource = HICON (*)(UINT command); // the picture stays the source's; null for none

// Again whenever the system's colours or fonts have changed.
KZ_API void shr_MenuRendererInit(MenuPictureSource pictures);
// Has the bar and all its drop-downs drawn in the named style; null names the environment's own, the only one there
// is. A menu of any other style is left to the system.
KZ_API void shr_MenuSetStyleName(HMENU bar, const wchar_t* style);
// For a drop-down of such a bar that is about to open: draws the items that have been added to it since.
KZ_API void shr_MenuRefresh(HMENU menu);
// Item changes that keep such menus drawn: an item inserted into a drawn menu, and a drop-down given to an item of
// one, are drawn by the renderer at once. Each answers as the system's call of the same name.
KZ_API BOOL shr_InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
KZ_API BOOL shr_SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// Destroys the menu with its drop-downs and forgets what the renderer kept of them.
KZ_API BOOL shr_DestroyMenu(HMENU menu);
// WM_MEASUREITEM and WM_DRAWITEM of such menus' items; FALSE for any other item.
KZ_API BOOL shr_MenuOnMeasureItem(MEASUREITEMSTRUCT* request);
KZ_API BOOL shr_MenuOnDrawItem(const DRAWITEMSTRUCT* request);
// WM_MENUCHAR: the position of the first item whose mnemonic is the character (the low word), or -1.
KZ_API int shr_MenuFindMnemonic(HMENU menu, WPARAM character);
// Each message of the main loop, before it is translated; TRUE when it has been taken. The bar item under the mouse
// is drawn hot.
KZ_API BOOL shr_PreTranslateMessage(MSG* message);

} // namespace kz
