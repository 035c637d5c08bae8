#include "support/text.h"

#include <algorithm>
#include <climits>
#include <cstdio>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace kz {

wchar_t FoldCase(wchar_t character)
{
    if (character < 0x80)
        return character >= L'A' && character <= L'Z' ? character + (L'a' - L'A') : character;
    CharLowerBuffW(&character, 1);
    return character;
}

std::wstring ToLower(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& character : lower)
        character = FoldCase(character);
    return lower;
}

std::wstring ToUpper(std::wstring_view text)
{
    std::wstring upper(text);
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

int CompareNoCase(std::wstring_view left, std::wstring_view right)
{
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        if (left[i] == right[i])
            continue;
        if (const int order = FoldCase(left[i]) - FoldCase(right[i]))
            return order;
    }
    return (left.size() > common) - (right.size() > common);
}

bool EqualsNoCase(std::wstring_view left, std::wstring_view right)
{
    return left.size() == right.size() && CompareNoCase(left, right) == 0;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

size_t FindNoCase(std::wstring_view text, std::wstring_view sought, size_t from)
{
    for (size_t at = from; at <= text.size() && sought.size() <= text.size() - at; ++at) {
        if (StartsWithNoCase(text.substr(at), sought))
            return at;
    }
    return std::wstring_view::npos;
}

std::wstring_view Trim(std::wstring_view text)
{
    constexpr std::wstring_view kSpace = L" \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == text.npos)
        return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    std::vector<std::wstring> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find_first_of(L"\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        text.remove_prefix(text.starts_with(L"\r\n") ? 2 : std::min<size_t>(1, text.size()));
    }
    return lines;
}

std::wstring Join(std::span<const std::wstring> parts, std::wstring_view separator)
{
    std::wstring joined;
    for (const std::wstring& part : parts) {
        if (&part != parts.data())
            joined += separator;
        joined += part;
    }
    return joined;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view sought, std::wstring_view replacement)
{
    std::wstring result;
    for (size_t at; !sought.empty() && (at = text.find(sought)) != text.npos; text.remove_prefix(at + sought.size()))
        result.append(text.substr(0, at)).append(replacement);
    return result.append(text);
}

std::wstring TildeQuoted(std::wstring_view text, wchar_t quote, bool controls)
{
    std::wstring quoted(1, quote);
    for (const wchar_t c : text) {
        const wchar_t control = !controls ? 0 : c == L'\t' ? L't' : c == L'\r' ? L'r' : c == L'\n' ? L'n' : 0;
        if (control || c == L'~' || c == quote)
            quoted += L'~';
        quoted += control ? control : c;
    }
    return quoted += quote;
}

std::optional<int> ParseInt(std::wstring_view text)
{
    text = Trim(text);
    const bool negative = text.starts_with(L'-');
    if (negative || text.starts_with(L'+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;

    int64_t value = 0;
    for (const wchar_t digit : text) {
        value = value * 10 + (digit - L'0');
        if (digit < L'0' || digit > L'9' || value > int64_t{INT_MAX} + negative)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<const wchar_t*> Pointers(const std::vector<std::wstring>& texts)
{
    std::vector<const wchar_t*> pointers;
    for (const std::wstring& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

size_t CopyText(wchar_t* buffer, size_t size, std::wstring_view text)
{
    if (!buffer || size == 0)
        return 0;
    const size_t length = text.copy(buffer, size - 1);
    buffer[length] = 0;
    return length;
}

std::wstring FormatList(const wchar_t* format, va_list arguments)
{
    va_list measured;
    va_copy(measured, arguments);
    std::wstring text(std::max(_vscwprintf(format, measured), 0), 0);
    va_end(measured);
    _vsnwprintf(text.data(), text.size(), format, arguments);
    return text;
}

std::wstring detail::Format(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring LoadText(TextId id, HINSTANCE module)
{
    // With a size of 0 the call points at the resource itself.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

} // namespace kz
