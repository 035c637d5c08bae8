// Copy and paste of controls. Snapshots of them stay in this process; the Windows clipboard only gets the
// process id, under a format of its own.
#pragma once

#include <optional>

#include "painters/surface/surface_context.h"

namespace kz {

UINT ControlClipboardFormat();

struct KZWS_ClipState {
    bool available = false;    // there are snapshots, and the Windows clipboard still stands for them
    bool singleObject = false; // one object was chosen to be copied
    bool tabPage = false;      // they are tab pages
};

KZWS_ClipState ControlClipboardState();

// Without `useSelection`, a selection of at most one object yields to the current object.
// False when another program holds the clipboard.
bool KZWS_ClipCopy(SurfaceContext& surface, bool useSelection);

// Pastes into the target, or into the painted object when that is null. With a screen point the controls go there.
void KZWS_ClipPaste(SurfaceContext& surface, CDS_Object* target, std::optional<POINT> screenPoint = std::nullopt);

// Drops the snapshots; with `ownerOnly`, only if this surface took them.
void KZWS_ClipFree(const SurfaceContext& surface, bool ownerOnly);

} // namespace kz
