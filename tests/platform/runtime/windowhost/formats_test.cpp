/*
 * Checks that pixel and unit conversions undo each other, that a window frame added to a size can
 * be taken off again, and that edit masks format text and judge dates.
 */
#include "kz/runtime/units.h"
#include "platform/runtime/windowhost/mask_format.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(Units, ConversionsAreReversible)
{
    for (const int pixels : {-7, 0, 1, 333})
        EXPECT_EQ(vm_PixelsToUnits(vm_PixelsToUnits(pixels, UnitConversion::XToUnits), UnitConversion::XToPixels),
                  pixels);

    int width = 300, height = 200;
    // Both passes change the same two variables, so RemoveFrame starts from what AddFrame left and
    // must come back to 300 by 200.
    for (const FrameSizing sizing : {FrameSizing::AddFrame, FrameSizing::RemoveFrame})
        vm_CalcWindowFrameSize(WS_OVERLAPPEDWINDOW | WS_VSCROLL, WS_EX_CLIENTEDGE, &width, &height, true, sizing);
    EXPECT_EQ(std::pair(width, height), std::pair(300, 200));
}

TEST(EditMask, FormatsAndChecks)
{
    EXPECT_EQ(vm::MaskFormat(MaskDataType::String, L"(###) !!").Apply(L"123ab"), L"(123) AB");
    EXPECT_EQ(vm::MaskFormat(MaskDataType::Numeric, L"#,##0.00").Apply(L"-1234.567"), L"-1,234.57");
    const vm::MaskFormat date(MaskDataType::Date, L"dd/mm/yyyy");
    // Only the leap year 2020 has this day, so the year counts too.
    EXPECT_TRUE(date.IsValid(L"29/02/2020"));
    EXPECT_FALSE(date.IsValid(L"29/02/2021"));
}

} // namespace
} // namespace kz::test
