// The dock, the output window and the clip window in the real IDE.

#include "kz/shared/list_controls.h"
#include "shell/toolwindows/output_commands.h"
#include "shell/toolwindows/texts.h"
#include "support/clipboard.h"
#include "support/encoding.h"
#include "support/window.h"
#include "tests/harness/screenshot.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

// Supplies the places the tests aim the mouse at. Panes are looked up by id below the main frame,
// so both helpers serve docked panes; a floating one is found by its title with WaitForWindow.
class ToolWindows : public WorkspaceFixture {
protected:
    RECT Pane(int id) const { return ScreenRect(ide.Frame().Item(id)); }
    // This point lies on a caption that runs across the top, as in a side band. In a band across
    // the frame the caption is at the left and the point misses it.
    POINT Caption(int id) const { return ide.Frame().Item(id).ToScreen({40, 9}); }
};

TEST_F(ToolWindows, DockResizesFloatsAndRemembers)
{
    ide.Start();
    const RECT tree = Pane(dock::SystemTree);
    EXPECT_EQ(tree.bottom, Pane(dock::Clip).top);
    // The tree's percentage of the two heights together, with 1 of tolerance for rounding to
    // pixels.
    EXPECT_NEAR(100.0 * Height(tree) / (Height(tree) + Height(Pane(dock::Clip))), 68, 1);

    // Two pixels inside the right edge is the splitter. The panes share one band, so dragging the
    // tree's edge widens the Clip pane too.
    Drag({tree.right - 2, tree.top + 100}, {tree.right + 100, tree.top + 100});
    EXPECT_NEAR(Pane(dock::Clip).right, tree.right + 100, 15);
    // Dropped on the upper part of the tree, the pane goes before it. The drag above moved the
    // right edge, so the left and top read earlier still hold.
    Drag(Caption(dock::Clip), {tree.left + 50, tree.top + 60});
    EXPECT_EQ(Pane(dock::Clip).top, tree.top);

    ide.Command(cmd::OutputWindow);
    // The Output pane opens across the bottom and begins under the tree, at the same left edge.
    EXPECT_EQ(Pane(dock::Output).top, Pane(dock::SystemTree).bottom);
    EXPECT_EQ(Pane(dock::Output).left, tree.left);

    // With Shift held, a docked pane floats where it is dropped instead of docking there.
    Drag(Caption(dock::Clip), {600, 300}, {VK_SHIFT});
    const RECT floating = ScreenRect(WaitForWindow(L"Clip"));
    EXPECT_TRUE(PtInRect(&floating, {600, 300}));
    // With Clip floating the tree is alone in its band, so dropping it onto itself must change
    // nothing.
    const RECT alone = Pane(dock::SystemTree);
    Drag(Caption(dock::SystemTree), {alone.left + 60, alone.top + 80});
    const RECT unmoved = Pane(dock::SystemTree);
    EXPECT_TRUE(EqualRect(&unmoved, &alone));
    EXPECT_TRUE(IsWindowVisible(WaitForWindow(L"Clip")));
    EXPECT_EQ(ide.Exit(), 0u);

    // The second run has to restore the floating rectangle from what the first one stored.
    ide.Start();
    const Control frame = WaitForWindow(L"Clip");
    const RECT restored = ScreenRect(frame);
    EXPECT_TRUE(EqualRect(&restored, &floating));
    // Above the main frame, not hidden under it.
    const POINT middle{(restored.left + restored.right) / 2, (restored.top + restored.bottom) / 2};
    EXPECT_BECOMES(GetAncestor(WindowFromPoint(middle), GA_ROOT), static_cast<HWND>(frame));
    SaveScreenshot(L"pane_floating_restored");
    frame.Post(WM_CLOSE);
    // Closing hides the frame but keeps the window, which is why the same handle is visible again
    // after the menu command.
    EXPECT_FALSE(IsWindowVisible(frame));
    ide.Command(cmd::ClipWindow);
    EXPECT_TRUE(IsWindowVisible(frame));

    // The close button offers no menu; a click on it closes the pane.
    const Control treePane = ide.Frame().Item(dock::SystemTree);
    // The button is drawn from 16 to 5 pixels left of the right edge and from 3 to 14 down, so
    // this point is near its middle.
    const POINT closeButton = treePane.ToScreen({ClientRect(treePane).right - 10, 9});
    RightClickAt(closeButton);
    // That no menu appears can be judged only after the click has been handled.
    ide.Settle();
    EXPECT_EQ(ShownMenus(), 0);
    ClickAt(closeButton);
    EXPECT_FALSE(IsWindowVisible(treePane));
}

