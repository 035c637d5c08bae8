// The statements that add objects inside a form control, and the border names of the settings for new objects.

#include "painters/formpainter/form_create.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

TEST(FormCreate, EachKindIsCreatedWithItsDefaultsAndOnlyDrawnObjectsGetTheBackgroundDefaults)
{
    struct Case {
        DrawingTool tool;
        const wchar_t* starts;
        const wchar_t* holds;
        bool background;
    };
    constexpr Case kCases[] = {
        {DrawingTool::Line, L"create line(band=detail name=n ", L"x1='10' x2='40' y1='20' y2='45' ", true},
        {DrawingTool::Oval, L"create ellipse(", L"brush.hatch='6' brush.color='255' pen.style='0' ", true},
        {DrawingTool::Rectangle, L"create rectangle(", L"pen.width='1' pen.color='65280' ", true},
        {DrawingTool::RoundRectangle, L"create roundrectangle(", L"ellipsewidth='60'", true},
        {DrawingTool::Text, L"create text(band=detail name=n ", L"text='It~'s')", true},
        {DrawingTool::Picture, L"create bitmap(", L"border='2' filename='')", false},
        {DrawingTool::ComputedField, L"create compute(", L"format='[GENERAL]' expression='' border='1')", true},
        {DrawingTool::Column, L"create column(band=detail id=3 name=n x='10' y='20'  tooltip.enabled=",
         L"height='25' width='30' format='[GENERAL]' border='1' tabsequence=999 )", true},
    };
    for (const Case& test : kCases) {
        const NewInnerObject object{.tool = test.tool,
                                    .name = L"n",
                                    .x = 10,
                                    .y = 20,
                                    .width = 30,
                                    .height = 25,
                                    .textColor = 255,
                                    .backColor = 65280,
                                    .text = L"It's",
                                    .columnId = 3,
                                    .tabSequence = 999};
        const std::wstring statement = CreateStatement(object);
        EXPECT_TRUE(statement.starts_with(test.starts)) << statement;
        EXPECT_NE(statement.find(test.holds), std::wstring::npos) << statement;
        EXPECT_NE(statement.find(L"tooltip.delay.visible=\"32000\""), std::wstring::npos) << statement;
        EXPECT_EQ(statement.find(L"background.gradient.scale=\"100\"") != std::wstring::npos, test.background)
            << statement;
        EXPECT_TRUE(statement.ends_with(L")")) << statement;
    }
}

TEST(FormCreate, BordersAreNamedInAnyCase)
{
    constexpr std::pair<const wchar_t*, int> kCases[] = {
        {L"Shadow Box", 1}, {L"box", 2},  {L"UNDERLINE", 4}, {L"3-D Lowered", 5},
        {L"3-d raised", 6}, {L"None", 0}, {L"", 0},          {L"Boxes", 0},
    };
    for (const auto& [name, border] : kCases)
        EXPECT_EQ(BorderByName(name), border) << name;
}

} // namespace
} // namespace kz::form
