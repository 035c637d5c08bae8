#pragma once

#include "kz/shared/profile.h"

#include <string>
#include <vector>

namespace kz {

// The whole value, however long.
std::wstring ReadProfileText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback = L"");
std::vector<std::wstring> ReadProfileKeys(const wchar_t* section);

} // namespace kz
