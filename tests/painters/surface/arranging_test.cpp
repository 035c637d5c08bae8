/*
 * Drives the window painter through its user interface and checks what arranging commands, the
 * status bar, tab order mode, undo and the list of non-visual objects do to the controls on a
 * surface. Most tests build a window with known controls, take a snapshot of the surface's child
 * windows, issue a command and compare a second snapshot with the first. Undo then has to bring
 * the first snapshot back, which also resets the surface for the next command in a loop. Where a
 * snapshot says too little, tests save the window and read its source, sample screen pixels or
 * count heap blocks. Code that reads the program's own structures runs inside ide.Run.
 */
#include "kz/runtime/classes.h"
#include "kz/runtime/units.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/memory.h"
#include "kz/shell/help.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

// Undoing a change of the stacking may make a control's window anew, so controls are told apart by their places.
struct Placed {
    // In client coordinates of the surface, so moving the frame or the sheet doesn't alter it.
    RECT rect;
    bool visible;
    // The place in the z-order isn't part of a value: it is the index in the vector that Layout
    // returns, so comparing two vectors compares the stacking as well.
    bool operator==(const Placed& other) const { return EqualRect(&rect, &other.rect) && visible == other.visible; }
};

using Panes = std::pair<std::wstring, std::wstring>;

// Shared by the arranging and the undo tests, the latter through the alias SurfaceUndo. Its
// helpers rely on the order in which the three controls are placed: the button first and so at the
// bottom, the edit last and so on top.
class SurfaceArranging : public SurfaceTest {
protected:
    // Multiples of eight, so snapping to a grid of eight leaves the corners where they are and
    // Inside finds the controls again.
    static constexpr POINT kButtonAt{16, 16}, kTextAt{160, 88}, kEditAt{64, 208};

    // Three controls of three sizes, out of line with each other. None is selected.
    PainterDriver NewWindowWithThreeKinds()
    {
        const PainterDriver painter = NewWindow();
        painter.Place(cmd::ToolCommandButton, kButtonAt);
        painter.Place(cmd::ToolStaticText, kTextAt);
        painter.Place(cmd::ToolSingleLineEdit, kEditAt);
        // Goes to the edit, since a control that has just been placed is the selected one.
        painter.SetProperty(L"Width", L"300");
        // Clears the selection that the last placement left, which the tests of commands without a
        // selection depend on.
        painter.ClickSurface(kEmpty);
        return painter;
    }

    // The plain click starts a new selection with the button, and the two with Ctrl add to it. The
    // order matters: the first selected control is the one the others are arranged by.
    static void SelectThree(const PainterDriver& painter)
    {
        painter.ClickSurface(Inside(kButtonAt));
        painter.ClickSurface(Inside(kTextAt), {VK_CONTROL});
        painter.ClickSurface(Inside(kEditAt), {VK_CONTROL});
    }

    // Far enough from the corner to hit the control itself: with a control at 16,16 the click
    // lands on 20,20.
    static POINT Inside(POINT corner) { return {corner.x + 4, corner.y + 4}; }

