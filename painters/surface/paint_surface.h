// Gives a painter the object that it paints.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

struct SurfaceSource {
    TypeId ancestorKind = 0; // for New, NewStandardVisual and NewStandardClass
    std::wstring name;       // for Inherit, Open and OpenAndRun
    std::wstring library;
};

// Loads or creates the object, builds its design objects and has the views made. On failure the sheet closes and
// mainObject stays null.
KZ_API void KZWS_CreatePaintSurface(SurfaceContext& surface, CreationMode mode, const SurfaceSource& source);

} // namespace kz