// A floating pane docks again when its frame is dragged with Shift held, here on the empty right side.
TEST_F(ToolWindows, AFloatingPaneDocksAgain)
{
    ide.Start();
    const RECT tree = Pane(dock::SystemTree);
    Drag(Caption(dock::Clip), {600, 300}, {VK_SHIFT});
    const RECT floating = ScreenRect(WaitForWindow(L"Clip"));
    SaveScreenshot(L"pane_floating");

    // A point on the floating frame's small caption; with a caption height of 20 it lies 12 pixels
    // below the top.
    const POINT caption{floating.left + 30, floating.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2};
    const RECT frame = ScreenRect(ide.Frame());
    Drag(caption, {frame.right - 40, (frame.top + frame.bottom) / 2}, {VK_SHIFT});
    const Control clip = ide.Frame().Item(dock::Clip);
    // Docking makes the pane a child of the main frame again.
    EXPECT_EQ(GetParent(clip), static_cast<HWND>(ide.Frame()));
    EXPECT_TRUE(IsWindowVisible(clip));
    EXPECT_GT(Pane(dock::Clip).left, tree.right + 100);
    // Each pane is now alone in a band at its own side, so both take the same full height.
    EXPECT_EQ(Pane(dock::SystemTree).bottom - Pane(dock::SystemTree).top,
              Pane(dock::Clip).bottom - Pane(dock::Clip).top);
    SaveScreenshot(L"pane_docked_right");
}

// A floating pane's border offers the pane's Close menu; inside the pane there is none of the dock's.
TEST_F(ToolWindows, AFloatingPaneClosesFromItsBorder)
{
    ide.Start();
    Drag(Caption(dock::Clip), {600, 300}, {VK_SHIFT});
    const Control frame = WaitForWindow(L"Clip");
    // The pane keeps its id while it floats, but it is found below the floating frame.
    const Control pane = frame.Item(dock::Clip);
    // Between the first two buttons, on the top border.
    RightClickAt(pane.ToScreen({21, 1}));
    EXPECT_BECOMES(ShownMenus(), 1);
    // The keys steer the open menu, so they are sent only after it has been seen: Down selects the
    // entry and Return runs it.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_BECOMES(IsWindowVisible(frame), FALSE);
}

// The frame's keys work in a floating pane too: Alt+F4 there is the frame's Exit.
TEST_F(ToolWindows, AltF4InAFloatingPaneExitsTheIde)
{
    ide.Start();
    Drag(Caption(dock::Clip), {600, 300}, {VK_SHIFT});
    const Control floating = WaitForWindow(L"Clip");
    const RECT frame = ScreenRect(floating);
    // Clicking the caption activates the floating frame. Keys go to the foreground window, so the
    // test waits for the frame to become that before pressing any.
    ClickAt({frame.left + 30, frame.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2});
    EXPECT_BECOMES(GetForegroundWindow(), static_cast<HWND>(floating));
    Press(VK_F4, {VK_MENU});
    // The keys have already asked the process to end, so the test just waits for it.
    EXPECT_EQ(ide.WaitForExit(), 0u);
}