    // The windows on the surface, from the top of the z-order down, with their places on it.
    static std::vector<Placed> Layout(const PainterDriver& painter)
    {
        const HWND surface = painter.Surface();
        std::vector<Placed> layout;
        // GW_CHILD yields the topmost child and GW_HWNDNEXT the one below it, so front() is the
        // top of the stacking and back() the bottom.
        for (HWND window = GetWindow(surface, GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
            RECT rect{};
            GetWindowRect(window, &rect);
            // Two points are the whole RECT: left and top, then right and bottom, taken from
            // screen to surface coordinates in one call.
            MapWindowPoints(nullptr, surface, reinterpret_cast<POINT*>(&rect), 2);
            // Hidden windows are listed too, so the size of the result counts the controls that
            // exist and not those that are seen.
            layout.push_back({rect, IsWindowVisible(window) != FALSE});
        }
        return layout;
    }

    // The name pane and the geometry pane of the status bar.
    Panes StatusPanes(const PainterDriver& painter)
    {
        Panes panes;
        // The ASSERT leaves only the lambda. If the bar is missing or hasn't three panes, the
        // caller gets two empty strings along with the recorded failure.
        ide.Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(painter.Sheet())->microBar;
            ASSERT_TRUE(bar && bar->paneCount == 3);
            panes = {OrEmpty(bar->panes[1].text), OrEmpty(bar->panes[2].text)};
        });
        return panes;
    }

    // Where the three panes lie: each an eighth of the bar, side by side, and clear of its right end.
    void ExpectPaneLayout(const PainterDriver& painter)
    {
        ide.Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(painter.Sheet())->microBar;
            // With a client width of 812, room is 806 and a pane 100 wide. The panes then start at
            // 502, 604 and 706: two pixels lie between neighbours, and the last one ends at 806,
            // six short of the edge.
            const LONG room = ClientRect(ide.Frame()).right - 6;
            const int width = room / 8;
            for (int pane = 0; pane < 3; ++pane) {
                EXPECT_EQ(bar->panes[pane].width, width) << pane;
                EXPECT_EQ(bar->panes[pane].x, room - (3 - pane) * width - (2 - pane) * 2) << pane;
            }
        });
    }

    // Reads the mark from the menu, so it tests what the user would see and not a flag inside the
    // painter.
    bool IsChecked(UINT command) { return MenuState(command) & MF_CHECKED; }
};

// Run twice by the test below: with too few controls selected, where none may have an effect, and
// with three, where each must change the layout.
constexpr UINT kArrangeCommands[] = {
    cmd::AlignLeft,   cmd::AlignHorizontalCenter, cmd::AlignRight,      cmd::AlignTop,  cmd::AlignVerticalCenter,
    cmd::AlignBottom, cmd::SpaceHorizontally,     cmd::SpaceVertically, cmd::SizeWidth, cmd::SizeHeight,
    cmd::SizeBoth,
};

// The layout and the undo text are both compared, since a command could leave the controls in
// place and still put an empty step on the stack.
TEST_F(SurfaceArranging, EachArrangementMovesAllButTheFirstSelectedInOneStep)
{
    const PainterDriver painter = NewWindowWithThreeKinds();
    const std::vector<Placed> before = Layout(painter);
    ASSERT_EQ(before.size(), 3u);
    const std::wstring lastStep = UndoText();

    // With fewer controls than a command needs, it changes nothing and records nothing.
    for (const bool one : {false, true}) {
        // The first pass runs with nothing selected, the second with the button alone.
        if (one)
            painter.ClickSurface(Inside(kButtonAt));
        for (const UINT command : kArrangeCommands) {
            painter.Command(command);
            EXPECT_EQ(Layout(painter), before) << command;
            EXPECT_EQ(UndoText(), lastStep) << command;
        }
    }

    SelectThree(painter);
    for (const UINT command : kArrangeCommands) {
        painter.Command(command);
        const std::vector<Placed> after = Layout(painter);
        // Holds for sizing, spacing and aligning alike only because the three controls differ in
        // width and height and share no edge or centre. Change their places or sizes with care: a
        // command that finds its work already done would fail here.
        EXPECT_NE(after, before) << command;
        // The button is the reference.
        EXPECT_EQ(after.back(), before.back()) << command;
        // Aligning, spacing and sizing share one undo text, the same as for a drag with the mouse.
        EXPECT_EQ(UndoText(), L"&Undo Size/Move") << command;
        // The next command needs both the old layout and the selection of three, and this undo has
        // to restore the two of them.
        painter.Command(cmd::Undo);
        EXPECT_EQ(Layout(painter), before) << command;
    }
}

// An arrangement of one selected control moves nothing and records nothing, yet the window counts as changed.
TEST_F(SurfaceArranging, AnArrangementOfOneControlMarksTheWindowChanged)
{
    const PainterDriver painter = OpenWindow();
    // The mark is looked for before the command too, so that finding it afterwards shows that the
    // command put it there.
    EXPECT_EQ(painter.Sheet().Text().find(L" * "), std::wstring::npos);
    painter.ClickSurface(kButton);
    painter.Command(cmd::AlignLeft);
    EXPECT_EVENTUALLY(painter.Sheet().Text().find(L" * ") != std::wstring::npos);
    // Changed and undoable are separate states: the title carries the mark while the undo stack is
    // still empty.
    EXPECT_EQ(UndoText(), L"Can't &Undo");
}

