#include "platform/ravelin/data/values.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "support/text.h"

namespace kz::ravelin {
namespace {

struct DateTimeParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::wstring fraction; // digits after the seconds
};

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Digits with at most one "." and a leading sign; the text of the number without blanks or "+".
std::optional<std::wstring> Decimal(std::wstring_view text, bool integer)
{
    std::wstring digits;
    digits.reserve(text.size());
    size_t at = 0;
    if (at < text.size() && (text[at] == L'-' || text[at] == L'+'))
        digits += text[at++] == L'-' ? L"-" : L"";
    bool point = false;
    bool any = false;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if ((c >= L'0' && c <= L'9') || (c > 0x7f && iswdigit(c))) {
            digits += c;
            any = true;
        } else if (c == L'.' && !point && !integer) {
            digits += c;
            point = true;
        } else if (c == L',') {
            continue; // thousands separators as typed
        } else {
            return std::nullopt;
        }
    }
    if (!any)
        return std::nullopt;
    if (point) {
        digits.erase(digits.find_last_not_of(L'0') + 1);
        if (digits.back() == L'.')
            digits.pop_back();
    }
    // Leading zeros go, but one stays before the point.
    const size_t sign = digits.starts_with(L'-') ? 1 : 0;
    while (digits.size() > sign + 1 && digits[sign] == L'0' && digits[sign + 1] != L'.')
        digits.erase(sign, 1);
    if (digits == L"-0")
        digits = L"0";
    return digits;
}

// Reads "yyyy-mm-dd", "yyyy/mm/dd", "dd.mm.yyyy", and a time after a blank or "T".
std::optional<DateTimeParts> ReadDateTime(std::wstring_view text, bool date, bool time)
{
    std::vector<std::wstring> numbers;
    std::wstring current;
    for (const wchar_t c : text) {
        if (iswdigit(c)) {
            current += c;
        } else if (!current.empty() || c == L' ' || c == L'T') {
            numbers.push_back(std::exchange(current, {}));
        }
    }
    if (!current.empty())
        numbers.push_back(current);
    std::erase(numbers, L"");
    DateTimeParts parts;
    size_t next = 0;
    if (date) {
        if (numbers.size() < 3)
            return std::nullopt;
        if (numbers[0].size() == 4) {
            parts.year = std::stoi(numbers[0]);
            parts.month = std::stoi(numbers[1]);
            parts.day = std::stoi(numbers[2]);
        } else {
            parts.day = std::stoi(numbers[0]);
            parts.month = std::stoi(numbers[1]);
            parts.year = std::stoi(numbers[2]);
        }
        if (parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12 || parts.day < 1
            || parts.day > DaysIn(parts.year, parts.month))
            return std::nullopt;
        next = 3;
    }
    if (time && next < numbers.size()) {
        if (numbers.size() - next < 2 || numbers[next].size() > 2 || numbers[next + 1].size() > 2)
            return std::nullopt;
        parts.hour = std::stoi(numbers[next]);
        parts.minute = std::stoi(numbers[next + 1]);
        if (numbers.size() - next > 2)
            parts.second = numbers[next + 2].size() <= 2 ? std::stoi(numbers[next + 2]) : 99;
        if (numbers.size() - next > 3)
            parts.fraction = numbers[next + 3].substr(0, 6);
        next = numbers.size();
        if (parts.hour > 23 || parts.minute > 59 || parts.second > 59)
            return std::nullopt;
    } else if (time && !date) {
        return std::nullopt;
    }
    if (next != numbers.size())
        return std::nullopt;
    parts.fraction.erase(parts.fraction.find_last_not_of(L'0') + 1);
    return parts;
}

std::wstring WriteDate(const DateTimeParts& parts)
{
    return Format(L"%04d-%02d-%02d", parts.year, parts.month, parts.day);
}