// A docked pane dragged near the top or the bottom of the work area makes a band of its own there, and goes back
// beside the tree when dropped on it. A pane in a band across the frame has its caption strip at its left.
TEST_F(ToolWindows, APaneDocksAtTheTopAndTheBottomAndBack)
{
    ide.Start();
    const RECT tree = Pane(dock::SystemTree);
    // The MDI client fills what the docked panes leave free, so its rectangle is the work area.
    const RECT area = ScreenRect(ide.Frame().OfClass(L"MDIClient"));
    const LONG middle = (area.left + area.right) / 2;
    // In a band across the frame the caption strip covers x from 4 to 15, after the border of 4.
    const POINT strip{6, 30};
    Drag(Caption(dock::Clip), {middle, area.top + 20});
    EXPECT_LT(Pane(dock::Clip).bottom, (area.top + area.bottom) / 2);
    EXPECT_GT(Width(Pane(dock::Clip)), 2 * Width(tree));
    SaveScreenshot(L"pane_docked_top");

    // The top band has taken room from the work area, so the rectangle is read again before aiming
    // at its bottom.
    const RECT top = ScreenRect(ide.Frame().OfClass(L"MDIClient"));
    Drag(ide.Frame().Item(dock::Clip).ToScreen(strip), {middle, top.bottom - 20});
    EXPECT_GT(Pane(dock::Clip).top, (top.top + top.bottom) / 2);
    EXPECT_GT(Width(Pane(dock::Clip)), 2 * Width(tree));
    SaveScreenshot(L"pane_docked_bottom");

    const RECT beside = Pane(dock::SystemTree);
    // 30 pixels above the bottom is the tree's lower part, so the pane lands after the tree and
    // not before it.
    Drag(ide.Frame().Item(dock::Clip).ToScreen(strip), {beside.left + 50, beside.bottom - 30});
    EXPECT_EQ(Pane(dock::Clip).left, Pane(dock::SystemTree).left);
    EXPECT_EQ(Pane(dock::Clip).top, Pane(dock::SystemTree).bottom);
    SaveScreenshot(L"pane_docked_back");
}

TEST_F(ToolWindows, AFailedBuildLeadsToTheObject)
{
    // The call to an undefined function is what makes the build fail.
    sample.Write(L"w_other.srw", WindowSource(L"w_other", L"event open;no_such_function()\nend event"));
    ide.Start(sample.Arguments());
    ide.Command(cmd::FullBuildTarget);
    // The build ends in the tab it began in; its errors are a tab away.
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    EXPECT_BECOMES(BuildHasEnded(ide), true);
    EXPECT_EQ(tabs.SelectedItem(), L"Default");
    tabs.Select(L"Errors");
    // The list sits one pixel inside the tab control, below its row of tabs.
    RECT list = ScreenRect(OutputList(ide));
    // A RECT is laid out as two POINTs, so both corners are converted from screen to tab control
    // coordinates in one call.
    MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT*>(&list), 2);
    const RECT page = ClientRect(tabs);
    // In a page 400 wide and 200 high the list would end at 398 and 197.
    EXPECT_EQ((std::array{list.left, list.right, list.bottom}), (std::array{1L, page.right - 2, page.bottom - 3}));
    // The top depends on the height of the row of tabs, so it is checked as a range.
    EXPECT_GT(list.top, 10);
    EXPECT_LT(list.top, 40);

    // Next walks the tab in front, which is why Errors is selected first.
    ide.Command(cmd::NextMessage);
    const std::wstring line = OutputList(ide).SelectedItem();
    EXPECT_TRUE(Contains(line, L"no_such_function"));
    SaveScreenshot(L"output_errors");
    // The same error line leads to two places: this command opens the source, the double click
    // opens the object.
    ide.Frame().Item(dock::Output).Command(output_command::EditSource);
    ide.Sheet(L"Source Editor");
    DoubleClickAt(OutputList(ide).ItemPoint(line));
    ide.Sheet(L"w_other");

    tabs.Select(L"Default");
    EXPECT_TRUE(Contains(Join(OutputList(ide).Items(), L"\n"), L"The build failed. 1 Error."));
    SaveScreenshot(L"output_default_after_failed_build");
}

TEST_F(ToolWindows, SavesATabAsTextAndAsksBeforeReplacingIt)
{
    ide.Start(sample.Arguments());
    ide.Command(cmd::FullBuildTarget);
    const Control output = ide.Frame().Item(dock::Output);
    const Texts lines = OutputList(ide).Items();
    // Keeps the comparison below from passing on a nearly empty tab.
    ASSERT_GT(lines.size(), 2u);
    std::wstring text;
    // In the expected file every line, the last one included, ends in carriage return and line
    // feed.
    for (const std::wstring& line : lines)
        text += line + L"\r\n";

    output.Command(output_command::SaveTab);
    ChooseFile(L"File", Path(L"build log.txt"));
    // The file appears some time after the dialog is answered, so its content is waited for.
    EXPECT_BECOMES(ide.Folder().Read(L"build log.txt"), Encode(text, Encoding::Utf16LE));

    // Known content that a build log could not match, so a replacement despite the No would show.
    ide.Folder().Write(L"build log.txt", "kept");
    output.Command(output_command::SaveTab);
    ChooseFile(L"File", Path(L"build log.txt"));
    AnswerDialog(L"Replace existing file", L"No");
    EXPECT_EQ(ide.Folder().Read(L"build log.txt"), "kept");
}

