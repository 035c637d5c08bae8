#pragma once

// The Sort and Group pages: a source list of the columns that may be used, beside the clause's list in clause order.
// Columns are dragged from the source into the clause at the place they are dropped, moved within it and dragged out
// of it. The Sort page's rows carry their direction, switched by a click.

#include "kz/sqlpainter/context.h"

namespace kz {

// The label and both lists of the page.
void PDV_CreateClauseLists(HWND page, bool sort, tagPDVContext* context);
// A page shown for the first time: marker (and on the Group page the direction) hidden, the page font on the label,
// both lists filled and laid out.
void PDV_SortPageLoad(HWND page, tagPDVContext* context);
void PDV_GroupPageLoad(HWND page, tagPDVContext* context);
// Both lists from the statement again. The Sort page's source holds every column of every table and the selected
// computed columns; the Group page's source gains the tables' columns it lacks.
void PDV_SortFillList(HWND page, tagPDVContext* context);
void PDV_GroupFillList(HWND page, tagPDVContext* context);
// The label above, the source list left, the clause list right, over the page; the widths in the lists' units.
void PDV_SortPageLayout(HWND page, tagPDVContext* context);
void PDV_GroupPageLayout(HWND page, tagPDVContext* context);
// The source lists follow the tables: refilled, and (removals) the rows that name no column any more taken out, from
// the order list by its source, from the Group page's source and its group list by the tables.
void PDV_SortFillSource(HWND page, tagPDVContext* context);
void PDV_SortDropMissing(HWND page, tagPDVContext* context);
void PDV_GroupFillSource(HWND page, tagPDVContext* context);
void PDV_GroupDropMissing(HWND page, tagPDVContext* context);
// The rows of the clause list become the clause; rows that name no column are left out.
void PDV_SortPageCommit(HWND page, tagPDVContext* context);
void PDV_GroupPageCommit(HWND page, tagPDVContext* context);
// The lists' notifications, the drag through the page and the painter's word of changed tables and columns; true
// when the message was the lists'.
bool PDV_ClauseListsMessage(HWND page, bool sort, UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context,
                            LRESULT* result);

} // namespace kz
