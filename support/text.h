#pragma once

#include "kz/base.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kz {

wchar_t FoldCase(wchar_t character);
std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);

int CompareNoCase(std::wstring_view left, std::wstring_view right);
bool EqualsNoCase(std::wstring_view left, std::wstring_view right);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);
size_t FindNoCase(std::wstring_view text, std::wstring_view sought, size_t from = 0);

struct LessNoCase {
    using is_transparent = void;
    bool operator()(std::wstring_view left, std::wstring_view right) const { return CompareNoCase(left, right) < 0; }
};

// Blanks, tabs and line ends.
std::wstring_view Trim(std::wstring_view text);

// Empty parts are kept; an empty text has no part.
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator);
// At CR LF, LF or CR. A final line end starts no further line.
std::vector<std::wstring> SplitLines(std::wstring_view text);
std::wstring Join(std::span<const std::wstring> parts, std::wstring_view separator);
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view sought, std::wstring_view replacement);
// Between the quotes, with a tilde before each tilde and quote inside: a value of a Ravelin modify text. With
// `controls`, tabs and line ends are written ~t, ~r and ~n as well, as a Ravelin object's source keeps them.
std::wstring TildeQuoted(std::wstring_view text, wchar_t quote = L'\'', bool controls = false);

// The whole text must be a decimal number that fits, blanks around it aside.
std::optional<int> ParseInt(std::wstring_view text);

inline const wchar_t* OrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

// For an export that takes an array of texts.
std::vector<const wchar_t*> Pointers(const std::vector<std::wstring>& texts);

// The bounded copy into a caller's buffer, always terminated. Returns the length copied.
size_t CopyText(wchar_t* buffer, size_t size, std::wstring_view text);

template <size_t Size>
size_t CopyText(wchar_t (&buffer)[Size], std::wstring_view text)
{
    return CopyText(buffer, Size, text);
}

std::wstring FormatList(const wchar_t* format, va_list arguments);

namespace detail {

std::wstring Format(const wchar_t* format, ...);

inline const wchar_t* FormatArgument(const std::wstring& text)
{
    return text.c_str();
}

template <typename T>
requires std::is_scalar_v<T> T FormatArgument(T value)
{
    return value;
}

} // namespace detail

// Formats as Windows does: %s is a wide text, for which a std::wstring may be passed.
template <typename... Arguments>
std::wstring Format(const std::wstring& format, const Arguments&... arguments)
{
    return detail::Format(format.c_str(), detail::FormatArgument(arguments)...);
}

// The DLL or program that this code is linked into.
HINSTANCE ThisModule();

// Empty when the string table lacks the id.
std::wstring LoadText(TextId id, HINSTANCE module = ThisModule());

template <typename... Arguments>
std::wstring FormatText(TextId id, const Arguments&... arguments)
{
    return Format(LoadText(id), arguments...);
}

} // namespace kz
