// The state that a painter shares with its paint surface, its design objects and its views.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kz/base.h"
#include "kz/painters/commands.h"
#include "kz/painters/surface.h"
#include "kz/runtime/ole.h"
#include "kz/runtime/types.h"
#include "painters/surface/surface_document.h"
#include "painters/surface/surface_selection.h"
#include "painters/surface/surface_windows.h"
#include "support/handles.h"

namespace kz {

class CDS_Object;
class CKZWS_SharedPainter;
struct ControlRecord;
struct IKZ_ServiceTable;
struct IMT_TypeQuery;
struct ISelectionService;
struct IUndoService;
struct tagThis;

enum class PainterKind { None, UserObject, Window, Form, Application, Menu };
enum class PainterSubKind { None, Visual, NonVisual, Form };

// What the mouse is doing on the surface. TopLeft to Bottom are the sizing handles.
enum class DragMode {
    None = -1,
    Move,
    TopLeft,
    Left,
    BottomLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    RubberBand,
    Placing,
    Frame,
};

constexpr bool IsSizingHandle(DragMode mode)
{
    return mode >= DragMode::TopLeft && mode <= DragMode::Bottom;
}

// Tells a drop-down list what the WM_SIZE that the surface is sending it means.
enum class DropDownSizing { None, DesignHeight, Collapsed };

// The groups of style-bar tools that wait for a refresh (SurfaceTools::stale).
namespace tool_flag {
constexpr unsigned Border = 0x01;
constexpr unsigned Colors = 0x02;
constexpr unsigned Font = 0x04;
constexpr unsigned Alignment = 0x08;
constexpr unsigned AutoSize = 0x10;
constexpr unsigned Text = 0x20;
} // namespace tool_flag

// Each family of controls remembers the colours and the border last shown for it; new controls start with them.
enum class ColorKind { Input, Drawing, Label, HyperLink, Container };
enum class BorderGroup { Input, Label, Container };

struct ToolColors {
    DWORD back = 0;
    DWORD text = 0;
};

// The tools of the surface: the control that the next click places, the style bar's state and what new controls start
// with.
struct SurfaceTools {
    UINT current = cmd::ToolSelect;
    UINT script = cmd::EditScript; // what the script button opens
    UINT align = 0;
    unsigned stale = 0; // the tool_flag groups that wait for a refresh
    std::array<ToolColors, 5> colors{};
    std::array<int, 3> borders{};
    bool underline = false;
    bool hyperLinkUnderline = true;
    bool default3D = true; // new input controls and buttons take the system's colours
    // What the user object and OLE tools place with the next click. The OLE object is chosen but not placed yet; the
    // next OLE control takes it over.
    std::wstring userObjectName;
    ClassHandle userObjectClass = kNoClass;
    Unique<OleObject*, vm_OleRelease> pendingOle;

    ToolColors& Colors(ColorKind kind) { return colors[static_cast<size_t>(kind)]; }
    int& BorderTool(BorderGroup group) { return borders[static_cast<size_t>(group)]; }
    // The style bar's groups that wait for a refresh, which are then no longer waiting.
    unsigned TakeStale() { return std::exchange(stale, 0u); }
};

// What the mouse is doing on the surface, from where, and to which object.
struct SurfaceDrag {
    DragMode mode = DragMode::None;
    POINT point{};           // the last mouse position that the drag has taken into account
    DWORD moveStartTime = 0; // 0 once the move has passed the drag threshold
    RECT rubberBand{};
    CDS_Object* trackedObject = nullptr;
    bool resizing = false; // the button is down on one of the tracked object's handles
    HCURSOR cursor = nullptr;
    HPEN xorPen = nullptr;

    void Begin(DragMode newMode, POINT at)
    {
        mode = newMode;
        point = at;
    }
    void End()
    {
        mode = DragMode::None;
        resizing = false;
    }
};

// Tab-order mode: while it is on, every child of the container shows its tab value, and the user types over the
// current one's.
struct SurfaceTabOrder {
    bool on = false;
    CDS_Object* current = nullptr;
    CDS_Object* container = nullptr;
    std::wstring digits; // typed so far over the current value

    // Turns the mode over; nothing is current then.
    void Switch()
    {
        on = !on;
        current = nullptr;
        digits.clear();
    }
    // Makes the object the one typed over; answers the one that was.
    CDS_Object* MakeCurrent(CDS_Object* object)
    {
        digits.clear();
        return std::exchange(current, object);
    }
};

// The grid of the surface: the dots it shows and the steps that placing, moving and sizing snap to.
struct SurfaceGrid {
    bool snap = true;
    bool shown = false;
    int x = 8;
    int y = 8;
    bool cells = false; // the controls sit in the cells of a uis_ grid instead

    SIZE Step() const { return {x, y}; }
    // The step that the arrow keys move by: the grid's when snapping, else a pixel.
    SIZE KeyStep() const { return snap ? Step() : SIZE{1, 1}; }
    // The grid point at or above and left of the point, when snapping.
    POINT Snap(POINT point) const { return snap ? POINT{point.x - point.x % x, point.y - point.y % y} : point; }
};

// The pictures of the arranging commands, as the toolbar shows them, for the painter's own drawing.
struct PainterBitmaps {
    std::array<UniqueBitmap, 6> alignment; // left, vertical centre, right, top, horizontal centre, bottom
    std::array<UniqueBitmap, 2> spacing;   // horizontally, vertically
    std::array<UniqueBitmap, 2> sizing;    // width, height
};

// The shared painter derives from this; every surface function takes it first. The painter fills in the windows
// and services and keeps them alive for as long as the context is in use.
struct SurfaceContext {
    CKZWS_SharedPainter* painter = nullptr;
    tagThis* context = nullptr;
    IKZ_ServiceTable* services = nullptr;
    IUndoService* undo = nullptr;
    ISelectionService* events = nullptr;

    SurfaceWindows windows;

    PainterKind painterKind = PainterKind::None;
    PainterSubKind painterSubKind = PainterSubKind::None;
    CreationMode creationMode = CreationMode::None;
    TypeId newObjectKind = 0; // the system class that a new object inherits from
    bool ideMode = true;
    bool themesSupported = false;

    SurfaceDocument document;
    SurfaceSelection selection;
    std::wstring savedRavelinObject; // stored elsewhere; the controls that show it load it again

    bool showInvisibles = false;
    SurfaceGrid grid;

    SurfaceDrag mouseDrag;
    int handleWidth = 0;
    int handleHeight = 0;
    bool selectNotify = true;  // the next change of the selection posts cmd::SelectionSettled
    bool statusFrozen = false; // set while one command works on many objects
    DropDownSizing dropDownSizing = DropDownSizing::None;
    SIZE dropDownSize{};

    SurfaceTools tools;
    PainterBitmaps bitmaps;
    UINT pendingCommand = 0; // posted to the painter window at its next activation

    SurfaceTabOrder tabOrder;

    POINT popupPoint{}; // where the last right-button menu was opened, in screen coordinates

    HANDLE sourceTraceFile = INVALID_HANDLE_VALUE; // gets a copy of every block of source that is written
    bool suppressBinaryKeys = false;
};

// The surface context behind a painter's service table, or null. The painter outlives the table's entry.
SurfaceContext* SurfaceOf(IKZ_ServiceTable* services);

} // namespace kz
