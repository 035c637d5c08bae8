#pragma once

// The Compute page: a Ravelin grid with a row per computed column of the statement (its expression and, for a view,
// its output name), or one empty row to type an expression into. Each row has a state (computed_columns.h) by which
// the rows become computed columns when they are stored.

#include "kz/sqlpainter/context.h"

namespace kz {

// The page's grid.
HWND PDV_CreateComputeGrid(HWND page, tagPDVContext* context);
// The page shown first: the output name column shown for a view alone, the rows filled.
void PDV_ComputePageLoad(HWND page, tagPDVContext* context);
// The rows and their states from the statement.
void PDV_FillComputeGrid(HWND page, tagPDVContext* context);
void PDV_LayoutComputeGrid(HWND page, const RECT& inside, tagPDVContext* context);
// Whether the rows' states no longer stand for the statement's computed columns: the painter has changed them since.
bool PDV_ComputeStale(HWND page, tagPDVContext* context);
// Whether a row changed or was emptied since the rows were last stored.
bool PDV_ComputePending(tagPDVContext* context);
// The changed rows become computed columns, and those emptied take theirs out.
void PDV_CommitComputeGrid(HWND page, tagPDVContext* context);
// The grid's notifications; true when the message was the grid's.
bool PDV_ComputeGridMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context);

} // namespace kz
