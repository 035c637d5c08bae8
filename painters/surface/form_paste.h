// Design objects for objects that have just been made inside a data presentation control (pasted into a form, or
// picked in a window's control): the record is filled from what the engine describes, and the painter library
// reads the kind's remaining properties.
#pragma once

#include <string>
#include <vector>

#include "painters/designobjects/ravelin_inner.h"

namespace kz {

struct InnerObjectSource {
    HWND control;                        // the control whose object holds the new one
    CDS_Object* owner;                   // the control's design object, the parent of the new one
    std::vector<CDS_RVObject*>* objects; // receives the new object with its one reference
    std::wstring name;
    std::wstring editStyle; // of a column: "edit", "ddlb", "editmask" ...; empty reads none
    int formValue = 0;      // of a column: the second form value it was copied with
};

// The new design object, or null when it cannot be made. `select` selects it on the surface.
CDS_RVObject* KZWS_FormRecreateObject(SurfaceContext& surface, const InnerObjectSource& source, InnerKind kind,
                                      bool select);

void KZWS_FormPastePicture(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteColumn(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteCompute(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteOval(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteLine(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteRectangle(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteRoundRectangle(SurfaceContext& surface, const InnerObjectSource& source);
void KZWS_FormPasteText(SurfaceContext& surface, const InnerObjectSource& source);

// Reads the font of an inner object into its record; sets the object's font bit.
void KZWS_FormReadFont(SurfaceContext& surface, CDS_Object& object, ControlRecord& record, HWND control,
                       const std::wstring& name);

} // namespace kz
