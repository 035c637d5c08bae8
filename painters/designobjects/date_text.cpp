#include "painters/designobjects/date_text.h"

#include <cmath>
#include <cwchar>
#include <iterator>

namespace kz {
namespace {

constexpr size_t kLongestText = 99;
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 2999;

// A missing field leaves the default; one that is not a number reads as 0.
double TakeNumber(std::wstring_view& rest, std::wstring_view separators, double absent)
{
    rest.remove_prefix(std::min(rest.find_first_not_of(separators), rest.size()));
    const std::wstring token(rest.substr(0, rest.find_first_of(separators)));
    rest.remove_prefix(token.size());
    return token.empty() ? absent : wcstod(token.c_str(), nullptr);
}

// What is out of range becomes a number that no field accepts.
WORD AsField(double number)
{
    return number >= 0 && number <= kLastYear ? static_cast<WORD>(number) : USHRT_MAX;
}

// Some systems let 29 February pass in any year, and make it 1 March.
bool Exists(const SYSTEMTIME& time)
{
    FILETIME instant{};
    SYSTEMTIME again{};
    return SystemTimeToFileTime(&time, &instant) && FileTimeToSystemTime(&instant, &again) && again.wDay == time.wDay;
}

} // namespace

std::optional<CalendarTime> ParseCalendarTime(std::wstring_view dateText, bool withTime)
{
    if (dateText.size() > kLongestText)
        return std::nullopt;
    CalendarTime time{};
    time.wYear = AsField(TakeNumber(dateText, L" -", 0));
    time.wMonth = AsField(TakeNumber(dateText, L" -", 1));
    time.wDay = AsField(TakeNumber(dateText, L" -", 1));
    if (withTime) {
        time.wHour = AsField(TakeNumber(dateText, L" :", 0));
        time.wMinute = AsField(TakeNumber(dateText, L":", 0));
        const double seconds = TakeNumber(dateText, L":", 0);
        time.wSecond = AsField(seconds);
        time.wMilliseconds = std::min<WORD>(AsField((seconds - time.wSecond) * 1000 + 0.5), 999);
    }
    if (time.wYear < kFirstYear || time.wYear > kLastYear || !Exists(time))
        return std::nullopt;
    return time;
}

std::wstring GraphDateTimeText(const GraphDateTime& value)
{
    wchar_t date[16] = L"1900-01-01";
    if (value.hasDate)
        swprintf(date, std::size(date), L"%04d-%02d-%02d", value.year, value.month, value.day);
    wchar_t time[24] = L"00:00:00";
    if (value.hasTime)
        swprintf(time, std::size(time), L"%02d:%02d:%02d.%06d", value.hour, value.minute, value.second,
                 value.microsecond);
    return std::wstring(L"DateTime(") + date + L"," + time + L")";
}

std::optional<GraphDateTime> ReadGraphDateTime(std::wstring_view text)
{
    GraphDateTime value;
    double seconds = 0;
    const std::wstring copy(text);
    if (swscanf(copy.c_str(), L"DateTime(%d-%d-%d,%d:%d:%lf)", &value.year, &value.month, &value.day, &value.hour,
                &value.minute, &seconds)
        != 6)
        return std::nullopt;
    value.hasDate = true;
    value.second = static_cast<int>(seconds);
    value.microsecond = static_cast<int>(std::lround((seconds - value.second) * 1e6));
    // A time of none is written as the start of the day without a fraction; a time that is there has one.
    value.hasTime = !text.ends_with(L",00:00:00)");
    return value;
}

} // namespace kz
