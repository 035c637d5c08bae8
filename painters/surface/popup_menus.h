// The right-button menus of the surface and its controls. Their commands go to the frame window.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Shows the menu of a control at a point of the screen, and makes it the current object.
void KZWS_ControlMenu(SurfaceContext& surface, CDS_Object& control, POINT screenPoint);

} // namespace kz
