// The four drags of the surface. Each is begun, tracked and ended with points in surface pixels, and the surface
// window holds the mouse capture in between. Nothing is recorded for undo before the end.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Moving the selection. One control that leaves the layout view is offered to the other views instead.
void BeginMove(SurfaceContext& surface, POINT point);
void TrackMove(SurfaceContext& surface, POINT point);
void EndMove(SurfaceContext& surface);

// Sizing the tracked object by the handle that mouseDrag.mode names.
void BeginResize(SurfaceContext& surface, POINT point);
void TrackResize(SurfaceContext& surface, POINT point);
void EndResize(SurfaceContext& surface);

void BeginRubberBand(SurfaceContext& surface, POINT point);
void TrackRubberBand(SurfaceContext& surface, POINT point);
void EndRubberBand(SurfaceContext& surface);

// Sizing the painted object by its right or bottom edge. The cursor tells which; it is null away from the edges.
HCURSOR FrameCursorAt(const SurfaceContext& surface, POINT point);
void BeginFrameResize(SurfaceContext& surface, HCURSOR direction);
void TrackFrameResize(SurfaceContext& surface, POINT point);
void EndFrameResize(SurfaceContext& surface);

// The surface has lost the mouse before the button came up.
void CancelDrag(SurfaceContext& surface);

} // namespace kz
