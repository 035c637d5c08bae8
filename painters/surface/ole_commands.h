// The commands of OLE controls. All but the first work on the current object.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

void KZWS_OLEClear(SurfaceContext& surface);
void KZWS_OLEInsert(SurfaceContext& surface);
void KZWS_OLEOpen(SurfaceContext& surface);
void KZWS_OLEPasteSpecial(SurfaceContext& surface);

} // namespace kz
