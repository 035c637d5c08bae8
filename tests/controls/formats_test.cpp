/*
 * Checks unit conversion, list parsing, date parsing and edit masks against literal values, each
 * test on its own with no shared state, while ItemsOf turns parsed items into strings that can be
 * compared.
 */
#include "kz/runtime/units.h"
#include "painters/designobjects/control_services.h"
#include "painters/designobjects/date_text.h"
#include "platform/runtime/windowhost/mask_format.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

Texts ItemsOf(std::wstring_view literal)
{
    Texts items;
    for (const ControlText& item : KZWS_ParseItemList(literal))
        items.emplace_back(item.c_str());
    return items;
}

TEST(Units, ConversionsAreReversible)
{
    for (const int pixels : {-7, 0, 1, 333})
        EXPECT_EQ(vm_PixelsToUnits(vm_PixelsToUnits(pixels, UnitConversion::XToUnits), UnitConversion::XToPixels),
                  pixels);

    int width = 300, height = 200;
    // The same two variables are grown and then shrunk, so a mismatch between the two directions
    // shows as a difference from 300 by 200.
    for (const FrameSizing sizing : {FrameSizing::AddFrame, FrameSizing::RemoveFrame})
        vm_CalcWindowFrameSize(WS_OVERLAPPEDWINDOW | WS_VSCROLL, WS_EX_CLIENTEDGE, &width, &height, true, sizing);
    EXPECT_EQ(std::pair(width, height), std::pair(300, 200));
}

TEST(ArrayLiteral, ReadsTextsAndStopsAtTheEnd)
{
    // A tilde escapes the next character: b~"c~t~~ reads as b, a quote, c, a tab and one tilde.
    EXPECT_EQ(ItemsOf(LR"({"a", "b~"c~t~~",""})"), (Texts{L"a", L"b\"c\t~", L""}));
    EXPECT_EQ(ItemsOf(L"{\"open~"), Texts{L"open"});
    EXPECT_EQ(ItemsOf(L"{}"), Texts{});
    // 4 and 12 are kept and x adds no number, hence a size of 2.
    EXPECT_EQ(KZWS_ParseIntList(L"{4, 12,x}").size(), 2u);
}

TEST(CalendarText, RefusesDatesThatDoNotExistOrLieOutOfRange)
{
    EXPECT_TRUE(ParseCalendarTime(L"2020-2-29 7:08:09.5", true));
    for (const wchar_t* refused : {L"1799-12-31", L"3000-01-01", L"2021-02-29", L"2020-01-01 25:00", L""})
        EXPECT_FALSE(ParseCalendarTime(refused, true)) << refused;
}

TEST(EditMask, FormatsAndChecks)
{
    EXPECT_EQ(vm::MaskFormat(MaskDataType::String, L"(###) !!").Apply(L"123ab"), L"(123) AB");
    // Two decimals in the mask round 1234.567 up to 1,234.57.
    EXPECT_EQ(vm::MaskFormat(MaskDataType::Numeric, L"#,##0.00").Apply(L"-1234.567"), L"-1,234.57");
    const vm::MaskFormat date(MaskDataType::Date, L"dd/mm/yyyy");
    EXPECT_TRUE(date.IsValid(L"29/02/2020"));
    EXPECT_FALSE(date.IsValid(L"29/02/2021"));
}

} // namespace
} // namespace kz::test
