#pragma once

#include "painters/surface/surface_context.h"

#include <optional>

namespace kz {

// Lets the user choose the system class on which a new standard user object is built.
std::optional<TypeId> ChooseStandardClass(SurfaceContext& surface, bool visual);

} // namespace kz
