#pragma once

#include "painters/surface/surface_context.h"
#include "support/handles.h"

namespace kz {

// The menu of a row of the control list, with its items enabled for the object, which becomes the current one.
UniqueMenu LoadControlListMenu(SurfaceContext& surface, CDS_Object& object);
// Enables the items of that menu, or of its popup, for the object. The frame sets the states of the edit commands
// in every menu that opens; the control list's menu keeps its own.
void EnableControlListItems(HMENU menu, const CDS_Object& object);

} // namespace kz
