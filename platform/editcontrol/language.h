#pragma once

#include <span>
#include <string_view>

namespace kz::wed {

// What the lexer needs to know about a language. The word lists are lower case and sorted.
struct Language {
    std::wstring_view name;
    int styleCount;
    std::span<const std::wstring_view> keywords;
    std::span<const std::wstring_view> datatypes;
    std::wstring_view lineComment;
    wchar_t escape; // within strings; 0 for none
    bool nestedComments;
    bool enumerations;
};

// Null for an unknown or empty name.
const Language* FindLanguage(const wchar_t* name);

} // namespace kz::wed
