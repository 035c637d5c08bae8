#pragma once

#include <string_view>

namespace kz::libfile {

// Whether a regular expression of ^ $ . * [] and \ occurs in a name, ignoring case.
bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);

} // namespace kz::libfile
