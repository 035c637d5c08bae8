#pragma once

#include "support/handles.h"

namespace kz {

// An information context of the default printer, for measuring its fonts; null when there is none.
UniqueDC DefaultPrinter();

} // namespace kz
