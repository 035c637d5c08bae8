#include "platform/clientlib/conversion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace kz::cl {
namespace {

enum class Kind { Text, Integer, Real, Numeric, DateTime, Bytes };

// A value between its two types.
struct Value {
    Kind kind = Kind::Text;
    std::wstring text; // Text; Numeric as its digits
    int64_t integer = 0;
    double real = 0;
    DateTimeValue dateTime{};
    std::vector<uint8_t> bytes;
};

std::wstring Widen(const char* text, int length, bool utf8)
{
    if (length <= 0)
        return {};
    const UINT page = utf8 ? CP_UTF8 : CP_ACP;
    const int count = MultiByteToWideChar(page, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(page, 0, text, length, wide.data(), count);
    return wide;
}

std::string Narrow(const std::wstring& text, bool utf8)
{
    if (text.empty())
        return {};
    const UINT page = utf8 ? CP_UTF8 : CP_ACP;
    const int count =
        WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), narrow.data(), count, nullptr, nullptr);
    return narrow;
}

bool Read(const DataFormat& format, const void* source, int32_t length, bool utf8, Value& value)
{
    const int32_t type = format.type;
    if (type == type::Char || type == type::VarChar || type == type::Text) {
        const char* text = static_cast<const char*>(source);
        const int count = length == kNullTerminated ? static_cast<int>(std::strlen(text)) : length;
        value.text = Widen(text, count, utf8);
        return true;
    }
    if (type == type::UniChar || type == type::UniText) {
        const wchar_t* text = static_cast<const wchar_t*>(source);
        const size_t count = length == kNullTerminated ? std::wcslen(text) : static_cast<size_t>(length) / 2;
        value.text.assign(text, count);
        return true;
    }
    if (IsBinaryType(type)) {
        value.kind = Kind::Bytes;
        const auto* bytes = static_cast<const uint8_t*>(source);
        value.bytes.assign(bytes, bytes + (length > 0 ? length : 0));
        return true;
    }
    value.kind = Kind::Integer;
    switch (type) {
    case type::TinyInt: value.integer = *static_cast<const uint8_t*>(source); return true;
    case type::Bit: value.integer = *static_cast<const uint8_t*>(source) != 0; return true;
    case type::SmallInt: value.integer = *static_cast<const int16_t*>(source); return true;
    case type::Int: value.integer = *static_cast<const int32_t*>(source); return true;
    case type::BigInt: value.integer = *static_cast<const int64_t*>(source); return true;
    default: break;
    }
    if (type == type::Real || type == type::Float || type == type::Money) {
        value.kind = Kind::Real;
        value.real = type == type::Real ? *static_cast<const float*>(source) : *static_cast<const double*>(source);
        return true;
    }
    if (type == type::Numeric || type == type::Decimal) {
        value.kind = Kind::Numeric;
        const auto* number = static_cast<const NumericValue*>(source);
        value.text = Widen(number->text, static_cast<int>(strnlen(number->text, sizeof number->text)), false);
        return true;
    }
    if (IsDateType(type)) {
        value.kind = Kind::DateTime;
        value.dateTime = *static_cast<const DateTimeValue*>(source);
        return true;
    }
    return false;
}

std::wstring DateText(const DateTimeValue& value, int32_t type)
{
    wchar_t text[64];
    if (type == type::Date)
        swprintf(text, 64, L"%04d-%02u-%02u", value.year, value.month, value.day);
    else if (type == type::Time)
        swprintf(text, 64, L"%02u:%02u:%02u", value.hour, value.minute, value.second);
    else
        swprintf(text, 64, L"%04d-%02u-%02u %02u:%02u:%02u", value.year, value.month, value.day, value.hour,
                 value.minute, value.second);
    std::wstring result = text;
    if (value.microsecond && type != type::Date) {
        swprintf(text, 64, L".%06u", value.microsecond);
        result += text;
        while (result.back() == L'0')
            result.pop_back();
    }
    return result;
}

// "2024-01-31", "2024-01-31 12:30:00.5", "12:30:00", also with a "T" between date and time.
bool ParseDate(const std::wstring& text, DateTimeValue& value)
{
    value = {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, consumed = 0;
    double second = 0;
    const wchar_t* at = text.c_str();
    while (*at == L' ')
        ++at;
    if (swscanf(at, L"%d-%d-%d%n", &year, &month, &day, &consumed) == 3) {
        at += consumed;
        if (*at == L' ' || *at == L'T')
            ++at;
    } else {
        year = 1900, month = 1, day = 1;
    }
    consumed = 0;
    if (*at && swscanf(at, L"%d:%d:%lf%n", &hour, &minute, &second, &consumed) < 2)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second >= 62)
        return false;
    value.year = static_cast<int16_t>(year);
    value.month = static_cast<uint16_t>(month);
    value.day = static_cast<uint16_t>(day);
    value.hour = static_cast<uint16_t>(hour);
    value.minute = static_cast<uint16_t>(minute);
    value.second = static_cast<uint16_t>(second);
    value.microsecond = static_cast<uint32_t>(std::lround((second - std::floor(second)) * 1e6));
    return true;
}

