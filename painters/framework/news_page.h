#pragma once

#include "kz/shell/context.h"

namespace kz {

// Opens the product news page and gives its sheet, or brings the open one forward and gives null.
HWND ShowProductNews(tagThis* context);

} // namespace kz
