/*
 * Drives the window painter as a user would and checks how controls are placed, selected, dragged,
 * sized, deleted, named and numbered. A test opens or creates a window, works on the surface with
 * mouse, keyboard and commands, and then reads the result from the windows' places, the
 * properties, the status bar or the saved source. Tab values are checked in the source, because
 * typed values are replaced by tens when tab order mode is left. Options and profile entries
 * outlast a window, so tests that change them also see to it that the usual values are there
 * again.
 */
#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/surface/surface_resources.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

using SurfaceEditing = SurfaceTest;

TEST_F(SurfaceEditing, APlacedControlSnapsToTheGridAndUndoTakesItAway)
{
    const PainterDriver painter = NewWindow();
    // Both coordinates are rounded down to the grid of eight: 13 becomes 8 and 21 becomes 16.
    // Rounding to the nearest line would give 16 and 24.
    painter.Place(cmd::ToolCommandButton, {13, 21});
    EXPECT_POINT(PlaceOf(painter, 0), 8, 16);
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    // Returns an empty list as long as the sheet has no bar, so the wait below simply tries again.
    const auto paneTexts = [&] {
        std::vector<std::wstring> texts;
        ide.Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(painter.Sheet())->microBar;
            for (int pane = 0; bar && pane < bar->paneCount; ++pane)
                texts.emplace_back(OrEmpty(bar->panes[pane].text));
        });
        return texts;
    };
    EXPECT_EVENTUALLY(std::ranges::count(paneTexts(), L"Name: cb_1"));

    painter.Command(cmd::Undo);
    EXPECT_TRUE(painter.Surface().AllOfClass(WC_BUTTONW).empty());
    painter.Command(cmd::Redo);
    // Redo places the control on the snapped point, not on the point that was clicked.
    EXPECT_POINT(PlaceOf(painter, 0), 8, 16);
}

TEST_F(SurfaceEditing, ShiftKeepsTheToolForTheNextPlacement)
{
    const PainterDriver painter = NewWindow();
    painter.Command(cmd::ToolCommandButton);
    painter.ClickSurface({16, 16}, {VK_SHIFT});
    painter.ClickSurface({16, 64}, {VK_SHIFT});
    // Without Shift this click still places a button but gives up the tool, so the fourth click
    // finds no tool and places nothing.
    painter.ClickSurface({16, 112});
    painter.ClickSurface({16, 160});
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 3u);
    EXPECT_POINT(PlaceOf(painter, 2), 16, 112);
}

// The menu that the right button opens at the point of the surface.
HMENU OpenSurfaceMenu(const PainterDriver& painter, POINT point)
{
    // The menu is still open on return, because its handle is valid only that long. The caller
    // reads what it needs and then closes it with Escape.
    RightClickAt(painter.Surface().ToScreen(point));
    HMENU menu = nullptr;
    WaitFor(L"the right button menu", [&] {
        for (const Control& window : TopLevelWindows()) {
            // Windows gives popup menus the window class #32768, and such a window answers
            // MN_GETHMENU with the handle of its menu.
            if (window.ClassName() == L"#32768")
                menu = reinterpret_cast<HMENU>(window.Send(MN_GETHMENU));
        }
        return menu != nullptr;
    });
    return menu;
}

