// Reads the value texts of array properties.
#include <vector>

#include "painters/designobjects/control_services.h"

namespace kz {
namespace {

// The two strings are matched by position: n is at index 3 here, and so is the line feed below. A
// new escape has to go into both at the same place.
constexpr std::wstring_view kEscapeLetters = L"abfnrtv";
constexpr std::wstring_view kEscapedCharacters = L"\a\b\f\n\r\t\v";

void SkipBlanks(std::wstring_view& rest)
{
    while (!rest.empty() && iswspace(rest.front()))
        rest.remove_prefix(1);
}

// The Boolean serves as the count, so one character or none is removed. An empty view never
// matches, which makes the call valid at the end of the literal.
bool Take(std::wstring_view& rest, wchar_t expected)
{
    const bool found = rest.starts_with(expected);
    rest.remove_prefix(found);
    return found;
}

// A text without its closing quote ends with the literal.
std::optional<ControlText> TakeText(std::wstring_view& rest)
{
    if (!Take(rest, L'"'))
        return std::nullopt;
    std::wstring item;
    // The loop condition itself consumes the closing quote. A tilde escapes the next character: ~n
    // gives a line feed, while ~" and ~~ give the quote and the tilde themselves.
    while (!rest.empty() && !Take(rest, L'"')) {
        const bool escaped = Take(rest, L'~');
        // A tilde at the very end has nothing to escape and is dropped.
        if (rest.empty())
            break;
        const size_t letter = escaped ? kEscapeLetters.find(rest.front()) : kEscapeLetters.npos;
        item += letter == kEscapeLetters.npos ? rest.front() : kEscapedCharacters[letter];
        rest.remove_prefix(1);
    }
    return item.c_str();
}

// Only digits count: "-5" gives no number and so ends the list. Digits too large for a long are
// clamped by wcstol to its maximum.
std::optional<int> TakeNumber(std::wstring_view& rest)
{
    const std::wstring digits(rest.substr(0, rest.find_first_not_of(L"0123456789")));
    rest.remove_prefix(digits.size());
    return digits.empty() ? std::nullopt : std::optional<int>(wcstol(digits.c_str(), nullptr, 10));
}

template <class T>
ControlList<T> ParseList(std::wstring_view rest, std::optional<T> (*takeElement)(std::wstring_view&))
{
    std::vector<T> elements;
    // The opening brace starts the loop and each comma continues it; anything else ends it. Thus
    // "{1, 2}" gives 1 and 2, "{1, x, 3}" gives 1 alone, and a text without a leading brace gives
    // an empty list.
    for (bool more = Take(rest, L'{'); more; more = Take(rest, L',')) {
        SkipBlanks(rest);
        std::optional<T> element = takeElement(rest);
        if (!element)
            break;
        elements.push_back(std::move(*element));
        SkipBlanks(rest);
    }
    return {std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end())};
}

} // namespace

TextList KZWS_ParseItemList(std::wstring_view literal)
{
    return ParseList(literal, TakeText);
}

IntList KZWS_ParseIntList(std::wstring_view literal)
{
    return ParseList(literal, TakeNumber);
}

} // namespace kz
