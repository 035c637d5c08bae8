#pragma once

// The statements built around a declared cursor or a stored procedure: Select Declared Cursor, Select Procedure and
// Parameters, and how a chosen cursor or procedure becomes the statement's table and columns.

#include "kz/database/layer.h"
#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

// Each answers 1 when the statement changed.
int PDV_SelectCursorDialog(tagPDVContext* context);
int PDV_SelectProcedureDialog(tagPDVContext* context);
int PDV_ParametersDialog(tagPDVContext* context);

// The statement's table and columns from the cursor whose declaration `procedureName` holds.
void PDV_UseDeclaredCursor(tagPDVContext* context);
// The columns a FETCH offers: the cursor's, else the profile's "FetchColumns" (25 when unset or 0).
int PDV_FetchColumnCount(tagPDVContext* context);
void PDV_AddFetchColumns(tagPDVTable* table, int count, tagPDVContext* context);
// A procedure as Select Procedure lists it: its owner and a period when the owner is not the connected user, its
// name, and a semicolon and its number when it is not the first of its name.
std::wstring PDV_ProcedureDisplayName(const db::tagDBProcedure* procedure, tagPDVContext* context);
// The database's source of the procedure that a declared procedure of the calling script calls; empty when the
// script declares no such procedure or the database gives no source for it.
std::wstring PDV_DeclaredProcedureSource(const wchar_t* name, tagPDVContext* context);

} // namespace kz
