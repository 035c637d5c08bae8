/*
 * Converts simple values to other types and to text, and reads numbers, dates and times back from
 * text. ConvertSimple settles null and the target type any itself and leaves the rest to
 * Converted, which sends pairs of number types on to ToNumber and ToDecimal. Dates and datetimes
 * are whole microseconds from the start of 1900-01-01 and times are microseconds from midnight, so
 * they can be added and split with plain arithmetic. A decimal is a whole number with a scale.
 * What cannot be converted or read gives an empty optional.
 */
#include "platform/runtime/model/conversion.h"

#include "platform/runtime/model/class.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace kz::vm {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days kFirstDay = chrono::year(1900) / 1 / 1;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int kDoubleDigits = 15;
constexpr int kRealDigits = 7;

// Indexed by TypeId, so the order must follow the datatype constants. The name at Cursor starts
// with the character 1; its literal is split because "c" is a hex digit and would otherwise be
// read as part of the escape.
constexpr const wchar_t* kTypeNames[] = {
    kVoidTypeName,
    L"integer",
    L"long",
    L"real",
    L"double",
    L"decimal",
    L"string",
    L"boolean",
    L"any",
    L"unsignedinteger",
    L"unsignedlong",
    L"blob",
    L"date",
    L"time",
    L"datetime",
    L"\x01"
    L"cursor",
    L"dbproc",
    L"basictype",
    L"character",
    L"objhandle",
    L"longlong",
    L"byte",
};
// Checks the number of names only; their order has to be kept by hand.
static_assert(std::size(kTypeNames) == datatype::Last + 1);

std::optional<Value> ToDecimal(const Value& number, int precision)
{
    std::optional<Value> decimal = number;
    // Stops at the digits the float type really holds, so a double 0.1 becomes 1 with scale 1 and
    // does not carry its binary rounding error along.
    if (IsFloatType(number.Type()))
        decimal = MakeDecimal(number.AsDouble(), number.Type() == datatype::Real ? kRealDigits : kDoubleDigits);
    else if (number.Type() != datatype::Decimal)
        decimal = Value::Decimal(number.Raw(), 0);
    // A negative precision keeps the scale as it came out. With precision 2, a double 2.5 goes
    // from 25, scale 1, to 250, scale 2.
    return decimal && precision >= 0 ? WithScale(*decimal, precision) : decimal;
}

std::optional<Value> ToNumber(const Value& number, const Type& type)
{
    // Too large a number wraps and does not fail: 70000 as an integer gives 70000 - 65536 = 4464.
    if (IsWholeType(type.code))
        return Value::Whole(WrapWhole(number.AsWhole(), type.code), type.code);
    if (type.code == datatype::Real) {
        // A double beyond the range of a real turns infinite here, which counts as not fitting.
        const float real = static_cast<float>(number.AsDouble());
        return std::isfinite(real) ? std::optional(Value::Float(real, datatype::Real)) : std::nullopt;
    }
    if (type.code == datatype::Double)
        return Value::Float(number.AsDouble());
    return ToDecimal(number, type.precision);
}

std::optional<Value> Converted(const Value& value, const Type& type)
{
    const TypeId from = value.Type();
    if (IsNumberType(from) && IsNumberType(type.code))
        return ToNumber(value, type);
    if (type.code == kEnumValue) {
        // A whole number is taken without a check that an enumerator has that value; an enumerated
        // value must be of the same enumeration.
        const bool fits = IsWholeType(from) || (from == kEnumValue && value.Enumeration() == type.cls->Index());
        return fits ? std::optional(Value::Enumerated(type.cls->Index(), value.Raw())) : std::nullopt;
    }
    if (from == type.code)
        return value;
    if (from == datatype::Character && type.code == datatype::String)
        return Value::Text(ValueText(value));
    // An empty string gives the character 0, which ValueText turns back into an empty text.
    if (from == datatype::String && type.code == datatype::Character)
        return Value::Whole(value.AsText().c_str()[0], datatype::Character);
    if (IsWholeType(from) && type.code == datatype::Boolean)
        return Value::Boolean(value.AsBoolean());
    // Both count from the same day, so the number stays and the time is midnight.
    if (from == datatype::Date && type.code == datatype::DateTime)
        return Value::Whole(value.Raw(), datatype::DateTime);
    return std::nullopt;
}

