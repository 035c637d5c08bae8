// Changes of the selection, and what the style bar, the status bar and the views hear of them.
#pragma once

#include "painters/surface/surface_context.h"

namespace kz {

namespace selecting {
constexpr unsigned Remove = 0x0;
constexpr unsigned Add = 0x1;
constexpr unsigned RefreshTools = 0x2;
constexpr unsigned RefreshStatus = 0x4;
} // namespace selecting

void KZWS_SelectionClear(SurfaceContext& surface, bool refreshStatus = true);

// Selects the top-level objects that meet the rectangle; with none, every object.
void KZWS_SurfaceSelectInRect(SurfaceContext& surface, const RECT* rect);

// Makes these objects the selection. The views hear of it once, however many they are.
void ReplaceSelection(SurfaceContext& surface, const ObjectList& objects);

// The Tab key: moves the selection to the next object of the control list.
void KZWS_SurfaceStepSelection(SurfaceContext& surface, bool backwards);

// Hands the selected objects, or else the painted object, to the properties view.
void KZWS_PainterSelectedObjects(SurfaceContext& surface);

bool IsSelected(const SurfaceContext& surface, const CDS_Object& object);

// Deletes the selection as one undo step. Without `all`, a selection of at most one object yields to the current
// object.
void KZWS_SelectionDelete(SurfaceContext& surface, bool all);

} // namespace kz
