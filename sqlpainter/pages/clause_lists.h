#pragma once

// The Sort and Group pages: a source list of the columns that may be used, beside the clause's list in clause order.
// Columns are dragged from the source into the clause at the place they are dropped, moved within it and dragged out
// of it; a double click moves one across. The Sort page's rows carry their direction, switched by a click.

#include "kz/sqlpainter/context.h"

namespace kz {

// The label and both lists of the page.
void PDV_CreateClauseLists(HWND page, bool sort, tagPDVContext* context);
// Both lists from the statement: the source every column of every table (Sort: and the selected computed columns),
// the clause list the clause's columns.
void PDV_FillClauseLists(HWND page, bool sort, tagPDVContext* context);
// The label above, the source list left, the clause list right, within the rectangle.
void PDV_LayoutClauseLists(HWND page, bool sort, const RECT& inside, tagPDVContext* context);
// The rows of the clause list become the clause.
void PDV_CommitClauseList(HWND page, bool sort, tagPDVContext* context);
// The lists' notifications and the drag through the page; true when the message was the lists'.
bool PDV_ClauseListsMessage(HWND page, bool sort, UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context,
                            LRESULT* result);

} // namespace kz
