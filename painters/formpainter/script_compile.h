// Compiling a script that the form painter generates for a class.
#pragma once

#include <optional>
#include <string>

#include "kz/runtime/scripts.h"

namespace kz {

struct tagThis;

// The text becomes the compiler's current source text, the one PF_UtilCompileNextChar hands out. Empty when it does
// not compile; otherwise the index of the compiled script (kNoScript when the compiler names none).
std::optional<ScriptIndex> CompileGenerated(tagThis* context, ClassHandle type, const std::wstring& script);

} // namespace kz
