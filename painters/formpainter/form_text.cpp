#include "painters/formpainter/form_text.h"
#include "support/ravelin_group.h"
#include "support/text.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace kz::form {
namespace {

struct FormName {
    std::wstring_view name;
    int kind;
};

constexpr FormName kFormNames[] = {
    {L"rv_freeform", kind::Freeform},
    {L"rv_grid", kind::Grid},
    {L"rv_master_12many", kind::Freeform | kind::MasterOneToMany},
    {L"rv_master_many21", kind::Grid | kind::MasterManyToOne},
    {L"rv_detail_12many", kind::Grid | kind::DetailOneToMany},
    {L"rv_detail_many21", kind::Freeform | kind::DetailManyToOne},
};

size_t SkipBlanks(std::wstring_view text, size_t at)
{
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    return at;
}

struct Statement {
    size_t begin;
    size_t end;
    std::wstring_view kind;
};

std::vector<Statement> Statements(std::wstring_view source)
{
    std::vector<Statement> statements;
    size_t at = SkipBlanks(source, 0);
    while (at < source.size()) {
        const size_t begin = at;
        while (at < source.size() && (std::iswalnum(source[at]) || source[at] == L'_' || source[at] == L'.'))
            ++at;
        const std::wstring_view kind = source.substr(begin, at - begin);
        at = SkipBlanks(source, at);
        if (kind.empty() || at >= source.size() || source[at] != L'(')
            break;
        const size_t end = PastRavelinGroup(source, at);
        if (end == std::wstring_view::npos)
            break;
        statements.push_back({begin, end, kind});
        at = SkipBlanks(source, end);
    }
    return statements;
}

// Past a value that starts at `at`: a quoted text, a group, or a word (which may hold a bracket without blanks, as
// in char(40)).
size_t PastValue(std::wstring_view text, size_t at)
{
    if (at >= text.size())
        return at;
    const wchar_t first = text[at];
    if (first == L'"' || first == L'\'') {
        for (size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] == L'~')
                ++i;
            else if (text[i] == first)
                return i + 1;
        }
        return text.size();
    }
    if (first == L'(') {
        const size_t end = PastRavelinGroup(text, at);
        return end == std::wstring_view::npos ? text.size() : end;
    }
    int depth = 0;
    size_t i = at;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (depth == 0 && (std::iswspace(c) || c == L'"' || c == L'\'' || c == L',' || c == L'='))
            break;
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            if (depth == 0)
                break;
            --depth;
        }
    }
    return i;
}

// A value as it reads: a quoted one without its quotes and tildes.
std::wstring Unquoted(std::wstring_view value)
{
    if (value.empty() || (value[0] != L'"' && value[0] != L'\''))
        return std::wstring(value);
    // A tilde takes the next character as it stands, except the letters that stand for control characters.
    constexpr std::pair<wchar_t, wchar_t> kControls[] = {{L't', L'\t'}, {L'n', L'\n'}, {L'r', L'\r'}, {L'a', L'\a'},
                                                         {L'b', L'\b'}, {L'f', L'\f'}, {L'v', L'\v'}};
    std::wstring text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == L'~' && i + 2 < value.size()) {
            const wchar_t next = value[++i];
            const auto* control = std::ranges::find(kControls, next, &std::pair<wchar_t, wchar_t>::first);
            text += control == std::end(kControls) ? next : control->second;
            continue;
        }
        text += value[i];
    }
    return text;
}

struct ValueSpan {
    size_t begin;
    size_t end;
};

// Where the value of a statement's own attribute lies.
std::optional<ValueSpan> FindAttribute(std::wstring_view statement, std::wstring_view name)
{
    const size_t open = statement.find(L'(');
    if (open == std::wstring_view::npos)
        return std::nullopt;
    size_t at = open + 1;
    for (;;) {
        at = SkipBlanks(statement, at);
        if (at >= statement.size() || statement[at] == L')')
            return std::nullopt;
        const size_t keyBegin = at;
        while (at < statement.size() && (std::iswalnum(statement[at]) || wcschr(L"_.#$", statement[at])))
            ++at;
        const std::wstring_view key = statement.substr(keyBegin, at - keyBegin);
        at = SkipBlanks(statement, at);
        if (key.empty() || at >= statement.size() || statement[at] != L'=')
            return std::nullopt;
        at = SkipBlanks(statement, at + 1);
        const ValueSpan value{at, PastValue(statement, at)};
        if (EqualsNoCase(key, name))
            return value;
        at = value.end;
    }
}

} // namespace

int FormKindOf(std::wstring_view controlName)
{
    for (const FormName& row : kFormNames) {
        if (EqualsNoCase(row.name, controlName))
            return row.kind;
    }
    return 0;
}

