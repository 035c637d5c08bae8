/*
 * Text helpers for the painter, with tables that turn operator and argument type words into codes
 * and back. Arguments come in as views and the comparisons fold case one character at a time, so
 * no locale collation takes part. Lookups compare whole texts and fall back to a default code or
 * word instead of failing, so callers get a usable value for unknown input. The expression scan at
 * the end is a small quote tracker that stops at the first operator character.
 */
#include "sqlpainter/syntax/texts.h"

#include "sqlpainter/resources.h"

#include <cwchar>
#include <cwctype>

namespace kz {

namespace {

// In string-table order: codes 0-5, then 6-27.
constexpr const wchar_t* kOperators[] = {
    L"=",      L"<",      L">",     L"<=",          L">=",         L"<>",     L"between",
    L"exists", L"in",     L"like",  L"not between", L"not exists", L"not in", L"not like",
    L"is",     L"is not", L"= all", L"< all",       L"> all",      L"<= all", L">= all",
    L"!= all", L"= any",  L"< any", L"> any",       L"<= any",     L">= any", L"!= any",
};

// The position is the type code less one: code 1 is "number" and code 12 "decimallist".
// PDV_ArgTypeWord and PDV_ArgTypeCode both rely on this order and on the count of twelve.
constexpr const wchar_t* kArgTypes[] = {
    L"number", L"numberlist", L"string", L"stringlist", L"datetime", L"datetimelist",
    L"date",   L"datelist",   L"time",   L"timelist",   L"decimal",  L"decimallist",
};

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

// The view need not end in a null, so room for one more character is allocated and the terminator
// written by hand. The copy belongs to the context's heap.
wchar_t* PDV_HeapText(tagPDVContext* context, std::wstring_view text)
{
    auto* copy = static_cast<wchar_t*>(shr_MemAlloc(context->heap, (text.size() + 1) * sizeof(wchar_t)));
    text.copy(copy, text.size());
    copy[text.size()] = 0;
    return copy;
}

bool PDV_EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

bool PDV_StartsNoCase(std::wstring_view text, std::wstring_view prefix)
{
    // An empty prefix matches any text.
    return text.size() >= prefix.size() && PDV_EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::wstring PDV_Lower(std::wstring_view text)
{
    std::wstring lower(text);
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(c));
    return lower;
}

std::wstring PDV_Upper(std::wstring_view text)
{
    std::wstring upper(text);
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

std::wstring_view PDV_Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Unknown text and "=" both give 0, so the result alone does not tell them apart. "NOT IN" gives
// 12, its position in kOperators.
int PDV_OperatorCode(std::wstring_view text)
{
    // The long texts are tried first, as the string table holds them.
    for (int code = 6; code <= criterion_op::Last; ++code) {
        if (PDV_EqualNoCase(text, kOperators[code]))
            return code;
    }
    for (int code = 0; code < 6; ++code) {
        if (PDV_EqualNoCase(text, kOperators[code]))
            return code;
    }
    return 0;
}

const wchar_t* PDV_OperatorText(int code)
{
    return code >= 0 && code <= criterion_op::Last ? kOperators[code] : L"=";
}

int PDV_LogicCode(std::wstring_view text)
{
    // Whatever is not "or", an empty text included, counts as And.
    return PDV_EqualNoCase(text, L"or") ? logic::Or : logic::And;
}

UINT PDV_JoinOperatorId(std::wstring_view text)
{
    constexpr struct {
        const wchar_t* text;
        UINT id;
    } kJoinOperators[] = {{L"=", PDV_TEXT_OP_EQUAL},          {L"<>", PDV_TEXT_OP_NOT_EQUAL},
                          {L">", PDV_TEXT_OP_GREATER},        {L"<", PDV_TEXT_OP_LESS},
                          {L">=", PDV_TEXT_OP_GREATER_EQUAL}, {L"<=", PDV_TEXT_OP_LESS_EQUAL}};
    for (const auto& op : kJoinOperators) {
        if (text == op.text)
            return op.id;
    }
    return 0;
}

const wchar_t* PDV_ArgTypeWord(int type)
{
    return type >= 1 && type <= 12 ? kArgTypes[type - 1] : kArgTypes[0];
}

int PDV_ArgTypeCode(std::wstring_view word)
{
    for (int i = 0; i < 12; ++i) {
        if (PDV_EqualNoCase(word, kArgTypes[i]))
            return i + 1;
    }
    return 0;
}

long PDV_TextToLong(const wchar_t* text)
{
    // Null becomes an empty text and so 0. wcstol skips leading blanks and stops at the first
    // character that is no digit: "12abc" gives 12. A number too large is held at the limit of
    // long.
    const std::wstring copy = text ? std::wstring(text).substr(0, 255) : std::wstring();
    return std::wcstol(copy.c_str(), nullptr, 10);
}

int PDV_TextToInt(const wchar_t* text)
{
    return static_cast<int>(PDV_TextToLong(text));
}

bool PDV_IsExpression(std::wstring_view value, wchar_t hostPrefix, bool* openQuoteOnly)
{
    // Cleared before any return, so a value that an operator character makes an expression reports
    // false here.
    if (openQuoteOnly)
        *openQuoteOnly = false;
    if (value.empty())
        return false;
    // The last character is left out, so "a+b" is an expression but "a+" is not. For 'abc' in
    // apostrophes the closing one is cut off, which leaves the part open and makes the value an
    // expression.
    const std::wstring_view scanned = value.substr(0, value.size() - 1);
    // The two kinds of quoted part are followed each on its own: an apostrophe inside double quotes still opens or
    // closes a single-quoted part, and a double quote inside apostrophes a double-quoted one.
    bool single = false;
    bool dual = false;
    for (size_t i = 0; i < scanned.size(); ++i) {
        const wchar_t c = scanned[i];
        if (std::wcschr(L"()*+-/%=", c) || (hostPrefix && c == hostPrefix))
            return true;
        const bool doubled = i + 1 < scanned.size() && scanned[i + 1] == c;
        if (c == L'\'') {
            // A doubled quote inside an open part stands for one literal quote, so both are passed
            // over and the part stays open.
            if (single && doubled)
                ++i;
            else
                single = !single;
        } else if (c == L'"') {
            if (dual && doubled)
                ++i;
            else
                dual = !dual;
        }
    }
    // Made one only by a quote that even the last character leaves open, as in a word that holds an apostrophe.
    if (openQuoteOnly)
        *openQuoteOnly = (single && value.back() != L'\'') || (dual && value.back() != L'"');
    return single || dual;
}

} // namespace kz
