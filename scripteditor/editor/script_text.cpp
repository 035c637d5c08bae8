/*
 * Works on script text alone, without the editor or the runtime. Some functions rewrite a line,
 * others find a range to select, and others cut a keyword or a script's body out of a longer text.
 * Ranges are offsets from the start of the text passed in, with the end exclusive.
 */
#include "scripteditor/editor/script_text.h"

#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

constexpr std::wstring_view kLineComment = L"//";
constexpr size_t npos = std::wstring_view::npos;

EditControl::Selection Between(size_t start, size_t end)
{
    return {static_cast<int>(start), static_cast<int>(end)};
}

} // namespace

std::wstring CommentedLine(std::wstring_view line)
{
    // The mark goes before the indentation, so the line's own blanks and tabs stay behind it.
    return std::wstring(kLineComment).append(line);
}

std::wstring UncommentedLine(std::wstring_view line)
{
    // A line of blanks only gives npos here, and the whole line then counts as indentation.
    std::wstring indentation(line.substr(0, line.find_first_not_of(L" \t")));
    line.remove_prefix(indentation.size());
    if (line.starts_with(kLineComment))
        line.remove_prefix(kLineComment.size());
    // A tab sorts before a blank, so " \t//x" comes back as "\t x".
    std::ranges::sort(indentation);
    return indentation.append(line);
}

std::optional<EditControl::Selection> FirstArgumentBefore(std::wstring_view text, int caret)
{
    text = text.substr(0, caret);
    if (!text.ends_with(L')') && !text.ends_with(L']'))
        return std::nullopt;
    const size_t close = text.size() - 1;
    const size_t open = text.rfind(text[close] == L')' ? L'(' : L'[');
    // With no opening bracket, or nothing in front of it, `first` falls on the closing one and
    // leaves nothing to pick.
    const size_t first = open != npos && open > 0 ? open + 1 : close;
    // "a[1, 2]" gives 2 to 3, the "1". Without a comma, `find` answers npos and the minimum falls
    // back to the bracket.
    if (text[close] == L']')
        return Between(first, std::min(text.find(L',', first), close));
    if (close - first < 2)
        return std::nullopt;

    // In "( type name, ...": past the blank after the parenthesis, through the type and the name.
    const size_t start = first + 1;
    const size_t blank = text.find(L' ', start);
    // In "f ( long a, int b )" `start` is 4 and the blank is at 8, so the search from 9 stops at
    // the comma: 4 to 10, "long a". The closing parenthesis is always ahead, so an end is found.
    return Between(start, text.find_first_of(L"), ", blank != npos ? blank + 1 : start));
}

std::optional<EditControl::Selection> FirstEnclosed(std::wstring_view text, std::wstring_view open,
                                                    std::wstring_view close)
{
    const size_t start = text.find(open);
    // Searching behind the opening mark lets `open` and `close` be the same text.
    const size_t end = start != npos ? text.find(close, start + open.size()) : npos;
    return end != npos ? std::optional(Between(start, end + close.size())) : std::nullopt;
}

std::wstring HelpKeyword(std::wstring_view selection)
{
    std::wstring_view word = Trim(selection);
    if (const size_t dot = word.find(L'.'); dot != npos)
        word.remove_prefix(dot + 1);
    // The second trim drops the blank that "Len (" leaves before its parenthesis.
    return std::wstring(Trim(word.substr(0, word.find(L'('))));
}

std::wstring_view ScriptBody(std::wstring_view source, bool afterAncestorCall)
{
    constexpr std::wstring_view kEnd = L"end";
    constexpr std::wstring_view kStatementEnds = L";\n";
    const size_t blank = source.rfind(L' ');
    // Guards the subtraction below, which would wrap around if fewer than three characters stood
    // before the blank.
    if (blank == npos || blank < kEnd.size())
        return {};
    source = source.substr(0, blank - kEnd.size());
    // Takes off one line break at most, "\n" first and then the "\r" before it, so empty lines at
    // the end of the user's text survive.
    for (const wchar_t lineBreak : {L'\n', L'\r'})
        source.remove_suffix(source.ends_with(lineBreak));

    const size_t header = source.find_first_of(kStatementEnds);
    if (header == npos)
        return {};
    // "event open;call super::open;x = 1\nend event" is now "call super::open;x = 1", and with
    // `afterAncestorCall` it becomes "x = 1". The result is a view into `source` and is valid only
    // as long as that text.
    source.remove_prefix(header + 1);
    const size_t call = source.find_first_of(kStatementEnds);
    // A first line of the developer's own may hold a ";" as well.
    if (afterAncestorCall && call != npos && source[call] == L';' && StartsWithNoCase(Trim(source), L"call "))
        source.remove_prefix(call + 1);
    return source;
}

} // namespace kz
