/*
 * Holds the word lists and lexical rules of the script and SQL languages and looks them up by
 * name. The script keywords are merged and sorted at compile time from the compiler's lists and a
 * local one; the other lists are written out in order. The lexer reaches them through the spans in
 * kLanguages and uses a binary search, so it depends on that order.
 */
#include "platform/editcontrol/language.h"

#include "kz/compiler/keywords.h"
#include "kz/editcontrol/edit_control.h"

#include <algorithm>
#include <array>

namespace kz::wed {

namespace {

// Coloured as keywords besides the language's reserved and call words: exception handling and embedded SQL.
constexpr std::wstring_view kScriptStatementWords[] = {L"catch", L"finally", L"throw", L"throws",
                                                       L"try",   L"update",  L"where"};

// The sizes are deduced from the arguments, so lists of 3, 2 and 7 words give an array of 12 with
// no empty entries. Each copy starts where the one before it stopped.
template <size_t Reserved, size_t Call, size_t Statement>
constexpr auto SortedWords(const wchar_t* const (&reserved)[Reserved], const wchar_t* const (&call)[Call],
                           const std::wstring_view (&statement)[Statement])
{
    std::array<std::wstring_view, Reserved + Call + Statement> words{};
    auto next = std::ranges::copy(reserved, words.begin()).out;
    next = std::ranges::copy(call, next).out;
    std::ranges::copy(statement, next);
    std::ranges::sort(words); // a word in two lists stays twice, which a binary search allows
    return words;
}

constexpr auto kScriptKeywords =
    SortedWords(quillon::kReservedWords, quillon::kCallAndAccessWords, kScriptStatementWords);

// The lexer asks the keywords first, so a word that is in both lists is coloured as a keyword.
constexpr std::wstring_view kScriptDatatypes[] = {
    L"any",          L"blob",
    L"boolean",      L"byte",
    L"char",         L"character",
    L"date",         L"datetime",
    L"dec",          L"decimal",
    L"double",       L"int",
    L"integer",      L"long",
    L"longlong",     L"real",
    L"string",       L"time",
    L"uint",         L"ulong",
    L"unsignedint",  L"unsignedinteger",
    L"unsignedlong",
};

// A new word has to go in at its sorted place: "merge" would belong between "like" and "not".
constexpr std::wstring_view kSqlKeywords[] = {
    L"add",     L"all",        L"alter",      L"and",      L"any",     L"as",       L"asc",     L"begin",
    L"between", L"by",         L"cascade",    L"case",     L"check",   L"close",    L"column",  L"commit",
    L"connect", L"constraint", L"create",     L"cross",    L"current", L"cursor",   L"declare", L"default",
    L"delete",  L"desc",       L"disconnect", L"distinct", L"drop",    L"else",     L"end",     L"escape",
    L"except",  L"exec",       L"execute",    L"exists",   L"fetch",   L"for",      L"foreign", L"from",
    L"full",    L"grant",      L"group",      L"having",   L"if",      L"in",       L"index",   L"inner",
    L"insert",  L"intersect",  L"into",       L"is",       L"join",    L"key",      L"left",    L"like",
    L"not",     L"null",       L"of",         L"on",       L"open",    L"or",       L"order",   L"outer",
    L"primary", L"procedure",  L"references", L"revoke",   L"right",   L"rollback", L"select",  L"set",
    L"table",   L"then",       L"to",         L"trigger",  L"union",   L"unique",   L"update",  L"using",
    L"values",  L"view",       L"when",       L"where",    L"while",   L"with",
};

constexpr std::wstring_view kSqlDatatypes[] = {
    L"bigint",  L"binary",    L"bit",     L"blob",      L"boolean",  L"char",  L"character", L"clob",
    L"date",    L"datetime",  L"dec",     L"decimal",   L"double",   L"float", L"image",     L"int",
    L"integer", L"money",     L"nchar",   L"numeric",   L"nvarchar", L"real",  L"smallint",  L"text",
    L"time",    L"timestamp", L"tinyint", L"varbinary", L"varchar",
};

// A binary search in an unsorted list would miss words silently, so a wrong order stops the build
// here. Equal neighbours pass, which the merged list needs.
static_assert(std::ranges::is_sorted(kScriptKeywords) && std::ranges::is_sorted(kScriptDatatypes));
static_assert(std::ranges::is_sorted(kSqlKeywords) && std::ranges::is_sorted(kSqlDatatypes));

// The lexer recognizes a line comment by its first two characters, so the marker has to be two
// characters long. The last two flags let block comments nest and make a word followed by "!" an
// enumeration.
constexpr Language kLanguages[] = {
    {kScriptColoring, kScriptStyleCount, kScriptKeywords, kScriptDatatypes, L"//", L'~', true, true},
    {kSqlColoring, kSqlStyleCount, kSqlKeywords, kSqlDatatypes, L"--", L'\0', false, false},
};

} // namespace

// Ignores case. The result points into a table that lives as long as the program, so callers may
// keep it and must not free it. _wcsicmp reads up to a terminator, which the names in the table
// must therefore have.
const Language* FindLanguage(const wchar_t* name)
{
    for (const Language& language : kLanguages) {
        if (name && _wcsicmp(name, language.name.data()) == 0)
            return &language;
    }
    return nullptr;
}

} // namespace kz::wed
