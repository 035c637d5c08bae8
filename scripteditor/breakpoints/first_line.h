#pragma once

#include "kz/runtime/types.h"

namespace kz {

// Line 1 of an extended event also holds the call of the ancestor's script. A stop there is only meaningful when the
// user's own first line is a statement.
bool FirstLineTakesStop(RuntimeSession* session, ClassHandle owner, ScriptIndex script);

} // namespace kz