std::wstring WriteTime(const DateTimeParts& parts)
{
    std::wstring time = Format(L"%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    return parts.fraction.empty() ? time : time + L'.' + parts.fraction;
}

std::wstring GroupThousands(std::wstring digits)
{
    const size_t sign = digits.starts_with(L'-') ? 1 : 0;
    for (int at = static_cast<int>(digits.size()) - 3; at > static_cast<int>(sign); at -= 3)
        digits.insert(static_cast<size_t>(at), 1, L',');
    return digits;
}

// The literal text of a mask around its digits: quotes and backslashes only mark text as such.
std::wstring MaskLiteral(std::wstring_view text)
{
    std::wstring literal;
    for (const wchar_t character : text) {
        if (character != L'"' && character != L'\\')
            literal += character;
    }
    return literal;
}

// "#,##0.00" and its relatives: text before and after one run of digit places ("$#,##0.00", "0.0%"), grouping when
// the run has a comma, as many decimals as the run has places after its point, of which those written "#" are shown
// only when they are not 0. A second section after ";" is the form of negative numbers, which gives its own sign.
std::wstring FormatNumber(const std::wstring& value, std::wstring_view mask)
{
    double number = wcstod(value.c_str(), nullptr);
    std::wstring_view section = mask;
    if (const size_t semicolon = mask.find(L';'); semicolon != mask.npos) {
        const std::wstring_view negative = mask.substr(semicolon + 1);
        if (number < 0 && negative.find_first_of(L"#0") != negative.npos) {
            section = negative.substr(0, negative.find(L';'));
            number = -number;
        } else {
            section = mask.substr(0, semicolon);
        }
    }
    const size_t first = section.find_first_of(L"#0");
    if (first == section.npos)
        return MaskLiteral(section);
    size_t last = section.find_last_of(L"#0");
    const std::wstring_view run = section.substr(first, last - first + 1);
    const std::wstring prefix = MaskLiteral(section.substr(0, first));
    const std::wstring suffix = MaskLiteral(section.substr(last + 1));
    if (prefix.find(L'%') != prefix.npos || suffix.find(L'%') != suffix.npos)
        number *= 100;

    const size_t point = run.find(L'.');
    const std::wstring_view decimals = point == run.npos ? std::wstring_view{} : run.substr(point + 1);
    const int places =
        static_cast<int>(std::ranges::count_if(decimals, [](wchar_t c) { return c == L'0' || c == L'#'; }));
    const int fixed = static_cast<int>(std::ranges::count(decimals, L'0'));
    std::wstring text = Format(L"%.*f", places, number);
    if (places > fixed) {
        const size_t keep = text.find(L'.') + 1 + static_cast<size_t>(fixed);
        while (text.size() > keep && text.back() == L'0')
            text.pop_back();
        if (text.back() == L'.')
            text.pop_back();
    }
    const size_t dot = text.find(L'.');
    std::wstring whole = text.substr(0, dot);
    const bool negative = whole.starts_with(L'-');
    if (negative)
        whole.erase(0, 1);
    if (run.substr(0, point).find(L',') != run.npos)
        whole = GroupThousands(whole);
    return (negative ? L"-" : L"") + prefix + whole + (dot == text.npos ? L"" : text.substr(dot)) + suffix;
}

std::wstring FormatDateTime(const DateTimeParts& parts, std::wstring_view mask)
{
    constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                          L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    struct Field {
        const wchar_t* code;
        std::wstring text;
    };
    const Field fields[] = {
        {L"yyyy", Format(L"%04d", parts.year)},
        {L"yy", Format(L"%02d", parts.year % 100)},
        {L"mmm", parts.month ? kMonths[parts.month - 1] : L""},
        {L"mm", Format(L"%02d", parts.month)},
        {L"dd", Format(L"%02d", parts.day)},
        {L"hh", Format(L"%02d", parts.hour)},
        {L"nn", Format(L"%02d", parts.minute)},
        {L"ss", Format(L"%02d", parts.second)},
        {L"fff", (parts.fraction + L"000").substr(0, 3)},
    };
    std::wstring text;
    bool afterHour = false;
    for (size_t at = 0; at < mask.size();) {
        // "mm" after an hour is the minute, as masks are usually written.
        if (afterHour && mask.substr(at).starts_with(L"mm") && !mask.substr(at).starts_with(L"mmm")) {
            text += Format(L"%02d", parts.minute);
            at += 2;
            continue;
        }
        const auto field =
            std::ranges::find_if(fields, [&](const Field& f) { return mask.substr(at).starts_with(f.code); });
        if (field == std::end(fields)) {
            text += mask[at++];
            continue;
        }
        afterHour = afterHour || std::wstring_view(field->code) == L"hh";
        text += field->text;
        at += wcslen(field->code);
    }
    return text;
}

} // namespace

bool IsNumeric(RavelinType type)
{
    return type == RavelinType::Long || type == RavelinType::ULong || type == RavelinType::Decimal
           || type == RavelinType::Number || type == RavelinType::Real;
}

