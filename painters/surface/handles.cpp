/*
 * Draws the handles of selected objects as black blocks. Controls with a window are drawn on
 * through that window's own device context, windowless ones through the context the caller passes,
 * and objects inside a control through the client area of the control's window.
 * KZWS_SurfacePaintHandles serves one window and the containers around it, while
 * KZWS_SurfaceDrawChildHandles goes through the selection for one container.
 */
#include "painters/surface/handles.h"

#include "painters/framework/shared_painter.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"
#include "painters/surface/tab_order.h"

namespace kz {
namespace {

void DrawHandle(const SurfaceContext& surface, HDC dc, int left, int top)
{
    PatBlt(dc, left, top, surface.handleWidth, surface.handleHeight, BLACKNESS);
}

// In the corners of the rectangle, on its inside.
void DrawCornerHandles(const SurfaceContext& surface, HDC dc, const RECT& rect)
{
    // Right and bottom are exclusive, so with edges 0 and 100 and a width of 6 the handles start
    // at 0 and 94.
    for (const int left : {rect.left, rect.right - surface.handleWidth}) {
        for (const int top : {rect.top, rect.bottom - surface.handleHeight})
            DrawHandle(surface, dc, left, top);
    }
}

// Beyond each end point, on the side away from the other one.
void DrawLineHandles(const SurfaceContext& surface, HDC dc, const RECT& ends)
{
    // For a line from (10,10) to (50,30) and handles of 6 by 6, they start at (4,4) and (50,30).
    // Equal coordinates count as rightwards and downwards.
    const bool rightwards = ends.left <= ends.right;
    const bool downwards = ends.top <= ends.bottom;
    DrawHandle(surface, dc, ends.left - (rightwards ? surface.handleWidth : 0),
               ends.top - (downwards ? surface.handleHeight : 0));
    DrawHandle(surface, dc, ends.right - (rightwards ? 0 : surface.handleWidth),
               ends.bottom - (downwards ? 0 : surface.handleHeight));
}

void DrawWindowHandles(const SurfaceContext& surface, HWND window)
{
    if (!IsWindowVisible(window))
        return;
    const RECT frame = ScreenRect(window);
    // Not clipped to its children: a page or a list's field may reach into the corners.
    const HDC dc = GetDCEx(window, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    // A window DC has its origin at the window's corner, so only the size of the frame is used.
    DrawCornerHandles(surface, dc, {0, 0, Width(frame), Height(frame)});
    ReleaseDC(window, dc);
}

// The objects selected inside a control have their handles outside their corners, in the control's window.
void DrawInnerHandles(const SurfaceContext& surface, HWND window)
{
    if (!surface.painter || !IsWindowVisible(window))
        return;
    HDC dc = nullptr;
    for (const CDS_Object* inner : surface.selection.InnerObjects()) {
        if (!inner->m_pParent || inner->m_pParent->ControlWindow() != window)
            continue;
        const std::optional<RECT> edges = surface.painter->InnerEdgesShown(*inner);
        if (!edges)
            continue;
        // Fetched for the first object that is drawn and shared by the rest; with none, nothing
        // has to be released.
        if (!dc)
            dc = GetDC(window);
        if (surface.painter->InnerPlacement(*inner).value_or(Placement{}).isLine) {
            DrawLineHandles(surface, dc, *edges);
            continue;
        }
        // Widened by one handle on each side, so that handles inside these corners touch the
        // object from outside.
        RECT around = Normalized(*edges);
        InflateRect(&around, surface.handleWidth, surface.handleHeight);
        DrawCornerHandles(surface, dc, around);
    }
    if (dc)
        ReleaseDC(window, dc);
}

} // namespace

void KZWS_SurfaceDrawObjectHandles(SurfaceContext& surface, const CDS_Object& object, HDC dc)
{
    if (surface.mouseDrag.resizing && surface.mouseDrag.trackedObject == &object)
        return;
    if (!IsWindowless(object))
        return DrawWindowHandles(surface, object.ControlWindow());
    // A windowless object has no context of its own, so a call with a null one draws nothing.
    if (!dc || !IsShown(surface, object))
        return;

    RECT edges = EdgesOf(PlacementOf(object));
    if (IsLine(object))
        return DrawLineHandles(surface, dc, edges);
    InflateRect(&edges, surface.handleWidth, surface.handleHeight);
    DrawCornerHandles(surface, dc, edges);
}

void KZWS_SurfaceDrawChildHandles(SurfaceContext& surface, HDC dc, const CDS_Object* container)
{
    for (const CDS_Object* object : surface.selection.Objects()) {
        // Without a container the direct children of the painted object are meant; deeper ones are
        // left out.
        if (object->m_pParent == (container ? container : surface.document.Main()))
            KZWS_SurfaceDrawObjectHandles(surface, *object, dc);
    }
}

void KZWS_SurfacePaintHandles(SurfaceContext& surface, HWND window)
{
    if (!CanHoldControls(surface))
        return;
    // The tab order takes the place of the handles while it is on.
    if (surface.tabOrder.on)
        return RedrawTabOrderOver(surface, window);

    // The window may have painted over the handles of a container.
    for (const CDS_Object* object = KZWS_ObjectFromWindow(surface, window).object; object; object = object->m_pParent) {
        if (IsSelected(surface, *object))
            KZWS_SurfaceDrawObjectHandles(surface, *object, nullptr);
    }
    DrawInnerHandles(surface, window);
}

} // namespace kz
