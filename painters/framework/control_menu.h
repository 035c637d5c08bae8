#pragma once

#include "painters/surface/surface_context.h"
#include "support/handles.h"

namespace kz {

// The menu of a row of the control list, with its items enabled for the object, which becomes the current one.
UniqueMenu LoadControlListMenu(SurfaceContext& surface, CDS_Object& object);

} // namespace kz
