// The commands of OLE controls. All but the first work on the current object.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

// Lets the user choose an OLE object or control and arms its placement.
KZ_API void KZWS_UtilSelectOLE(SurfaceContext& surface);

void KZWS_OLEClear(SurfaceContext& surface);
void KZWS_OLEInsert(SurfaceContext& surface);
void KZWS_OLEOpen(SurfaceContext& surface);
void KZWS_OLEPasteSpecial(SurfaceContext& surface);

} // namespace kz