// A red window with twelve buttons in three rows of four: enough that a command on all of them moves them first
// and paints the surface once.
std::wstring WindowOfTwelveButtons(const std::wstring& name)
{
    // One loop fills five parts of the source: the forward declarations, the window's fields, the
    // create statements, the control array and the full types. A button has to appear in all five
    // under the same name.
    std::wstring forward, fields, creates, list, types;
    for (int number = 1; number <= 12; ++number) {
        const std::wstring button = Format(L"cb_%d", number);
        forward += Format(L"type %s from commandbutton within %s\nend type\n", button, name);
        fields += Format(L"%s %s\n", button, button);
        creates += Format(L"this.%s=create %s\n", button, button);
        // The first entry gets no comma, which gives this.cb_1,this.cb_2 and so on.
        list += (list.empty() ? L"this." : L",this.") + button;
        // Button 6 is the second of the second row: x is 40 + 1 * 350 = 390 and y is 40 + 1 * 140
        // = 180. With a width of 250 and a height of 90, gaps of 100 and 50 units stay free, so
        // the window's colour shows between the buttons.
        types += Format(L"type %s from commandbutton within %s\ninteger x = %d\ninteger y = %d\ninteger width = 250\n"
                        L"integer height = 90\nstring text = \"b\"\nend type\n\n",
                        button, name, 40 + (number - 1) % 4 * 350, 40 + (number - 1) / 4 * 140);
    }
    // The back colour 255 is pure red, because a COLORREF keeps red in its lowest byte. The pixel
    // tests compare with RGB(255, 0, 0).
    return Format(L"forward\nglobal type %s from window\nend type\n%send forward\n\n", name, forward)
           + Format(L"global type %s from window\ninteger width = 1600\ninteger height = 900\nlong backcolor = 255\n",
                    name)
           + fields
           + Format(L"end type\nglobal %s %s\n\non %s.create\n%sthis.Control[]={%s}\nend on\n\n", name, name, name,
                    creates, list)
           + types;
}

// Round its corners a button shows the surface: it is given the surface's colour as well as its brush.
TEST_F(SurfaceArranging, AButtonIsColouredAsTheSurfaceBehindIt)
{
    s_workspace->Write(L"w_red.srw", WindowOfTwelveButtons(L"w_red"));
    const PainterDriver painter = OpenWindow(L"w_red");
    ide.Run([&](tagThis*) {
        const HWND button = painter.Surface().OfClass(WC_BUTTONW);
        // A memory device context is enough, as only its background colour is read back and
        // nothing is drawn.
        const UniqueDC dc(CreateCompatibleDC(nullptr));
        for (int ask = 0; ask < 2; ++ask) {
            // Set to another colour before each request. Otherwise the second round would pass on
            // what the first one left in the device context, even if the surface set the colour
            // only once.
            SetBkColor(dc.get(), RGB(1, 2, 3));
            // The answer to WM_CTLCOLORBTN is the brush for the background, so zero would mean
            // that none was given.
            EXPECT_NE(SendMessageW(painter.Surface(), WM_CTLCOLORBTN, AsParam(dc.get()), AsParam(button)), 0) << ask;
            EXPECT_EQ(GetBkColor(dc.get()), RGB(255, 0, 0)) << ask;
        }
    });
}

