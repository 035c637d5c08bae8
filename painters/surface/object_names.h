// The names of controls: making a free one, checking a typed one, finding duplicates.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// The first free name made of the kind's prefix and a number. A class name, when given, chooses the prefix.
// `avoidPlacedClass` also keeps clear of the name of the user object that is about to be placed.
std::wstring KZWS_ObjectUniqueName(SurfaceContext& surface, TypeId type, const wchar_t* className = nullptr,
                                   bool isTabPage = false, bool avoidPlacedClass = false);

// Whether the painted object may be saved under the name.
bool KZWS_ObjectNameIsValid(SurfaceContext& surface, std::wstring_view name);

// Interactively it offers to reset duplicate names and drops controls that the ancestor no longer has;
// otherwise it puts the duplicates into the selection, for KZWS_SurfaceRebindClasses.
void KZWS_SurfaceCheckDuplicateNames(SurfaceContext& surface, bool interactive);

// Empties the selection and looks every object's class up again by its name.
void KZWS_SurfaceRebindClasses(SurfaceContext& surface);

} // namespace kz
