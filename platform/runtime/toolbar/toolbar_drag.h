#pragma once

#include "kz/runtime/toolbar.h"

namespace kz {

class Toolbar;

// Follows the mouse with an outline until its button is released, then docks or floats the toolbar there.
// Ctrl keeps it from docking; Escape leaves it where it was.
void DragToolbar(fn_toolthis& manager, Toolbar& toolbar);

} // namespace kz
