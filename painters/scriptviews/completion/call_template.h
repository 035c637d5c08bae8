#pragma once

#include <optional>
#include <string>
#include <string_view>

// Inserted calls and statements carry block comments where the developer has to fill something in.
namespace kz {

struct TextSpan {
    size_t start = 0;
    size_t end = 0;
};

// "f ( long a, string b ) returns long" gives "f( /*long a*/, /*string b */)".
std::wstring MakeCallTemplate(std::wstring_view prototype);

// The first complete placeholder that starts at or behind `from`, delimiters included.
std::optional<TextSpan> FindPlaceholder(std::wstring_view text, size_t from = 0);

// Whether the word "event" stands, after blanks and tabs, in front of the given column.
bool FollowsEventKeyword(std::wstring_view line, size_t column);

} // namespace kz
