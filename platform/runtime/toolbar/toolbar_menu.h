#pragma once

#include "kz/runtime/toolbar.h"

namespace kz {

// The context menu of a toolbar, or of the empty part of a strip when the id is 0.
void ShowToolbarMenu(fn_toolthis& manager, ToolbarId toolbar, POINT point);

} // namespace kz
