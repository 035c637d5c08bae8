#pragma once

// What the shell calls in the painters' library.

#include "kz/shell/entry.h"

namespace kz {

// Opens a painter (painter::) on the entry, which it takes over. Gives the painter's sheet, or null.
KZ_API HWND KZWS_Create(HWND caller, int painterCommand, int flag, tagLibEntry* entry, tagThis* context);

} // namespace kz
