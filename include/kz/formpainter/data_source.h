#pragma once

// How the form painter takes a statement back from the SQL painter that it opened on a form control's SELECT.

#include "kz/base.h"

namespace kz {

struct SurfaceContext;
struct tagPDVReply;

// The SQL painter's answer for the painter's current form control: a new form is generated from the statement; an
// existing one is generated again (after the question when the statement's text changed, at once when its arguments
// did) or only given the new SELECT; a detail keeps its own. No text, no change.
KZ_API void PF_FormDDEPoke(SurfaceContext* surface, const tagPDVReply* reply);

} // namespace kz
