#pragma once

// The clause pages, a view each: Where and Having (criteria rows), Sort, Group, Compute and Syntax (the statement's
// SQL as it stands).

#include "kz/sqlpainter/context.h"

namespace kz {

void PDV_RegisterPageClasses(HINSTANCE module);
void PDV_UnregisterPageClasses(HINSTANCE module);
namespace page_index {
constexpr int Sort = 0;
constexpr int Where = 1;
constexpr int Group = 2;
constexpr int Having = 3;
constexpr int Compute = 4;
constexpr int Syntax = 5;
} // namespace page_index

// The page of the index, in its view's window; null for an index that names no page. The painter keeps it in the
// field of that page until the window goes.
HWND PDV_CreatePage(tagPDVContext* context, int index, HWND parent);
// The Syntax page: its procedure; its text written and the page fitted to its view, which it covers.
LRESULT CALLBACK PDV_SyntaxPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PDV_InitSyntaxPage(HWND page, tagPDVContext* context);
void PDV_FitSyntaxPage(HWND page);
// That field; null for an index that names no page.
HWND* PDV_PageField(tagPDVContext* context, int index);
// A page that came forward catches up with the changes it did not show.
void PDV_PageShown(HWND page);
// Fills the pages from the model again.
void PDV_RefreshPages(tagPDVContext* context);
// The same, once the current message is handled: many changes in a row fill the pages once.
void PDV_PostPagesChanged(tagPDVContext* context);
// Tells the active page and every other clause page what changed (PDV_MSG_COLUMNS_REMOVED and the like).
void PDV_PostPagesMessage(UINT message, tagPDVContext* context);
// Stores what the rows of every page hold that was not stored yet.
void PDV_CommitPages(tagPDVContext* context);
// The Where or Having page whose row a nested select painter was opened from, whichever page is active now.
HWND PDV_NestedSelectPage(const tagPDVContext* context);

// The selection list: a strip with a box window for each selected column (for an INSERT or UPDATE, each column given
// a value), dragged to change their order.
void PDV_RegisterColumnListClass(HINSTANCE module);
void PDV_UnregisterColumnListClass(HINSTANCE module);
// The strip, kept as pageWindow, with its inner list (columnListWindow) and scroll bar (scrollBar).
HWND PDV_CreateColumnList(tagPDVContext* context);
// The string id of the strip's label for the statement's kind.
UINT PDV_ColumnListLabel(const tagPDVContext* context);
// The strip's height, and its inner list and scroll bar placed in it.
int PDV_ColumnListHeight(tagPDVContext* context);
void PDV_PlaceColumnList(tagPDVContext* context);
HWND PDV_CreateColumnBox(tagPDVColumn* column, bool show, tagPDVContext* context);
void PDV_DestroyColumnBox(tagPDVColumn* column, tagPDVContext* context);
// After the column's text changed: the box takes the width of the new text.
void PDV_FitColumnBox(tagPDVColumn* column, tagPDVContext* context);
// Puts every box in its place from the scroll position, which it answers.
int PDV_LayoutColumnBoxes(bool repaint, bool redraw, int x, tagPDVContext* context);
// A scroll request of the strip's scroll bar: a box at a time, or to the thumb's position in the high word.
void PDV_ScrollColumnList(tagPDVContext* context, WPARAM request);
// The drop of a box: its column goes before the first other box at or right of the drag outline's left edge.
void PDV_MoveColumnBox(tagPDVColumn* column, tagPDVContext* context);
// The boxes made to follow the statement, laid out, and the list scrolled to the column that came in last.
void PDV_RefreshColumnList(tagPDVContext* context);

} // namespace kz
