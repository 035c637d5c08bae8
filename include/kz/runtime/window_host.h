// The window host turns instances into control records and control records into windows, for the design surface
// and for a running application alike.
#pragma once

#include "kz/runtime/control_record.h"

namespace kz {

struct WindowHost;

// Whether the window is one of the running application's, or lies inside one.
KZ_API bool vm_IsRuntimeWindow(WindowHost* host, HWND window);

// Fills a fresh record from the instance's properties.
KZ_API void vm_ControlReadDefinition(RuntimeSession* session, RuntimeObject* instance, TypeId kind,
                                     ControlRecord* record);
// Makes a record for each entry of the Control array of the container's instance, and for theirs in turn, and links
// them to the container. The caller owns every one of them.
KZ_API void vm_ControlReadChildren(WindowHost* host, ControlRecord* container);

// Makes the record's window, but none for its children. A page also gets its tab item, as the last one.
KZ_API HWND vm_ControlCreate(WindowHost* host, ControlRecord* record, HWND parent);
// Applies the record's font and colours to its window.
KZ_API void vm_ControlUpdate(WindowHost* host, ControlRecord* record);
// Applies the record's block to its window, loading pictures and animations again.
KZ_API void vm_ControlRefresh(WindowHost* host, ControlRecord* record);
// Loads the items of a list box, a drop-down list box or a list view into its window.
KZ_API void vm_ControlFillList(ControlRecord* record);
// Destroys the window, when there still is one, and frees what the host holds for the record.
KZ_API void vm_ControlDestroy(WindowHost* host, ControlRecord* record);
// Parts the record from its window, which the caller destroys, or which is being destroyed; gives the window, or
// null when the record had none.
KZ_API HWND vm_ControlReleaseWindow(ControlRecord* record);

// Answers a WM_CTLCOLOR message: sets the colours and gives the brush, or null for the default.
KZ_API HBRUSH vm_ControlDispatch(WindowHost* host, ControlRecord* record, HDC dc);
KZ_API bool vm_ControlEraseBackground(WindowHost* host, ControlRecord* record, HDC dc);
// Paints a static text's box in its BorderColor.
KZ_API void vm_ControlDrawBorder(WindowHost* host, ControlRecord* record);
KZ_API void vm_ControlDrawItem(WindowHost* host, ControlRecord* record, const DRAWITEMSTRUCT* item);
// Takes a new picture of what lies behind a control with a transparent background, and gives its pattern brush,
// which vm_ControlDispatch answers from then on.
KZ_API HBRUSH vm_ControlCaptureBackground(ControlRecord* record);

// What shows through a control whose transparency is above 0.
enum class Fade {
    Text,       // the control without its text
    OverParent, // whatever lies behind the control
    OverBrush,  // its background colour, or what lies behind it when that is transparent
};

// Answers WM_PAINT for such a control.
KZ_API void vm_ControlPaintFaded(WindowHost* host, ControlRecord* record, Fade fade);

KZ_API void vm_DrawLineObject(const ControlRecord* record, HDC dc);
KZ_API void vm_DrawShapeObject(const ControlRecord* record, HDC dc);
// Paints what a custom user object shows of itself besides its background and its drawing objects: its grid.
KZ_API void vm_UserObjectPaint(WindowHost* host, const ControlRecord* record, HDC dc);

// The properties of a tab page that show in its tab item, by their field numbers.
enum class PageProperty {
    Visible = 2,
    Enabled = 15,
    BackColor = 21,
    Text = 25,
    TabTextColor = 32,
    TabBackColor = 33,
    PictureName = 34,
};

KZ_API void vm_ControlApplyProperty(WindowHost* host, ControlRecord* page, PageProperty property);
// Renumbers the pages after items were moved or deleted, and fits them to the display area. A tab item is a
// TCITEMW whose lParam is the page's window.
KZ_API void vm_TabRelayout(HWND tab);

constexpr wchar_t kUserObjectWindowClass[] = L"FNUDO3170";

namespace msg {
// To a container: paint what lies behind the child lParam into the device context wParam, which is the child's.
constexpr UINT PaintBackground = 2060;
// To a container: a property of the child wParam has changed.
constexpr UINT ControlChanged = 2061;
// To a control: what lies behind it has changed.
constexpr UINT BackgroundChanged = 2062;
// To a tab control: wParam is the low word of its record's style with its TabBlock::tabStyle.
constexpr UINT TabSetStyle = 4964;
} // namespace msg

} // namespace kz
