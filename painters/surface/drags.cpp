/*
 * Runs the mouse drags of the surface: moving, resizing, the rubber band and the painted object's
 * own frame, plus nudging by arrow keys. Each drag is a Begin, Track and End sequence that shares
 * surface.mouseDrag, whose point is the anchor from which the next step is measured. Moves and
 * resizes change just m_trackRect and an XOR outline while the mouse is down, and End stores the
 * result as an undo step. A frame drag resizes the real windows as it goes and records the size at
 * the end. Nudging has no outline but uses the same store functions.
 */
#include "painters/surface/drags.h"

#include "kz/devservices/cell_grid.h"
#include "kz/devservices/drag_drop.h"
#include "kz/devservices/undo.h"
#include "kz/painters/events.h"
#include "kz/shell/toolbars.h"
#include "painters/framework/shared_painter.h"
#include "painters/scriptviews/script_selection.h"
#include "painters/surface/control_list.h"
#include "painters/surface/hit_test.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/overlay_dc.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/tracking.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kFrameBand = 2;
constexpr int kLargestSizeInUnits = 0x7FFF;

// Drawing an outline a second time takes it away again.
class Outlines {
public:
    explicit Outlines(const SurfaceContext& surface)
        : m_dc(surface.windows.surface),
          m_pen(m_dc, surface.mouseDrag.xorPen),
          m_brush(m_dc, GetStockObject(NULL_BRUSH))
    {
        // XOR restores the pixels only if the same shape is drawn twice, so each change to a
        // rectangle has to sit between two Toggle calls.
        SetROP2(m_dc, R2_XORPEN);
    }

    void Toggle(const RECT& rect) const { Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom); }

    void Toggle(const CDS_Object& object) const
    {
        // For a line the rectangle holds its two end points, (left, top) and (right, bottom), and
        // Polyline reads them as such. The ends may lie in any order, so left can be greater than
        // right.
        if (IsLine(object))
            Polyline(m_dc, reinterpret_cast<const POINT*>(&object.m_trackRect), 2);
        else
            Toggle(object.m_trackRect);
    }

    void Toggle(const ObjectList& objects) const
    {
        for (const CDS_Object* object : objects)
            Toggle(*object);
    }

private:
    // Declared first so that it is created before the pen and brush selections and destroyed after
    // them; both need the DC.
    OverlayDC m_dc;
    SelectedObject m_pen;
    SelectedObject m_brush;
};