TEST_F(SurfaceArranging, ManyControlsMovedAtOnceAreShownWhereTheyAreNow)
{
    constexpr COLORREF kRed = RGB(255, 0, 0);
    s_workspace->Write(L"w_twelve.srw", WindowOfTwelveButtons(L"w_twelve"));
    const PainterDriver painter = OpenWindow(L"w_twelve");
    // Takes the places alone, without the visibility, as the pixel checks need nothing more.
    const auto places = [&] {
        std::vector<RECT> rects;
        for (const Placed& placed : Layout(painter))
            rects.push_back(placed.rect);
        return rects;
    };
    // A point inside each button, clear of its text and of the handles at its corners.
    const auto probeIn = [](const RECT& rect) { return POINT{rect.left + 3, (rect.top + rect.bottom) / 2}; };
    // Two things can go wrong after a move: a button isn't painted at its new place, or its
    // picture stays at the old one. The first loop looks for red where a button should be, the
    // second for anything but red where one was.
    const auto expectShown = [&](const std::vector<RECT>& now, const std::vector<RECT>& earlier, UINT command) {
        ide.Run([&](tagThis*) {
            // Read from the screen: a window's own device context leaves out its children.
            const HWND surface = painter.Surface();
            const HDC dc = GetDC(nullptr);
            const auto shownAt = [&](POINT point) {
                // The places are relative to the surface, but the device context covers the whole
                // screen.
                MapWindowPoints(surface, nullptr, &point, 1);
                return GetPixel(dc, point.x, point.y);
            };
            for (const RECT& rect : now)
                EXPECT_NE(shownAt(probeIn(rect)), kRed) << command << " unpainted";
            for (const RECT& rect : earlier) {
                const POINT point = probeIn(rect);
                // An old place may be covered by a button that lies there now, in which case red
                // can't be expected. Aligning to the left puts the four buttons of a row on top of
                // each other, so one column stays covered and the other three must show red.
                if (std::ranges::none_of(now, [&](const RECT& shown) { return PtInRect(&shown, point); })) {
                    EXPECT_EQ(shownAt(point), kRed) << command << " left behind";
                }
            }
            // A device context from GetDC has to be given back by hand; no wrapper does it here.
            ReleaseDC(nullptr, dc);
        });
    };

    painter.ClickSurface(kEmpty);
    painter.Command(cmd::SelectAll);
    const std::vector<RECT> before = places();
    ASSERT_EQ(before.size(), 12u);
    painter.Command(cmd::AlignLeft);
    const std::vector<RECT> aligned = places();
    // Without a real move the pixel checks would have no vacated place to look at.
    ASSERT_FALSE(std::ranges::equal(aligned, before, [](const RECT& a, const RECT& b) { return EqualRect(&a, &b); }));
    expectShown(aligned, before, cmd::AlignLeft);
    painter.Command(cmd::Undo);
    // The roles are swapped after the undo: the aligned places are now the ones that must have
    // been cleared.
    expectShown(places(), aligned, cmd::Undo);
}

// Delete belongs in this test because it shares the rules of the two stacking commands: nothing
// without a selection, and one undo step for however many controls are selected.
TEST_F(SurfaceArranging, FrontAndBackRestackTheSelectionAndDeleteTakesItAway)
{
    const PainterDriver painter = NewWindowWithThreeKinds();
    const std::vector<Placed> before = Layout(painter);
    const std::wstring lastStep = UndoText();
    for (const UINT command : {cmd::BringToFront, cmd::SendToBack, cmd::Delete}) {
        painter.Command(command);
        EXPECT_EQ(Layout(painter), before) << command;
        EXPECT_EQ(UndoText(), lastStep) << command;
    }

    // The button was placed first and lies at the bottom; the edit lies on top.
    painter.ClickSurface(Inside(kButtonAt));
    painter.Command(cmd::BringToFront);
    // The button's rectangle is found at the other end of the list, so it rose in the stacking
    // without moving on the surface.
    EXPECT_EQ(Layout(painter).front(), before.back());
    painter.Command(cmd::Undo);
    EXPECT_EQ(Layout(painter), before);

    SelectThree(painter);
    painter.Command(cmd::SendToBack);
    // From the top down the order was edit, text, button. It becomes button, text, edit, as if the
    // three were sent to the bottom one after the other in the order they were selected.
    std::vector<Placed> reversed(before.rbegin(), before.rend());
    EXPECT_EQ(Layout(painter), reversed);
    painter.Command(cmd::Undo);
    EXPECT_EQ(Layout(painter), before);

    // The controls aren't selected again: the undo above has to have brought the selection of all
    // three back.
    painter.Command(cmd::Delete);
    EXPECT_TRUE(Layout(painter).empty());
    EXPECT_EQ(UndoText(), L"&Undo Control Delete");
    painter.Command(cmd::Undo);
    EXPECT_EQ(Layout(painter), before);
}

