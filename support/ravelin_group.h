#pragma once

// A statement of a Ravelin object's source, read as text: a bracket opens or closes a group only outside quotes, and
// inside them a tilde takes the next character as it stands.

#include <string_view>

namespace kz {

// Past the bracket that closes the first one from `open` on, or npos when it is never closed.
inline size_t PastRavelinGroup(std::wstring_view text, size_t open)
{
    int depth = 0;
    wchar_t quote = 0;
    for (size_t at = open; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (quote) {
            if (c == L'~')
                ++at;
            else if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')' && --depth == 0) {
            return at + 1;
        }
    }
    return std::wstring_view::npos;
}

} // namespace kz
