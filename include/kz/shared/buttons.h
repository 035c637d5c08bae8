#pragma once

// The Help button of the dialogs that answer it themselves, in place of the system's IDHELP.

#include "kz/base.h"

namespace kz::button {

constexpr int Help = 3;

} // namespace kz::button
