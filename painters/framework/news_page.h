#pragma once

#include "kz/shell/context.h"
#include "kz/shell/entry.h"

namespace kz {

// Opens the product news page and gives its sheet, or brings the open one forward and gives null.
HWND ShowProductNews(tagThis* context, int painterKind, int flag, tagLibEntry* entry);

} // namespace kz
