#pragma once

// The painter's preferences sheet.

#include "kz/sqlpainter/context.h"

namespace kz {

void PDV_ShowOptions(tagPDVContext* context);

} // namespace kz
