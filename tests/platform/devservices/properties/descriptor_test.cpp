/*
 * Turns tab-separated lines of Key=value parts into property row descriptors and checks what the
 * rows then do with text. The tests go through Described, which applies one line to a new
 * Descriptor, and then read its fields or call Parse for typed text and Display for a stored
 * value. Where a row takes its choices from an enumeration, the test hands them over with
 * TakeEnumeration after the line has been applied. The last test uses the descriptor to write a
 * table as an array literal and read it back.
 */
#include "platform/devservices/properties/descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kz {
namespace {

// Builds a new Descriptor for each call, so no key of one case can carry over into the next.
Descriptor Described(const wchar_t* text)
{
    Descriptor descriptor;
    descriptor.Apply(text);
    return descriptor;
}

TEST(Descriptor, TurnsWhatIsTypedIntoAValueAndShowsIt)
{
    // Items and Values pair up by position: Raised is shown for styleraised!, and typing it in
    // another case still finds it.
    constexpr wchar_t kBorders[] = L"Style=SingleChoice\tItems=Box|Raised\tValues=stylebox!|styleraised!";
    // The listed values are the shown sizes negated, and a typed size that is not listed follows
    // the same rule: 13 is stored as -13 and shown as 13.
    constexpr wchar_t kSizes[] = L"Style=EditMenu\tDataType=Integer\tItems=8|10\tValues=-8|-10";
    // A null value means that Parse must refuse the text, and then nothing is displayed. Colours
    // are numbers with red in the lowest byte, so #010203 is 1 + 2 * 256 + 3 * 65536 = 197121 and
    // is shown as 1, 2, 3.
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
        // Display is given the expected value and not the result of Parse, so a wrong parse does
        // not blur this check.
        EXPECT_EQ(value ? descriptor.Display(value) : L"", shown ? shown : L"") << typed;
    }
}

// An enumerated row names each value once, by the name written last for it, with the picture of its place.
TEST(Descriptor, AnEnumeratedRowOffersItsEnumerationWithPictures)
{
    // Images holds the picture set, the picture width and then one picture for each place in the
    // list; -1 stands for no picture.
    Descriptor lines = Described(L"Style=Enum\tLabel=Frame\tSystemType=LineStyle\tImages=102|24|0|1|2|3|4|-1");
    EXPECT_EQ(lines.style, RowStyle::Choice);
    EXPECT_EQ(lines.systemType, L"LineStyle");
    EXPECT_EQ(lines.pictureSet, 102);
    EXPECT_EQ(lines.pictureWidth, 24);
    // Seven names share six values: Transparent comes after NoLine for 5 and replaces it.
    lines.TakeEnumeration({{L"Continuous", 0},
                           {L"Dash", 1},
                           {L"Dot", 2},
                           {L"DashDot", 3},
                           {L"DashDotDot", 4},
                           {L"NoLine", 5},
                           {L"Transparent", 5}});
    ASSERT_EQ(lines.choices.size(), 6u);
    // The names arrive bare and are offered with an exclamation mark, which Parse and Display then
    // use as well.
    EXPECT_EQ(lines.choices[1].text, L"Dash!");
    EXPECT_EQ(lines.choices[1].picture, 1);
    EXPECT_EQ(lines.choices[5].picture, -1);
    EXPECT_EQ(lines.Display(L"5"), L"Transparent!");
    EXPECT_EQ(lines.Parse(L"dashdot!"), L"3");
    // A value outside the choices shows as no value.
    EXPECT_EQ(lines.Display(L"9"), L"");
    // The picture goes by place, not by value: Center! stands first and gets 2, although its value
    // is 1.
    EXPECT_EQ(Described(L"Style=SingleChoice\tItems=Center!|Left!\tValues=1|0\tImages=106|16|2|0").choices[0].picture,
              2);
}

// A font row is edited as the part of the font it names.
TEST(Descriptor, AFontRowIsEditedAsItsPartOfTheFont)
{
    // Only the character set and the family name an enumeration; a part that is not recognised,
    // such as Shadow, falls back to a text row.
    const struct {
        const wchar_t* part;
        RowStyle style;
        const wchar_t* enumeration;
    } cases[] = {
        {L"FaceName", RowStyle::FontName, L""},
        {L"TextSize", RowStyle::EditMenu, L""},
        {L"Weight", RowStyle::Boolean, L""},
        {L"UnderLine", RowStyle::Boolean, L""},
        {L"BackColor", RowStyle::Color, L""},
        {L"Escapement", RowStyle::Number, L""},
        {L"FontCharSet", RowStyle::Choice, L"FontCharSet"},
        {L"FontFamily", RowStyle::Choice, L"FontFamily"},
        {L"Shadow", RowStyle::Text, L""},
    };
    for (const auto& [part, style, enumeration] : cases) {
        const Descriptor descriptor = Described((std::wstring(L"Style=Font\tFontProperty=") + part).c_str());
        EXPECT_EQ(descriptor.style, style) << part;
        EXPECT_EQ(descriptor.systemType, enumeration) << part;
    }
    const Descriptor size = Described(L"Style=Font\tFontProperty=TextSize");
    // Stops the test here if there are no sizes, since front() of an empty vector is undefined.
    ASSERT_FALSE(size.choices.empty());
    EXPECT_EQ(size.choices.front().value, L"8");
    EXPECT_EQ(Described(L"Style=Font\tFontProperty=Escapement").Parse(L"x"), std::nullopt);
    // A font's colour is offered transparent only where the row says so.
    const auto offersTransparent = [](const wchar_t* text) {
        return std::ranges::any_of(Described(text).choices, [](const Choice& c) { return c.text == L"Transparent"; });
    };
    EXPECT_FALSE(offersTransparent(L"Style=Font\tFontProperty=TextColor"));
    EXPECT_TRUE(offersTransparent(L"Style=Font\tFontProperty=BackColor\tShowTransparent=true"));
    EXPECT_TRUE(offersTransparent(L"Style=Color"));
}

// A divider with no text is a plain line above the row; without the key there is none.
TEST(Descriptor, ADividerIsKeptEvenWhenItHasNoText)
{
    EXPECT_EQ(Described(L"Label=Label\tDivider=").divider, std::optional<std::wstring>(L""));
    EXPECT_EQ(Described(L"Label=AutoScale\tDivider=Scale").divider, std::optional<std::wstring>(L"Scale"));
    EXPECT_EQ(Described(L"Label=RoundTo").divider, std::nullopt);
}

TEST(Descriptor, TableCellsSurviveAnArrayLiteral)
{
    const Descriptor descriptor = Described(L"Style=Grid\tHeaders=Item");
    // The cells hold what could break the literal: a comma, quotes, nothing at all, a tilde, a tab
    // and a closing brace.
    const TableRows rows = {{L"a, \"b\""}, {L""}, {L"~\t}"}};
    // Inside the quotes a quote becomes ~", a tilde ~~ and a tab ~t, while the comma and the brace
    // stay as they are.
    EXPECT_EQ(WriteTable(descriptor, rows), LR"({"a, ~"b~"","","~~~t}"})");
    EXPECT_EQ(ReadTable(descriptor, WriteTable(descriptor, rows)), rows);
}

} // namespace
} // namespace kz
