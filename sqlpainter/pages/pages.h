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
// That field; null for an index that names no page.
HWND* PDV_PageField(tagPDVContext* context, int index);
// A page that came forward catches up with the changes it did not show.
void PDV_PageShown(HWND page);
// Fills the pages from the model again.
void PDV_RefreshPages(tagPDVContext* context);
// The same, once the current message is handled: many changes in a row fill the pages once.
void PDV_PostPagesChanged(tagPDVContext* context);
// Stores what the rows of every page hold that was not stored yet.
void PDV_CommitPages(tagPDVContext* context);

// The selection list: a box for each selected column, dragged to change their order.
void PDV_RegisterColumnListClass(HINSTANCE module);
void PDV_UnregisterColumnListClass(HINSTANCE module);
HWND PDV_CreateColumnList(tagPDVContext* context);

} // namespace kz
