#pragma once

// The ids of launcher.rc: the icon that the built program shows, which comes first because the shell takes the first.

#include "kz/base.h"

namespace kz::launcher {

constexpr UINT ProgramIcon = 1;

} // namespace kz::launcher
