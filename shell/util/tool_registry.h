#pragma once

#include "kz/shell/tools.h"
#include "support/key.h"

namespace kz {

// It keeps no reference to the table, which owns it.
HRESULT CreateToolRegistry(IKZ_ServiceTable* services, IKZ_ComponentRegistry** registry);

} // namespace kz
