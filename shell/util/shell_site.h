#pragma once

#include "kz/shared/shell_site.h"

namespace kz {

// The one site of the shell, which it sets with shr_SetShellSite for as long as a root context lives.
IKZ_ShellSite* TheShellSite();

} // namespace kz
