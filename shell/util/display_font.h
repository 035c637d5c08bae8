#pragma once

#include "kz/shell/context.h"

namespace kz {

// Replaces the display font when the settings describe another one, and tells whether they did.
bool KZ_UtilRefreshProfFont(tagThis* context);

} // namespace kz
