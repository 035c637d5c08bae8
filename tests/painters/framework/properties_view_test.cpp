/*
 * Drives a painter's property grid through real clicks and keystrokes, and checks it by reading
 * property values back. A test opens a window, selects something on the surface, moves to a
 * property by name and types, so keys go to whichever property was reached last. The undo menu
 * text shows whether a step was recorded. EXPECT_BECOMES stands where the grid or surface may need
 * time to catch up.
 */
#include "support/window.h"
#include "tests/painters/painter_fixture.h"

#include <commctrl.h>

namespace kz::test {
namespace {

using PropertiesView = PainterTest;

TEST_F(PropertiesView, ShowsTheWindowThenTheControlThatIsClicked)
{
    const PainterDriver painter = OpenWindow();
    SaveScreenshot(L"properties-of-window");
    EXPECT_BECOMES(painter.Property(L"Title"), L"Sample window");
    EXPECT_EQ(painter.Property(L"WindowType"), L"Main!");
    EXPECT_EQ(painter.Property(L"Visible"), L"true");
    painter.ClickSurface(kButton);
    SaveScreenshot(L"properties-of-button");
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    EXPECT_EQ(painter.Property(L"Enabled"), L"true");
    // Selecting a control must not count as a change.
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

TEST_F(PropertiesView, IsWorkedByKeyboardAndEachChangeIsUndone)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    painter.GoToProperty(L"Text");
    Type(L"Dropped");
    // Escape drops the typed text but stays on the property, so the next typing needs no second
    // GoToProperty.
    Press(VK_ESCAPE);
    EXPECT_EQ(painter.Property(L"Text"), L"Push");
    Type(L"Kept\n");
    painter.GoToProperty(L"Enabled");
    Type(L" ");
    EXPECT_EQ(painter.Property(L"Enabled"), L"false");
    painter.SetProperty(L"Width", L"wide");
    AnswerDialog(L"'wide' is not a valid value for Width.");

    // Only two steps exist, Text and then Enabled: neither the escaped text nor the refused width
    // left one. The first undo therefore restores Enabled, the second Text.
    Press('Z', {VK_CONTROL});
    EXPECT_BECOMES(painter.Property(L"Enabled"), L"true");
    EXPECT_EQ(painter.Property(L"Text"), L"Kept");
    Press('Z', {VK_CONTROL});
    EXPECT_BECOMES(painter.Property(L"Text"), L"Push");
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

TEST_F(PropertiesView, AChangeOfSeveralControlsIsOneStep)
{
    const PainterDriver painter = NewWindowWithTwoTexts();
    painter.Command(cmd::BorderLowered);
    EXPECT_EQ(UndoText(), L"&Undo Property Change");
    const std::wstring lowered = painter.Property(L"BorderStyle");
    // The first letter is left out so that either case matches.
    EXPECT_CONTAINS(lowered, L"owered");
    painter.GoToProperty(L"BorderStyle");
    Press(VK_F4);
    SaveScreenshot(L"properties-of-several");
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_NE(painter.Property(L"BorderStyle"), lowered);
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"BorderStyle"), lowered);
}

TEST_F(PropertiesView, ItemsAreTypedIntoATableAndAColorIsChosenInADialog)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolListBox, {16, 16});
    painter.GoToProperty(L"BackColor");
    Type(L"1, 2, 3\n");
    Press(VK_RETURN, {VK_CONTROL});
    AnswerDialog(L"Add to Custom Colors");
    EXPECT_EQ(painter.Property(L"BackColor"), L"1, 2, 3");

    painter.GoToProperty(L"Item");
    Press(VK_RETURN, {VK_CONTROL});
    const Control table = WaitForDialog(L"Item");
    for (const wchar_t* item : {L"Green", L"Red"}) {
        table.WithText(L"Add").Click();
        Type(item);
    }
    SaveScreenshot(L"properties-table");
    table.Push(L"OK");
    EXPECT_BECOMES(painter.Surface().OfClass(L"ListBox").Items(), std::vector<std::wstring>{L"Green", L"Red"});
}

TEST_F(PropertiesView, APropertyCutShortShowsWholeInATip)
{
    const std::wstring title(60, L'w');
    const PainterDriver painter = OpenWindow();
    painter.SetProperty(L"Title", title);
    const Control grid = painter.Properties();
    const POINT row = grid.ItemPoint(L"Title");
    // Turns an x inside the grid into a screen point on the Title row.
    const auto at = [&](int x) { return POINT{grid.ToScreen({x, 0}).x, row.y}; };
    const int width = ClientRect(grid).right;
    constexpr int kDefaultPercent = 45, kLeastPercent = 15;

    // The drag must start on the divider, at 45 percent. It stops at 15 percent: in a grid 200
    // wide it goes from 90 to 30, so x = 20 is still in the name column.
    Drag(at(width * kDefaultPercent / 100), at(0));
    MoveMouseTo(at(20));
    EXPECT_BECOMES(ShownTip(grid), L"Title");
    MoveMouseTo(at(width - 10));
    EXPECT_BECOMES(ShownTip(grid), title);
    SaveScreenshot(L"properties-value-tip");

    // With the name column widened, Title fits and needs no tip.
    Drag(at(width * kLeastPercent / 100), at(width));
    MoveMouseTo(at(20));
    EXPECT_BECOMES(ShownTip(grid), L"");
}

} // namespace
} // namespace kz::test
