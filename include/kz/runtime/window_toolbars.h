#pragma once

// Toolbars that a window draws among its own content, one row under the other: those of a menu. Their owner fills the
// button records, lays the rows out and paints them; a control's window is the owner's to place at its button.

#include "kz/runtime/toolbar.h"
#include "kz/runtime/units.h"

namespace kz {

struct WindowToolbars;
struct ControlRecord;

namespace button_style {
constexpr WORD Plain = 0;
// It opens a menu, and shows an arrow.
constexpr WORD Cascade = 2;
// Its picture lifts while it is lit or hot.
constexpr WORD Animated = 4;
} // namespace button_style

namespace button_state {
// It stands for what its owner has chosen.
constexpr UINT Lit = 0x40;
// The pointer is over what it stands for.
constexpr UINT Hot = 0x80;
// The pointer holds it down.
constexpr UINT Pressed = 0x100;
} // namespace button_state

struct KZ_ToolbarButton {
    // The owner's number for it.
    short id;
    WORD style;
    UINT state;
    // The owner's. A button without one shows an empty face.
    HICON picture;
    // The owner's, shown while it is pressed; null for none.
    HICON downPicture;
    // A hidden button takes no room.
    BOOL visible;
    // Within a toolbar the buttons stand by order, and those of one order as they were added.
    int order;
    // Gaps of 8 pixels in front of it, at most 32767.
    int space;
    // A control's window, null for a button and for a control drawn without one.
    HWND control;
    SIZE controlSize;
    // Where the last layout put it; empty while it is hidden.
    RECT rect;
};

struct KZ_WindowToolbarLook {
    BOOL contemporary;
    COLORREF background;
    // What is behind a lit, hot or checked button in the contemporary style.
    COLORREF hotlight;
    COLORREF text;
    BOOL gradient;
};

// A menu's item or control as its button shows it. The menu painter and a running window fill it from the same
// properties, so that both show the same toolbars.
struct KZ_ToolbarItem {
    // ToolbarItemName; ToolbarItemDownName, when there is one, is shown while the button is pressed.
    const wchar_t* picture;
    const wchar_t* downPicture;
    // ToolbarItemText.
    const wchar_t* text;
    int barIndex;
    int order;
    int space;
    BOOL visible;
    BOOL enabled;
    // Checked.
    BOOL checked;
    // ToolbarItemDown.
    BOOL down;
    // It opens a menu.
    BOOL cascade;
    // ToolbarAnimation.
    BOOL animated;
    // A control stands on the toolbar at its size, and has neither picture nor text. Its window, when it has one, is
    // the owner's to place.
    BOOL isControl;
    HWND control;
    SIZE controlSize;
};

// A menu's toolbar settings as it stores them.
struct KZ_MenuToolbarLook {
    // ToolbarStyle: 0 classic, 1 contemporary.
    int style;
    RuntimeColor background;
    RuntimeColor highlight;
    RuntimeColor text;
    BOOL gradient;
};

// The toolbars of a window; the window has them until they are destroyed.
KZ_API WindowToolbars* vm_WindowToolbarsCreate(HWND window);
KZ_API void vm_WindowToolbarsDestroy(WindowToolbars* toolbars);
// Null when the window has none.
KZ_API WindowToolbars* vm_WindowToolbarsOf(HWND window);
KZ_API void vm_WindowToolbarsSetLook(WindowToolbars* toolbars, const KZ_WindowToolbarLook* look);
// The look that a menu's settings give: classic toolbars are grey whatever the system's colours are.
KZ_API void vm_WindowToolbarsSetMenuLook(WindowToolbars* toolbars, const KZ_MenuToolbarLook* look);

// The rows stand in the order of their numbers. Answers the new toolbar.
KZ_API ToolbarId vm_WindowToolbarsAddBar(WindowToolbars* toolbars, WORD number);
// With its buttons.
KZ_API void vm_WindowToolbarsRemoveBar(WindowToolbars* toolbars, ToolbarId toolbar);
KZ_API void vm_WindowToolbarsClear(WindowToolbars* toolbars);
// 0 past the last.
KZ_API ToolbarId vm_WindowToolbarsBar(WindowToolbars* toolbars, int index);
KZ_API BOOL vm_WindowToolbarsBarRect(WindowToolbars* toolbars, ToolbarId toolbar, RECT* rect);

// A new record with id -1, visible, in the toolbar; null when there is no such toolbar. It lives until it or its
// toolbar is removed.
KZ_API KZ_ToolbarButton* vm_WindowToolbarsAddButton(WindowToolbars* toolbars, ToolbarId toolbar);
KZ_API KZ_ToolbarButton* vm_WindowToolbarsAddControl(WindowToolbars* toolbars, ToolbarId toolbar, HWND control,
                                                     SIZE size);
KZ_API void vm_WindowToolbarsRemoveButton(WindowToolbars* toolbars, KZ_ToolbarButton* button);
// "Short text,Tip": the short text stands beside the picture.
KZ_API void vm_WindowToolbarsSetText(WindowToolbars* toolbars, KZ_ToolbarButton* button, const wchar_t* text);
// What a control takes on a toolbar: its size, and for a line the box of its end points. A control that has no record
// yet takes the room of a button.
KZ_API SIZE vm_ToolbarControlSize(const ControlRecord* control);
// The number of the toolbar that a ToolbarItemBarIndex names: 0 and 1 the first, 16 the last and all above it.
KZ_API int vm_ToolbarNumberOf(int barIndex);
// The item's button, behind the others on the toolbar of its bar index, which is made when it is missing. Null for an
// item that names no picture and is no control. Its pictures are loaded for the session and kept with the toolbars.
KZ_API KZ_ToolbarButton* vm_WindowToolbarsAddItem(WindowToolbars* toolbars, ob_this* session,
                                                  const KZ_ToolbarItem* item);
// Gives the item's button its settings again; the item keeps its toolbar, its kind and its place among the others.
KZ_API void vm_WindowToolbarsFillItem(WindowToolbars* toolbars, ob_this* session, KZ_ToolbarButton* button,
                                      const KZ_ToolbarItem* item);
// In the order in which they were added; null past the last.
KZ_API KZ_ToolbarButton* vm_WindowToolbarsButton(WindowToolbars* toolbars, ToolbarId toolbar, int index);
// 0 when the button is in none.
KZ_API ToolbarId vm_WindowToolbarsBarOf(WindowToolbars* toolbars, const KZ_ToolbarButton* button);

// Lays the rows out from the area's top, each across its width, and answers the rectangle that they and their buttons
// take.
KZ_API RECT vm_WindowToolbarsLayout(WindowToolbars* toolbars, const RECT* area);
// Lays them out as columns from the area's left, each down its height, as on a window's left or right side.
KZ_API RECT vm_WindowToolbarsLayoutColumns(WindowToolbars* toolbars, const RECT* area);
// In the coordinates of the layout.
KZ_API void vm_WindowToolbarsPaint(WindowToolbars* toolbars, HDC dc);
// The visible button at the point, null for none.
KZ_API KZ_ToolbarButton* vm_WindowToolbarsButtonAt(WindowToolbars* toolbars, POINT point);

} // namespace kz
