#pragma once

// What a run of an application in the environment's own process may change in it, to be put back afterwards: the
// current folder and the error mode.

#include "kz/base.h"

namespace kz {

struct EnvState;

// Null when it cannot be kept.
KZ_API EnvState* shr_EnvStateSave();
// Puts the process back as it was, and frees the state. Null does nothing.
KZ_API void shr_EnvStateRestore(EnvState* state);

} // namespace kz