std::wstring FloatText(const Value& value)
{
    char text[32];
    // A real is written as the shortest text that reads back as the same float, which needs the
    // cast: as a double, 0.1 would show digits the real never had.
    const auto result =
        value.Type() == datatype::Real
            ? std::to_chars(text, std::end(text), static_cast<float>(value.AsDouble()))
            : std::to_chars(text, std::end(text), value.AsDouble(), std::chars_format::general, kDoubleDigits);
    return {text, result.ptr};
}

std::wstring DecimalText(const Value& value)
{
    std::wstring text = std::to_wstring(value.Raw());
    const size_t sign = value.Raw() < 0 ? 1 : 0;
    const size_t scale = value.Scale();
    if (scale == 0)
        return text;
    // Pads with zeros behind the sign until one digit stands before the point: -5 with scale 2
    // becomes "-005" and then "-0.05".
    if (text.size() - sign <= scale)
        text.insert(sign, scale + 1 - (text.size() - sign), L'0');
    return text.insert(text.size() - scale, 1, L'.');
}

std::wstring DateText(std::int64_t moment)
{
    // Taking the time of day off first rounds down to midnight for moments before 1900 too: -1
    // gives day -1, 1899-12-31, where a plain division would give day 0.
    const chrono::year_month_day date(kFirstDay + chrono::days((moment - TimeOfDay(moment)) / kMicrosecondsPerDay));
    return Format(L"%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
}

std::wstring TimeText(std::int64_t moment)
{
    const std::int64_t time = TimeOfDay(moment);
    const int seconds = static_cast<int>(time / kMicrosecondsPerSecond);
    return Format(L"%02d:%02d:%02d.%06d", seconds / 3600, seconds / 60 % 60, seconds % 60,
                  static_cast<int>(time % kMicrosecondsPerSecond));
}

bool AreDigits(std::wstring_view text)
{
    // True for an empty text, which ParseTime relies on when there is no fraction.
    return std::ranges::all_of(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::vector<int> NumbersOf(std::wstring_view text, wchar_t separator)
{
    std::vector<int> numbers;
    for (const std::wstring& part : Split(text, separator)) {
        const auto number = ParseInt(part);
        // One bad part empties the whole list, so callers need to check only the count.
        if (!number || !AreDigits(part))
            return {};
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<Value> ParseDate(std::wstring_view text)
{
    // One separator holds for the whole text; "2024/1-31" fails because "1-31" is not all digits.
    const auto parts = NumbersOf(text, text.find(L'/') == text.npos ? L'-' : L'/');
    return parts.size() == 3 ? MakeDate(parts[0], parts[1], parts[2]) : std::nullopt;
}

std::optional<Value> ParseTime(std::wstring_view text)
{
    constexpr size_t kFractionDigits = 6;
    const size_t point = text.find(L'.');
    std::wstring fraction(point == text.npos ? L"" : text.substr(point + 1));
    auto parts = NumbersOf(text.substr(0, point), L':');
    if (parts.size() == 2)
        parts.push_back(0);
    if (parts.size() != 3 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59 || !AreDigits(fraction))
        return std::nullopt;
    // Pads or cuts on the right to microseconds: "5" becomes 500000, and a seventh digit is
    // dropped without rounding.
    fraction.resize(kFractionDigits, L'0');
    const int seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return Value::Whole(seconds * kMicrosecondsPerSecond + *ParseInt(fraction), datatype::Time);
}

std::optional<Value> ParseDateTime(std::wstring_view text)
{
    const size_t blank = text.find(L' ');
    const auto date = ParseDate(text.substr(0, blank));
    // A date alone means its midnight. Trim lets several blanks stand between the two parts.
    const auto time = ParseTime(blank == text.npos ? L"0:0" : Trim(text.substr(blank)));
    return date && time ? std::optional(Value::Whole(date->Raw() + time->Raw(), datatype::DateTime)) : std::nullopt;
}

} // namespace

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t power = 1;
    // Stops at 10^18, the largest power of ten that a 64-bit number holds; a negative exponent
    // gives 1.
    for (int i = 0; i < std::min(exponent, kMaxDecimalScale); ++i)
        power *= 10;
    return power;
}

std::optional<Value> MakeDecimal(long double number, int significantDigits)
{
    const long double size = std::abs(number);
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(size < PowerOfTen(kMaxDecimalScale)))
        return std::nullopt;
    int scale = significantDigits;
    // Gives up one decimal place for each digit before the point. 123.456 with 7 digits ends at
    // scale 4 as 1234560, and the loop below shortens that to 123456 with scale 3.
    while (scale > 0 && size >= PowerOfTen(significantDigits - scale))
        --scale;
    std::int64_t digits = std::llround(number * PowerOfTen(scale));
    for (; scale > 0 && digits % 10 == 0; --scale)
        digits /= 10;
    return Value::Decimal(digits, scale);
}

std::optional<Value> WithScale(const Value& decimal, int scale)
{
    scale = std::clamp(scale, 0, kMaxDecimalScale);
    std::int64_t digits = decimal.Raw();
    if (scale >= decimal.Scale()) {
        // More places need a larger whole number, which may not fit: 10 with scale 18 would be
        // 10^19.
        if (__builtin_mul_overflow(decimal.Raw(), PowerOfTen(scale - decimal.Scale()), &digits))
            return std::nullopt;
        return Value::Decimal(digits, scale);
    }
    const std::int64_t divisor = PowerOfTen(decimal.Scale() - scale);
    // The doubled remainder adds 1, 0 or -1. From scale 3 to 2, 12345 gives 1234 + 1 = 1235, and
    // -12345 gives -1235.
    return Value::Decimal(digits / divisor + digits % divisor * 2 / divisor, scale);
}

Value SimpleDefault(const Type& type)
{
    switch (type.code) {
    case datatype::Void:
    case datatype::Any: return {};
    case datatype::Real:
    case datatype::Double: return Value::Float(0, type.code);
    case datatype::Decimal: return Value::Decimal(0, std::clamp(type.precision, 0, kMaxDecimalScale));
    case datatype::String:
    case datatype::Blob: return Value::Text({}, type.code);
    // The enumeration must have at least one enumerator; the first one is the default.
    case kEnumValue: return Value::Enumerated(type.cls->Index(), type.cls->enumerators.front().value);
    case kObjectValue: return Value::Of(nullptr);
    // For a date or datetime, 0 is the start of 1900-01-01; for a time it is midnight.
    default: return Value::Whole(0, type.code);
    }
}

bool ConvertSimple(Value& value, const Type& type)
{
    if (type.code == datatype::Any)
        return true;
    // Null converts to every type and takes on the code of the target.
    auto converted = value.IsNull() ? Value::Null(type.code) : Converted(value, type);
    if (converted)
        value = std::move(*converted);
    return converted.has_value();
}

std::wstring ValueText(const Value& value)
{
    if (value.IsNull())
        return {};
    if (IsWholeType(value.Type()))
        return std::to_wstring(value.Raw());
    switch (value.Type()) {
    case datatype::Real:
    case datatype::Double: return FloatText(value);
    case datatype::Decimal: return DecimalText(value);
    case datatype::Boolean: return value.AsBoolean() ? L"true" : L"false";
    case datatype::Character: return std::wstring(value.Raw() == 0 ? 0 : 1, static_cast<wchar_t>(value.Raw()));
    case datatype::Date: return DateText(value.Raw());
    case datatype::Time: return TimeText(value.Raw());
    case datatype::DateTime: return DateText(value.Raw()) + L' ' + TimeText(value.Raw());
    default: return value.AsText();
    }
}

std::optional<Value> ParseNumber(std::wstring_view text)
{
    text = Trim(text);
    // std::from_chars takes no leading plus. "+-5" keeps its plus and so fails, instead of being
    // read as -5.
    if (text.starts_with(L'+') && !text.starts_with(L"+-"))
        text.remove_prefix(1);
    // Keeps out words such as "inf" and "nan", which std::from_chars would read as a double.
    if (text.empty() || text.find_first_not_of(L"0123456789.eE+-") != text.npos)
        return std::nullopt;

    const std::string narrow(text.begin(), text.end());
    const size_t point = narrow.find('.');
    const size_t scale = point == narrow.npos ? 0 : narrow.size() - point - 1;
    // Without its point, "-1.50" is -150 with scale 2, so trailing zeros count. A second point
    // stays in the digits and makes the reading fail.
    const std::string digits = point == narrow.npos ? narrow : narrow.substr(0, point) + narrow.substr(point + 1);
    const auto read = [](const std::string& from, auto& number) {
        const auto result = std::from_chars(from.data(), from.data() + from.size(), number);
        return result.ec == std::errc() && result.ptr == from.data() + from.size();
    };
    // ".-5" is excluded because dropping its point would leave a valid "-5".
    if (std::int64_t whole = 0; scale <= kMaxDecimalScale && !narrow.starts_with(".-") && read(digits, whole)) {
        if (point != narrow.npos)
            return Value::Decimal(whole, static_cast<int>(scale));
        // 2147483647 is still a long; 2147483648 changes when wrapped and becomes a longlong.
        return Value::Whole(whole, whole == WrapWhole(whole, datatype::Long) ? datatype::Long : datatype::LongLong);
    }
    // Reached with an exponent, or with more digits or places than a decimal holds.
    double real = 0;
    return read(narrow, real) ? std::optional(Value::Float(real)) : std::nullopt;
}

std::optional<Value> ParseMoment(std::wstring_view text, TypeId type)
{
    text = Trim(text);
    return type == datatype::Date ? ParseDate(text) : type == datatype::Time ? ParseTime(text) : ParseDateTime(text);
}

std::optional<Value> MakeDate(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Checked before the casts, which could cut a large number down to a valid one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const auto date = chrono::year(static_cast<int>(year)) / static_cast<int>(month) / static_cast<int>(day);
    // Refuses days the month does not have; 2023-02-30 would otherwise slide into March.
    if (!date.ok())
        return std::nullopt;
    return Value::Whole((chrono::sys_days(date) - kFirstDay).count() * kMicrosecondsPerDay, datatype::Date);
}

std::int64_t TimeOfDay(std::int64_t moment)
{
    // The remainder of a negative moment is negative, so a day is added: -1 gives the last
    // microsecond of the day.
    return (moment % kMicrosecondsPerDay + kMicrosecondsPerDay) % kMicrosecondsPerDay;
}

std::optional<TypeId> FindBuiltInType(std::wstring_view name)
{
    static const NameMap<TypeId> types = [] {
        NameMap<TypeId> all{
            {L"void", datatype::Void},
            {L"int", datatype::Integer},
            {L"dec", datatype::Decimal},
            {L"char", datatype::Character},
            {L"uint", datatype::UnsignedInteger},
            {L"unsignedint", datatype::UnsignedInteger},
            {L"ulong", datatype::UnsignedLong},
            {L"longptr", datatype::LongLong},
            {L"cursor", datatype::Cursor},
        };
        // Adds the full names. Plain "cursor" has its own entry above, since the table holds it
        // with a mark in front.
        for (TypeId type = 0; type <= datatype::Last; ++type)
            all.emplace(kTypeNames[type], type);
        return all;
    }();
    const auto found = types.find(name);
    return found == types.end() ? std::nullopt : std::optional(found->second);
}

const wchar_t* BuiltInTypeName(TypeId type)
{
    return type <= datatype::Last ? kTypeNames[type] : nullptr;
}

} // namespace kz::vm
