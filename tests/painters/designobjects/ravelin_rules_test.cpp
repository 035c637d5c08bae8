/*
 * Checks the column rules of rvrules against exact results, from the style type read out of flag
 * bits to the masks and formats offered for a column. The first four tests are pure calls over
 * tables of inputs and need no window. The last one builds a live control, sends it the text made
 * by Assignment through rve_Modify and reads it back with rve_Describe, so it also covers the
 * escaping on the way.
 */
#include <gtest/gtest.h>

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "painters/designobjects/ravelin_rules.h"
#include "support/text.h"

namespace kz::test {
namespace {

using namespace rvrules;

TEST(RavelinColumnRules, TheStyleTypeIsTheFirstStyleBitInTheChoicesOrder)
{
    // Rows with two bits fix the order: CheckBox with ThreeStates gives 4 and EditMask with
    // RadioButtons gives 32, so one bit decides and the two are not added up. No bits at all gives
    // 1, the same as Edit.
    const std::pair<DWORD, const wchar_t*> cases[] = {
        {rves::CheckBox | rves::ThreeStates, L"4"},
        {rves::DropDownObject | rves::DropDownList, L"16"},
        {rves::EditMask | rves::RadioButtons, L"32"},
        {rves::RichText, L"128"},
        {rves::Edit, L"1"},
        {0, L"1"},
    };
    for (const auto& [flags, value] : cases)
        EXPECT_EQ(StyleTypeValue(flags), value) << std::hex << flags;
}

TEST(RavelinColumnRules, EditMaskStylesAreOfferedForTheirOwnDataTypeOnly)
{
    struct Case {
        int styleType;
        const wchar_t* styleDataType;
        int columnType;
        bool offered;
    };
    // Style type 90 compares data types: 2 is offered to a Date column and refused to a Text one,
    // while an empty data type is offered to Text. Style type 85 is offered to Text even with data
    // type 2.
    const Case cases[] = {
        {90, L"2", rvdt::Date, true},     {90, L"2", rvdt::Text, false}, {90, L"1", 12, true},
        {90, L"4", rvdt::DateTime, true}, {90, L"", rvdt::Text, true},   {90, L"5", 99, false},
        {85, L"2", rvdt::Text, true},
    };
    for (const Case& row : cases)
        EXPECT_EQ(OffersStyle(row.styleType, row.styleDataType, row.columnType), row.offered)
            << row.styleDataType << " " << row.columnType;
}

TEST(RavelinColumnRules, MasksFollowTheColumnsType)
{
    EXPECT_STREQ(MaskChoicesFor(rvdt::Text).defaultMask, L"XXXXXXXXXXXXXXXXXXXX");
    EXPECT_TRUE(std::wstring_view(MaskChoicesFor(rvdt::Text).choices).starts_with(L"Style=EditMenu\tItems=! - Upper"));
    EXPECT_STREQ(MaskChoicesFor(rvdt::Text).spinDescriptor, L"");
    EXPECT_STREQ(MaskChoicesFor(rvdt::Date).defaultMask, L"mm/dd/yy");
    EXPECT_NE(std::wstring_view(MaskChoicesFor(rvdt::Date).spinDescriptor).find(L"UI=Date\t"), std::wstring_view::npos);
    EXPECT_STREQ(MaskChoicesFor(13).defaultMask, L"###,###.00");
    EXPECT_STREQ(MaskChoicesFor(rvdt::Time).defaultMask, L"hh:mm:ss:fff");
    EXPECT_STREQ(MaskChoicesFor(rvdt::DateTime).defaultMask, L"mm/dd/yy hh:mm:ss:fff");
    EXPECT_STREQ(MaskChoicesFor(0).defaultMask, L"");

    using Bounds = std::optional<std::pair<std::wstring, std::wstring>>;
    EXPECT_EQ(ParseSpinRange(L"1~~10"), (Bounds{{L"1", L"10"}}));
    // The parting mark is a double tilde, so the single one before the 5 stays in the lower bound.
    // Text without the mark gives no range, even when it is a number.
    EXPECT_EQ(ParseSpinRange(L"~5~~7"), (Bounds{{L"~5", L"7"}}));
    EXPECT_EQ(ParseSpinRange(L"10"), Bounds{});
    EXPECT_EQ(ParseSpinRange(L""), Bounds{});
}

TEST(RavelinColumnRules, FormatKindsAndChoices)
{
    // The computed flag can change the answer: real gives 81 for a plain column and 0 for a
    // computed one. Names are matched by case, so Date gives 0 where date gives 82.
    const std::tuple<const wchar_t*, bool, int> kinds[] = {
        {L"char(20)", false, 80}, {L"timestamp", false, 80},  {L"datetime", false, 84}, {L"date", false, 82},
        {L"time", false, 83},     {L"decimal(2)", false, 81}, {L"long", true, 81},      {L"real", false, 81},
        {L"real", true, 0},       {L"Date", false, 0},        {L"blob", false, 0},
    };
    for (const auto& [type, computed, kind] : kinds)
        EXPECT_EQ(FormatKind(type, computed), kind) << type << computed;

    const DisplayFormat formats[] = {
        {L"US date", L"mm/dd/yyyy", 82}, {L"ISO date", L"yyyy-mm-dd", 82}, {L"Money", L"#,##0.00", 81}};
    // The current format, passed last, is added only when the list lacks it: mm/dd/yyyy is already
    // there, while 0.000 in the next call is not and goes to the end.
    EXPECT_EQ(FormatChoices(formats, 82, L"mm/dd/yyyy"),
              L"Style=EditMenu\tItems=US date|ISO date\tValues=mm/dd/yyyy|yyyy-mm-dd");
    EXPECT_EQ(FormatChoices(formats, 81, L"0.000"), L"Style=EditMenu\tItems=Money|0.000\tValues=#,##0.00|0.000");
    EXPECT_EQ(FormatChoices(formats, 80, L""), L"Style=EditMenu\tItems=[General]\tValues=[General]");
    EXPECT_EQ(FormatChoices({}, 83, L"hh:mm"), L"Style=EditMenu\tItems=hh:mm|[General]\tValues=hh:mm|[General]");
    EXPECT_EQ(FormatChoices({}, 83, L"[General]"), L"Style=EditMenu\tItems=[General]\tValues=[General]");

    const std::wstring factoids = FactoidChoices();
    // Cutting before the values leaves the labels, but the first one still carries the Style and
    // Items prefix.
    const auto labels = Split(factoids.substr(0, factoids.find(L"\tValues=")), L'|');
    EXPECT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), L"Style=EditMenu\tItems=Default");
    EXPECT_EQ(labels.back(), L"Traditional Chinese Common");
    EXPECT_TRUE(factoids.ends_with(L"|CHS_COMMON|CHT_COMMON"));
}

