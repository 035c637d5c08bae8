#pragma once

// How the form painter takes a statement back from the SQL painter that it opened on a form control's SELECT.

#include "kz/base.h"

namespace kz {

struct SurfaceContext;
struct tagPDVReply;
struct FormRecord;
class CDS_Object;

// A Ravelin control named as a part of a form ("rv_grid", "rv_freeform", "rv_master_12many" ...) becomes a form
// control of the painter and the one its commands work on: 1, else 0 (no form control, no window, or a data object
// that could not be loaded, which a message names). The force flag is kept for callers; the content always loads.
KZ_API int PF_FormRVLoad(SurfaceContext* surface, CDS_Object* object, int force);
// Stores the data object of every form control that changed into the form's library: 1, or 0 after a message when
// one could not be stored.
KZ_API int PF_FormRVSave(SurfaceContext* surface);
// Forgets a form control's record (the painter's RecordOf), with its temporary entry.
KZ_API void PF_FormRVFree(SurfaceContext* surface, FormRecord* record);
// With flag 1, a freeform form control follows the painted window's new size.
KZ_API void PF_FormRVResize(SurfaceContext* surface, CDS_Object* object, int flag);

// The SQL painter's answer for the painter's current form control: a new form is generated from the statement; an
// existing one is generated again (after the question when the statement's text changed, at once when its arguments
// did) or only given the new SELECT; a detail keeps its own. No text, no change.
KZ_API void PF_FormDDEPoke(SurfaceContext* surface, const tagPDVReply* reply);

} // namespace kz