std::wstring ToText(const Value& value, int32_t sourceType)
{
    switch (value.kind) {
    case Kind::Text:
    case Kind::Numeric: return value.text;
    case Kind::Integer: return std::to_wstring(value.integer);
    case Kind::Real: {
        wchar_t text[64];
        swprintf(text, 64, L"%.17g", value.real);
        // The shortest text that reads back the same value.
        for (int digits = 6; digits < 17; ++digits) {
            wchar_t shorter[64];
            swprintf(shorter, 64, L"%.*g", digits, value.real);
            if (wcstod(shorter, nullptr) == value.real)
                return shorter;
        }
        return text;
    }
    case Kind::DateTime: return DateText(value.dateTime, sourceType);
    case Kind::Bytes: {
        std::wstring hex;
        static constexpr wchar_t kDigits[] = L"0123456789abcdef";
        for (const uint8_t byte : value.bytes) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
        return hex;
    }
    }
    return {};
}

bool ToInteger(const Value& value, int64_t& number)
{
    if (value.kind == Kind::Integer) {
        number = value.integer;
        return true;
    }
    if (value.kind == Kind::Real) {
        if (!std::isfinite(value.real) || std::fabs(value.real) > 9.2e18)
            return false;
        number = static_cast<int64_t>(value.real);
        return true;
    }
    if (value.kind == Kind::Text || value.kind == Kind::Numeric) {
        std::wstring text = value.text;
        while (!text.empty() && text.back() == L' ')
            text.pop_back();
        if (text.empty())
            return false;
        wchar_t* end = nullptr;
        errno = 0;
        number = wcstoll(text.c_str(), &end, 10);
        if (*end == L'.') // a decimal drops its fraction
            for (++end; iswdigit(*end); ++end) {}
        while (*end == L' ')
            ++end;
        return *end == 0 && errno == 0;
    }
    return false;
}

bool ToReal(const Value& value, double& number)
{
    if (value.kind == Kind::Integer) {
        number = static_cast<double>(value.integer);
        return true;
    }
    if (value.kind == Kind::Real) {
        number = value.real;
        return true;
    }
    if (value.kind == Kind::Text || value.kind == Kind::Numeric) {
        wchar_t* end = nullptr;
        number = wcstod(value.text.c_str(), &end);
        while (*end == L' ')
            ++end;
        return end != value.text.c_str() && *end == 0;
    }
    return false;
}

// Copies text into the target: terminated and blank padded as the format asks; Fail when cut.
RetCode PutBytes(const void* data, size_t size, size_t unit, const DataFormat& format, void* target,
                 int32_t* targetLength)
{
    const size_t capacity = format.maxLength > 0 ? static_cast<size_t>(format.maxLength) : 0;
    const bool terminate = (format.format & fmt::NullTerminate) != 0;
    const size_t room = terminate ? (capacity >= unit ? capacity - unit : 0) : capacity;
    const size_t copied = size <= room ? size : room - room % unit;
    std::memcpy(target, data, copied);
    size_t written = copied;
    if ((format.format & fmt::PadBlank) && unit == 1)
        for (; written < room; ++written)
            static_cast<char*>(target)[written] = ' ';
    if (terminate && capacity >= unit)
        std::memset(static_cast<char*>(target) + written, 0, unit);
    if (targetLength)
        *targetLength = static_cast<int32_t>(written);
    return copied == size ? rc::Succeed : rc::Fail;
}

template <typename T>
RetCode PutNumber(T number, void* target, int32_t* targetLength)
{
    std::memcpy(target, &number, sizeof number);
    if (targetLength)
        *targetLength = sizeof number;
    return rc::Succeed;
}

