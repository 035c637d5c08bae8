// The common library's entries: contexts, locales, conversion and dates.

#include "platform/clientlib/context.h"
#include "platform/clientlib/conversion.h"

#include <cstring>
#include <new>

using namespace kz::cl;

namespace {

constexpr int32_t kCharsetProperty = 1;
constexpr int32_t kLanguageProperty = 2;

std::wstring* LocaleText(Locale* locale, int32_t property)
{
    if (property == kCharsetProperty)
        return &locale->charset;
    if (property == kLanguageProperty)
        return &locale->language;
    return nullptr;
}

// Days from 1 March of year 0, for the weekday and the day of the year.
int64_t DayNumber(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468; // 0 is 1970-01-01
}

} // namespace

extern "C" {

RetCode WINAPI cs_ctx_alloc(int32_t version, Context** context)
{
    if (!context)
        return rc::Fail;
    *context = new (std::nothrow) Context;
    if (!*context)
        return rc::Fail;
    (*context)->version = version;
    return rc::Succeed;
}

RetCode WINAPI cs_ctx_drop(Context* context)
{
    if (!context || context->initialised)
        return rc::Fail; // ct_exit first
    delete context;
    return rc::Succeed;
}

RetCode WINAPI cs_loc_alloc(Context* context, Locale** locale)
{
    if (!context || !locale)
        return rc::Fail;
    *locale = new (std::nothrow) Locale(context->locale);
    return *locale ? rc::Succeed : rc::Fail;
}

RetCode WINAPI cs_loc_drop(Context* context, Locale* locale)
{
    if (!context || !locale)
        return rc::Fail;
    delete locale;
    return rc::Succeed;
}

RetCode WINAPI cs_locale(Context* context, int32_t action, Locale* locale, int32_t property, char* buffer,
                         int32_t length, int32_t* outLength)
{
    if (!context)
        return rc::Fail;
    Locale* target = locale ? locale : &context->locale;
    std::wstring* text = LocaleText(target, property);
    if (!text)
        return rc::Fail;
    if (action == action::Set) {
        if (!buffer)
            return rc::Fail;
        const int count = length == kNullTerminated ? static_cast<int>(std::strlen(buffer)) : length;
        text->assign(buffer, buffer + count);
        return rc::Succeed;
    }
    if (action != action::Get || !buffer || length <= 0)
        return rc::Fail;
    const std::string narrow(text->begin(), text->end());
    const size_t copied = narrow.size() < static_cast<size_t>(length) ? narrow.size() : static_cast<size_t>(length) - 1;
    std::memcpy(buffer, narrow.data(), copied);
    buffer[copied] = 0;
    if (outLength)
        *outLength = static_cast<int32_t>(narrow.size());
    return copied == narrow.size() ? rc::Succeed : rc::Fail;
}

RetCode WINAPI cs_convert(Context* context, DataFormat* sourceFormat, void* source, DataFormat* targetFormat,
                          void* target, int32_t* targetLength)
{
    if (!context || !sourceFormat || !targetFormat)
        return rc::Fail;
    const Locale& locale = targetFormat->locale ? *targetFormat->locale : context->locale;
    return ConvertValue(*sourceFormat, source, sourceFormat->maxLength, *targetFormat, target, targetLength,
                        IsUtf8(locale));
}

RetCode WINAPI cs_dt_crack(Context* context, int32_t type, void* dateTime, DateParts* parts)
{
    if (!context || !dateTime || !parts)
        return rc::Fail;
    if (type != type::DateTime && type != type::Date && type != type::Time)
        return rc::Fail;
    const auto& value = *static_cast<const DateTimeValue*>(dateTime);
    *parts = {};
    parts->year = value.year;
    parts->month = value.month ? value.month - 1 : 0;
    parts->day = value.day;
    parts->hour = value.hour;
    parts->minute = value.minute;
    parts->second = value.second;
    parts->millisecond = static_cast<int32_t>(value.microsecond / 1000);
    parts->microsecond = static_cast<int32_t>(value.microsecond);
    if (value.month >= 1 && value.day >= 1) {
        const int64_t day = DayNumber(value.year, value.month, value.day);
        parts->weekday = static_cast<int32_t>(((day % 7) + 11) % 7); // 1970-01-01 was a Thursday
        parts->dayOfYear = static_cast<int32_t>(day - DayNumber(value.year, 1, 1) + 1);
    }
    return rc::Succeed;
}

} // extern "C"
