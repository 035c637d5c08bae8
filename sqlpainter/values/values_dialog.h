#pragma once

// The dialogs that edit a statement's lists of a column and a text: the values an INSERT fills or an UPDATE sets,
// and the program variables that receive the columns of a singleton SELECT or a FETCH.

#include "kz/sqlpainter/context.h"

namespace kz {

bool PDV_TakesColumnValues(const tagPDVContext* context);
bool PDV_TakesIntoVariables(const tagPDVContext* context);
// 1 when the statement changed.
int PDV_ColumnValuesDialog(tagPDVContext* context);
int PDV_IntoVariablesDialog(tagPDVContext* context);
// Whether a SELECT of that many columns gives an INSERT's rows: one column for each column the INSERT fills (a
// computed column counts once, as it is selected).
bool PDV_InsertSelectFits(int selectColumns, const tagPDVStatement* insert);
// 1 when every selected column has a program variable to go into (a FETCH of no declared cursor or procedure, and
// a statement without tables, always pass); otherwise says so, over owner or the painter, and answers 0.
int PDV_CheckIntoVariables(tagPDVContext* context, HWND owner = nullptr);
// A column of the values dialog's table clicked after its mark flipped: an INSERT takes it into a free row, an
// UPDATE into the current row, or its name into the current row's expression.
void PDV_InsertColumnClicked(tagPDVColumn* column, tagPDVContext* context);
void PDV_UpdateColumnClicked(tagPDVColumn* column, tagPDVContext* context);

} // namespace kz
