#pragma once

// The steps of the name bookkeeping that the dialogs share.

#include "kz/sqlpainter/context.h"

namespace kz {

// Gives a table the next alias of its name's series; 0 when no letter is left. A table that has one keeps it.
int PDV_MakeTableAlias(tagPDVNameEntry* entry, tagPDVTable* table, tagPDVContext* context);
void PDV_SetTableName(tagPDVTable* table, const wchar_t* name, tagPDVContext* context);
// The Alias dialog for a column whose automatic names are used up; 0 when the user cancelled.
int PDV_AskColumnAlias(tagPDVColumn* column, tagPDVContext* context);

} // namespace kz
