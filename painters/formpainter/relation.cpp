/*
 * Turns related column pairs into the texts that tie a detail to its master, by scanning and
 * splicing strings without a full SQL parse. DetailSelect first strips the old condition through
 * WithoutWhere, then inserts a new one before the trailing clauses, and both find their cut points
 * with FindKeyword. RowFocusScript passes the master's values in the order of the pairs, the same
 * order in which DetailSelect names the arguments. RelationText and ParseRelationText write and
 * read the kept form, sharing the words of TypeWord. The functions hold no state between calls.
 */
#include "painters/formpainter/relation.h"

#include <cwctype>

namespace kz::form {
namespace {

// The dot counts as part of a name, so that a qualified column such as t.order is not taken for
// the keyword "order".
bool IsNameChar(wchar_t c)
{
    return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'$' || c == L'#';
}

// Where each of the keywords (lower case) first stands as a word at the statement's own level, or npos.
size_t FindKeyword(std::wstring_view text, std::wstring_view keyword, size_t from = 0)
{
    // Depth counts from the starting position, so a search has to begin at the statement's own
    // level, outside brackets and quotes.
    int depth = 0;
    wchar_t quote = 0;
    for (size_t at = from; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (quote) {
            // A doubled quote inside a literal closes it and opens it again at once, so 'it''s' is
            // still skipped as a whole.
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == L'\'' || c == L'"') {
            quote = c;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            --depth;
        } else if (depth == 0 && (at == 0 || !IsNameChar(text[at - 1])) && at + keyword.size() <= text.size()) {
            bool same = true;
            for (size_t i = 0; i < keyword.size() && same; ++i)
                same = std::towlower(text[at + i]) == keyword[i];
            // The character after the match must end the word too: "order" is found in "order by"
            // but not in "order_no".
            if (same && (at + keyword.size() == text.size() || !IsNameChar(text[at + keyword.size()])))
                return at;
        }
    }
    return std::wstring_view::npos;
}

// Where the clauses that follow WHERE begin, or the end.
size_t ClausesAfter(std::wstring_view select, size_t from)
{
    // A keyword that is absent gives npos, the largest value, so the minimum then stays at the
    // text's length.
    size_t end = select.size();
    for (const wchar_t* keyword : {L"group", L"having", L"order", L"union"})
        end = std::min(end, FindKeyword(select, keyword, from));
    return end;
}

// A closing semicolon has to go, or a clause appended later would stand behind the end of the
// statement.
std::wstring_view TrimEnd(std::wstring_view text)
{
    while (!text.empty() && (std::iswspace(text.back()) || text.back() == L';'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The length in brackets is cut off and case is ignored: "Decimal(2)" becomes "decimal" and gives
// Number, while "char(30)" matches no test and falls through to String.
ArgumentType ArgumentTypeOf(std::wstring_view columnType)
{
    std::wstring type;
    for (const wchar_t c : columnType.substr(0, columnType.find(L'(')))
        type += static_cast<wchar_t>(std::towlower(c));
    if (type == L"date")
        return ArgumentType::Date;
    if (type == L"datetime" || type == L"timestamp")
        return ArgumentType::DateTime;
    if (type == L"time")
        return ArgumentType::Time;
    if (type == L"long" || type == L"ulong" || type == L"number" || type == L"real" || type == L"decimal"
        || type == L"int" || type == L"integer")
        return ArgumentType::Number;
    return ArgumentType::String;
}

bool IsDecimalType(std::wstring_view columnType)
{
    std::wstring type;
    for (const wchar_t c : columnType.substr(0, columnType.find(L'(')))
        type += static_cast<wchar_t>(std::towlower(c));
    return type == L"decimal" || type == L"numeric" || type == L"money";
}

// These words are also the stored form of the type. Changing one makes ParseRelationText read
// existing texts with the old word as String.
const wchar_t* TypeWord(ArgumentType type)
{
    switch (type) {
    case ArgumentType::Number: return L"number";
    case ArgumentType::DateTime: return L"datetime";
    case ArgumentType::Date: return L"date";
    case ArgumentType::Time: return L"time";
    default: return L"string";
    }
}

std::wstring ArgumentName(const RelationPair& pair)
{
    const size_t dot = pair.detailColumn.rfind(L'.');
    return dot == std::wstring::npos ? pair.detailColumn : pair.detailColumn.substr(dot + 1);
}

// For example, "SELECT a FROM t WHERE x = 1 ORDER BY a;" loses its semicolon, is cut before WHERE,
// and gets the rest back after one space: "SELECT a FROM t ORDER BY a".
std::wstring WithoutWhere(std::wstring_view select)
{
    select = TrimEnd(select);
    const size_t where = FindKeyword(select, L"where");
    if (where == std::wstring_view::npos)
        return std::wstring(select);
    const size_t rest = ClausesAfter(select, where);
    std::wstring result(TrimEnd(select.substr(0, where)));
    if (rest < select.size())
        result.append(L" ").append(select.substr(rest));
    return result;
}

std::wstring DetailSelect(std::wstring_view select, const std::vector<RelationPair>& pairs)
{
    const std::wstring base = WithoutWhere(select);
    // Without a FROM the search starts at npos and finds nothing, so the condition goes to the
    // very end.
    const size_t rest = ClausesAfter(base, FindKeyword(base, L"from"));
    std::wstring result(TrimEnd(std::wstring_view(base).substr(0, rest)));
    // A pair with detail column "t.id" adds " WHERE t.id = :id", and later pairs are joined with
    // AND. With no pairs the SELECT simply stays without a condition.
    for (size_t i = 0; i < pairs.size(); ++i)
        result.append(i == 0 ? L" WHERE " : L" AND ")
            .append(pairs[i].detailColumn)
            .append(L" = :")
            .append(ArgumentName(pairs[i]));
    if (rest < base.size())
        result.append(L" ").append(std::wstring_view(base).substr(rest));
    return result;
}

// Needs at least one pair, because the last pass of the loop closes the Retrieve call and both if
// blocks. The script does nothing in query mode or when there is no current row.
std::wstring RowFocusScript(const std::wstring& master, const std::wstring& detail,
                            const std::vector<RelationPair>& pairs)
{
    std::wstring script = L"on rowfocuschanged;long lRow\r\nif " + master
                          + L".Describe(\"ravelin.queryMode\")<>\"yes\" then\r\n   lRow = " + master
                          + L".GetRow()\r\n   if lRow <> 0 then\r\n      " + detail + L".Retrieve(&\r\n";
    for (size_t i = 0; i < pairs.size(); ++i) {
        const wchar_t* getter = L"GetItemString";
        switch (pairs[i].type) {
        // The decimal flag matters for numbers alone; it selects the getter and leaves the type
        // word unchanged.
        case ArgumentType::Number: getter = pairs[i].decimal ? L"GetItemDecimal" : L"GetItemNumber"; break;
        case ArgumentType::Date: getter = L"GetItemDate"; break;
        case ArgumentType::Time: getter = L"GetItemTime"; break;
        case ArgumentType::DateTime: getter = L"GetItemDateTime"; break;
        default: break;
        }
        script += L"                " + master + L"." + getter + L"( lRow, \"" + pairs[i].masterColumn + L"\" )";
        script += i + 1 < pairs.size() ? L", & \r\n" : L" )\r\n   end if\r\nend if\r\n";
    }
    return script + L"\r\nend on";
}

std::wstring RelationText(const std::vector<RelationPair>& pairs)
{
    std::wstring text;
    for (const RelationPair& pair : pairs)
        text += pair.masterColumn + L"," + pair.detailColumn + L"," + TypeWord(pair.type) + L";";
    return text;
}

// The text carries no decimal flag, so parsed pairs have it false and a caller that needs it must
// set it again.
std::vector<RelationPair> ParseRelationText(std::wstring_view text)
{
    std::vector<RelationPair> pairs;
    while (!text.empty()) {
        const size_t end = std::min(text.find(L';'), text.size());
        const std::wstring_view entry = text.substr(0, end);
        // The last entry may lack its semicolon; the minimum keeps the cut within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t first = entry.find(L',');
        const size_t second = first == entry.npos ? entry.npos : entry.find(L',', first + 1);
        // One malformed entry, even an empty one between two semicolons, discards the pairs
        // already read.
        if (second == entry.npos || first == 0 || second == first + 1)
            return {};
        const std::wstring_view word = entry.substr(second + 1);
        // An unknown type word is no error: the pair is kept as String.
        ArgumentType type = ArgumentType::String;
        for (const ArgumentType known : {ArgumentType::Number, ArgumentType::DateTime, ArgumentType::Date,
                                         ArgumentType::Time, ArgumentType::String}) {
            if (word == TypeWord(known))
                type = known;
        }
        // In "id,t.id,number" the commas are at 2 and 7, so the detail column is the 4 characters
        // from 3: "t.id".
        pairs.push_back(
            {std::wstring(entry.substr(0, first)), std::wstring(entry.substr(first + 1, second - first - 1)), type});
    }
    return pairs;
}

} // namespace kz::form
