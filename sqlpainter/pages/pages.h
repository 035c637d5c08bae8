#pragma once

// The clause pages under the workspace: Where (criteria rows), Sort, Group and Syntax (the statement's SQL as it
// stands).

#include "kz/sqlpainter/context.h"

namespace kz {

void PDV_RegisterPageClasses(HINSTANCE module);
void PDV_UnregisterPageClasses(HINSTANCE module);
HWND PDV_CreatePages(tagPDVContext* context);
// Fills the pages from the model again.
void PDV_RefreshPages(tagPDVContext* context);

} // namespace kz
