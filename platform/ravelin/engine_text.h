#pragma once

#include <string_view>

namespace kz::ravelin {

// A text for the caller, freed with rve_FreeString.
wchar_t* NewString(std::wstring_view text);
// Copies into the caller's buffer, cut to its size; nothing for a null buffer.
void ReportError(wchar_t* buffer, int size, std::wstring_view text);

} // namespace kz::ravelin
