#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Puts a copy of each selected control, with all that it contains, below it, and selects the copies. One undo step.
void DuplicateSelection(SurfaceContext& surface);

} // namespace kz
