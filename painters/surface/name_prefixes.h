// The prefixes from which new controls get their names. The user may change each in the profile.
#pragma once

#include <string>

#include "kz/runtime/types.h"

namespace kz {

constexpr wchar_t kTabPageKey[] = L"tabpage";

// The user's prefix for a class name, or else the built-in one; empty when there is neither.
std::wstring NamePrefix(const std::wstring& className);

// The prefix that a control of the system type is named with when the profile gives none; empty for a type that
// has none.
const wchar_t* DefaultNamePrefix(TypeId type, bool isTabPage);

} // namespace kz
