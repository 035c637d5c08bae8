/*
 * Works out where an object lies on the surface and which object a point hits, by walking the
 * m_pParent chain up to the painted object. Records hold positions relative to their container, so
 * the offsets of the containers in between have to be added. While the surface has grid cells, the
 * hit test and the tracking rectangle go by the real windows instead of the records.
 */
#include "painters/surface/hit_test.h"

#include "kz/devservices/cell_grid.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/selection.h"

namespace kz {
namespace {

constexpr int kLineMargin = 3;
// An empty rectangle: PtInRect fails for every point, so nothing on a hidden page can be hit.
constexpr RECT kNowhere{-1, -1, -1, -1};

bool IsHiddenPage(const CDS_Object& object)
{
    return IsTabPage(object) && !HasVisibleStyle(object.ControlWindow());
}

// Where the client area of the object's container lies on the surface.
POINT ContainerOrigin(const CDS_Object& object)
{
    POINT origin{};
    // The walk stops before the painted object, whose own record must not count. A button in a
    // group box at 10,20 on a container at 100,50 gets the origin 110,70.
    for (const CDS_Object* parent = object.m_pParent; parent && parent->m_pParent; parent = parent->m_pParent) {
        origin.x += parent->m_pRecord->x;
        origin.y += parent->m_pRecord->y;
    }
    return origin;
}

bool PassesFilter(const SurfaceContext& surface, const CDS_Object& object, unsigned filter)
{
    if (!IsDeclaredHere(object) || !object.m_pRecord)
        return false;
    // The painted object passes whatever the filter says, which makes it the answer where no
    // control is hit.
    if (&object == surface.document.Main())
        return true;
    return !((filter & hit::WindowedOnly) && IsWindowless(object))
           && !((filter & hit::SkipTabPages) && IsTabPage(object))
           && !((filter & hit::VisibleOnly) && !IsShown(surface, object));
}

// Whether an object that comes later in the list lies above an earlier one. That is decided between the two
// siblings which are, or hold, the two objects; a container never lies above what it holds.
bool LiesAbove(const CDS_Object& later, const CDS_Object& earlier)
{
    // Where one object holds the other, the first pair with a common parent is one and the same
    // object and the answer is false. The earlier one then stays found, so the list has to name
    // held objects before their container.
    for (const CDS_Object* upper = &later; upper; upper = upper->m_pParent) {
        for (const CDS_Object* lower = &earlier; lower; lower = lower->m_pParent) {
            // Between siblings the earlier one wins, unless it is windowless or the later one is
            // on top.
            if (upper->m_pParent == lower->m_pParent)
                return upper != lower && (IsWindowless(*lower) || IsOnTop(*upper));
        }
    }
    return false;
}

bool IsAt(const SurfaceContext& surface, const CDS_Object& object, POINT point)
{
    const RECT bounds = KZWS_ObjectSurfaceRect(surface, object);
    if (!PtInRect(&bounds, point))
        return false;
    // A line's placement is relative to its container, so the point is moved into those
    // coordinates first.
    const POINT origin = ContainerOrigin(object);
    return !IsLine(object) || IsNearLine(PlacementOf(object), {point.x - origin.x, point.y - origin.y});
}

} // namespace

CDS_Object* KZWS_SurfaceHitTest(const SurfaceContext& surface, POINT point, unsigned filter)
{
    if (surface.grid.cells) {
        CDS_Object* object = KZWS_ObjectFromWindow(surface, uis_GridCellAt(surface.windows.surface, point)).object;
        return object && PassesFilter(surface, *object, filter) ? object : nullptr;
    }

    CDS_Object* found = nullptr;
    for (CDS_Object* object : surface.document.Controls()) {
        // IsAt comes last because it walks all the containers, which is needless for an object
        // that could not replace the found one.
        if (PassesFilter(surface, *object, filter) && (!found || LiesAbove(*object, *found))
            && IsAt(surface, *object, point))
            found = object;
    }
    return found;
}

RECT KZWS_ObjectSurfaceRect(const SurfaceContext& surface, const CDS_Object& object)
{
    if (&object == surface.document.Main())
        return ClientRect(surface.windows.surface);
    if (IsHiddenPage(object))
        return kNowhere;

    RECT rect = BoundsOf(PlacementOf(object), kLineMargin);
    // A closed drop-down list is lower than it was designed.
    if (IsDropDown(object) && !object.HasState(state_bit::ShowList) && !IsSelected(surface, object))
        rect.bottom = rect.top + Height(ScreenRect(object.ControlWindow()));

    for (const CDS_Object* parent = object.m_pParent; parent && parent->m_pParent; parent = parent->m_pParent) {
        if (IsHiddenPage(*parent))
            return kNowhere;
        const Placement frame = PlacementOf(*parent);
        // The edges are capped while still relative to this container, and only then moved
        // outwards. In a container 100 wide at x 20, edges 90 and 130 become 90 and 100, then 110
        // and 120. Capping left and top as well leaves an object wholly past the edge empty, not
        // inverted.
        rect = {std::min<LONG>(rect.left, frame.width), std::min<LONG>(rect.top, frame.height),
                std::min<LONG>(rect.right, frame.width), std::min<LONG>(rect.bottom, frame.height)};
        OffsetRect(&rect, frame.x, frame.y);
    }
    return rect;
}

void KZWS_ObjectUpdateRect(const SurfaceContext& surface, CDS_Object& object)
{
    // A grid decides where its controls lie, whatever their records say.
    if (surface.grid.cells && object.ControlWindow()) {
        object.m_trackRect = MapRect(ScreenRect(object.ControlWindow()), nullptr, surface.windows.surface);
        return;
    }
    const POINT origin = ContainerOrigin(object);
    // Not clipped to the containers, unlike KZWS_ObjectSurfaceRect, so tracking starts from the
    // full size.
    object.m_trackRect = EdgesOf(PlacementOf(object));
    OffsetRect(&object.m_trackRect, origin.x, origin.y);
}

RECT TrackRectInParent(const CDS_Object& object)
{
    // Takes off the same origin that KZWS_ObjectUpdateRect added.
    const POINT origin = ContainerOrigin(object);
    RECT rect = object.m_trackRect;
    OffsetRect(&rect, -origin.x, -origin.y);
    return rect;
}

} // namespace kz