void TakeMouse(SurfaceContext& surface, DragMode mode, POINT point)
{
    // Whatever painted later would wipe out part of an outline, and erasing would then draw that part.
    RedrawWindow(surface.windows.surface, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetCapture(surface.windows.surface);
    surface.mouseDrag.Begin(mode, point);
}

void ConfineCursor(const SurfaceContext& surface)
{
    const RECT bounds = ScreenRect(surface.windows.surface);
    ClipCursor(&bounds);
}

void ReleaseMouse(SurfaceContext& surface)
{
    // EndMove reads moveStartTime and EndRubberBand reads rubberBand after this call, so End has
    // to leave both alone.
    surface.mouseDrag.End();
    ClipCursor(nullptr);
    ReleaseCapture();
}

// With `anchored` the drag's anchor follows, so that the mouse keeps its place on the rectangle.
void KZWS_SurfaceSnapRect(SurfaceContext& surface, CDS_Object& object, SnapKind kind, bool anchored)
{
    if (!surface.grid.snap)
        return;
    const POINT shift = SnapToGrid(object.m_trackRect, surface.grid.Step(), kind, IsLine(object));
    // A shift of 3 takes an anchor at x 50 to 47, so the next step comes out 3 larger and the
    // movement that the grid swallowed is not lost.
    if (anchored)
        surface.mouseDrag.point = {surface.mouseDrag.point.x - shift.x, surface.mouseDrag.point.y - shift.y};
}

// A control whose container is selected too travels with that.
ObjectList MovingObjects(const SurfaceContext& surface)
{
    ObjectList objects = surface.selection.Objects();
    std::erase_if(objects, [&](const CDS_Object* object) {
        for (const CDS_Object* parent = object->m_pParent; parent; parent = parent->m_pParent) {
            // A selected page does not count as travelling, since pages do not move, so a selected
            // button on it still moves by itself. With just a page selected the result is empty,
            // which TrackMove takes as a wish to drag it out.
            if (!IsTabPage(*parent) && IsSelected(surface, *parent))
                return true;
        }
        return IsTabPage(*object);
    });
    return objects;
}

// Offers the selected control's script to the other views.
void DragOut(SurfaceContext& surface)
{
    // Needs a selection, since First is dereferenced; TrackMove calls this with exactly one
    // selected object.
    ScriptSelection script{.object = surface.selection.First()->m_hClass, .viewCode = view_code::Script};
    DWORD effect = DROPEFFECT_NONE;
    if (const auto dragging = FindService<IDragDropService>(surface.services))
        dragging->BeginDrag(kDragScript, &script, nullptr, DROPEFFECT_LINK, &effect);
}

bool HasLeftLayoutView(const SurfaceContext& surface, POINT point)
{
    const RECT view = ScreenRect(surface.windows.layout);
    return !PtInRect(&view, MapPoint(point, surface.windows.surface, nullptr));
}

bool HasPassedThreshold(const SurfaceContext& surface, POINT delta)
{
    // Holding the button longer than the double-click time also starts the move, however short the
    // distance. The unsigned subtraction stays right when the tick count wraps around.
    return std::abs(delta.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(delta.y) > GetSystemMetrics(SM_CYDRAG)
           || GetTickCount() - surface.mouseDrag.moveStartTime > GetDoubleClickTime();
}

// No object may leave its container at the left or top, and enough to grab stays inside at the right and bottom.
POINT ClampMove(const SurfaceContext& surface, const ObjectList& objects, POINT delta)
{
    const auto clamp = [](LONG step, LONG position, LONG limit) {
        // With left at 5, a step of -20 becomes -5. With a limit of 185 and left at 180, a step of
        // 20 becomes 5. Both bounds include 0, so an object that is already outside can come back
        // but go no further out, and the lower bound cannot exceed the upper one, as std::clamp
        // requires.
        return std::clamp(step, std::min(0L, -position), std::max(0L, limit - position));
    };
    for (const CDS_Object* object : objects) {
        const RECT rect = Normalized(TrackRectInParent(*object));
        const RECT client = ClientRect(ParentWindowOf(surface, *object));
        // Each object narrows the step left by the ones before it, so the result suits them all
        // and the group keeps its shape.
        delta.x = clamp(delta.x, rect.left, client.right - GetSystemMetrics(SM_CXMENUCHECK));
        delta.y = clamp(delta.y, rect.top, client.bottom - GetSystemMetrics(SM_CYMENUCHECK));
    }
    return delta;
}

void SetCell(CDS_Object& object, int row, int column)
{
    object.BeginTracking();
    object.SetShortProperty(name::GridRow, row);
    object.SetShortProperty(name::GridColumn, column);
    object.EndTracking();
}

// The control that has the cell now gets the one that is left.
void MoveToCell(SurfaceContext& surface, CDS_Object& object)
{
    int row = 0;
    int column = 0;
    HWND occupant = nullptr;
    if (!uis_GridSnap(surface.windows.surface, &object.m_trackRect, &row, &column, &occupant)
        || occupant == object.ControlWindow())
        return;
    // The displaced control is served first, because it takes the cell values that the next
    // SetCell overwrites.
    if (CDS_Object* displaced = KZWS_ObjectFromWindow(surface, occupant).object)
        SetCell(*displaced, object.IntProperty(name::GridRow), object.IntProperty(name::GridColumn));
    // The stored properties are one higher than the indexes from uis_GridSnap: row 0 and column 2
    // are kept as 1 and 3.
    SetCell(object, row + 1, column + 1);
}

void StoreMove(SurfaceContext& surface, const ObjectList& objects)
{
    const SurfacePaintLock redraw = LockForManyControls(surface);
    const UndoGroup group(*surface.undo, LoadText(text::UndoSizeMove));
    for (CDS_Object* object : objects) {
        const RECT rect = TrackRectInParent(*object);
        // Objects without a window, and all objects on a surface without cells, are placed by
        // coordinates.
        if (surface.grid.cells && object->ControlWindow())
            MoveToCell(surface, *object);
        else
            MoveObjectTo(*object, {rect.left, rect.top});
    }
}

void StoreResize(SurfaceContext& surface, CDS_Object& object)
{
    const UndoGroup group(*surface.undo, LoadText(text::UndoSizeMove));
    const RECT rect = TrackRectInParent(object);
    // A track rectangle of {10, 20, 60, 50} means position 10, 20 and size 50 by 30 for a control,
    // but the end points (10, 20) and (60, 50) for a line.
    SetPlacement(object, IsLine(object) ? Placement{rect.left, rect.top, rect.right, rect.bottom, true}
                                        : Placement{rect.left, rect.top, Width(rect), Height(rect)});
}

SIZE MinimumSize(const CDS_Object& object)
{
    // A title button height of 22 gives a minimum of 11, or 22 for a drop-down.
    return {GetSystemMetrics(SM_CXSIZE) / 2, GetSystemMetrics(SM_CYSIZE) / 2 * (IsDropDown(object) ? 2 : 1)};
}

// The edges that a handle drags along one axis; null when it drags none.
struct DraggedEdges {
    LONG RECT::*horizontal;
    LONG RECT::*vertical;
};

DraggedEdges EdgesOfHandle(DragMode handle)
{
    switch (handle) {
    case DragMode::TopLeft: return {&RECT::left, &RECT::top};
    case DragMode::Left: return {&RECT::left, nullptr};
    case DragMode::BottomLeft: return {&RECT::left, &RECT::bottom};
    case DragMode::Top: return {nullptr, &RECT::top};
    case DragMode::TopRight: return {&RECT::right, &RECT::top};
    case DragMode::Right: return {&RECT::right, nullptr};
    case DragMode::BottomRight: return {&RECT::right, &RECT::bottom};
    // The bottom handle ends up here, as would any mode that is not a resize handle, so callers
    // must have one of the handles set.
    default: return {nullptr, &RECT::bottom};
    }
}

// False, with the edge unmoved, when the step would shrink the rectangle below the minimum.
bool DragEdge(RECT& rect, LONG RECT::*edge, int step, int (*extent)(const RECT&), std::optional<int> minimum)
{
    RECT dragged = rect;
    if (edge)
        dragged.*edge += step;
    // A rectangle already below the minimum may still grow: with a minimum of 10, going from 6 to
    // 8 passes and from 6 to 5 does not. A null edge leaves the extent as it is and therefore
    // passes.
    if (minimum && extent(dragged) < *minimum && extent(dragged) < extent(rect))
        return false;
    rect = dragged;
    return true;
}

// True when the object's right and bottom edges could take the step.
bool NudgeSize(CDS_Object& object, POINT step)
{
    RECT& rect = object.m_trackRect;
    // The track rectangle changes even when the answer is false. KZWS_SurfaceKeyNudge does not
    // store it then, and reads it afresh from the object at the next key.
    rect.right += step.x;
    rect.bottom += step.y;
    if (IsLine(object)) {
        const RECT ends = TrackRectInParent(object);
        return ends.right >= 0 && ends.bottom >= 0;
    }
    const SIZE minimum = MinimumSize(object);
    // While shrinking, the new size must stay above the minimum; reaching it exactly is refused.
    // Growing passes at any size.
    return (step.x >= 0 || Width(rect) > minimum.cx) && (step.y >= 0 || Height(rect) > minimum.cy);
}

} // namespace

void BeginMove(SurfaceContext& surface, POINT point)
{
    const bool hasPage =
        std::ranges::any_of(surface.selection.Objects(), [](CDS_Object* object) { return IsTabPage(*object); });
    // A page cannot move along with other objects, so a mixed selection starts no drag.
    if (hasPage && surface.selection.Count() > 1)
        return;

    TakeMouse(surface, DragMode::Move, point);
    // Zero means that the drag has passed the threshold, so a tick count that happens to be 0 is
    // stored as 1.
    surface.mouseDrag.moveStartTime = std::max<DWORD>(GetTickCount(), 1);
    for (CDS_Object* object : surface.selection.Objects())
        KZWS_ObjectUpdateRect(surface, *object);
    Outlines(surface).Toggle(MovingObjects(surface));
}

void TrackMove(SurfaceContext& surface, POINT point)
{
    POINT delta{point.x - surface.mouseDrag.point.x, point.y - surface.mouseDrag.point.y};
    if ((delta.x == 0 && delta.y == 0) || (surface.mouseDrag.moveStartTime && !HasPassedThreshold(surface, delta)))
        return;
    surface.mouseDrag.moveStartTime = 0;

    // A page cannot be moved, only dragged out.
    const ObjectList objects = MovingObjects(surface);
    // The outline is erased before the mouse is released and the drag and drop takes over. After
    // that the move is over and nothing is stored.
    if (surface.selection.Count() == 1 && (objects.empty() || HasLeftLayoutView(surface, point))) {
        Outlines(surface).Toggle(objects);
        ReleaseMouse(surface);
        return DragOut(surface);
    }

    const Outlines outlines(surface);
    outlines.Toggle(objects);
    if (surface.grid.cells && objects.size() == 1) {
        // The cell follows from the mouse position itself, so the anchor plays no part here.
        uis_GridCellRect(surface.windows.surface, point, &objects.front()->m_trackRect);
    } else {
        delta = ClampMove(surface, objects, delta);
        // The anchor advances by the clamped step. If the mouse goes from 100 to 70 but only -10
        // is allowed, the anchor becomes 90, and the object stays at the edge until the mouse is
        // back past 90.
        surface.mouseDrag.point = {surface.mouseDrag.point.x + delta.x, surface.mouseDrag.point.y + delta.y};
        for (CDS_Object* object : objects) {
            OffsetRect(&object->m_trackRect, delta.x, delta.y);
            // Just the first object's snap shifts the anchor; otherwise it would shift once for
            // each object.
            KZWS_SurfaceSnapRect(surface, *object, SnapKind::Move, object == objects.front());
        }
    }
    outlines.Toggle(objects);
    KZWS_UtilStatusReset(&surface);
}

void EndMove(SurfaceContext& surface)
{
    // The list is built anew and has to match the one drawn last, or outlines would be left
    // behind. The selection must therefore not change during a move.
    const ObjectList objects = MovingObjects(surface);
    Outlines(surface).Toggle(objects);
    ReleaseMouse(surface);
    // A start time that is still set means the threshold was not passed. It was a click, so no
    // placement is written and no undo step is made.
    if (!surface.mouseDrag.moveStartTime)
        StoreMove(surface, objects);
    for (CDS_Object* object : objects)
        KZWS_ObjectInvalidate(surface, *object, repaint::Erase);
    KZWS_UtilStatusReset(&surface);
}

// Expects trackedObject to be set and mouseDrag.mode to hold the dragged handle already.
void BeginResize(SurfaceContext& surface, POINT point)
{
    CDS_Object& object = *surface.mouseDrag.trackedObject;
    surface.mouseDrag.resizing = true;
    // Comes before TakeMouse, which repaints at once, so this repainting is done before the
    // outline is drawn.
    KZWS_ObjectInvalidate(surface, object, repaint::Erase);
    TakeMouse(surface, surface.mouseDrag.mode, point);
    ConfineCursor(surface);
    KZWS_ObjectUpdateRect(surface, object);
    Outlines(surface).Toggle(object);
}

void TrackResize(SurfaceContext& surface, POINT point)
{
    CDS_Object& object = *surface.mouseDrag.trackedObject;
    const auto [horizontal, vertical] = EdgesOfHandle(surface.mouseDrag.mode);
    const SIZE minimum = MinimumSize(object);
    // A line has no minimum, since its ends may meet or cross.
    const auto limit = [&](int size) { return IsLine(object) ? std::nullopt : std::optional(size); };

    RECT rect = object.m_trackRect;
    const bool followsX = DragEdge(rect, horizontal, point.x - surface.mouseDrag.point.x, Width, limit(minimum.cx));
    const bool followsY = DragEdge(rect, vertical, point.y - surface.mouseDrag.point.y, Height, limit(minimum.cy));
    // Each axis advances its anchor only if its edge took the step. With a minimum width of 20,
    // pulling the right edge of a width of 30 by -15 is refused, and the anchor's x stays.
    surface.mouseDrag.point = {followsX ? point.x : surface.mouseDrag.point.x,
                               followsY ? point.y : surface.mouseDrag.point.y};
    if (!followsX || !followsY) {
        // The pointer goes back to where the edge stopped, so that the two do not drift apart.
        // SetCursorPos needs screen coordinates.
        const POINT edge = MapPoint(surface.mouseDrag.point, surface.windows.surface, nullptr);
        SetCursorPos(edge.x, edge.y);
    }

    if (!EqualRect(&rect, &object.m_trackRect)) {
        const Outlines outlines(surface);
        outlines.Toggle(object);
        object.m_trackRect = rect;
        KZWS_SurfaceSnapRect(surface, object, SnapKind::DraggedSize, true);
        // Applied after snapping, which could itself carry an edge below zero.
        object.m_trackRect.left = std::max(object.m_trackRect.left, 0L);
        object.m_trackRect.top = std::max(object.m_trackRect.top, 0L);
        outlines.Toggle(object);
    }
    KZWS_UtilStatusReset(&surface);
}

void EndResize(SurfaceContext& surface)
{
    CDS_Object& object = *surface.mouseDrag.trackedObject;
    Outlines(surface).Toggle(object);
    ReleaseMouse(surface);
    StoreResize(surface, object);
    KZWS_ObjectInvalidate(surface, object, repaint::Erase);
    KZWS_UtilStatusReset(&surface);
}

void BeginRubberBand(SurfaceContext& surface, POINT point)
{
    TakeMouse(surface, DragMode::RubberBand, point);
    ConfineCursor(surface);
    // The other two steps toggle the band without knowing whether it was drawn, so it starts
    // without any extent.
    surface.mouseDrag.rubberBand = {point.x, point.y, point.x, point.y};
}

void TrackRubberBand(SurfaceContext& surface, POINT point)
{
    const Outlines outlines(surface);
    outlines.Toggle(surface.mouseDrag.rubberBand);
    // The anchor stays at the starting corner for the whole drag. Pulling from (80, 60) to (30,
    // 20) is normalized to {30, 20, 80, 60}.
    surface.mouseDrag.rubberBand = Normalized({surface.mouseDrag.point.x, surface.mouseDrag.point.y, point.x, point.y});
    outlines.Toggle(surface.mouseDrag.rubberBand);
}

void EndRubberBand(SurfaceContext& surface)
{
    Outlines(surface).Toggle(surface.mouseDrag.rubberBand);
    ReleaseMouse(surface);
    KZ_ToolBarReset(surface.context, surface.windows.painter);
    KZWS_SurfaceSelectInRect(surface, &surface.mouseDrag.rubberBand);
}

HCURSOR FrameCursorAt(const SurfaceContext& surface, POINT point)
{
    if (surface.tabOrder.on || !surface.document.Main() || PaintedObjectIs(surface, kind_bit::NonVisual))
        return nullptr;
    // A data store that a user object stands for keeps the size that its own rows give it.
    if (PaintedObjectIs(surface, kind_bit::StandardVisual | kind_bit::Tab)
        && surface.document.Main()->m_typeId == systype::DataStore)
        return nullptr;

    const RECT frame = MapRect(ScreenRect(surface.windows.surface), nullptr, surface.windows.surface);
    // Positive values lie outside the frame and negative ones inside. Null is returned wherever
    // the point does not grip an edge.
    const int beyondRight = point.x - frame.right;
    const int beyondBottom = point.y - frame.bottom;
    if (std::max(beyondRight, beyondBottom) > kFrameBand)
        return nullptr;
    // Inside the surface only its last border's width takes hold of the edge; the band outside it is the layout
    // view's.
    if (beyondRight >= -GetSystemMetrics(SM_CXBORDER))
        return LoadCursorW(nullptr, beyondBottom >= -GetSystemMetrics(SM_CYSIZE) ? IDC_SIZENWSE : IDC_SIZEWE);
    // Near the corner a single edge takes both directions. With a caption button width of 30,
    // beyondRight at -10 gives the diagonal cursor and at -100 the vertical one.
    if (beyondBottom >= -GetSystemMetrics(SM_CYBORDER))
        return LoadCursorW(nullptr, beyondRight >= -GetSystemMetrics(SM_CXSIZE) ? IDC_SIZENWSE : IDC_SIZENS);
    return nullptr;
}

void BeginFrameResize(SurfaceContext& surface, HCURSOR direction)
{
    // No anchor is needed, since TrackFrameResize measures from the frame's left and top.
    TakeMouse(surface, DragMode::Frame, {});
    surface.mouseDrag.cursor = direction;
}

void TrackFrameResize(SurfaceContext& surface, POINT point)
{
    const RECT frame = MapRect(ScreenRect(surface.windows.surface), nullptr, surface.windows.surface);
    SIZE size{Width(frame), Height(frame)};
    // The cursor chosen at the start tells which axes are free: the vertical one leaves the width
    // alone, the horizontal one the height, and the diagonal one changes both. Comparing handles
    // works because LoadCursorW returns the same shared handle for a system cursor.
    if (surface.mouseDrag.cursor != LoadCursorW(nullptr, IDC_SIZENS)) {
        size.cx = std::clamp<int>(point.x - frame.left, GetSystemMetrics(SM_CXSIZE),
                                  vm_PixelsToUnits(kLargestSizeInUnits, UnitConversion::XToPixels) - 1);
    }
    if (surface.mouseDrag.cursor != LoadCursorW(nullptr, IDC_SIZEWE)) {
        size.cy = std::clamp<int>(point.y - frame.top, GetSystemMetrics(SM_CYSIZE),
                                  vm_PixelsToUnits(kLargestSizeInUnits, UnitConversion::YToPixels) - 1);
    }

    // A painted control has a window of its own, which fills the surface.
    for (const HWND window : {surface.windows.surface, surface.document.Main()->ControlWindow()})
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    surface.windows.RedrawLayout();
}

void EndFrameResize(SurfaceContext& surface)
{
    ReleaseMouse(surface);
    const RECT frame = ScreenRect(surface.windows.surface);
    // Starts from the stored placement so that everything but the size is kept. The windows
    // already have this size; here it is recorded on the object and can be undone.
    Placement placement = PlacementOf(*surface.document.Main());
    placement.width = Width(frame);
    placement.height = Height(frame);

    const UndoGroup group(*surface.undo, LoadText(text::UndoSizeMove));
    SetPlacement(*surface.document.Main(), placement);
}

void CancelDrag(SurfaceContext& surface)
{
    // The frame has its new size already.
    if (surface.mouseDrag.mode == DragMode::Frame)
        return EndFrameResize(surface);
    // The other modes have stored no placement yet, so ending the drag leaves the objects where
    // they were.
    ReleaseMouse(surface);
    KZWS_SurfaceRefreshFrames(surface);
}

bool KZWS_SurfacePressInside(SurfaceContext& surface, CDS_Object& inner, POINT point)
{
    return surface.painter && surface.painter->PressInside(inner, point);
}

void KZWS_SurfaceKeyNudge(SurfaceContext& surface, UINT key)
{
    const SIZE unit = surface.grid.KeyStep();
    // Each comparison counts as 0 or 1: with a unit of 8, the left key gives -8 across and 0 down.
    const POINT step{unit.cx * ((key == VK_RIGHT) - (key == VK_LEFT)), unit.cy * ((key == VK_DOWN) - (key == VK_UP))};
    const bool sizing = IsKeyDown(VK_SHIFT);
    if (surface.painter && surface.painter->NudgeInside(step, sizing))
        return;

    const ObjectList objects = MovingObjects(surface);
    for (CDS_Object* object : objects) {
        KZWS_ObjectUpdateRect(surface, *object);
        if (sizing) {
            // Sizes are stored object by object, and one that cannot take the step is skipped
            // without holding up the rest.
            if (NudgeSize(*object, step))
                StoreResize(surface, *object);
            continue;
        }
        OffsetRect(&object->m_trackRect, step.x, step.y);
        const RECT moved = Normalized(TrackRectInParent(*object));
        // Moves are stored after the loop, so one object that would cross the left or top keeps
        // them all in place. Only the direction of the step is tested, so an object already beyond
        // an edge can still move back or along it.
        if ((step.x < 0 && moved.left < 0) || (step.y < 0 && moved.top < 0))
            return;
    }
    if (!sizing)
        StoreMove(surface, objects);
    KZWS_UtilStatusReset(&surface);
}

} // namespace kz