TEST_F(SurfaceArranging, TheStatusBarNamesTheSelectionAndGivesItsPlaceInUnits)
{
    const PainterDriver painter = NewWindowWithThreeKinds();
    // Without a selection the geometry pane is empty, and so it is for a group further down.
    EXPECT_EQ(StatusPanes(painter), Panes(L"Nothing Selected", L""));
    ExpectPaneLayout(painter);

    painter.ClickSurface(Inside(kButtonAt));
    const RECT button = Layout(painter).back().rect;
    // Built from the button's real pixels through the same conversion the units have elsewhere,
    // horizontal and vertical separately, so the expected text doesn't depend on the screen's
    // resolution.
    const std::wstring geometry = Format(L"%i,%i %ix%i", vm_PixelsToUnits(button.left, UnitConversion::XToUnits),
                                         vm_PixelsToUnits(button.top, UnitConversion::YToUnits),
                                         vm_PixelsToUnits(button.right - button.left, UnitConversion::XToUnits),
                                         vm_PixelsToUnits(button.bottom - button.top, UnitConversion::YToUnits));
    EXPECT_EQ(StatusPanes(painter), Panes(L"Name: cb_1", geometry));
    SaveScreenshot(L"surface-status");

    painter.Command(cmd::SelectAll);
    EXPECT_EQ(StatusPanes(painter), Panes(L"Group Selected", L""));

    // A line gives its two end points.
    painter.Place(cmd::ToolLine, {200, 300});
    const std::wstring line = StatusPanes(painter).second;
    // The first space must be the one that opens the separator, as in 10,20 - 30,40, where both
    // searches give 5. A place and size such as 10,20 30x40 also has a space at 5 but no
    // separator.
    EXPECT_EQ(line.find(L" - "), line.find(L' ')) << line;
    EXPECT_EQ(std::ranges::count(line, L','), 2) << line;
}

TEST_F(SurfaceArranging, AGroupBoxTakesAlongTheRadioButtonsInsideIt)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGroupBox, {16, 16});
    const RECT box = Layout(painter).front().rect;
    // Both buttons lie inside the box, but only the first is selected later. The second shows that
    // the box takes along what it contains whether selected or not.
    for (const LONG y : {32, 64})
        painter.Place(cmd::ToolRadioButton, {box.left + 8, box.top + y});
    // Starts 16 pixels right of the box. Snapping down to a grid of eight can take off at most
    // seven, so it stays outside.
    painter.Place(cmd::ToolRadioButton, {box.right + 16, box.top + 32});
    const std::vector<Placed> before = Layout(painter);
    ASSERT_EQ(before.size(), 4u);

    // The box and one button inside it are selected: that button moves once, with the box.
    painter.ClickSurface({box.left + 4, box.top + 4});
    // Four pixels inside the first radio button, which was placed at 8,32 from the box's corner.
    painter.ClickSurface({box.left + 12, box.top + 36}, {VK_CONTROL});
    Press(VK_RIGHT);
    const std::vector<Placed> after = Layout(painter);
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < after.size(); ++i) {
        const bool outside = before[i].rect.left > box.right;
        // An arrow key moves by eight pixels. The selected radio button has two reasons to move,
        // its own selection and the box, and would end up 16 to the right if both were carried
        // out.
        EXPECT_EQ(after[i].rect.left - before[i].rect.left, outside ? 0 : 8) << i;
        EXPECT_EQ(after[i].rect.top, before[i].rect.top) << i;
    }
    painter.Command(cmd::Undo);
    EXPECT_EQ(Layout(painter), before);
}