TEST_F(SurfaceEditing, TheMenuOfAnInheritedControlLeavesItWhereItIs)
{
    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_main");
    const PainterDriver painter(ide, L"inherited from w_main");
    HMENU menu = OpenSurfaceMenu(painter, kButton);
    const auto grayed = [&](CommandId command) { return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    // These would remove, copy or restack a control that belongs to the ancestor.
    for (const CommandId command :
         {cmd::Cut, cmd::Copy, cmd::Delete, cmd::Duplicate, cmd::BringToFront, cmd::SendToBack})
        EXPECT_TRUE(grayed(command)) << command;
    // Its script and its properties can still be changed in the heir, so these stay available.
    for (const CommandId command : {cmd::EditDefaultScript, cmd::ObjectProperties})
        EXPECT_FALSE(grayed(command)) << command;
    Press(VK_ESCAPE);
}

// The surface's own Paste puts one copied control at the point: it is offered after a copy of one control, not of
// two, while the Edit menu's Paste takes both.
TEST_F(SurfaceEditing, TheSurfaceMenuOffersPasteForOneCopiedControl)
{
    const PainterDriver painter = NewWindowWithTwoTexts();
    const auto surfacePaste = [&] {
        // The state is read before Escape closes the menu.
        const UINT state = GetMenuState(OpenSurfaceMenu(painter, {300, 300}), cmd::PasteAtPoint, MF_BYCOMMAND);
        Press(VK_ESCAPE);
        return state & MF_GRAYED ? L"grayed" : L"enabled";
    };
    // Copies both texts, which are selected when the window has just been made.
    painter.Command(cmd::Copy);
    EXPECT_STREQ(surfacePaste(), L"grayed");
    EXPECT_EQ(MenuState(cmd::Paste) & MF_GRAYED, 0u);

    // A plain click reduces the selection to the text under it, so the next copy holds one
    // control.
    painter.ClickSurface({20, 20});
    painter.Command(cmd::Copy);
    EXPECT_STREQ(surfacePaste(), L"enabled");
}

TEST_F(SurfaceEditing, AGridOfNoSizeInTheProfileFallsBackToEight)
{
    const auto setGrid = [&](const wchar_t* x, const wchar_t* y) {
        ide.Run([=](tagThis* context) {
            KZ_UtilPutProfStr(context, L"Window", L"GridX", x);
            KZ_UtilPutProfStr(context, L"Window", L"GridY", y);
        });
    };
    // One size is zero and the other negative, so both kinds of useless value are covered, one on
    // each axis. They are written before the window is made.
    setGrid(L"0", L"-3");
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {13, 21});
    EXPECT_POINT(PlaceOf(painter, 0), 8, 16);

    // Typed into the options, such a size is stored as eight, which also puts the profile right again.
    painter.Command(cmd::PainterOptions);
    const Control options = WaitForDialog(L"Snap to Grid");
    // A zero and an empty field, since both have to end up as eight.
    options.Item(surface_options::GridX).SetText(L"0");
    options.Item(surface_options::GridY).SetText(L"");
    options.Push(L"OK");
    ide.Settle();
    ide.Run([](tagThis* context) {
        // The default handed in is 0, so an 8 can only come from the profile itself.
        EXPECT_EQ(KZ_UtilGetProfInt(context, L"Window", L"GridX", 0), 8);
        EXPECT_EQ(KZ_UtilGetProfInt(context, L"Window", L"GridY", 0), 8);
    });
}

TEST_F(SurfaceEditing, ControlsInARubberBandAreDraggedTogetherInOneStep)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    const Control surface = painter.Surface();
    // Drawn from the lower right to the upper left, so the band must also work with its corners
    // reversed. It takes in the three buttons.
    Drag(surface.ToScreen({200, 180}), surface.ToScreen({4, 4}));
    SaveScreenshot(L"surface-selection");
    // Grabs the second button and moves it by 80,16. The others follow by the same distance: 16,16
    // goes to 96,32 and 16,112 to 96,128.
    Drag(surface.ToScreen({40, 76}), surface.ToScreen({120, 92}));
    EXPECT_POINT(PlaceOf(painter, 0), 96, 32);
    EXPECT_POINT(PlaceOf(painter, 2), 96, 128);
    EXPECT_EQ(UndoText(), L"&Undo Size/Move");

    painter.Command(cmd::Undo);
    EXPECT_POINT(PlaceOf(painter, 0), 16, 16);
    EXPECT_POINT(PlaceOf(painter, 2), 16, 112);
}

TEST_F(SurfaceEditing, AHandleSizesAControlAndAlignmentFollowsTheFirstSelected)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    const Control surface = painter.Surface();
    painter.ClickSurface({40, 76});
    // Takes the handle at the upper left corner of the second button, at 16,64, and pulls it by
    // eight pixels both ways, which puts the corner at 8,56.
    Drag(surface.ToScreen({17, 65}), surface.ToScreen({9, 57}));
    EXPECT_POINT(PlaceOf(painter, 1), 8, 56);

    painter.ClickSurface({40, 124}, {VK_CONTROL});
    // The second button was selected first, so the third moves to its left edge at 8. The first
    // isn't selected and stays at 16.
    painter.Command(cmd::AlignLeft);
    EXPECT_POINT(PlaceOf(painter, 0), 16, 16);
    EXPECT_POINT(PlaceOf(painter, 2), 8, 112);
}

