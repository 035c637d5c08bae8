#include "painters/surface/tracking.h"

#include "kz/ravelin/control.h"
#include "kz/shell/toolbars.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/control_list.h"
#include "painters/surface/drags.h"
#include "painters/surface/hit_test.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/tab_order.h"

namespace kz {
namespace {

POINT SurfacePoint(const SurfaceContext& surface, HWND window, UINT message, LPARAM lParam)
{
    const bool onScreen = message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
    return MapPoint(PointFrom(lParam), onScreen ? nullptr : window, surface.windows.surface);
}

bool IsDragging(const SurfaceContext& surface)
{
    return surface.windows.surface && GetCapture() == surface.windows.surface;
}

LPCWSTR CursorOfHandle(DragMode handle)
{
    switch (handle) {
    case DragMode::TopLeft:
    case DragMode::BottomRight: return IDC_SIZENWSE;
    case DragMode::TopRight:
    case DragMode::BottomLeft: return IDC_SIZENESW;
    case DragMode::Left:
    case DragMode::Right: return IDC_SIZEWE;
    default: return IDC_SIZENS;
    }
}

// A control's handles lie inside its window, a drawing object's round it.
std::optional<DragMode> HandleOf(const SurfaceContext& surface, const CDS_Object& object, POINT point)
{
    RECT outer = KZWS_ObjectSurfaceRect(surface, object);
    if (IsTabPage(object) || IsRectEmpty(&outer))
        return std::nullopt;
    RECT inner = outer;
    if (IsWindowless(object))
        InflateRect(&outer, surface.handleWidth, surface.handleHeight);
    else
        InflateRect(&inner, -surface.handleWidth, -surface.handleHeight);

    // A flat line has no corners: the whole band at each end is the handle.
    const Placement placement = PlacementOf(object);
    if (placement.isLine && placement.y == placement.height && (point.x < inner.left || point.x >= inner.right))
        inner.top = inner.bottom = outer.top;
    if (placement.isLine && placement.x == placement.width && (point.y < inner.top || point.y >= inner.bottom))
        inner.left = inner.right = outer.left;

    const auto handle = HandleAt(point, outer, inner);
    return handle && placement.isLine ? LineHandle(*handle, placement) : handle;
}

// Arms the sizing handle under the point, if there is one, and chooses the cursor.
void Hover(SurfaceContext& surface, POINT point)
{
    surface.mouseDrag.mode = DragMode::None;
    surface.mouseDrag.trackedObject = nullptr;
    const HCURSOR frameCursor = FrameCursorAt(surface, point);
    surface.mouseDrag.cursor = frameCursor ? frameCursor : LoadCursorW(nullptr, IDC_CROSS);
    if (surface.tabOrder.on || surface.grid.cells || !CanHoldControls(surface))
        return;

    for (CDS_Object* object : surface.selection.Objects()) {
        if (const auto handle = HandleOf(surface, *object, point)) {
            surface.mouseDrag.mode = *handle;
            surface.mouseDrag.trackedObject = object;
            surface.mouseDrag.cursor = LoadCursorW(nullptr, CursorOfHandle(*handle));
            return;
        }
    }
}

// True when the press begins a resize, of a control or of the painted object.
bool BeginSizing(SurfaceContext& surface, POINT point)
{
    Hover(surface, point);
    if (surface.mouseDrag.trackedObject)
        BeginResize(surface, point);
    else if (const HCURSOR direction = FrameCursorAt(surface, point))
        BeginFrameResize(surface, direction);
    return IsDragging(surface);
}

void ClickBackground(SurfaceContext& surface, POINT point, bool rightButton)
{
    if (!IsKeyDown(VK_CONTROL))
        KZWS_SelectionClear(surface);
    if (!rightButton && !PaintedObjectIs(surface, kind_bit::Tab))
        BeginRubberBand(surface, point);
}

// False when the click only added the object to the selection or took it out.
bool SelectByClick(SurfaceContext& surface, CDS_Object& object, bool rightButton)
{
    const bool selected = IsSelected(surface, object);
    if (IsKeyDown(VK_CONTROL) && !(selected && rightButton)) {
        KZWS_SelectObject(&surface, &object, !selected);
        return false;
    }
    // A click on one of several selected objects keeps them all, so that they can be moved together.
    if (!selected)
        ReplaceSelection(surface, {&object});
    return true;
}

} // namespace

CDS_Object* KZWS_SurfaceButtonDown(SurfaceContext& surface, HWND window, UINT message, LPARAM lParam, bool rightButton)
{
    if (!surface.document.Main() || !surface.windows.surface || IsDragging(surface))
        return nullptr;
    const POINT point = SurfacePoint(surface, window, message, lParam);
    SetFocus(surface.windows.surface);

    if (surface.tabOrder.on) {
        KZWS_TabOrderClick(surface, point);
        return nullptr;
    }
    if (surface.mouseDrag.mode == DragMode::Placing && !rightButton) {
        KZWS_SurfacePlaceControl(surface, IsKeyDown(VK_SHIFT) ? MK_SHIFT : 0, point);
        return nullptr;
    }
    if (rightButton)
        ResetTool(surface);
    else if (BeginSizing(surface, point))
        return nullptr;

    if (!CanHoldControls(surface)) {
        KZWS_SelectionClear(surface);
        return nullptr;
    }
    CDS_Object* object = KZWS_SurfaceHitTest(surface, point, hit::VisibleOnly);
    if (object == surface.document.Main()) {
        ClickBackground(surface, point, rightButton);
        return nullptr;
    }
    if (!object || !SelectByClick(surface, *object, rightButton))
        return nullptr;
    if (!rightButton && !KZWS_SurfaceOverEngineHeader(surface, *object))
        BeginMove(surface, point);
    return object;
}

bool KZWS_SurfaceOverEngineHeader(const SurfaceContext& surface, const CDS_Object& control)
{
    const HWND window = control.ControlWindow();
    if (!window || !surface.painter || !surface.painter->PassesMouseOn(control))
        return false;
    wchar_t hit[400] = L"";
    if (rve_GetObjectAtPointer(window, hit, static_cast<int>(std::size(hit))) <= 0)
        return false;
    hit[wcscspn(hit, L"\t")] = L'\0';
    return _wcsicmp(hit, L"header") == 0;
}

void KZWS_SurfaceMouseMove(SurfaceContext& surface, HWND window, LPARAM lParam, UINT message)
{
    const POINT point = SurfacePoint(surface, window, message, lParam);
    if (!IsDragging(surface)) {
        if (surface.mouseDrag.mode != DragMode::Placing)
            Hover(surface, point);
        // Over a grid form's header band the cursor is the engine's.
        const CDS_Object* over =
            surface.mouseDrag.mode == DragMode::None ? KZWS_ObjectFromWindow(surface, window).object : nullptr;
        if (!over || !KZWS_SurfaceOverEngineHeader(surface, *over))
            SetCursor(surface.mouseDrag.cursor);
    } else if (surface.mouseDrag.mode == DragMode::Move) {
        TrackMove(surface, point);
    } else if (surface.mouseDrag.mode == DragMode::RubberBand) {
        TrackRubberBand(surface, point);
    } else if (surface.mouseDrag.mode == DragMode::Frame) {
        TrackFrameResize(surface, point);
    } else if (IsSizingHandle(surface.mouseDrag.mode) && surface.mouseDrag.resizing) {
        TrackResize(surface, point);
    }
}

void KZWS_SurfaceButtonUp(SurfaceContext& surface, HWND)
{
    if (!IsDragging(surface))
        return;
    if (surface.mouseDrag.mode == DragMode::Move)
        EndMove(surface);
    else if (surface.mouseDrag.mode == DragMode::RubberBand)
        EndRubberBand(surface);
    else if (surface.mouseDrag.mode == DragMode::Frame)
        EndFrameResize(surface);
    else if (IsSizingHandle(surface.mouseDrag.mode) && surface.mouseDrag.resizing)
        EndResize(surface);
    else
        CancelDrag(surface); // Escape has ended it
}

void KZWS_SurfaceDoubleClick(SurfaceContext& surface)
{
    if (surface.tabOrder.on || !surface.document.Main())
        return;
    const POINT point = MapPoint(PointFrom(GetMessagePos()), nullptr, surface.windows.surface);
    CDS_Object* object = KZWS_SurfaceHitTest(surface, point, hit::VisibleOnly);
    KZWS_ObjectOpenScript(surface, object ? object : surface.document.Main());
}

void KZWS_SurfaceHScroll(SurfaceContext& surface, WPARAM request)
{
    surface.windows.Scroll(false, request);
}

void KZWS_SurfaceVScroll(SurfaceContext& surface, WPARAM request)
{
    surface.windows.Scroll(true, request);
}

} // namespace kz
