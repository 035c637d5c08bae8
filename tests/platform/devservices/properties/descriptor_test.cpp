#include "platform/devservices/properties/descriptor.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

Descriptor Described(const wchar_t* text)
{
    Descriptor descriptor;
    descriptor.Apply(text);
    return descriptor;
}

TEST(Descriptor, TurnsWhatIsTypedIntoAValueAndShowsIt)
{
    constexpr wchar_t kBorders[] = L"Style=SingleChoice\tItems=Box|Raised\tValues=stylebox!|styleraised!";
    constexpr wchar_t kSizes[] = L"Style=EditMenu\tDataType=Integer\tItems=8|10\tValues=-8|-10";
    const struct {
        const wchar_t *descriptor, *typed, *value, *shown;
    } cases[] = {
        {L"Style=Number\tMin=1\tMax=9", L" 9 ", L"9", L"9"},
        {L"Style=Number\tMin=1\tMax=9", L"10", nullptr, nullptr},
        {L"Style=Number", L"1x", nullptr, nullptr},
        {L"Style=Number", L"99999999999999999999", nullptr, nullptr},
        {L"Style=EditText\tMax=3\tLower=true", L"AbC", L"abc", L"abc"},
        {L"Style=EditText\tMax=3", L"abcd", nullptr, nullptr},
        {kBorders, L"raised", L"styleraised!", L"Raised"},
        {kBorders, L"sunken", nullptr, nullptr},
        {kSizes, L"13", L"-13", L"13"},
        {L"Style=Color", L"red", L"255", L"Red"},
        {L"Style=Color", L"#010203", L"197121", L"1, 2, 3"},
        {L"Style=Color", L"1, 2, 256", nullptr, nullptr},
    };
    for (const auto& [text, typed, value, shown] : cases) {
        const Descriptor descriptor = Described(text);
        EXPECT_EQ(descriptor.Parse(typed), value ? std::optional<std::wstring>(value) : std::nullopt) << typed;
        EXPECT_EQ(value ? descriptor.Display(value) : L"", shown ? shown : L"") << typed;
    }
}

TEST(Descriptor, TableCellsSurviveAnArrayLiteral)
{
    const Descriptor descriptor = Described(L"Style=Grid\tHeaders=Item");
    const TableRows rows = {{L"a, \"b\""}, {L""}, {L"~\t}"}};
    EXPECT_EQ(WriteTable(descriptor, rows), LR"({"a, ~"b~"","","~~~t}"})");
    EXPECT_EQ(ReadTable(descriptor, WriteTable(descriptor, rows)), rows);
}

} // namespace
} // namespace kz
