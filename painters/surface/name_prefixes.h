// The prefixes from which new controls get their names. The user may change each in the profile.
#pragma once

#include <string>

namespace kz {

constexpr wchar_t kTabPageKey[] = L"tabpage";

// The user's prefix for a class name, or else the built-in one; empty when there is neither.
std::wstring NamePrefix(const std::wstring& className);

} // namespace kz
