// What design objects ask of the surface about one object.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// With no object: the first selected one, or else the painted object.
void KZWS_ObjectOpenScript(SurfaceContext& surface, CDS_Object* object);

// The script views that are open show the object's script where they are, without coming forward; none is opened.
// True when one took it.
bool KZWS_ScriptFollow(SurfaceContext& surface, ClassHandle handle);

} // namespace kz
