/*
 * Opens the sample window in the window painter and checks what the properties view shows before
 * and after a click on the surface.
 */
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using PropertiesView = PainterTest;

TEST_F(PropertiesView, ShowsTheWindowThenTheControlThatIsClicked)
{
    const PainterDriver painter = OpenWindow();
    SaveScreenshot(L"properties-of-window");
    EXPECT_BECOMES(painter.Property(L"Title"), L"Sample window");
    painter.ClickSurface(kButton);
    SaveScreenshot(L"properties-of-button");
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    EXPECT_EQ(painter.Property(L"Enabled"), L"true");
    // Selecting a control is no change to undo.
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

} // namespace
} // namespace kz::test
