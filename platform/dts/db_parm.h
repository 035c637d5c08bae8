#pragma once

// The database parameters of a profile: Name=value pairs separated by commas, a value in single quotes when it holds
// a comma, with a quote inside doubled.

#include <string>

namespace kz::dts {

// Unquoted. Empty when the text does not name it.
std::wstring DbParmValue(const std::wstring& dbParm, const std::wstring& name);
// Replaces or adds it; an empty value takes it out.
std::wstring WithDbParmValue(const std::wstring& dbParm, const std::wstring& name, const std::wstring& value);
std::wstring WithoutDbParmValue(const std::wstring& dbParm, const std::wstring& name);

} // namespace kz::dts
