#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Walks a line of "/name value" switches. A value runs to the next slash unless it is quoted, and a tilde takes the
// character after it literally.
class SwitchReader {
public:
    explicit SwitchReader(std::wstring_view line) : m_rest(line) {}

    // The name of the next switch, which may be empty.
    std::optional<std::wstring_view> NextSwitch();
    // The value at the current position, cut to that length.
    std::wstring Value(size_t maxLength) const;

    // Takes a value off the front of the text: blanks skipped, quoted or up to the next slash, a tilde escaping.
    static std::wstring TakeValue(std::wstring_view& text);

private:
    std::wstring_view m_rest;
    bool m_afterSwitch = false;
};

} // namespace kz
