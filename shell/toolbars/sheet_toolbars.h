#pragma once

#include "kz/shell/sheets.h"

namespace kz {

void CreateSheetToolbars(tagSheet& sheet);
void RemoveSheetToolbars(tagSheet& sheet);

// No further sheet opens then.
bool AreTooManyToolbarsOpen();

} // namespace kz
