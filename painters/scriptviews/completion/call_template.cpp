/*
 * Turns a routine's prototype into call text whose arguments are block comments to be filled in,
 * finds such comments in a text, and tells whether the event keyword already stands in front of a
 * name.
 */
#include "painters/scriptviews/completion/call_template.h"

#include "support/text.h"

namespace kz {
namespace {

constexpr std::wstring_view kOpenPlaceholder = L"/*";
constexpr std::wstring_view kClosePlaceholder = L"*/";

std::wstring_view WithoutTrailingBlanks(std::wstring_view text)
{
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is empty.
    return text.substr(0, text.find_last_not_of(L" \t") + 1);
}

} // namespace

std::wstring MakeCallTemplate(std::wstring_view prototype)
{
    const size_t open = prototype.find(L'(');
    if (open == std::wstring_view::npos)
        return std::wstring(prototype);

    std::wstring call(WithoutTrailingBlanks(prototype.substr(0, open)));
    call += L'(';
    bool inArgument = false;
    bool inBounds = false;
    for (const wchar_t character : prototype.substr(open + 1)) {
        // Commas inside array bounds belong to the argument: long a[3,4] becomes one placeholder,
        // not two.
        if (character == L'[' || character == L']')
            inBounds = character == L'[';
        const bool endsArgument = !inBounds && (character == L',' || character == L')');
        // An empty argument list opens no placeholder, so f() stays f().
        if (endsArgument && inArgument)
            call += kClosePlaceholder;
        else if (!endsArgument && !inArgument && character != L' ')
            call += kOpenPlaceholder;
        inArgument = !endsArgument && (inArgument || character != L' ');
        call += character;
        if (character == L')')
            break;
    }
    return call;
}

std::optional<TextSpan> FindPlaceholder(std::wstring_view text, size_t from)
{
    const size_t open = text.find(kOpenPlaceholder, from);
    if (open == std::wstring_view::npos)
        return std::nullopt;
    // The search starts behind the opening delimiter, so that one star cannot serve both ends.
    const size_t close = text.find(kClosePlaceholder, open + kOpenPlaceholder.size());
    if (close == std::wstring_view::npos)
        return std::nullopt;
    return TextSpan{open, close + kClosePlaceholder.size()};
}

bool FollowsEventKeyword(std::wstring_view line, size_t column)
{
    constexpr std::wstring_view kEvent = L"event";
    const std::wstring_view before = line.substr(0, column);
    const std::wstring_view words = WithoutTrailingBlanks(before);
    // Being shorter than the text it was cut from shows that a blank follows the word.
    return words.size() < before.size() && words.size() >= kEvent.size()
           && EqualsNoCase(words.substr(words.size() - kEvent.size()), kEvent);
}

} // namespace kz
