// The surface's commands on data presentation controls: opening the Ravelin object that one shows, and showing a
// Ravelin object anew in every control that names it once it has been stored.
#pragma once

#include <string>

#include "painters/surface/surface_context.h"

namespace kz {

// For the current object, a data presentation control: hands its object's entry to the Ravelin painter, found in
// the first library of the search list that holds it.
void KZWS_SurfaceModifyRVObject(SurfaceContext& surface);

// When the context's last entry is a stored Ravelin object, keeps its name and has the painter reload the controls
// that show it.
void KZWS_SurfaceNoteRVObjectSaved(SurfaceContext& surface);
// The data presentation controls and data stores that name the kept object load it again.
void KZWS_SurfaceReloadRVControls(SurfaceContext& surface);

// Tells the open painters that the Ravelin object `name` of the library has been stored, so that their controls
// that show it load it again.
void KZWS_AnnounceRVObjectSaved(tagThis* context, const std::wstring& library, const std::wstring& name);

// A design given back an earlier source shows the rows it showed before (`rows`), which the engine drops for a
// source of other columns, and nothing inside the control takes input.
void KZWS_KeepDesignRows(HWND control, LRESULT rows);

} // namespace kz