StyleGrid LayoutStyles(int count)
{
    for (const int columns : {3, 4, 5}) {
        if (count % columns == 0 && count / columns <= 3)
            return {columns, count / columns};
    }
    if (count >= 15)
        return {5, 3};
    const int rows = count < 5 ? 1 : count < 10 ? 2 : 3;
    int columns = 1;
    while (columns * rows < count && columns < 6)
        ++columns;
    return {columns, rows};
}

std::optional<std::wstring> StyleDescription(std::wstring_view comment, std::wstring_view marker,
                                             std::wstring_view shortMarker)
{
    comment = comment.substr(std::min(SkipBlanks(comment, 0), comment.size()));
    size_t length = 0;
    if (StartsWithNoCase(comment, marker))
        length = marker.size();
    else if (StartsWithNoCase(comment, shortMarker))
        length = shortMarker.size();
    else
        return std::nullopt;
    const std::wstring_view rest = comment.substr(length);
    return std::wstring(rest.substr(std::min(SkipBlanks(rest, 0), rest.size())));
}

std::wstring ColumnHeading(std::wstring_view columnName)
{
    std::wstring heading;
    bool startOfWord = true;
    for (const wchar_t c : columnName) {
        if (c == L'_') {
            heading += L' ';
            startOfWord = true;
            continue;
        }
        heading += startOfWord ? static_cast<wchar_t>(std::towupper(c)) : c;
        startOfWord = false;
    }
    return heading;
}

std::wstring QuoteForModify(std::wstring_view text)
{
    std::wstring quoted;
    quoted.reserve(text.size() + 8);
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'\'' || c == L'~')
            quoted += L'~';
        quoted += c;
    }
    return quoted;
}

std::wstring StatementOf(std::wstring_view source, std::wstring_view kind)
{
    for (const Statement& statement : Statements(source)) {
        if (EqualsNoCase(statement.kind, kind))
            return std::wstring(source.substr(statement.begin, statement.end - statement.begin));
    }
    return {};
}

// The value of an attribute inside one group, quoted or a word; empty when the group has none.
std::wstring AttributeOf(std::wstring_view group, std::wstring_view name)
{
    size_t at = 0;
    while (at < group.size()) {
        const size_t found = group.find(name, at);
        if (found == std::wstring_view::npos)
            return {};
        const bool wordStart = found == 0 || std::iswspace(group[found - 1]) || group[found - 1] == L'(';
        size_t after = SkipBlanks(group, found + name.size());
        if (!wordStart || after >= group.size() || group[after] != L'=') {
            at = found + name.size();
            continue;
        }
        after = SkipBlanks(group, after + 1);
        std::wstring value;
        if (after < group.size() && (group[after] == L'"' || group[after] == L'\'')) {
            const wchar_t quote = group[after];
            for (size_t i = after + 1; i < group.size() && group[i] != quote; ++i) {
                if (group[i] == L'~' && i + 1 < group.size())
                    ++i;
                value += group[i];
            }
        } else {
            while (after < group.size() && !std::iswspace(group[after]) && group[after] != L')')
                value += group[after++];
        }
        return value;
    }
    return {};
}

std::vector<TableColumn> TableColumns(std::wstring_view table)
{
    std::vector<TableColumn> columns;
    size_t at = 0;
    for (;;) {
        const size_t found = table.find(L"column", at);
        if (found == std::wstring_view::npos)
            return columns;
        size_t open = SkipBlanks(table, found + 6);
        if (open < table.size() && table[open] == L'=')
            open = SkipBlanks(table, open + 1);
        if (open >= table.size() || table[open] != L'(' || (found > 0 && std::iswalnum(table[found - 1]))) {
            at = found + 6;
            continue;
        }
        const size_t end = PastRavelinGroup(table, open);
        if (end == std::wstring_view::npos)
            return columns;
        const std::wstring_view group = table.substr(open, end - open);
        columns.push_back({AttributeOf(group, L"name"), AttributeOf(group, L"dbname")});
        at = end;
    }
}

std::wstring SourceBefore(std::wstring_view source, std::wstring_view kind)
{
    for (const Statement& statement : Statements(source)) {
        if (EqualsNoCase(statement.kind, kind))
            return std::wstring(source.substr(0, statement.begin));
    }
    return std::wstring(source);
}

std::wstring AddStyleOptions(std::wstring_view spec, std::wstring_view options)
{
    const size_t open = spec.find(L'(');
    const size_t end = open == std::wstring_view::npos ? open : PastRavelinGroup(spec, open);
    if (end == std::wstring_view::npos)
        return std::wstring(spec);
    std::wstring result(spec.substr(0, end - 1));
    result += L' ';
    result += options;
    result += spec.substr(end - 1);
    return result;
}

