/*
 * Saves a window with a quoted button text through the painter, checks that the source holds the
 * quotes as ~", and reopens it to see the text return.
 */
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using WindowPainter = PainterTest;

TEST_F(WindowPainter, ANewWindowWithAButtonIsSavedAndComesBack)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {40, 40});
    painter.SetProperty(L"Text", L"Say \"hello\"");
    SaveScreenshot(L"window-painter");
    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(L"w_first");
    ide.Sheet(L"w_first");
    const std::wstring saved = Source(L"w_first");
    EXPECT_CONTAINS(saved, L"string text = \"Say ~\"hello~\"\"");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_first");
    // The click falls on the button placed at 40,40, so Property reads that button's text.
    reopened.ClickSurface({50, 50});
    EXPECT_BECOMES(reopened.Property(L"Text"), L"Say \"hello\"");
    // Changing the text and changing it back must leave the saved source identical.
    reopened.SetProperty(L"Text", L"Other");
    reopened.SetProperty(L"Text", L"Say \"hello\"");
    reopened.Command(cmd::Save);
    EXPECT_EQ(Source(L"w_first"), saved);
}

} // namespace
} // namespace kz::test