TEST_F(SurfaceArranging, TabOrderModeIsEnteredAndLeftWhateverIsSelected)
{
    const PainterDriver painter = NewWindowWithThreeKinds();
    // The selection differs on entry: none, the button alone, then the three. The rounds run on
    // one window, so each also shows that the mode can be entered again after it was left.
    for (const int selected : {0, 1, 3}) {
        if (selected == 1)
            painter.ClickSurface(Inside(kButtonAt));
        if (selected == 3)
            SelectThree(painter);
        painter.Command(cmd::TabOrder);
        EXPECT_TRUE(IsChecked(cmd::TabOrder)) << selected;
        // Entering the mode drops the selection, however large it was.
        EXPECT_EQ(StatusPanes(painter).first, L"Nothing Selected") << selected;
        // The mode takes no other command, not even from the keyboard.
        EXPECT_TRUE(MenuState(cmd::Undo) & MF_GRAYED);
        Press('Z', {VK_CONTROL});
        // If Ctrl+Z got through, it would take back a step made before the mode was entered, and
        // the placed controls would no longer stand as they did.
        EXPECT_EQ(Layout(painter).size(), 3u);
        // Tab visits the controls by their values; the static text has none.
        Press(VK_TAB);
        // The button has 10 and the edit 20. A 9 typed for the first of them stays below 20, so
        // the renumbering gives 10 and 20 again and the rounds don't disturb one another.
        Type(L"9");
        if (selected == 3)
            SaveScreenshot(L"surface-tab-order-mode");
        painter.Command(cmd::TabOrder);
        EXPECT_FALSE(IsChecked(cmd::TabOrder)) << selected;
    }
    const std::wstring source = SaveAs(L"w_tab_modes");
    // The static text has no tab value in the source, which comes back as an empty string.
    EXPECT_EQ(StoredTabOrders(source, {L"cb_1", L"sle_1", L"st_1"}), (std::vector<std::wstring>{L"10", L"20", L""}));
}

TEST_F(SurfaceArranging, ATabValueTakesThreeDigitsAndDeleteAndBackspaceTakeThemAway)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.Command(cmd::TabOrder);
    // 10, 20 and 30 become 123, 2 and 0; 0 leaves the sequence, and the others are renumbered from 10.
    const std::pair<LONG, std::vector<WORD>> typing[] = {
        {28, {'1', '2', '3', '4'}}, {76, {VK_DELETE}}, {124, {VK_BACK}}};
    for (const auto& [y, keys] : typing) {
        // Twelve pixels below the top of the buttons, which lie at 16, 64 and 112.
        painter.ClickSurface({40, y});
        for (const WORD key : keys)
            Press(key);
    }
    // The typed values are turned into the stored ones when the mode is left, so the save has to
    // come after this.
    painter.Command(cmd::TabOrder);
    const std::wstring source = SaveAs(L"w_tab_digits");
    // The value 2 comes before 123, which gives cb_2 the 10 and cb_1 the 20.
    EXPECT_EQ(StoredTabOrders(source, {L"cb_1", L"cb_2", L"cb_3"}), (std::vector<std::wstring>{L"20", L"10", L""}));
}

TEST_F(SurfaceArranging, ATabIsDeletedWithItsPagesAndTheirControlsAndComesBackInOneStep)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolTab, {16, 16});
    // The point lies on the tab's page, so the button becomes a child of tabpage_1 and not of the
    // window, as the saved source confirms.
    painter.Place(cmd::ToolCommandButton, {60, 100});
    const std::wstring before = SaveAs(L"w_tab_deleted");
    EXPECT_CONTAINS(before, L"within tabpage_1");

    // The button is selected along with the tab that holds it, and goes only once.
    painter.ClickSurface({220, 24}, {VK_CONTROL});
    painter.Command(cmd::Delete);
    EXPECT_TRUE(painter.Surface().AllOfClass(WC_BUTTONW).empty());
    EXPECT_EQ(UndoText(), L"&Undo Control Delete");
    painter.Command(cmd::Undo);
    // The placements before the save are no longer on the stack, so an empty stack after a single
    // undo proves that the tab, its pages and the button went in one step.
    EXPECT_EQ(UndoText(), L"Can't &Undo");
    // Comparing the whole source covers what the surface doesn't show: the names, the order and
    // which page holds the button.
    EXPECT_EQ(Save(L"w_tab_deleted"), before);
}

