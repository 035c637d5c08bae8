/*
 * Finds the argument references in a statement's text, such as ":dept", and replaces them with a
 * host's form, a literal value or a parameter marker. One scanner, Rewrite, walks the text and
 * calls back for each reference; the public functions differ in the callback they give it and in
 * how they treat a name that is not in the argument list. Literals are made by PDV_ArgValueText,
 * which checks numbers and dates before the connection's site formats them. The prefix that starts
 * a reference comes from the context, while the arguments come from its retrievalArgs or, for
 * PDV_SubstituteArguments, from the caller.
 */
#include "sqlpainter/syntax/arguments.h"
#include "kz/database/site.h"
#include "sqlpainter/syntax/texts.h"
#include "support/string_ptr.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <vector>

namespace kz {

namespace {

bool IsNameChar(wchar_t c)
{
    return iswalnum(c) || c == L'_' || c == L'$';
}

// Compares without regard to case and answers the first match, so a later argument with the same
// name is not reached. A null list finds nothing.
const tagPDVArgument* FindArgument(const tagPDVArgList* args, std::wstring_view name)
{
    for (int i = 0; args && i < args->count; ++i) {
        if (PDV_EqualNoCase(args->args[i].name, name))
            return &args->args[i];
    }
    return nullptr;
}

// Calls replace for every reference in plain text (prefix and name); what it answers takes the reference's place.
// Quoted strings, quoted names and comments are copied as they stand.
std::wstring Rewrite(std::wstring_view text, wchar_t prefix,
                     const std::function<std::wstring(std::wstring_view reference, std::wstring_view name)>& replace)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const wchar_t c = text[i];
        if (c == L'\'' || c == L'"') {
            size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (text[j] == c) {
                    // A doubled quote stands for one quote inside the string, so 'it''s :x' is a
                    // single string and its ":x" is no reference.
                    if (j + 1 < text.size() && text[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // Steps past the closing quote; a string that is never closed runs to the end of the
            // text.
            j = j < text.size() ? j + 1 : j;
            out += text.substr(i, j - i);
            i = j;
            continue;
        }
        if (c == L'-' && i + 1 < text.size() && text[i + 1] == L'-') {
            // Stops before the line break, which is then copied like other text, so that
            // references on the next line are found again.
            size_t j = text.find_first_of(L"\r\n", i);
            j = j == std::wstring_view::npos ? text.size() : j;
            out += text.substr(i, j - i);
            i = j;
            continue;
        }
        if (c == L'/' && i + 1 < text.size() && text[i + 1] == L'*') {
            size_t j = text.find(L"*/", i + 2);
            j = j == std::wstring_view::npos ? text.size() : j + 2;
            out += text.substr(i, j - i);
            i = j;
            continue;
        }
        // The prefix twice is a cast to a type ("id::text"), never a reference.
        if (c == prefix && i + 1 < text.size() && text[i + 1] == prefix) {
            out += text.substr(i, 2);
            i += 2;
            continue;
        }
        // A letter has to follow the prefix: with a colon as prefix, "12:30" is copied as it
        // stands, while ":d1" is a reference with the name "d1".
        if (c == prefix && i + 1 < text.size() && iswalpha(text[i + 1])) {
            size_t j = i + 1;
            while (j < text.size() && IsNameChar(text[j]))
                ++j;
            const std::wstring_view reference = text.substr(i, j - i);
            out += replace(reference, reference.substr(1));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The system's decimal character, as its international settings give it.
wchar_t SystemDecimal()
{
    wchar_t text[8] = {};
    GetProfileStringW(L"intl", L"sDecimal", L".", text, 8);
    // An empty setting falls back to the point, and of a longer one only the first character is
    // used.
    return text[0] ? text[0] : L'.';
}

// A point is always a decimal point; a comma only where the system writes decimals with one, since elsewhere it
// separates thousands and "1,500" is no one and a half.
bool ReadNumber(std::wstring_view text, std::wstring& number, wchar_t decimal)
{
    // The number is rebuilt with a point whatever the user typed: where the decimal character is a
    // comma, "1,5" becomes "1.5"; elsewhere the comma makes the value fail. A second decimal
    // character fails too. On failure number may hold a part of the text, so callers use it only
    // after true.
    text = PDV_Trim(text);
    number.clear();
    size_t i = 0;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        number += text[i++];
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (iswdigit(c)) {
            digits = true;
            number += c;
        } else if ((c == L'.' || (c == L',' && decimal == L',')) && !point) {
            point = true;
            number += L'.';
        } else if ((c == L'e' || c == L'E') && digits) {
            number += std::wstring(text.substr(i));
            for (size_t j = i + 1; j < text.size(); ++j) {
                if (!iswdigit(text[j]) && text[j] != L'-' && text[j] != L'+')
                    return false;
            }
            return true;
        } else {
            return false;
        }
    }
    return digits;
}

// Reads "year-month-day", for a Datetime with an optional time behind it, or just a time for a
// Time. Seconds may be left out, hours and minutes may not. The value is cleared first and filled
// only when the checks pass.
bool ReadDateTime(std::wstring_view text, int type, db::tagDBDateTime& value)
{
    value = {};
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, micro = 0;
    const std::wstring copy(PDV_Trim(text));
    int read = 0;
    bool ok = false;
    if (type == arg_type::Time) {
        ok = swscanf(copy.c_str(), L"%d:%d:%d%n", &hour, &minute, &second, &read) >= 2;
    } else {
        const int fields = swscanf(copy.c_str(), L"%d-%d-%d%n", &year, &month, &day, &read);
        ok = fields == 3;
        // A Datetime that ends after the day keeps the zeros set above, which is midnight.
        if (ok && type == arg_type::Datetime && static_cast<size_t>(read) < copy.size()) {
            int more = 0;
            ok = swscanf(copy.c_str() + read, L" %d:%d:%d%n", &hour, &minute, &second, &more) >= 2;
            // Without seconds the scan ends before it stores a position, so more is still 0 and no
            // fraction is found.
            if (ok && copy.c_str()[read + more] == L'.')
                micro = static_cast<int>(wcstol(copy.c_str() + read + more + 1, nullptr, 10));
        }
    }
    if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    // February is listed with 29 days, and the leap test then refuses the 29th in other years:
    // 2000-02-29 and 2024-02-29 pass, 1900-02-29 does not.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap))
        return false;
    // The structure counts years from 1900 and months from 0, but days from 1: 2024-02-29 is
    // stored as 124, 1, 29.
    value.year = static_cast<int16_t>(year - 1900);
    value.month = static_cast<uint8_t>(month - 1);
    value.day = static_cast<uint8_t>(day);
    value.hour = static_cast<uint8_t>(hour);
    value.minute = static_cast<uint8_t>(minute);
    value.second = static_cast<uint8_t>(second);
    value.microseconds = micro;
    return true;
}

// Apostrophes are doubled so that the value cannot end its own literal: O'Brien becomes
// 'O''Brien'.
std::wstring Quoted(std::wstring_view text)
{
    std::wstring out = L"'";
    for (wchar_t c : text) {
        if (c == L'\'')
            out += L'\'';
        out += c;
    }
    return out + L'\'';
}

// The elements of a list value: separated by blanks or commas; an element in apostrophes ends at the next one.
std::vector<std::wstring> ListElements(std::wstring_view value, bool commaIsDecimal)
{
    // The elements come back without their apostrophes, and a doubled one inside becomes single:
    // a, 'b c' gives the elements a and b c. Where the comma is the decimal character only blanks
    // separate, so "1,5 2" is two elements and not three.
    std::vector<std::wstring> elements;
    for (size_t i = 0; i < value.size();) {
        const wchar_t c = value[i];
        if (c == L' ' || (c == L',' && !commaIsDecimal)) {
            ++i;
            continue;
        }
        if (c == L'\'') {
            size_t j = i + 1;
            std::wstring element;
            for (; j < value.size(); ++j) {
                if (value[j] == L'\'') {
                    if (j + 1 < value.size() && value[j + 1] == L'\'') {
                        element += L'\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                element += value[j];
            }
            elements.push_back(element);
            // Skips the closing apostrophe; when it is missing, the element has taken the rest of
            // the value and the loop ends.
            i = j + 1;
            continue;
        }
        size_t j = i;
        while (j < value.size() && value[j] != L' ' && (value[j] != L',' || commaIsDecimal))
            ++j;
        elements.emplace_back(value.substr(i, j - i));
        i = j;
    }
    return elements;
}

} // namespace

// Returns false when a number or date cannot be read, and then leaves literal untouched.
bool PDV_ArgValueText(tagPDVContext* context, int type, std::wstring_view value, std::wstring& literal)
{
    // An even type is a list of the type one below it. That type is odd, so the call to itself
    // goes just one level deep. With String elements, a 'b c' becomes 'a','b c'; one bad element
    // fails the whole list.
    if (type % 2 == 0) {
        std::wstring joined;
        for (const std::wstring& element : ListElements(value, SystemDecimal() == L',')) {
            std::wstring one;
            if (!PDV_ArgValueText(context, type - 1, element, one))
                return false;
            joined += joined.empty() ? one : L"," + one;
        }
        literal = joined;
        return true;
    }
    switch (type) {
    case arg_type::String: literal = Quoted(value); return true;
    case arg_type::Number:
    case arg_type::Decimal: {
        // For this source the number is passed on as typed, without being read or reformatted.
        if (context->sourceKind == source_kind::Parameters) {
            literal = value;
            return true;
        }
        // The digits as typed, never through a binary number.
        std::wstring number;
        if (!ReadNumber(value, number, SystemDecimal()))
            return false;
        literal = number;
        KZStringPtr formatted;
        // The site's form replaces the plain digits only when it delivers one; with no site, an
        // error or an empty answer the digits stay.
        if (context->dbSite && SUCCEEDED(context->dbSite->FormatNumberLiteral(number.c_str(), formatted.Out()))
            && formatted && formatted.Length() > 0)
            literal = formatted.ToString();
        return true;
    }
    case arg_type::Datetime:
    case arg_type::Date:
    case arg_type::Time: {
        db::tagDBDateTime parsed;
        if (!ReadDateTime(value, type, parsed))
            return false;
        const int runtime = type == arg_type::Date ? 7 : type == arg_type::Time ? 8 : 9;
        KZStringPtr formatted;
        if (context->dbSite && SUCCEEDED(context->dbSite->FormatDateLiteral(&parsed, runtime, formatted.Out()))
            && formatted && formatted.Length() > 0) {
            literal = formatted.ToString();
        } else {
            // Without a form from the site, the text as typed goes into apostrophes; it has passed
            // ReadDateTime by then.
            literal = Quoted(PDV_Trim(value));
        }
        return true;
    }
    default: literal = value; return true;
    }
}

// Null means that there was nothing to work with, not that a reference was unknown: unknown
// references stay in the text as they are.
wchar_t* PDV_ArgsToOpForm(const wchar_t* text, tagPDVContext* context)
{
    const tagPDVArgList* args = context->retrievalArgs;
    if (!args || args->count == 0 || !text)
        return nullptr;
    const std::wstring out =
        Rewrite(text, context->hostPrefix, [&](std::wstring_view reference, std::wstring_view name) {
            const tagPDVArgument* arg = FindArgument(args, name);
            if (!arg)
                return std::wstring(reference);
            std::wstring form = std::wstring(L"@OP[\"") + arg->name + L"\"=\"" + arg->value + L"\"]";
            // In apostrophes the form is a string literal of the statement: an apostrophe of the value is doubled,
            // or it would end the literal and the rest of the value would be read as SQL.
            return arg->type == arg_type::String ? Quoted(form) : form;
        });
    return PDV_HeapText(context, out);
}

// Gives each known reference the spelling of the argument list. The list may hold names with or
// without the prefix, so the whole reference is looked up first and the bare name second: ":DEPT"
// becomes ":Dept" or "Dept", whichever the list holds. Unknown references stay.
wchar_t* PDV_ArgsNormalize(const wchar_t* text, tagPDVContext* context)
{
    const tagPDVArgList* args = context->retrievalArgs;
    if (!args || args->count == 0 || !text)
        return nullptr;
    const std::wstring out =
        Rewrite(text, context->hostPrefix, [&](std::wstring_view reference, std::wstring_view name) {
            const tagPDVArgument* arg = FindArgument(args, reference);
            if (!arg)
                arg = FindArgument(args, name);
            return arg ? std::wstring(arg->name) : std::wstring(reference);
        });
    return PDV_HeapText(context, out);
}

// Null tells the caller that no host form was made, be it for lack of text or arguments or because
// the source takes none.
wchar_t* PDV_ArgsForHost(const wchar_t* text, tagPDVContext* context)
{
    if (!text || !*text || !context->retrievalArgs)
        return nullptr;
    switch (context->sourceKind) {
    case source_kind::Parameters: return PDV_ArgsToOpForm(text, context);
    case source_kind::Arguments: return PDV_ArgsNormalize(text, context);
    default: return nullptr;
    }
}

// Puts the values into the text: "id = :n" with the Number 10 becomes "id = 10", unless the site
// writes it differently. Null comes back both when there are no arguments and when a value cannot
// be read; only the second case sets badArgument.
wchar_t* PDV_SubstituteArguments(const wchar_t* text, const tagPDVArgList* args, tagPDVContext* context,
                                 std::wstring* badArgument)
{
    if (!args || args->count == 0 || !text)
        return nullptr;
    bool failed = false;
    const std::wstring out =
        Rewrite(text, context->hostPrefix, [&](std::wstring_view reference, std::wstring_view name) {
            const tagPDVArgument* arg =
                context->sourceKind == source_kind::Arguments ? FindArgument(args, reference) : nullptr;
            if (!arg)
                arg = FindArgument(args, name);
            if (!arg)
                return std::wstring(reference);
            std::wstring literal;
            if (!PDV_ArgValueText(context, arg->type, arg->value, literal)) {
                // The scan goes on after a bad value, so the flag makes sure that the first one is
                // the one named.
                if (!failed && badArgument)
                    *badArgument = arg->name;
                failed = true;
            }
            return literal;
        });
    return failed ? nullptr : PDV_HeapText(context, out);
}

// Each reference becomes its own "?", in the order of the text, so an argument used twice gives
// two markers. One unknown name discards the whole result: the text comes back unchanged with the
// status -2. The status pointer must not be null.
std::wstring PDV_ArgsToMarkers(std::wstring_view text, tagPDVContext* context, int* status)
{
    *status = 0;
    bool undefined = false;
    std::wstring out = Rewrite(text, context->hostPrefix, [&](std::wstring_view reference, std::wstring_view name) {
        if (FindArgument(context->retrievalArgs, name))
            return std::wstring(L"?");
        undefined = true;
        return std::wstring(reference);
    });
    if (undefined) {
        *status = -2;
        return std::wstring(text);
    }
    return out;
}

// Rewrite serves only as a scanner here and its text is dropped, so a name that appears just in a
// string or comment does not count as used. The answer is the first unused argument in list order
// and points into the argument list; null means that all are used or there are none.
const wchar_t* PDV_UnreferencedArgument(std::wstring_view text, tagPDVContext* context)
{
    const tagPDVArgList* args = context->retrievalArgs;
    std::vector<bool> referenced(static_cast<size_t>(args ? std::max<int>(args->count, 0) : 0), false);
    Rewrite(text, context->hostPrefix, [&](std::wstring_view reference, std::wstring_view name) {
        for (size_t i = 0; i < referenced.size(); ++i) {
            if (PDV_EqualNoCase(args->args[i].name, name))
                referenced[i] = true;
        }
        return std::wstring(reference);
    });
    for (size_t i = 0; i < referenced.size(); ++i) {
        if (!referenced[i])
            return args->args[i].name;
    }
    return nullptr;
}

} // namespace kz