std::wstring ReplaceFirstGroup(std::wstring_view spec, std::wstring_view group)
{
    const size_t open = spec.find(L'(');
    const size_t end = open == std::wstring_view::npos ? open : PastRavelinGroup(spec, open);
    std::wstring result(group);
    if (end != std::wstring_view::npos)
        result += spec.substr(end);
    return result;
}

std::vector<SelectArgument> SelectArguments(std::wstring_view text)
{
    std::vector<SelectArgument> arguments;
    const auto skipBlanks = [&](size_t at) {
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
        return at;
    };
    // The word at a place, and the place after it.
    const auto wordAt = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && (std::iswalnum(text[end]) || text[end] == L'_'))
            ++end;
        return std::pair(text.substr(at, end - at), end);
    };
    wchar_t quote = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (quote) {
            if (c == L'~')
                ++at;
            else if (c == quote)
                quote = 0;
            continue;
        }
        if (c == L'"' || c == L'\'') {
            quote = c;
            continue;
        }
        if ((at > 0 && (std::iswalnum(text[at - 1]) || text[at - 1] == L'_'))
            || !StartsWithNoCase(text.substr(at), L"arg"))
            continue;
        size_t next = skipBlanks(at + 3);
        if (next >= text.size() || text[next] != L'(')
            continue;
        // NAME = "..." and TYPE = word, in either order, up to the closing bracket.
        SelectArgument argument;
        next = skipBlanks(next + 1);
        while (next < text.size() && text[next] != L')') {
            const auto [key, afterKey] = wordAt(next);
            next = skipBlanks(afterKey);
            if (key.empty() || next >= text.size() || text[next] != L'=')
                break;
            next = skipBlanks(next + 1);
            std::wstring value;
            if (next < text.size() && text[next] == L'"') {
                for (++next; next < text.size() && text[next] != L'"'; ++next) {
                    if (text[next] == L'~' && next + 1 < text.size())
                        ++next;
                    value += text[next];
                }
                ++next;
            } else {
                const auto [word, afterWord] = wordAt(next);
                value = word;
                next = afterWord;
            }
            if (EqualsNoCase(key, L"name"))
                argument.name = value;
            else if (EqualsNoCase(key, L"type"))
                argument.type = value;
            next = skipBlanks(next);
        }
        if (!argument.name.empty())
            arguments.push_back(std::move(argument));
        at = next;
    }
    return arguments;
}

std::vector<SourceStatement> SourceStatements(std::wstring_view source)
{
    std::vector<SourceStatement> found;
    for (const Statement& statement : Statements(source))
        found.push_back({statement.kind, source.substr(statement.begin, statement.end - statement.begin)});
    return found;
}

std::wstring StatementAttribute(std::wstring_view statement, std::wstring_view name)
{
    const auto span = FindAttribute(statement, name);
    if (!span)
        return {};
    return Unquoted(statement.substr(span->begin, span->end - span->begin));
}

std::wstring WithAttribute(std::wstring_view statement, std::wstring_view name, std::wstring_view value)
{
    std::wstring changed(statement);
    if (const auto span = FindAttribute(statement, name)) {
        changed.replace(span->begin, span->end - span->begin, value);
        return changed;
    }
    const size_t close = changed.rfind(L')');
    if (close == std::wstring::npos)
        return changed;
    changed.insert(close, L" " + std::wstring(name) + L"=" + std::wstring(value));
    return changed;
}

std::vector<ObjectArgument> ObjectArguments(std::wstring_view value)
{
    std::vector<ObjectArgument> arguments;
    const size_t outer = value.find(L'(');
    if (outer == std::wstring_view::npos)
        return arguments;
    const size_t end = PastValue(value, outer);
    for (size_t at = SkipBlanks(value, outer + 1); at < end && value[at] == L'(';) {
        const size_t close = PastValue(value, at);
        // The parts of one argument, between commas, each quoted or a word.
        std::vector<std::wstring> parts;
        for (size_t part = SkipBlanks(value, at + 1); part < close - 1;) {
            const size_t past = PastValue(value, part);
            if (past == part)
                break;
            parts.push_back(Unquoted(value.substr(part, past - part)));
            part = SkipBlanks(value, past);
            if (part < close && value[part] == L',')
                part = SkipBlanks(value, part + 1);
        }
        if (!parts.empty() && !parts[0].empty())
            arguments.push_back({parts[0], parts.size() > 1 ? parts[1] : L"string", parts.size() > 2 ? parts[2] : L""});
        at = SkipBlanks(value, close);
        if (at < end && value[at] == L',')
            at = SkipBlanks(value, at + 1);
    }
    return arguments;
}

} // namespace kz::form