TEST_F(SurfaceArranging, HidingInvisibleControlsDeselectsThem)
{
    const PainterDriver painter = NewWindowWithThreeKinds();
    // Invisible controls have to be shown first. Otherwise the edit would vanish as soon as its
    // property is set to false, and the selection of all would have nothing invisible in it.
    painter.Command(cmd::ShowInvisibles);
    EXPECT_TRUE(IsChecked(cmd::ShowInvisibles));
    painter.ClickSurface(Inside(kEditAt));
    painter.GoToProperty(L"Visible");
    // A space typed on the property toggles it.
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"Visible"), L"false");
    EXPECT_EQ(Layout(painter).size(), 3u);

    painter.ClickSurface(kEmpty);
    painter.Command(cmd::SelectAll);
    painter.Command(cmd::ShowInvisibles);
    EXPECT_FALSE(IsChecked(cmd::ShowInvisibles));
    // The edit's window still exists but is hidden, so the visible ones are counted and not the
    // windows.
    EXPECT_EQ(std::ranges::count(Layout(painter), true, &Placed::visible), 2);
    // Two controls are still selected, and that counts as a group.
    EXPECT_EQ(StatusPanes(painter).first, L"Group Selected");
    painter.Command(cmd::Delete);
    // The hidden edit was not selected, so it stays.
    painter.Command(cmd::ShowInvisibles);
    EXPECT_EQ(Layout(painter).size(), 1u);
    // Switches the option off again, as it was when the test began.
    painter.Command(cmd::ShowInvisibles);
}

using SurfaceUndo = SurfaceArranging;

TEST_F(SurfaceUndo, ValuesTypedIntoOnePropertyInARowUndoInOneStep)
{
    const PainterDriver painter = OpenWindow();
    painter.ClickSurface(kButton);
    // Three changes of the same property with nothing in between. The undo below goes past One and
    // Two back to the text from before the first.
    for (const wchar_t* text : {L"One", L"Two", L"Three"})
        painter.SetProperty(L"Text", text);
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Text"), L"Push");
    EXPECT_EQ(UndoText(), L"Can't &Undo");
    painter.Command(cmd::Redo);
    // The merged step keeps the last value typed, so redo doesn't replay the ones between.
    EXPECT_BECOMES(painter.Property(L"Text"), L"Three");
}

// Undo brings back the selection of the change, and redo the one that the undo found.
TEST_F(SurfaceUndo, RedoSelectsAgainWhatWasSelectedBeforeTheUndo)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.ClickSurface({40, 28});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    const std::wstring before = painter.Property(L"Text");
    painter.SetProperty(L"Text", L"Changed");
    // Changes the selection after the edit, so that undo and redo have two different selections to
    // bring back: cb_1 belongs to the change, cb_3 to the moment of the undo.
    painter.ClickSurface({40, 124});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_3");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    EXPECT_BECOMES(painter.Property(L"Text"), before);
    painter.Command(cmd::Redo);
    // Had redo selected the control it changes, this would be cb_1.
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_3");
}

// An item that holds a deleted control lets go of it, and of its class, when the painter closes.
TEST_F(SurfaceUndo, ClosingWithADeletedControlOnTheStackLeavesNothingBehind)
{
    // Opens the window, deletes the button and closes without saving, as often as asked, then
    // counts the blocks on the program's heap. At the moment of closing, the deleted control is
    // held by the undo stack alone.
    const auto blocksAfter = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            const PainterDriver painter = OpenWindow();
            painter.ClickSurface(kButton);
            painter.Command(cmd::Delete);
            EXPECT_EQ(UndoText(), L"&Undo Control Delete");
            painter.Command(cmd::CloseSheet);
            AnswerDialog(L"Save changes to", L"No");
            // The sheet has to be gone before the next round opens the window again or the blocks
            // are counted.
            EXPECT_EVENTUALLY(!IsWindow(painter.Sheet()));
        }
        size_t blocks = 0;
        ide.Run([&](tagThis* context) { blocks = shr_HeapBlockCount(context->heap); });
        return blocks;
    };
    // The first rounds also fill whatever is allocated once and kept, so the count is compared
    // only after them.
    const size_t warm = blocksAfter(2);
    // One block lost per round would make the count four higher.
    EXPECT_EQ(blocksAfter(4), warm);
    // Answering No left the source as it was, so the button is there again.
    EXPECT_EQ(OpenWindow().Surface().AllOfClass(WC_BUTTONW).size(), 1u);
}

// Non-visual objects have no window on the surface. Tests reach them through the list in the
// painter's pane, whose items are the objects' names.
class NonVisualList : public SurfaceTest {
protected:
    static Control List(const PainterDriver& painter) { return painter.Pane(L"Non-Visual").OfClass(kSharedListClass); }
};

