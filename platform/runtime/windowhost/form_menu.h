#pragma once

// The menu of a form that runs in a host's frame, and its shortcuts.

#include "kz/base.h"

namespace kz::vm {

HMENU CreateFormMenu();
HACCEL CreateFormAccelerators();

} // namespace kz::vm
