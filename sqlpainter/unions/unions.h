#pragma once

// Unions: further SELECTs joined to the statement with UNION, each edited in a painter of its own that this painter
// opens as its child; the child hands its statement back as KZSELECT text.

#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"

namespace kz {

// The Unions dialog: edit, delete or start a union.
void PDV_UnionsDialog(tagPDVContext* context);
// Whether member may follow first with UNION: the same number of selected columns, pairwise of one type unless
// computed; both selecting everything from the same tables. A member without tables always may.
bool PDV_UnionCompatible(const tagPDVStatement* first, const tagPDVStatement* member);
// A union painter's statement against its parent's: 1 compatible, 0 not (after the message).
int PDV_CheckUnionCompatible(tagPDVContext* context);
// A statement with unions sorts by the places of its selected columns: a sort on a column that is not selected
// cannot be written, so it is taken out, and the user is told which.
void PDV_KeepUnionSorts(tagPDVContext* context);

// Opens a nested select (1010) or union (1011) painter for this one; the statement it is to edit is the
// pendingStatement, if any. False when none opened.
bool PDV_OpenChildPainter(int kind, int number, tagPDVCriterion* nestedRow, tagPDVContext* context);
// A child started by another painter takes what the parent gives it: options and the statement to edit. Answers
// whether it got a statement.
bool PDV_StartAsChild(const tagPDVStartRequest* request, tagPDVContext* context);
// The SELECT of an INSERT's painter against that INSERT: 1 when it gives as many columns as the INSERT fills, 0 (after
// the message) when not, so that its painter stays open for it to be mended.
int PDV_CheckInsertSelect(tagPDVContext* context);
// The child's text has arrived (message 1062): the union it edited, or a new one, takes it.
void PDV_MergeChildResult(HWND childSheet, const wchar_t* text, tagPDVContext* context);
// The child is done (message 1063): this painter's sheet comes back.
void PDV_ChildFinished(HWND childSheet, tagPDVContext* context);

} // namespace kz
