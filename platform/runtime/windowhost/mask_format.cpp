#include "platform/runtime/windowhost/mask_format.h"

#include <chrono>

#include <chrono>
#include <cmath>
#include <map>

#include "support/text.h"

namespace kz::vm {
namespace {

constexpr std::wstring_view kStringSymbols = L"!^#ax";
constexpr std::wstring_view kMonthNames = L"JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr size_t kMonthNameLength = 3;
constexpr size_t kGroupLength = 3;
constexpr int kLeapYear = 2000;

std::wstring Expand(MaskDataType type, std::wstring_view mask)
{
    const wchar_t* usual = type == MaskDataType::Date       ? L"[date]"
                           : type == MaskDataType::Time     ? L"[time]"
                           : type == MaskDataType::DateTime ? L"[date][time]"
                                                            : L"";
    std::wstring expanded = ReplaceAll(mask.empty() ? usual : mask, L"][", L"] [");
    expanded = ReplaceAll(expanded, L"[date]", L"mm/dd/yyyy");
    expanded = ReplaceAll(expanded, L"[time]", L"hh:mm:ss");
    return ReplaceAll(expanded, L"[currency(7)]", L"$#,###,###.00");
}

} // namespace

MaskFormat::MaskFormat(MaskDataType type, std::wstring_view mask) : m_type(type), m_mask(Expand(type, mask))
{
    if (type == MaskDataType::String) {
        for (const wchar_t symbol : m_mask) {
            const bool isPlace = kStringSymbols.find(towlower(symbol)) != kStringSymbols.npos;
            m_places.push_back(
                {isPlace ? Field::Character : Field::Literal, isPlace ? wchar_t(towlower(symbol)) : symbol});
        }
    } else if (!IsNumber()) {
        ReadMomentMask(ToLower(m_mask));
    }
}

void MaskFormat::ReadMomentMask(std::wstring_view mask)
{
    bool inTime = m_type == MaskDataType::Time;
    for (size_t position = 0; position < mask.size(); ++position) {
        const wchar_t symbol = mask[position];
        inTime = inTime || symbol == L'h';
        const size_t name = mask.find(L"mmm");
        const bool inName = name != mask.npos && position >= name && position < name + kMonthNameLength;
        Field field = Field::Literal;
        switch (symbol) {
        case L'd': field = Field::Day; break;
        case L'm': field = inName ? Field::MonthName : inTime ? Field::Minute : Field::Month; break;
        case L'y': field = Field::Year; break;
        case L'j': field = Field::DayOfYear; break;
        case L'h': field = Field::Hour; break;
        case L's': field = Field::Second; break;
        case L'f': field = Field::Fraction; break;
        }
        m_places.push_back({field, symbol});
    }
}

wchar_t MaskFormat::Blank(const Place& place) const
{
    if (place.field == Field::Literal)
        return place.symbol;
    return place.field == Field::Character || place.field == Field::MonthName ? L' ' : L'0';
}

std::optional<wchar_t> MaskFormat::Accept(const Place& place, wchar_t character) const
{
    const wchar_t kind = place.field == Field::Character ? place.symbol : place.field == Field::MonthName ? L'a' : L'#';
    if (character == Blank(place))
        return character;
    if ((kind == L'#' && !iswdigit(character)) || (kind == L'a' && !IsCharAlphaNumericW(character)))
        return std::nullopt;
    const std::wstring_view one(&character, 1);
    return kind == L'!' ? ToUpper(one)[0] : kind == L'^' ? ToLower(one)[0] : character;
}

size_t MaskFormat::NextPlace(size_t position) const
{
    while (position < m_places.size() && m_places[position].field == Field::Literal)
        ++position;
    return position;
}

size_t MaskFormat::PreviousPlace(size_t position) const
{
    for (size_t before = std::min(position, m_places.size()); before > 0; --before) {
        if (m_places[before - 1].field != Field::Literal)
            return before - 1;
    }
    return position;
}

std::optional<size_t> MaskFormat::Type(std::wstring& shown, size_t position, wchar_t character) const
{
    // Typing the separator that stands at the caret only steps over it.
    if (position < m_places.size() && m_places[position].field == Field::Literal
        && m_places[position].symbol == character)
        return position + 1;
    const size_t place = NextPlace(position);
    const auto accepted =
        place < std::min(m_places.size(), shown.size()) ? Accept(m_places[place], character) : std::nullopt;
    if (!accepted)
        return std::nullopt;
    shown[place] = *accepted;
    return place + 1;
}

void MaskFormat::Erase(std::wstring& shown, size_t first, size_t last) const
{
    for (size_t place = first; place < std::min({last, m_places.size(), shown.size()}); ++place)
        shown[place] = Blank(m_places[place]);
}

std::wstring MaskFormat::Apply(std::wstring_view text) const
{
    if (IsNumber())
        return text.find_first_of(L"0123456789") == text.npos ? std::wstring() : FormatNumber(ParseNumber(text));
    if (!HasPlaces())
        return std::wstring(text);
    std::wstring shown(m_places.size(), L' ');
    Erase(shown, 0, shown.size());
    size_t position = 0;
    for (const wchar_t character : text)
        position = Type(shown, position, character).value_or(position);
    return shown;
}

std::optional<int> MaskFormat::FieldValue(std::wstring_view shown, Field field) const
{
    std::wstring digits;
    for (size_t place = 0; place < std::min(m_places.size(), shown.size()); ++place) {
        if (m_places[place].field == field)
            digits += shown[place];
    }
    if (field != Field::MonthName || digits.empty())
        return ParseInt(digits);
    const size_t found = FindNoCase(kMonthNames, digits);
    return found != digits.npos && found % kMonthNameLength == 0 ? static_cast<int>(found / kMonthNameLength) + 1 : 0;
}

bool MaskFormat::IsValid(std::wstring_view shown) const
{
    if (m_type == MaskDataType::String || IsNumber() || shown == Apply(L""))
        return true;
    const auto value = [&](Field field, int usual) {
        return static_cast<WORD>(FieldValue(shown, field).value_or(usual));
    };
    const WORD year = value(Field::Year, kLeapYear);
    const SYSTEMTIME time{static_cast<WORD>(year < 100 ? year + kLeapYear : year),
                          value(Field::Month, value(Field::MonthName, 1)),
                          0,
                          value(Field::Day, 1),
                          value(Field::Hour, 0),
                          value(Field::Minute, 0),
                          value(Field::Second, 0),
                          0};
    const int dayOfYear = value(Field::DayOfYear, 1);
    FILETIME exists{};
    const std::chrono::year_month_day date{std::chrono::year(time.wYear), std::chrono::month(time.wMonth),
                                           std::chrono::day(time.wDay)};
    return dayOfYear >= 1 && dayOfYear <= 366 && date.ok() && SystemTimeToFileTime(&time, &exists);
}

std::wstring MaskFormat::FormatDate(const SYSTEMTIME& date) const
{
    using namespace std::chrono;
    const year thisYear{date.wYear};
    const auto dayOfYear = sys_days{thisYear / date.wMonth / date.wDay} - sys_days{thisYear / 1 / 1} + days{1};
    std::map<Field, int> digits{{Field::Day, date.wDay},
                                {Field::Month, date.wMonth},
                                {Field::Year, date.wYear},
                                {Field::DayOfYear, static_cast<int>(dayOfYear.count())}};
    size_t nameEnd = date.wMonth * kMonthNameLength;
    std::wstring shown = Apply(L"");
    for (size_t place = m_places.size(); place-- > 0;) {
        const Field field = m_places[place].field;
        if (field == Field::MonthName) {
            shown[place] = kMonthNames[--nameEnd];
        } else if (digits.contains(field)) {
            shown[place] = static_cast<wchar_t>(L'0' + digits[field] % 10);
            digits[field] /= 10;
        }
    }
    return shown;
}

std::wstring MaskFormat::FormatNumber(double number) const
{
    const size_t first = m_mask.find_first_of(L"#0");
    if (first == m_mask.npos)
        return Format(L"%.15g", number);
    const size_t last = m_mask.find_last_of(L"#0");
    const size_t point = m_mask.find(L'.', first);
    std::wstring digits = Format(L"%.*f", point < last ? static_cast<int>(last - point) : 0, std::abs(number));
    if (m_mask.find(L',') < last) {
        for (size_t end = std::min(digits.find(L'.'), digits.size()); end > kGroupLength; end -= kGroupLength)
            digits.insert(end - kGroupLength, 1, L',');
    }
    return (number < 0 ? L"-" : L"") + m_mask.substr(0, first) + digits + m_mask.substr(last + 1);
}

double MaskFormat::ParseNumber(std::wstring_view text)
{
    std::wstring plain;
    std::ranges::copy_if(text, std::back_inserter(plain),
                         [](wchar_t c) { return iswdigit(c) || c == L'.' || c == L'-'; });
    return wcstod(plain.c_str(), nullptr);
}

} // namespace kz::vm
