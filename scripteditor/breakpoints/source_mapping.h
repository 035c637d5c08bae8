#pragma once

// The routine and location strings of kz/scripteditor/source_mapping.h, as standard strings.

#include "kz/scripteditor/source_mapping.h"

#include <string>

namespace kz {

std::wstring RoutineString(RuntimeSession* session, ClassHandle owner, ScriptIndex script);
// Empty when the class or the script is none.
std::wstring LocationString(RuntimeSession* session, ClassHandle owner, ScriptIndex script, int line);

} // namespace kz
