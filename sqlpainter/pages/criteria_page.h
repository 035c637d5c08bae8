#pragma once

// The Where and Having pages: a Ravelin grid with a row per criterion (left expression, operator, right expression,
// connective). Rows are completed while they are typed and stored in the statement when a cell is left; a value of a
// character column is stored as a literal while Autoquote is on. A row's right expression may be a select painted in
// a painter of its own.

#include "kz/sqlpainter/context.h"

namespace kz {

struct CriteriaRows;

// The page's grid; having chooses the statement's HAVING list, else its WHERE list.
CriteriaRows* PDV_CreateCriteriaPage(HWND page, bool having, tagPDVContext* context);
void PDV_DestroyCriteriaPage(CriteriaRows* rows);
// The rows from the statement, and the left expression's choices from its tables.
void PDV_FillCriteria(CriteriaRows* rows);
void PDV_LayoutCriteria(CriteriaRows* rows, const RECT& inside);
// Tables came or went: the left expression's choices follow them; with tables gone and no WHERE criteria left, the
// rows are filled again too (on the Having page as well).
void PDV_CriteriaTablesChanged(CriteriaRows* rows, bool removed);
// The rows become the statement's criteria.
void PDV_CommitCriteria(CriteriaRows* rows);
// Whether the statement's criteria are others than the rows were last filled from or stored as: the painter has
// changed them since.
bool PDV_CriteriaStale(const CriteriaRows* rows);
// Whether a row was changed since it was last stored.
bool PDV_CriteriaEdited(const CriteriaRows* rows);
// The select that a painter of its own handed back for the row it was opened from; null when none.
void PDV_CriteriaNestedReturned(CriteriaRows* rows, tagPDVStatement* statement);
// The grid's notifications; true when the message was the grid's.
bool PDV_CriteriaMessage(CriteriaRows* rows, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