// A rule with quotes and tildes reaches the object as typed, and one the object refuses changes nothing.
TEST(RavelinColumnRules, AValidationRuleKeepsItsQuotesAndTildes)
{
    const HWND parent =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    RavelinObject* object = rve_ObjectCreate(L"ravelin(style=grid) detail(height=20) "
                                             L"table(column=(type=char(10) name=code update=yes)) "
                                             L"column(band=detail id=1 name=code x=0 width=80)",
                                             nullptr, 0);
    ASSERT_TRUE(object);
    const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 180, 80, parent, 1, nullptr, object);
    const std::wstring rule = L"code <> 'x~y' and match(code, \"^[A-Z]\")";
    EXPECT_EQ(rve_Modify(grid, Assignment(L"code", L"validation", rule).c_str()), nullptr);
    wchar_t* stored = rve_Describe(grid, L"code.validation");
    EXPECT_EQ(OrEmpty(stored), rule);
    rve_FreeString(stored);

    // The first assignment is good and the second names an object that does not exist. Both travel
    // in one call, so validationmsg must still be unset afterwards, which reads as a text starting
    // with a question mark.
    wchar_t* error = rve_Modify(grid, (Assignment(L"code", L"validationmsg", L"fine") + L" nothing.x=1").c_str());
    EXPECT_NE(error, nullptr);
    rve_FreeString(error);
    stored = rve_Describe(grid, L"code.validationmsg");
    EXPECT_TRUE(std::wstring_view(OrEmpty(stored)).starts_with(L"?"));
    rve_FreeString(stored);
    // Destroying the parent destroys its child, the grid, as well.
    DestroyWindow(parent);
}

} // namespace
} // namespace kz::test
