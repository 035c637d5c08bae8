// Where the objects lie on the surface, and which of them is under a point. All in surface pixels.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

namespace hit {
constexpr unsigned WindowedOnly = 0x1;
constexpr unsigned VisibleOnly = 0x2; // has no effect while invisible controls are shown
constexpr unsigned SkipTabPages = 0x4;
} // namespace hit

// The topmost object under the point; the painted object where there is no control.
CDS_Object* KZWS_SurfaceHitTest(const SurfaceContext& surface, POINT point, unsigned filter);

// The object's area, clipped to its containers. It is empty for an object on a hidden tab page.
RECT KZWS_ObjectSurfaceRect(const SurfaceContext& surface, const CDS_Object& object);

// Sets the object's tracking rectangle to where the object is now.
void KZWS_ObjectUpdateRect(const SurfaceContext& surface, CDS_Object& object);

// The tracking rectangle in the client coordinates of the object's container.
RECT TrackRectInParent(const CDS_Object& object);

} // namespace kz
