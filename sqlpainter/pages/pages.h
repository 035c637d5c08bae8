#pragma once

// The clause pages under the workspace: Where and Having (criteria rows), Sort, Group, Compute and Syntax (the
// statement's SQL as it stands).

#include "kz/sqlpainter/context.h"

namespace kz {

void PDV_RegisterPageClasses(HINSTANCE module);
void PDV_UnregisterPageClasses(HINSTANCE module);
HWND PDV_CreatePages(tagPDVContext* context);
// Fills the pages from the model again.
void PDV_RefreshPages(tagPDVContext* context);

// The selection list: a box for each selected column, dragged to change their order.
void PDV_RegisterColumnListClass(HINSTANCE module);
void PDV_UnregisterColumnListClass(HINSTANCE module);
HWND PDV_CreateColumnList(tagPDVContext* context);

} // namespace kz