TEST_F(SurfaceEditing, UndoBringsADeletedControlBackWithItsNameOrderAndScript)
{
    const PainterDriver painter = OpenScripted(L"w_deleting");
    painter.Place(cmd::ToolCheckBox, {16, 120});
    // Saved before the deletion, as the measure for everything that undo has to bring back.
    const std::wstring before = Save(L"w_deleting");
    EXPECT_CONTAINS(before, L"Visible = false");

    painter.ClickSurface(kButton);
    Press(VK_DELETE);
    EXPECT_EQ(painter.Surface().AllOfClass(WC_BUTTONW).size(), 1u);
    // The deleted button's name is free at once, and the new one takes it.
    painter.Place(cmd::ToolCommandButton, kEmpty);
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    painter.Command(cmd::Undo);
    // The first undo removes the new button and so frees the name cb_1, which the second needs to
    // bring the old one back.
    painter.Command(cmd::Undo);
    EXPECT_EQ(Save(L"w_deleting"), before);

    painter.ClickSurface(kButton);
    painter.Command(cmd::Delete);
    // With the control gone for good, its name must be gone from the whole source, its script
    // included.
    EXPECT_EQ(Save(L"w_deleting").find(L"cb_1"), std::wstring::npos);
}

TEST_F(SurfaceEditing, TypedTabValuesAreRenumberedInTens)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.Command(cmd::TabOrder);
    // The values order the buttons as cb_1 with 5, cb_3 with 7 and cb_2 with 30, so they're stored
    // as 10, 20 and 30 in that order.
    for (const auto& [y, value] : {std::pair{28, L"5"}, {76, L"30"}, {124, L"7"}}) {
        painter.ClickSurface({40, y});
        Type(value);
    }
    SaveScreenshot(L"surface-tab-order");
    painter.Command(cmd::TabOrder);

    const std::wstring source = SaveAs(L"w_tab_order");
    EXPECT_EQ(StoredTabOrders(source, {L"cb_1", L"cb_2", L"cb_3"}), (std::vector<std::wstring>{L"10", L"30", L"20"}));
}

// A value takes three digits at most, and a zero adds nothing to one that has begun with zero.
TEST_F(SurfaceEditing, ATypedTabValueHasThreeDigitsAndNoLeadingZeros)
{
    const PainterDriver painter = NewWindowWithThreeButtons();
    painter.Command(cmd::TabOrder);
    // 75 (the fourth digit is refused), 1 and 500.
    for (const auto& [y, typed] : {std::pair{28, L"0753"}, {76, L"00100"}, {124, L"500"}}) {
        // The inputs are chosen so that a mistake changes the order. If the fourth digit counted,
        // the first button would have 753 and come after 500; if the later zeros counted, the
        // second would have 100 and come after 75.
        painter.ClickSurface({40, y});
        Type(typed);
    }
    painter.Command(cmd::TabOrder);

    const std::wstring source = SaveAs(L"w_tab_zeros");
    EXPECT_EQ(StoredTabOrders(source, {L"cb_1", L"cb_2", L"cb_3"}), (std::vector<std::wstring>{L"20", L"10", L"30"}));
}

// Buttons in rows, whose tab values fall from the first to the last.
std::wstring WindowOfManyButtons(const std::wstring& name, int count)
{
    // Builds the source of a window in which the tab order runs against the order of creation, so
    // a renumbering that merely followed the buttons' order would show.
    std::wstring forward, members, creates, array, types;
    for (int i = 1; i <= count; ++i) {
        const std::wstring button = L"cb_" + std::to_wstring(i);
        forward += L"type " + button + L" from commandbutton within " + name + L"\nend type\n";
        members += button + L' ' + button + L'\n';
        creates += L"this." + button + L"=create " + button + L'\n';
        array += L"this." + button + (i < count ? L",&\n" : L"}\n");
        // Twenty buttons make a row, so button 21 starts the second at x 20 and y 70. With 210
        // buttons the tab values run from 2105 for the first down to 15 for the last.
        types += Format(L"type %s from commandbutton within %s\ninteger x = %i\ninteger y = %i\ninteger width = 80\n"
                        L"integer height = 40\ninteger taborder = %i\nend type\n",
                        button, name, 20 + (i - 1) % 20 * 90, 20 + (i - 1) / 20 * 50, (count + 1 - i) * 10 + 5);
    }
    return Format(L"forward\nglobal type %s from window\nend type\n%send forward\n\nglobal type %s from window\n"
                  L"integer width = 2000\ninteger height = 700\n%send type\nglobal %s %s\n\non %s.create\n%s"
                  L"this.Control[]={%send on\n\n%s",
                  name, forward, name, members, name, name, name, creates, array, types);
}

