#pragma once

#include <string_view>

// The grammar of what is typed into the prototype pane.
namespace kz {

constexpr size_t kMaxIdentifierLength = 40;
constexpr size_t kMaxArgumentNameLength = 80; // with its bounds

// An identifier of at most 40 characters, optionally followed by array bounds: "grid[3, -5 to 5]".
bool IsValidPrototypeName(std::wstring_view text);

std::wstring_view WithoutBounds(std::wstring_view name);

} // namespace kz
