#pragma once

#include "kz/runtime/types.h"

#include <string_view>

namespace kz {

// Line 1 of an extended event also holds the call of the ancestor's script. A stop there is only meaningful when the
// user's own first line is a statement.
bool FirstLineTakesStop(RuntimeSession* session, ClassHandle owner, ScriptIndex script);

// The same for the source of a script: its first body line runs from the end of its header, and past a second ";" on
// that line, to the line's end.
bool FirstBodyLineTakesStop(std::wstring_view source);

} // namespace kz