bool ParseHex(const std::wstring& text, std::vector<uint8_t>& bytes)
{
    size_t at = text.size() >= 2 && text[0] == L'0' && (text[1] | 0x20) == L'x' ? 2 : 0;
    if ((text.size() - at) % 2)
        return false;
    const auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        c |= 0x20;
        return c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
    };
    for (; at < text.size(); at += 2) {
        const int high = digit(text[at]), low = digit(text[at + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

RetCode Write(const Value& value, int32_t sourceType, const DataFormat& format, void* target, int32_t* targetLength,
              bool utf8)
{
    const int32_t type = format.type;
    if (type == type::Char || type == type::VarChar || type == type::Text) {
        if (value.kind == Kind::Bytes && IsBinaryType(sourceType) && type == type::Text)
            return PutBytes(value.bytes.data(), value.bytes.size(), 1, format, target, targetLength);
        const std::string narrow = Narrow(ToText(value, sourceType), utf8);
        return PutBytes(narrow.data(), narrow.size(), 1, format, target, targetLength);
    }
    if (type == type::UniChar || type == type::UniText) {
        const std::wstring wide = ToText(value, sourceType);
        return PutBytes(wide.data(), wide.size() * 2, 2, format, target, targetLength);
    }
    if (IsBinaryType(type)) {
        if (value.kind == Kind::Bytes)
            return PutBytes(value.bytes.data(), value.bytes.size(), 1, format, target, targetLength);
        if (value.kind == Kind::Text) {
            std::vector<uint8_t> bytes;
            if (!ParseHex(value.text, bytes))
                return rc::Fail;
            return PutBytes(bytes.data(), bytes.size(), 1, format, target, targetLength);
        }
        return rc::Fail;
    }
    if (IsIntegerType(type)) {
        int64_t number = 0;
        return ToInteger(value, number) ? PutInteger(number, type, target, targetLength) : rc::Fail;
    }
    if (type == type::Real || type == type::Float || type == type::Money) {
        double number = 0;
        if (!ToReal(value, number))
            return rc::Fail;
        return type == type::Real ? PutNumber(static_cast<float>(number), target, targetLength)
                                  : PutNumber(number, target, targetLength);
    }
    if (type == type::Numeric || type == type::Decimal) {
        NumericValue number{};
        number.precision = static_cast<uint8_t>(format.precision);
        number.scale = static_cast<uint8_t>(format.scale);
        std::wstring text = ToText(value, sourceType);
        double check = 0;
        if (!ToReal(Value{Kind::Text, text}, check))
            return rc::Fail;
        const std::string narrow = Narrow(text, false);
        if (narrow.size() >= sizeof number.text)
            return rc::Fail;
        std::memcpy(number.text, narrow.data(), narrow.size());
        std::memcpy(target, &number, sizeof number);
        if (targetLength)
            *targetLength = sizeof number;
        return rc::Succeed;
    }
    if (IsDateType(type)) {
        DateTimeValue date{};
        if (value.kind == Kind::DateTime)
            date = value.dateTime;
        else if (value.kind != Kind::Text || !ParseDate(value.text, date))
            return rc::Fail;
        return PutNumber(date, target, targetLength);
    }
    return rc::Fail;
}

} // namespace

bool IsIntegerType(int32_t type)
{
    return type == type::TinyInt || type == type::SmallInt || type == type::Int || type == type::BigInt
           || type == type::Bit;
}

bool IsDateType(int32_t type)
{
    return type == type::DateTime || type == type::Date || type == type::Time;
}

RetCode PutInteger(int64_t number, int32_t type, void* target, int32_t* targetLength)
{
    switch (type) {
    case type::TinyInt:
        return number < 0 || number > 255 ? rc::Fail : PutNumber(static_cast<uint8_t>(number), target, targetLength);
    case type::Bit: return PutNumber(static_cast<uint8_t>(number != 0), target, targetLength);
    case type::SmallInt:
        return number < INT16_MIN || number > INT16_MAX ? rc::Fail
                                                        : PutNumber(static_cast<int16_t>(number), target, targetLength);
    case type::Int:
        return number < INT32_MIN || number > INT32_MAX ? rc::Fail
                                                        : PutNumber(static_cast<int32_t>(number), target, targetLength);
    default: return PutNumber(number, target, targetLength);
    }
}

bool IsTextType(int32_t type)
{
    return type == type::Char || type == type::VarChar || type == type::Text || type == type::UniChar
           || type == type::UniText;
}

bool IsBinaryType(int32_t type)
{
    return type == type::Binary || type == type::VarBinary || type == type::Image;
}

RetCode ConvertValue(const DataFormat& sourceFormat, const void* source, int32_t sourceLength,
                     const DataFormat& targetFormat, void* target, int32_t* targetLength, bool utf8)
{
    if (!source || !target)
        return rc::Fail;
    if (sourceFormat.type == type::UniChar && targetFormat.type == type::UniChar && sourceLength >= 0)
        return PutBytes(source, static_cast<size_t>(sourceLength), sizeof(wchar_t), targetFormat, target, targetLength);
    // Values that keep their form need no conversion on the way.
    const auto numeric = [](int32_t t) { return t == type::Numeric || t == type::Decimal; };
    const bool sameForm =
        sourceFormat.type == targetFormat.type || (numeric(sourceFormat.type) && numeric(targetFormat.type));
    if (sameForm && (numeric(sourceFormat.type) || IsDateType(sourceFormat.type))) {
        const size_t size = numeric(sourceFormat.type) ? sizeof(NumericValue) : sizeof(DateTimeValue);
        std::memcpy(target, source, size);
        if (targetLength)
            *targetLength = static_cast<int32_t>(size);
        return rc::Succeed;
    }
    if (sourceFormat.type == type::BigInt && IsIntegerType(targetFormat.type)) {
        Value integer;
        integer.kind = Kind::Integer;
        std::memcpy(&integer.integer, source, sizeof integer.integer);
        return Write(integer, sourceFormat.type, targetFormat, target, targetLength, utf8);
    }
    Value value;
    if (!Read(sourceFormat, source, sourceLength, utf8, value))
        return rc::Fail;
    return Write(value, sourceFormat.type, targetFormat, target, targetLength, utf8);
}

} // namespace kz::cl
