/*
 * Marks the area of an object and the margin for its handles as needing paint, and on request
 * paints it at once. KZWS_ObjectInvalidate sends controls with a window to RedrawWindow on that
 * window, and windowless drawings to InvalidateRect on their container. Objects inside a Ravelin
 * control have their own entry, which invalidates parts of that control's window. Immediate
 * updates of drawings and inner objects run while a scope guard may hide the selection. For bulk
 * changes, SurfacePaintLock puts one repaint in place of many.
 */
#include "painters/surface/invalidate.h"

#include "kz/runtime/window_host.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/surface/geometry.h"
#include "painters/surface/object_facts.h"
#include "support/handles.h"

namespace kz {
namespace {

void RedrawHandleCorners(const SurfaceContext& surface, HWND window, UINT flags)
{
    // RedrawWindow takes client coordinates, so the window's outer frame is mapped into them; with
    // a border of 2 the frame starts at -2. With handles 5 wide, the left corners then span -2 to
    // 3.
    const RECT frame = MapRect(ScreenRect(window), nullptr, window);
    for (const LONG top : {frame.top, frame.bottom - surface.handleHeight}) {
        for (const LONG left : {frame.left, frame.right - surface.handleWidth}) {
            const RECT corner{left, top, left + surface.handleWidth, top + surface.handleHeight};
            RedrawWindow(window, &corner, nullptr, flags | RDW_ALLCHILDREN);
        }
    }
}

void InvalidateControl(const SurfaceContext& surface, const CDS_Object& object, unsigned how)
{
    const ControlRecord& record = *object.m_pRecord;
    const UINT flags = RDW_INVALIDATE | RDW_FRAME | (how & repaint::Erase ? RDW_ERASE : 0);
    const UINT children = record.redrawWithoutChildren ? RDW_NOCHILDREN : RDW_ALLCHILDREN;
    // Either branch only marks areas invalid. Painting waits for the separate call below, so that
    // Now works the same way for both.
    if (how & repaint::HandlesOnly)
        RedrawHandleCorners(surface, record.window, flags);
    else
        RedrawWindow(record.window, nullptr, nullptr, flags | children);
    if (how & repaint::Now)
        RedrawWindow(record.window, nullptr, nullptr, RDW_UPDATENOW | children);

    // For controls with a box border the parent's margin is left alone, except for a RichTextEdit.
    if (record.borderStyle == border::Box && object.m_typeId != systype::RichTextEdit)
        return;
    // In the parent's client coordinates. With x 100, width 50 and handles 5 wide it runs from 95
    // to 160. It is queued after the update above, so the parent paints it later even with Now.
    const RECT margin{record.x - surface.handleWidth, record.y - surface.handleHeight,
                      record.x + record.width + 2 * surface.handleWidth,
                      record.y + record.height + 2 * surface.handleHeight};
    if (const HWND parent = GetParent(record.window))
        InvalidateRect(parent, &margin, how & repaint::Erase);
}

void InvalidateDrawing(SurfaceContext& surface, const CDS_Object& object, HWND container, unsigned how)
{
    // A thick pen can reach further out than a handle, so the larger of the two sets the margin:
    // pen 8 and handles 5 give 8.
    const int pen = object.m_pRecord->Block<ShapeBlock>().lineThickness;
    const RECT bounds = BoundsOf(PlacementOf(object), 0);
    RECT area = bounds;
    InflateRect(&area, std::max(surface.handleWidth, pen), std::max(surface.handleHeight, pen));

    // The handles of a shape lie above and below it; those of a line may lie beside it.
    if ((how & repaint::HandlesOnly) && !IsLine(object)) {
        const RECT above{area.left, area.top, area.right, bounds.top};
        const RECT below{area.left, bounds.bottom, area.right, area.bottom};
        InvalidateRect(container, &above, how & repaint::Erase);
        InvalidateRect(container, &below, how & repaint::Erase);
    } else {
        InvalidateRect(container, &area, how & repaint::Erase);
    }

    if (how & repaint::Now) {
        // UpdateWindow paints before it returns, so the guard has to live until after it; the
        // selection is hidden just for that paint.
        const auto hidden = surface.selection.HideForScope(how & repaint::HideSelection);
        UpdateWindow(container);
    }
}

bool IsInnerLine(const CDS_Object& object)
{
    const auto* inner = dynamic_cast<const CDS_RVObject*>(&object);
    return inner && inner->m_innerKind == InnerKind::Line;
}

} // namespace

// A nonzero withHandles narrows the repaint to two strips, above and below the object; zero
// repaints the whole area with its margin. Nothing happens unless the parent has a control window
// and the object a record.
void KZWS_SurfaceInvalidateRVObj(SurfaceContext* handle, CDS_Object* innerObject, BOOL erase, BOOL withHandles,
                                 BOOL hideSelection, BOOL updateNow)
{
    SurfaceContext& surface = *handle;
    const CDS_Object& object = *innerObject;
    const HWND control = object.m_pParent ? object.m_pParent->ControlWindow() : nullptr;
    if (!control || !object.m_pRecord)
        return;
    // Erasing takes the handles with it, unless they are being dragged.
    if (erase && !GetCapture())
        withHandles = FALSE;
    const auto hidden = surface.selection.HideForScope(hideSelection);
    // With updateNow each strip is painted as soon as it is marked, so the selection guard above
    // has to outlive both calls.
    const auto invalidate = [&](const RECT& area) {
        InvalidateRect(control, &area, erase);
        if (updateNow)
            UpdateWindow(control);
    };

    const int hw = surface.handleWidth;
    const int hh = surface.handleHeight;
    const ControlRecord& record = *object.m_pRecord;
    if (IsInnerLine(object)) {
        // For an inner line, width and height hold the second end point, not a size. A line from
        // 80,40 to 20,60 normalizes to 20,40,80,60; with handles of 5 the strips run from 30 to 35
        // and from 65 to 70.
        const RECT ends = Normalized({record.x, record.y, record.width, record.height});
        const LONG left = ends.left - 2 * hw;
        const LONG right = ends.right + 2 * hw;
        if (!withHandles) {
            invalidate({left, ends.top - 2 * hh, right, ends.bottom + 2 * hh});
        } else {
            invalidate({left, ends.top - 2 * hh, right, ends.top - hh});
            invalidate({left, ends.bottom + hh, right, ends.bottom + 2 * hh});
        }
        return;
    }
    const LONG left = record.x - hw;
    const LONG right = record.x + record.width + 2 * hw;
    if (!withHandles) {
        invalidate({left, record.y - hh, right, record.y + record.height + 2 * hh});
    } else {
        // With y 40, height 20 and handles 5 high, the strips run from 35 to 40 and from 65 to 70.
        invalidate({left, record.y - hh, right, record.y});
        invalidate({left, record.y + record.height + hh, right, record.y + record.height + 2 * hh});
    }
}

void KZWS_ObjectInvalidate(SurfaceContext& surface, CDS_Object& object, unsigned how)
{
    // An object that has no window and is not windowless either is skipped.
    if (object.ControlWindow())
        InvalidateControl(surface, object, how);
    else if (const HWND container = ParentWindowOf(surface, object); container && IsWindowless(object))
        InvalidateDrawing(surface, object, container, how);
}

SurfacePaintLock::SurfacePaintLock(HWND surface)
{
    // With a null surface there is no lock, and the destructor does nothing.
    if (surface)
        m_lock.emplace(surface);
}

SurfacePaintLock::~SurfacePaintLock()
{
    if (!m_lock)
        return;
    // The window is read before the reset, which destroys the lock that knows it. The lock must be
    // gone before the redraw, or painting would still be held.
    const HWND surface = m_lock->Window();
    m_lock.reset();
    if (!surface)
        return;
    RedrawWindow(surface, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The controls changed under the lock have each posted a change note; the whole surface and every control on it
    // have just been painted afresh, so the notes would only have their overlapping neighbours painted once more each.
    MSG note;
    // Takes just this one message out of the queue, without dispatching it; all other posted
    // messages stay.
    while (PeekMessageW(&note, surface, msg::ControlChanged, msg::ControlChanged, PM_REMOVE | PM_NOYIELD)) {}
}

SurfacePaintLock LockForManyControls(const SurfaceContext& surface)
{
    // Ten selected controls are still painted one by one; the eleventh brings the lock. The caller
    // has to keep the result in a variable, since a discarded one ends at once.
    constexpr size_t kFew = 10;
    return SurfacePaintLock(surface.selection.Count() > kFew ? surface.windows.surface : nullptr);
}

void KZWS_SurfaceRefreshFrames(SurfaceContext& surface)
{
    if (surface.windows.surface) {
        RedrawWindow(surface.windows.surface, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

} // namespace kz
