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

} // namespace
} // namespace kz::test
