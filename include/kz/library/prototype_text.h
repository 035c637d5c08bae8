#pragma once

// The one-line texts by which views, links and stored breakpoints name a script.

#include "kz/runtime/scripts.h"

namespace kz {

// Both give the length of the whole text and copy what fits; a null buffer only measures.

// "f ( ref long a, string b[] ) returns integer", "f ( )". No "returns" for a null or void type.
KZ_API int lib_FormatPrototype(wchar_t* buffer, int capacity, const wchar_t* name, int argumentCount,
                               const ArgumentInfo* arguments, const wchar_t* returnType);
// "f(ref long a, string b[])".
KZ_API int lib_FormatSignature(wchar_t* buffer, int capacity, const wchar_t* name, int argumentCount,
                               const ArgumentInfo* arguments);

} // namespace kz