TEST_F(ToolWindows, ClipsAreNamedAndStored)
{
    ide.Start();
    const Control clips = ide.Frame().Item(dock::Clip);
    const RECT first = ScreenRect(clips.Item(clip_window::Paste));
    // Five buttons have consecutive ids from Paste on and stand 2 pixels apart: the third starts
    // at 44.
    for (UINT id = clip_window::Paste; id < clip_window::Paste + 5; ++id) {
        const RECT button = ScreenRect(clips.Item(id));
        EXPECT_EQ(Width(button), 20);
        EXPECT_EQ(Height(button), 20);
        EXPECT_EQ(button.left - first.left, 22 * static_cast<int>(id - clip_window::Paste));
    }
    EXPECT_EQ(ScreenRect(clips.OfClass(kSharedListClass)).top, first.top + 20);
    // One character more than the limit.
    CopyTextToClipboard(nullptr, std::wstring(2049, L'x'));
    clips.Command(clip_window::Paste);
    AnswerDialog(L"There is a limit of 2048 characters");

    CopyTextToClipboard(nullptr, L"select 1");
    clips.Item(clip_window::Paste).Click();
    // The blank makes this name invalid.
    Type(L"a b\n");
    AnswerDialog(L"contains one or more invalid characters");
    Type(L"a\n");
    // The next text belongs in this dialog, so typing has to wait until it is up.
    WaitForDialog(L"Clip Description");
    Type(L"a query\n");
    // A clip is a registry key named after it, with the description and the text as values.
    EXPECT_BECOMES(ProductKey().Open(L"Clip\\a").Text(L"Desc"), L"a query");
    EXPECT_EQ(ProductKey().Open(L"Clip\\a").Text(L"Text"), L"select 1");

    clips.Command(clip_window::Paste);
    // The name differs from the stored a in case alone and still counts as taken.
    Type(L"A\n");
    AnswerDialog(L"already exists");
    Press(VK_ESCAPE);
    // Copy and Delete have no clip to work on here and answer with the same message.
    clips.Command(clip_window::Copy);
    AnswerDialog(L"You must type a clip name.");
    clips.Command(clip_window::Delete);
    AnswerDialog(L"You must type a clip name.");
    Type(L"b\n");
    // Cancel gives up the description alone: clip b is stored and can be selected next.
    AnswerDialog(L"Clip Description", L"Cancel");
    clips.OfClass(kSharedListClass).Select(L"b");
    clips.Command(clip_window::Delete);
    AnswerDialog(L"Delete clip entry b ?", L"Yes");
    EXPECT_BECOMES(clips.OfClass(kSharedListClass).Items(), Texts{L"a"});
    EXPECT_FALSE(ProductKey().Open(L"Clip\\b"));

    // Different text goes on the clipboard first, so that finding the clip's text there proves the
    // copy.
    CopyTextToClipboard(nullptr, L"other");
    clips.OfClass(kSharedListClass).Select(L"a");
    clips.Item(clip_window::Copy).Click();
    EXPECT_BECOMES(Clipboard(nullptr).GetText(), std::optional<std::wstring>(L"select 1"));

    // The "Name" header sorts ascending, then descending.
    clips.Command(clip_window::Paste);
    Type(L"0\n");
    AnswerDialog(L"Clip Description", L"Cancel");
    const Control list = clips.OfClass(kSharedListClass);
    // The new clip stands last although 0 sorts before a, so the first click on the header has a
    // visible effect.
    EXPECT_BECOMES(list.Items(), (Texts{L"a", L"0"}));
    ClickAt(list.ToScreen({20, 8}));
    EXPECT_BECOMES(list.Items(), (Texts{L"0", L"a"}));
    ClickAt(list.ToScreen({20, 8}));
    EXPECT_BECOMES(list.Items(), (Texts{L"a", L"0"}));
}

} // namespace
} // namespace kz::test
