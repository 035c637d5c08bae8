#pragma once

// An entry of the library tree that is being dragged over a view.

#include "kz/devservices/drag_drop.h"
#include "painters/surface/surface_context.h"

namespace kz {

enum class DropKind { None, Ravelin, VisualUserObject, NonVisualUserObject, ActiveX };

struct DroppedEntry {
    DropKind kind = DropKind::None;
    std::wstring name;

    // A copy where that is allowed, else a link.
    DWORD Effect(DWORD allowed) const;
};

// Of no kind unless the library list has it and it is not the painted object itself.
DroppedEntry ClassifyEntry(const SurfaceContext& surface, const LibraryEntryDrag& entry);

// Whether there is a surface on which a dropped control may be put.
bool TakesDroppedControls(const SurfaceContext& surface);

// Places a control of the tool, as a click would. Null when none was made.
CDS_Object* PlaceDropped(SurfaceContext& surface, CommandId tool, POINT point);

// A view's window takes drops from other sheets and programs between these two.
void RegisterShellDropTarget(IKZ_ServiceTable* services, HWND window, IKZ_DropTarget* target);
void RevokeShellDropTarget(IKZ_ServiceTable* services, HWND window);

} // namespace kz
