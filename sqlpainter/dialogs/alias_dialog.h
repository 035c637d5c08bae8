#pragma once

#include "kz/sqlpainter/context.h"

namespace kz {

// Modify Column Aliases: the output names of all selected columns; true when they changed.
bool PDV_EditColumnAliases(HWND owner, tagPDVContext* context);
// Whether the database takes the name; the report flag shows why not.
bool PDV_CheckName(HWND owner, const wchar_t* name, bool report, tagPDVContext* context);

} // namespace kz