TEST_F(SurfaceEditing, EveryControlIsRenumberedHoweverManyThereAre)
{
    constexpr int kButtons = 210;
    s_workspace->Write(L"w_many.srw", WindowOfManyButtons(L"w_many", kButtons));
    const PainterDriver painter = OpenWindow(L"w_many");
    painter.Command(cmd::TabOrder);
    // Entering and leaving the mode is enough to renumber; nothing is typed.
    painter.Command(cmd::TabOrder);

    const std::wstring source = Save(L"w_many");
    // The last button comes first and gets 10, cb_200 is the eleventh from the end and gets 110,
    // and cb_1 gets 2100.
    EXPECT_EQ(StoredTabOrders(source, {L"cb_1", L"cb_200", L"cb_210"}),
              (std::vector<std::wstring>{std::to_wstring(kButtons * 10), L"110", L"10"}));
}

TEST_F(SurfaceEditing, RavelinControlsAndGraphsArePlacedAndTakeTheirObjects)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {300, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    EXPECT_EQ(painter.Sheet().AllOfClass(kRavelinGraphClass).size(), 1u);
    s_workspace->Write(L"d_three.srd", L"table(column=(type=long name=a) column=(type=long name=b) "
                                       L"column=(type=long name=c)) column(id=1 name=a width=40)");
    painter.Place(cmd::ToolRavelin, {16, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"rv_1");
    EXPECT_EQ(painter.Sheet().AllOfClass(kRavelinControlClass).size(), 1u);
    // Another DataObject gives the control the object of that name.
    painter.SetProperty(L"DataObject", L"d_three");
    // The text that rve_Describe returns has to be released with rve_FreeString, so it is copied
    // into the string first.
    const auto columns = [&] {
        std::wstring count;
        ide.Run([&](tagThis*) {
            wchar_t* text = rve_Describe(painter.Sheet().OfClass(kRavelinControlClass), L"ravelin.column.count");
            count = OrEmpty(text);
            rve_FreeString(text);
        });
        return count;
    };
    EXPECT_BECOMES(columns(), L"3");
    // The object was exchanged inside the control, with no second control left on the surface.
    EXPECT_EQ(painter.Sheet().AllOfClass(kRavelinControlClass).size(), 1u);
    painter.Place(cmd::ToolCommandButton, {200, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
}

TEST_F(SurfaceEditing, ANewControlIsNamedWithThePrefixFromTheOptions)
{
    constexpr int kButtonPrefix = 50257;
    const PainterDriver painter = NewWindow();
    // Opens the options anew for each call, so the prefix takes the way through the dialog and its
    // OK button both times.
    const auto setPrefix = [&](const wchar_t* prefix) {
        painter.Command(cmd::PainterOptions);
        const Control options = WaitForDialog(L"Snap to Grid");
        SaveScreenshot(L"surface-options");
        // The prefix fields are on a page of their own, which is chosen before the text is set.
        options.OfClass(WC_TABCONTROLW).Select(L"Prefixes 1");
        options.Item(kButtonPrefix).SetText(prefix);
        SaveScreenshot(L"surface-prefixes");
        options.Push(L"OK");
    };
    setPrefix(L"btn_");
    painter.Place(cmd::ToolCommandButton, {16, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"btn_1");
    // Puts the usual prefix back, as other tests look for buttons named cb_1.
    setPrefix(L"cb_");
}

// The status bar tells the selected control's place and size as they are typed into its properties, for a Ravelin
// control as for a button.
TEST_F(SurfaceEditing, TheStatusBarShowsTheSizeTypedIntoTheProperties)
{
    const PainterDriver painter = NewWindow();
    // Gives an empty text while the bar or its third pane is missing, which the wait after a
    // placement takes as not ready.
    const auto geometry = [&] {
        std::wstring text;
        ide.Run([&](tagThis*) {
            const tagMicroBar* bar = KZ_GetSheet(painter.Sheet())->microBar;
            text = bar && bar->paneCount > 2 ? OrEmpty(bar->panes[2].text) : L"";
        });
        return text;
    };
    for (const auto& [tool, place] :
         {std::pair{cmd::ToolRavelin, POINT{16, 16}}, std::pair{cmd::ToolCommandButton, POINT{16, 300}}}) {
        painter.Place(tool, place);
        WaitFor(L"the placed control's size", [&] { return !geometry().empty(); });
        const std::wstring placed = geometry();
        painter.SetProperty(L"Width", L"1000");
        painter.SetProperty(L"Height", L"500");
        // Keeps the place up to the first space and replaces the size: 70,64 400x100 would become
        // 70,64 1000x500. Typing a size must therefore leave the position alone.
        EXPECT_BECOMES(geometry(), placed.substr(0, placed.find(L' ')) + L" 1000x500");
    }
}

} // namespace
} // namespace kz::test