// One window runs through the whole life of such objects: delete, undo, commands on many, save and
// inherit. Later parts use the state that earlier ones leave, above all the two objects under
// their first names.
TEST_F(NonVisualList, ADeletedObjectComesBackAtTheEndAndAnInheritedOneWritesOnlyWhatChanged)
{
    const PainterDriver painter = NewWindow();
    painter.Command(cmd::InsertTransaction);
    painter.Command(cmd::InsertTiming);
    painter.Command(cmd::ViewNonVisualList);
    const Control list = List(painter);
    EXPECT_BECOMES(list.Items().size(), 2u);
    const std::vector<std::wstring> names = list.Items();
    SaveScreenshot(L"surface-non-visual-list");

    // Delete with nothing chosen in the list does nothing.
    ClickAt(list.ToScreen({200, 120}));
    painter.Command(cmd::Delete);
    // The list is read at once without waiting, as nothing is expected to change.
    EXPECT_EQ(list.Items(), names);

    ClickAt(list.ItemPoint(names[0]));
    painter.Command(cmd::Delete);
    EXPECT_BECOMES(list.Items(), std::vector{names[1]});
    EXPECT_EQ(UndoText(), L"&Undo Control Delete");
    // Until it comes back it waits under a name that no source can spell, made from its own.
    ide.Run([&](tagThis*) {
        // Looks in the group of the window's main class. The deleted class must still exist there
        // for the undo, but its own name must be free for another object.
        const SurfaceContext& surface = *SurfaceOf(painter).GetSurface();
        const GroupId group = surface.document.Main()->m_groupId;
        EXPECT_TRUE(vm_ClassFind(surface.context->session, group, (L"\adel" + names[0]).c_str()));
        EXPECT_FALSE(vm_ClassFind(surface.context->session, group, names[0].c_str()));
    });
    painter.Command(cmd::Undo);
    // Restoring appends to the list, so the two names have changed places. From here on items are
    // found by name and not by position.
    EXPECT_BECOMES(list.Items(), (std::vector{names[1], names[0]}));

    // Many at once, each as one step.
    ClickAt(list.ItemPoint(names[0]));
    // Two objects become four with Duplicate and none with Delete. A single undo leads back to two
    // each time, which is also what the next command starts from.
    for (const UINT command : {cmd::Duplicate, cmd::Delete}) {
        painter.Command(cmd::SelectAll);
        painter.Command(command);
        EXPECT_BECOMES(list.Items().size(), command == cmd::Duplicate ? 4u : 0u) << command;
        painter.Command(cmd::Undo);
        EXPECT_BECOMES(list.Items().size(), 2u) << command;
    }

    const std::wstring source = SaveAs(L"w_keeps_two");
    // An object leaves two traces in the source: a field of the window and the script that creates
    // it.
    for (const std::wstring& name : names) {
        EXPECT_CONTAINS(source, name + L" " + name + L"\r\n");
        EXPECT_CONTAINS(source, L"on " + name + L".create");
    }
    painter.Close();

    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_keeps_two");
    const PainterDriver heir(ide, L"inherited from w_keeps_two");
    // Nothing has been changed in the heir yet, so its source must not mention the inherited
    // objects at all.
    const std::wstring inherited = SaveAs(L"w_keeps_none");
    for (const std::wstring& name : names)
        EXPECT_EQ(inherited.find(name), std::wstring::npos) << name;

    heir.Command(cmd::ViewNonVisualList);
    ClickAt(List(heir).ItemPoint(names[0]));
    heir.Command(cmd::ViewProperties);
    heir.SetProperty(L"DBMS", L"ODBC");
    const std::wstring changed = Save(L"w_keeps_none");
    // The declaration names the ancestor's object after a backquote and holds just the one
    // property that was set.
    EXPECT_EQ(
        Declaration(changed, names[0]),
        Format(L"type %s from w_keeps_two`%s within w_keeps_none\r\nstring DBMS = \"ODBC\"\r\n", names[0], names[0]));
    // Creating the object is left to the ancestor's script, even for the object that was changed.
    EXPECT_EQ(changed.find(L"on " + names[0]), std::wstring::npos);
    EXPECT_EQ(changed.find(names[1]), std::wstring::npos);
}

} // namespace
} // namespace kz::test
