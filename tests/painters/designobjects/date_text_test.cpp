#include "painters/designobjects/date_text.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(CalendarText, RefusesDatesThatDoNotExistOrLieOutOfRange)
{
    EXPECT_TRUE(ParseCalendarTime(L"2020-2-29 7:08:09.5", true));
    for (const wchar_t* refused : {L"1799-12-31", L"3000-01-01", L"2021-02-29", L"2020-01-01 25:00", L""})
        EXPECT_FALSE(ParseCalendarTime(refused, true)) << refused;
}

TEST(CalendarText, AGraphBoundIsWrittenWithNoneAsTheStartOfTheDayOrCentury)
{
    GraphDateTime value;
    EXPECT_EQ(GraphDateTimeText(value), L"DateTime(1900-01-01,00:00:00)");
    value.hasDate = true;
    value.year = 2024;
    value.month = 3;
    value.day = 7;
    EXPECT_EQ(GraphDateTimeText(value), L"DateTime(2024-03-07,00:00:00)");
    value.hasTime = true;
    value.hour = 9;
    value.minute = 5;
    value.second = 1;
    value.microsecond = 250;
    EXPECT_EQ(GraphDateTimeText(value), L"DateTime(2024-03-07,09:05:01.000250)");
    EXPECT_EQ(ReadGraphDateTime(GraphDateTimeText(value)), value);
    const auto midnight = ReadGraphDateTime(L"DateTime(2024-03-07,00:00:00)");
    ASSERT_TRUE(midnight);
    EXPECT_EQ(midnight->hour + midnight->minute + midnight->second + midnight->microsecond, 0);
    // What is read back is written again as it was: a date without a time keeps no time, a time at the start of
    // the day keeps its fraction, and a time without one gets it.
    for (const auto& [written, again] :
         {std::pair{L"DateTime(2024-03-07,00:00:00)", L"DateTime(2024-03-07,00:00:00)"},
          {L"DateTime(1900-01-01,00:00:00)", L"DateTime(1900-01-01,00:00:00)"},
          {L"DateTime(2024-03-07,00:00:00.000000)", L"DateTime(2024-03-07,00:00:00.000000)"},
          {L"DateTime(1900-01-01,09:05:01)", L"DateTime(1900-01-01,09:05:01.000000)"}}) {
        const auto read = ReadGraphDateTime(written);
        ASSERT_TRUE(read) << written;
        EXPECT_EQ(GraphDateTimeText(*read), again) << written;
    }
}

} // namespace
} // namespace kz::test
