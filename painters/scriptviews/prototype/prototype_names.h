#pragma once

#include <string>
#include <string_view>
#include <vector>

// The grammar of what is typed into the prototype pane.
namespace kz {

constexpr size_t kMaxIdentifierLength = 40;

// An identifier of at most 40 characters, optionally followed by array bounds: "grid[3, -5 to 5]".
bool IsValidPrototypeName(std::wstring_view text);

std::wstring_view WithoutBounds(std::wstring_view name);

// The comma-separated names of a "throws" clause, trimmed. A missing name comes back empty.
std::vector<std::wstring> SplitExceptionList(std::wstring_view list);

} // namespace kz
