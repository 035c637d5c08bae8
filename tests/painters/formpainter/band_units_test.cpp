#include "painters/formpainter/band_units.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

TEST(BandUnits, AHeightIsShownInInchesOrCentimetresAndReadBackInTheObjectsUnits)
{
    const struct {
        int length;
        int objectUnits;
        BandUnit unit;
        const wchar_t* shown;
    } cases[] = {
        {96, 0, BandUnit::Inches, L"1"},         {20, 0, BandUnit::Inches, L"0.208"},
        {48, 0, BandUnit::Centimeters, L"1.27"}, {250, 2, BandUnit::Inches, L"0.25"},
        {1000, 3, BandUnit::Centimeters, L"1"},  {2540, 3, BandUnit::Inches, L"1"},
        {0, 0, BandUnit::Inches, L"0"},
    };
    for (const auto& [length, objectUnits, unit, shown] : cases) {
        EXPECT_EQ(BandLengthText(length, objectUnits, unit), shown) << length;
        EXPECT_EQ(BandLengthFromText(shown, objectUnits, unit), length) << shown;
    }
    EXPECT_EQ(BandLengthFromText(L"0.5 ", 0, BandUnit::Inches), 48);
    for (const wchar_t* typed : {L"", L"abc", L"1x", L"1e99"})
        EXPECT_EQ(BandLengthFromText(typed, 0, BandUnit::Inches), std::nullopt) << typed;
}

} // namespace
} // namespace kz::form
