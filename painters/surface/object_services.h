// What design objects ask of the surface about one object.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// With no object: the first selected one, or else the painted object.
void KZWS_ObjectOpenScript(SurfaceContext& surface, CDS_Object* object);

} // namespace kz
