// Draws the sizing handles of the selected objects.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// After a control's window has painted.
void KZWS_SurfacePaintHandles(SurfaceContext& surface, HWND window);

// For the selected objects that lie directly in the container; null stands for the painted object.
void KZWS_SurfaceDrawChildHandles(SurfaceContext& surface, HDC dc, const CDS_Object* container);

// A control gets its handles inside its own window; a drawing object round it, on its container's device context.
void KZWS_SurfaceDrawObjectHandles(SurfaceContext& surface, const CDS_Object& object, HDC dc);

} // namespace kz
