// Commands that set the position and size of controls.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Aligns, spaces or sizes the selection after its first object, as one undo step.
void KZWS_SelectionAlign(SurfaceContext& surface, UINT command);

// Moves a group box's window and takes along the unselected radio buttons inside it.
void KZWS_GroupBoxMove(SurfaceContext& surface, CDS_Object& groupBox, int x, int y);

} // namespace kz
