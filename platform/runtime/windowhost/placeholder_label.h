// The label of a placeholder, fitted to the area that it is drawn in.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kz::vm {

// The name as it fits the area in the DC's font: whole when it fits; a path keeps as much of its file name as fits,
// other text as much of its start, each marked with "...". Empty when not even one letter fits.
std::wstring FitPlaceholderLabel(HDC dc, const RECT& area, std::wstring_view name);

} // namespace kz::vm
