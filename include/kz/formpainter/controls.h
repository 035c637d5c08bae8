#pragma once

// Placing the current tool's object inside the current form control of a form painter.

#include "kz/base.h"

namespace kz {

struct SurfaceContext;

// The click point packs x in its low 16 bits and y in its high 16 bits, pixels within the current form control. The
// modifier flags are not used. Without a current form control, or one that has no data yet, a beep.
KZ_API void PF_FormRVControlCreate(SurfaceContext* surface, UINT modifiers, DWORD clickPoint);

} // namespace kz
