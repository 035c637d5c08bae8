/*
 * Drives the window painter through its commands and judges the result by the source it saves. The
 * tests cover copying, cutting and pasting of controls, clipboard data from elsewhere, and tab
 * pages with controls on them. Names in the saved source, such as cb_2 or tabpage_3, show what was
 * made and where it belongs.
 */
#include "support/clipboard.h"
#include "tests/surface/surface_fixture.h"

namespace kz::test {
namespace {

class SurfaceClipboard : public SurfaceTest {
protected:
    static constexpr POINT kFirstTab{40, 26};
    static constexpr POINT kOnPage{60, 100};

    // tab_1 with two pages, and a button on the second.
    PainterDriver NewWindowWithTab()
    {
        const PainterDriver painter = NewWindow();
        painter.Place(cmd::ToolTab, {16, 16});
        // The new page becomes tabpage_2 and is the one in front, so the button placed next lands
        // on it and not on the first page.
        ChooseFromContextMenu(painter, {200, 24}, cmd::InsertTabPage);
        painter.Place(cmd::ToolCommandButton, kOnPage);
        return painter;
    }

    static void ChooseFromContextMenu(const PainterDriver& painter, POINT point, UINT command)
    {
        RightClickAt(painter.Surface().ToScreen(point));
        SaveScreenshot(Format(L"surface-menu-%d", command));
        // The menu is opened only for the picture. Escape closes it and the command then goes to
        // the painter directly.
        Press(VK_ESCAPE);
        painter.Command(command);
    }
};

TEST_F(SurfaceClipboard, APastedControlHasANewNameAndTheValuesAndScript)
{
    const PainterDriver painter = OpenScripted(L"w_pasting");
    painter.ClickSurface(kButton);
    painter.Command(cmd::Copy);
    painter.Command(cmd::Paste);

    const std::wstring source = Save(L"w_pasting");
    EXPECT_CONTAINS(Declaration(source, L"cb_2"), L"Text = \"Push\"");
    // The first and last places differ only when the text occurs at least twice, once for the
    // button and once for its copy. Were it missing, both searches would give npos and the check
    // would fail.
    EXPECT_NE(source.find(L"Visible = false"), source.rfind(L"Visible = false"));
}

TEST_F(SurfaceClipboard, ACutControlCanBePastedInAnotherPainter)
{
    const PainterDriver from = OpenScripted(L"w_giver");
    from.ClickSurface(kButton);
    from.Command(cmd::Cut);
    Save(L"w_giver");

    NewWindow().Command(cmd::Paste);
    const std::wstring source = SaveAs(L"w_taker");
    EXPECT_CONTAINS(Declaration(source, L"cb_1"), L"Text = \"Push\"");
    EXPECT_CONTAINS(source, L"Visible = false");
}

TEST_F(SurfaceClipboard, ControlsFromAnotherProcessAreRefused)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    painter.Command(cmd::Copy);
    ide.Run([&](tagThis*) {
        Clipboard clipboard(ide.Frame());
        const UINT format = EnumClipboardFormats(0);
        // The size and format stay the same and only the bytes change, so the refusal cannot come
        // from the length. The size is read before the clipboard is emptied.
        const std::string foreign(clipboard.Get(format)->size(), '\x11');
        clipboard.Empty();
        clipboard.Put(format, foreign);
    });
    painter.Command(cmd::Paste);
    AnswerDialog(L"You can paste controls only into the same process");
    // The one button is the original; nothing was added to it.
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 1u);
}

TEST_F(SurfaceClipboard, AControlOnAPageStaysThere)
{
    const PainterDriver painter = NewWindowWithTab();
    SaveScreenshot(L"surface-tab");
    const std::wstring source = SaveAs(L"w_pages");
    EXPECT_CONTAINS(source, L"type tabpage_2 from userobject within tab_1");
    EXPECT_CONTAINS(source, L"type cb_1 from commandbutton within tabpage_2");
    painter.Close();

    OpenWindow(L"w_pages");
    // Saving under another name changes the name in the source, so it is put back before the two
    // texts are compared.
    EXPECT_EQ(ReplaceAll(SaveAs(L"w_pages_again"), L"w_pages_again", L"w_pages"), source);
}

TEST_F(SurfaceClipboard, APageTravelsWithItsControlsAndSoDoesATab)
{
    const PainterDriver painter = NewWindowWithTab();
    ChooseFromContextMenu(painter, {200, 70}, cmd::CopyTabPage);
    painter.ClickSurface({200, 24});
    painter.Command(cmd::Paste);
    painter.ClickSurface({220, 24});
    painter.Command(cmd::Copy);
    painter.ClickSurface({400, 300});
    painter.Command(cmd::Paste);

    const std::wstring source = SaveAs(L"w_more_pages");
    // The pasted page is tabpage_3 with cb_2 on it. The copied tab then has three pages, which
    // become tabpage_4 to tabpage_6 in tab_2, and its two buttons become cb_3 and cb_4, the last
    // on tabpage_6.
    EXPECT_CONTAINS(source, L"type cb_2 from commandbutton within tabpage_3");
    EXPECT_CONTAINS(source, L"type tabpage_6 from userobject within tab_2");
    EXPECT_CONTAINS(source, L"type cb_4 from commandbutton within tabpage_6");
}

} // namespace
} // namespace kz::test