std::optional<CellValue> ToColumnValue(RavelinType type, std::wstring_view text)
{
    if (type == RavelinType::String || type == RavelinType::Char || type == RavelinType::None)
        return CellValue(std::wstring(text));
    const std::wstring_view trimmed = Trim(text);
    if (trimmed.empty())
        return CellValue();
    switch (type) {
    case RavelinType::Long:
    case RavelinType::ULong: {
        auto digits = Decimal(trimmed, true);
        if (!digits || (type == RavelinType::ULong && digits->starts_with(L'-')))
            return std::nullopt;
        return CellValue(std::move(*digits));
    }
    case RavelinType::Decimal:
    case RavelinType::Number:
    case RavelinType::Real: {
        if (auto digits = Decimal(trimmed, false))
            return CellValue(std::move(*digits));
        wchar_t* end = nullptr;
        const std::wstring copy(trimmed);
        const double number = wcstod(copy.c_str(), &end);
        if (!end || *end || !std::isfinite(number))
            return std::nullopt;
        return CellValue(Format(L"%.15g", number));
    }
    case RavelinType::Date: {
        const auto parts = ReadDateTime(trimmed, true, false);
        return parts ? std::optional<CellValue>(WriteDate(*parts)) : std::nullopt;
    }
    case RavelinType::DateTime: {
        const auto parts = ReadDateTime(trimmed, true, true);
        return parts ? std::optional<CellValue>(WriteDate(*parts) + L' ' + WriteTime(*parts)) : std::nullopt;
    }
    case RavelinType::Time: {
        const auto parts = ReadDateTime(trimmed, false, true);
        return parts ? std::optional<CellValue>(WriteTime(*parts)) : std::nullopt;
    }
    default: return CellValue(std::wstring(text));
    }
}

std::wstring FormatValue(RavelinType type, const CellValue& value, std::wstring_view format)
{
    if (!value)
        return L"";
    if (format.empty() || EqualsNoCase(format, L"[general]"))
        return *value;
    if (IsNumeric(type))
        return FormatNumber(*value, format);
    if (type == RavelinType::Date || type == RavelinType::DateTime || type == RavelinType::Time) {
        const auto parts = ReadDateTime(*value, type != RavelinType::Time, type != RavelinType::Date);
        return parts ? FormatDateTime(*parts, format) : *value;
    }
    return *value;
}

int CompareValues(RavelinType type, const CellValue& left, const CellValue& right)
{
    if (!left || !right)
        return left ? 1 : right ? -1 : 0;
    if (IsNumeric(type)) {
        const double a = wcstod(left->c_str(), nullptr);
        const double b = wcstod(right->c_str(), nullptr);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    // The type's own forms of dates and times sort as texts.
    return left->compare(*right) < 0 ? -1 : left->compare(*right) > 0 ? 1 : 0;
}

namespace {

bool IsPlace(wchar_t mask)
{
    return mask == L'#' || mask == L'a' || mask == L'!' || mask == L'^' || mask == L'x';
}

// The character as its place keeps it, or nothing when it does not suit the place.
std::optional<wchar_t> Suited(wchar_t place, wchar_t c)
{
    switch (place) {
    case L'#': return iswdigit(c) ? std::optional(c) : std::nullopt;
    case L'a': return iswalnum(c) ? std::optional(c) : std::nullopt;
    case L'!': return iswalpha(c) ? std::optional(static_cast<wchar_t>(towupper(c))) : std::nullopt;
    case L'^': return iswalpha(c) ? std::optional(static_cast<wchar_t>(towlower(c))) : std::nullopt;
    default: return c;
    }
}

} // namespace

std::wstring ApplyTextMask(std::wstring_view value, std::wstring_view mask)
{
    // The mask's own characters stand up to the first place that the value leaves empty.
    std::wstring shown;
    size_t next = 0;
    for (const wchar_t place : mask) {
        if (!IsPlace(place)) {
            shown += place;
            continue;
        }
        if (next >= value.size())
            break;
        shown += value[next++];
    }
    return shown;
}

std::optional<std::wstring> StripTextMask(std::wstring_view typed, std::wstring_view mask)
{
    const bool withLiterals = typed.size() == mask.size() || std::ranges::any_of(typed, [&](wchar_t c) {
                                  return mask.find(c) != mask.npos && !IsPlace(c) && !iswalnum(c);
                              });
    std::wstring data;
    if (withLiterals) {
        for (size_t at = 0; at < typed.size(); ++at) {
            if (at >= mask.size())
                return std::nullopt;
            if (!IsPlace(mask[at])) {
                if (typed[at] != mask[at])
                    return std::nullopt;
                continue;
            }
            if (typed[at] == L' ' && mask[at] != L'x')
                continue;
            const auto kept = Suited(mask[at], typed[at]);
            if (!kept)
                return std::nullopt;
            data += *kept;
        }
        return data;
    }
    std::wstring places;
    for (const wchar_t place : mask) {
        if (IsPlace(place))
            places += place;
    }
    if (typed.size() > places.size())
        return std::nullopt;
    for (size_t at = 0; at < typed.size(); ++at) {
        const auto kept = Suited(places[at], typed[at]);
        if (!kept)
            return std::nullopt;
        data += *kept;
    }
    return data;
}

} // namespace kz::ravelin
