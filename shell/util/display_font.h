#pragma once

#include "kz/shell/context.h"

namespace kz {

// Builds the display font from the settings and keeps it in the frame block, deleting the one before.
HFONT KZ_UtilMakeProfFont(tagThis* context);
// Replaces the display font when the settings describe another one, and tells whether they did.
bool KZ_UtilRefreshProfFont(tagThis* context);

} // namespace kz
