/*
 * Drives the shell's toolbars in a hosted IDE as a user would, by clicks, drags, keys and dialog
 * buttons, and compares the outcome with what the probe painter noted, what the registry holds and
 * what the windows show. The test body runs beside the IDE's thread: calls into the shell that
 * need its context go through ide.Run, and effects that arrive later are awaited with the
 * EVENTUALLY and BECOMES checks. Clicks are aimed by adding up item widths, so the geometry holds
 * while button text is off and the toolbar lies horizontally. The IDE is shared between tests,
 * hence the steps at the end of many of them that put settings, toolbars or the pointer back.
 */
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/util.h"
#include "shell/toolbars/dialog_ids.h"
#include "support/window.h"
#include "tests/shell/probe_painter.h"

namespace kz::test {
namespace {

// With no text under the buttons.
constexpr int kGrip = 8;
// A plain button's width and height in pixels. The x of a later item is the sum of what stands
// before it: behind two buttons and a separator it is 2 * 24 + 7 = 55.
constexpr int kButton = 24;
constexpr int kSeparator = 7;
// The part beside a drop-down button that opens its grid. It widens that item to 24 + 11 = 35
// pixels, and a click on it differs from a click on the button.
constexpr int kArrow = 11;

// The controls of the toolbar dialogs.
constexpr int kToolbarList = toolbars_dialog::List; // of the toolbars dialog, and of the choice of a new toolbar
constexpr int kShowText = toolbars_dialog::ShowText;
constexpr int kFontSize = toolbars_dialog::Size;
constexpr int kFontFace = toolbars_dialog::Face;
constexpr int kPalette = customize_dialog::Palette; // of the customize dialog
constexpr int kCurrent = customize_dialog::Current;
constexpr int kDescription = customize_dialog::Description;
constexpr int kCommandText = custom_command_dialog::Command; // of a custom button's definition

// The helpers that the tests share for finding a toolbar, aiming at its items, reading what is
// stored and reaching the customize dialog.
class Toolbars : public ShellTest {
protected:
    // Looks inside the frame, by class and title together. Once a toolbar floats, the tests reach
    // it through WaitForWindow instead.
    Control Bar(const wchar_t* title) const
    {
        return ide.Frame().Find(
            title, [=](const Control& each) { return each.ClassName() == L"KZTOOLBAR170" && each.Text() == title; });
    }
    // Takes x from behind the grip, so 12 is the middle of the first button and a negative x lies
    // on the grip itself. It suits a horizontal toolbar; one docked at the side has its grip on
    // top and needs a point of its own.
    POINT At(const wchar_t* bar, int x) const { return Bar(bar).ToScreen({kGrip + x, kButton / 2}); }
    // Reads the registry anew at each call, so it can stand inside a check that polls. The tests
    // compare with empty text where nothing is stored.
    std::wstring Stored(const wchar_t* path, const wchar_t* name) const { return RegistryText(Context(), path, name); }

    // Leaves two dialogs open, one over the other. A caller ends the returned one with OK or
    // Cancel and must then close "Select Toolbar:" as well, or the next test finds it still there.
    Control Customize(const wchar_t* toolbar)
    {
        ide.Command(cmd::Toolbars);
        const Control dialog = WaitForDialog(L"Select Toolbar:");
        dialog.Item(kToolbarList).Select(toolbar);
        dialog.Push(L"Customize...");
        return WaitForDialog(L"Selected palette:");
    }

    // A point in the first row of a tray of the customize dialog, a third of the way into the
    // cell: index 1 gives x = 4 + 24 + 8 = 36. An index behind the last item is allowed and serves
    // to drop something at the end.
    static POINT Cell(const Control& tray, int index)
    {
        return tray.ToScreen({4 + index * kButton + kButton / 3, kButton / 2});
    }
};

// The same click is made twice, before and after the painter's Save is disabled; the count of
// commands staying at one shows that the second had no effect.
TEST_F(Toolbars, ButtonsSendTheirCommandsWhileTheirMenuItemsAreEnabled)
{
    const auto painter = OpenPainter(L"buttons");
    ClickAt(At(L"PainterBar1", kButton / 2));
    EXPECT_EQ(painter->commands, std::vector{cmd::Save});
    EXPECT_EQ(ide.Frame().OfClass(L"KZHELP170").Text(), L"Save your changes");

    // The reset comes after canSave has changed, so that the buttons take their state from the
    // menu as it now is.
    painter->canSave = false;
    ide.Run([](tagThis* context) { KZ_ToolBarReset(context, nullptr); });
    ClickAt(At(L"PainterBar1", kButton / 2));
    EXPECT_EQ(painter->commands.size(), 1u);

    // The middle of the last button: four buttons, a separator and two arrows precede it, so x is
    // 96 + 7 + 22 + 12 = 137. Its command closes the sheet, and the painter's window goes with it.
    ClickAt(At(L"PainterBar1", 4 * kButton + kSeparator + 2 * kArrow + kButton / 2));
    EXPECT_FALSE(IsWindow(painter->window));
}

// Save has a button on the painter's toolbar and Cut has none, so the two calls take the two
// different ways to the same painter.
TEST_F(Toolbars, APainterPressesItsButtonsOrElseGetsTheCommandPosted)
{
    const auto painter = OpenPainter(L"pressed");
    ide.Run([&](tagThis* context) {
        EXPECT_TRUE(KZ_ToolBarCommand(context, painter->window, cmd::Save));
        EXPECT_TRUE(KZ_ToolBarCommand(context, painter->window, cmd::Cut));
    });
    // A posted command is still in the queue when ide.Run returns; without this wait Cut could be
    // missing from the list.
    ide.Settle();
    EXPECT_EQ(painter->commands, (std::vector{cmd::Save, cmd::Cut}));
}

TEST_F(Toolbars, SwitchingTheSetRefillsTheSameToolbars)
{
    // A set number for the test's own use, whose items come from the registry.
    constexpr WORD kOtherSet = 1099;
    const auto painter = OpenPainter(L"switched");
    ide.Run([&](tagThis* context) {
        // The items must be stored before the switch, which fills the toolbar from them. 1262 is
        // Copy, so the first button's command tells which set is showing.
        KZ_UtilPutRegStr(context, L"Toolbar\\1099 0", L"Items", L"1262 2290");
        const ToolbarId before = KZ_GetSheet(painter->Sheet())->toolbars[0];
        const tagSheet* sheet = KZ_ToolBarSwitch(context, painter->window, kOtherSet);
        ASSERT_TRUE(sheet);
        // The id has to survive the switch: the toolbar is given other items and is not replaced
        // by a new one.
        EXPECT_EQ(sheet->toolbars[0], before);
        EXPECT_EQ(sheet->toolbarSet, kOtherSet);
    });
    ClickAt(At(L"PainterBar1", kButton / 2));
    EXPECT_EQ(painter->commands, std::vector{cmd::Copy});
    // Goes back to the sheet's usual set before the stored items are removed, so that the toolbar
    // isn't left showing a set whose definition is gone.
    ide.Run([&](tagThis* context) {
        KZ_ToolBarSwitch(context, painter->window, Number(SheetKind::Window));
        KZ_UtilPutRegStr(context, L"Toolbar\\1099 0", nullptr, nullptr);
    });
    ClickAt(At(L"PainterBar1", kButton / 2));
    EXPECT_EQ(painter->commands, (std::vector{cmd::Copy, cmd::Save}));
}

// The toolbars of a kind share their place, but each set keeps the floating size that suits its own commands.
TEST_F(Toolbars, AFloatingToolbarTakesTheSizeThatItsSetKeeps)
{
    // It has items but no stored width, unlike the probe's own set, so the two sets must come out
    // in different shapes.
    constexpr WORD kOtherSet = 1099;
    // The probe's six items wrap into four lines in it; the other set's four buttons, with no size kept, take one.
    const std::wstring narrow = std::to_wstring(2 * kButton + 12);
    // Runs on whichever way the test is left, so that a stored floating place can't leak into
    // later tests, which expect a docked toolbar.
    const ScopeExit forget([this] {
        ide.Run([](tagThis* context) {
            for (const wchar_t* path : {L"Toolbar\\Info\\0", L"Toolbar\\1037 0", L"Toolbar\\1099 0"})
                KZ_UtilPutRegStr(context, path, nullptr, nullptr);
        });
    });
    // All of this is stored before the painter opens, because the toolbar takes its place and size
    // when its sheet is created. Style 4 is floating; the docked sides are 0 left, 1 top, 2 right
    // and 3 bottom.
    ide.Run([&](tagThis* context) {
        for (const auto& [name, value] : {std::pair{L"Style", L"4"}, {L"FloatX", L"300"}, {L"FloatY", L"300"}})
            KZ_UtilPutRegStr(context, L"Toolbar\\Info\\0", name, value);
        KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", L"FloatW", narrow.c_str());
        KZ_UtilPutRegStr(context, L"Toolbar\\1099 0", L"Items", L"1262 2290 1262 2290");
    });
    const auto painter = OpenPainter(L"floating");
    const Control floating = WaitForWindow(L"PainterBar1");
    // Measures afresh at each call, since every switch of the set may resize the window.
    const auto bar = [&] { return ClientRect(floating.OfClass(L"KZTOOLBAR170")); };
    // A window with a caption is never as narrow as a column of buttons.
    const auto fitted = [&] {
        // The height must match exactly, while the width may exceed the toolbar's because of the
        // caption.
        const RECT frame = ClientRect(floating);
        return Width(frame) >= Width(bar()) && Height(frame) == Height(bar());
    };
    const auto switchTo = [&](WORD set) {
        ide.Run([&](tagThis* context) { KZ_ToolBarSwitch(context, painter->window, set); });
    };
    // The kept width is 2 * 24 + 12 = 60 pixels. More than 72 pixels of height then means that the
    // items wrapped into more than three lines.
    EXPECT_LE(Width(bar()), 2 * kButton + 12);
    EXPECT_GT(Height(bar()), 3 * kButton);
    EXPECT_TRUE(fitted());

    // Four buttons need at least 96 pixels side by side, and a height under 48 leaves room for one
    // line. Had the 60 pixels of the first set been applied, both checks would fail.
    switchTo(kOtherSet);
    EXPECT_GE(Width(bar()), 4 * kButton);
    EXPECT_LT(Height(bar()), 2 * kButton);
    EXPECT_TRUE(fitted());
    // Moved, it stores the size of the set it shows, and leaves the other set's as it was.
    floating.Send(WM_EXITSIZEMOVE);
    // Set 1099 had no FloatW before, so this value can come only from the end of the move. It is
    // compared with the measured width, as the test prescribes none for this set.
    EXPECT_EQ(Stored(L"Toolbar\\1099 0", L"FloatW"), std::to_wstring(Width(bar())));
    EXPECT_EQ(Stored(L"Toolbar\\1037 0", L"FloatW"), narrow);

    // Coming back, the first set must find its 60 pixels again and wrap as before.
    switchTo(Number(SheetKind::Window));
    EXPECT_GT(Height(bar()), 3 * kButton);
    EXPECT_TRUE(fitted());

    // The same when the set changes while the toolbar is docked.
    const auto dock = [&](ToolbarDock side) {
        // Docks through the toolbar manager itself, by the id that the sheet holds at that moment.
        ide.Run([&](tagThis* context) {
            vm_ToolbarDock(context->toolThis, KZ_GetSheet(painter->Sheet())->toolbars[0], side);
        });
    };
    // The order matters: the set changes while the toolbar is docked and has no floating size on
    // screen, and floating afterwards must take the size of the set now shown. The other set's
    // stored width has to stay at 60 throughout.
    dock(ToolbarDock::Top);
    switchTo(kOtherSet);
    dock(ToolbarDock::Floating);
    EXPECT_LT(Height(bar()), 2 * kButton);
    EXPECT_EQ(Stored(L"Toolbar\\1037 0", L"FloatW"), narrow);
}

TEST_F(Toolbars, ATipShowsWhereTheMouseRests)
{
    // Both points lie within the third button, which spans 48 to 72, so the second move is a
    // movement over the same item and not an entry into another.
    MoveMouseTo(At(L"Tessara1", 2 * kButton + 4));
    MoveMouseTo(At(L"Tessara1", 2 * kButton + 8));
    EXPECT_EVENTUALLY(std::ranges::count(TopLevelWindows(), TOOLTIPS_CLASSW, &Control::ClassName) == 1);
    // Leaving the toolbar must take the tip away, which also leaves none on the screen for the
    // next test.
    MoveMouseTo(ide.Frame().Center());
    EXPECT_EVENTUALLY(std::ranges::count(TopLevelWindows(), TOOLTIPS_CLASSW, &Control::ClassName) == 0);
}

// A button under the pointer is framed in the system's hot-tracking colour, three quarters strong on white.
TEST_F(Toolbars, AButtonUnderThePointerIsFramedInTheHotTrackingColour)
{
    // The middle of the third button, x = 2 * 24 + 12 = 60. The pointer comes from two pixels to
    // the left, still inside the button.
    const POINT centre = At(L"Tessara1", 2 * kButton + kButton / 2);
    MoveMouseTo({centre.x - 2, centre.y});
    MoveMouseTo(centre);
    // Goes 75 percent of the way from white to the colour, in whole numbers: for a channel of 0 it
    // is 255 + (0 - 255) * 75 / 100 = 255 - 191 = 64. The pixel is compared exactly, so the
    // rounding counts.
    const auto mix = [](int from, int to) { return from + (to - from) * 75 / 100; };
    const COLORREF hot = GetSysColor(COLOR_HOTLIGHT);
    const COLORREF frame = RGB(mix(255, GetRValue(hot)), mix(255, GetGValue(hot)), mix(255, GetBValue(hot)));
    // Walks down the screen column from the button's top edge to its middle until it meets the
    // frame's colour. The check polls this, so the loop ends by its condition and not by a return,
    // which would skip ReleaseDC and lose a device context each time.
    const auto framed = [&] {
        const HDC screen = GetDC(nullptr);
        bool found = false;
        for (LONG y = centre.y - kButton / 2; y <= centre.y && !found; ++y)
            found = GetPixel(screen, centre.x, y) == frame;
        ReleaseDC(nullptr, screen);
        return found;
    };
    EXPECT_EVENTUALLY(framed());
    // Takes the pointer off the toolbar, so that no button stays hot for the tests that follow.
    MoveMouseTo(ide.Frame().Center());
}

TEST_F(Toolbars, DropDownsSendTheChoiceAndThenRepeatIt)
{
    const auto painter = OpenPainter(L"drop-downs");
    // Waits for the grid that a drop-down opens, found by its class as a top-level window, and
    // clicks one of its cells. The grid has a border of 3 pixels: cell {3, 0} is clicked at x = 3
    // + 72 + 12 = 87, y = 15.
    const auto choose = [](const wchar_t* className, POINT cell) {
        HWND grid = nullptr;
        WaitFor(className, [&] { return (grid = FindWindowW(className, nullptr)) != nullptr; });
        ClickAt(Control(grid).ToScreen({3 + cell.x * kButton + kButton / 2, 3 + cell.y * kButton + kButton / 2}));
    };
    // Where the two drop-down buttons begin: behind two buttons and a separator, at 48 + 7 = 55.
    const int controls = 2 * kButton + kSeparator;
    // The first click hits the arrow, at 55 + 24 + 5 = 84, and the choice sends its command. The
    // second hits the button, at 55 + 12 = 67, and must send the same command without a grid,
    // which is why it is expected twice.
    ClickAt(At(L"PainterBar1", controls + kButton + kArrow / 2));
    choose(L"ButtonDD32_100", {3, 0});
    ClickAt(At(L"PainterBar1", controls + kButton / 2));
    EXPECT_BECOMES(painter->commands, std::vector{cmd::ToolCheckBox, cmd::ToolCheckBox});

    // The arrow of the second drop-down, behind the first one's button and arrow and its own
    // button: 55 + 48 + 11 + 5 = 119.
    ClickAt(At(L"PainterBar1", controls + 2 * kButton + kArrow + kArrow / 2));
    choose(L"Well32_100", {1, 1});
    EXPECT_BECOMES(painter->lastColor.color, RGB(255, 0, 0));
    // The colour alone wouldn't tell which button sent it; idFrom carries the command.
    EXPECT_EQ(painter->lastColor.header.idFrom, cmd::BackColorTool);

    // The painter sets the colour that the button repeats.
    ide.Run(
        [&](tagThis* context) { KZ_ToolBarSetColor(context, painter->window, cmd::BackColorTool, RGB(0, 0, 255)); });
    // A click on the button, not on its arrow, at 55 + 24 + 11 + 12 = 102. Blue must come back,
    // although red was the last colour chosen from the grid.
    ClickAt(At(L"PainterBar1", controls + kButton + kArrow + kButton / 2));
    EXPECT_BECOMES(painter->lastColor.color, RGB(0, 0, 255));
}

// The control-change item drops its own palette, named as the control table names it, and not the colour buttons'.
TEST_F(Toolbars, TheControlChangeItemDropsItsNamedPalette)
{
    const auto painter = OpenPainter(L"named palette");
    // The set consists of this one item, so its arrow lies right behind the first button, at 24 +
    // 5 = 29.
    ide.Run([&](tagThis* context) {
        KZ_UtilPutRegStr(context, L"Toolbar\\1099 0", L"Items", L"800");
        ASSERT_TRUE(KZ_ToolBarSwitch(context, painter->window, 1099));
    });
    ClickAt(At(L"PainterBar1", kButton + kArrow / 2));
    HWND palette = nullptr;
    WaitFor(L"the palette", [&] { return (palette = FindWindowW(L"CPalette32_100", nullptr)) != nullptr; });
    EXPECT_EQ(Control(palette).Text(), L"Palette1");
    // Both palettes offer colours, so the absence of the colour buttons' window has to be checked
    // separately.
    EXPECT_EQ(FindWindowW(L"Well32_100", nullptr), nullptr);
    SaveScreenshot(L"Toolbars.NamedPalette");
    // Cell {1, 1} behind the border of 3 pixels: 3 + 24 + 12 = 39 in both directions.
    ClickAt(Control(palette).ToScreen({3 + kButton + kButton / 2, 3 + kButton + kButton / 2}));
    EXPECT_BECOMES(painter->lastColor.color, RGB(255, 0, 0));
    EXPECT_EQ(painter->lastColor.header.idFrom, cmd::ControlChangePalette);
    // First back to the usual set, then the removal of the stored one, so that the open sheet
    // doesn't show a set that no longer exists.
    ide.Run([&](tagThis* context) {
        KZ_ToolBarSwitch(context, painter->window, Number(SheetKind::Window));
        KZ_UtilPutRegStr(context, L"Toolbar\\1099 0", nullptr, nullptr);
    });
}

// A text that the painter gives the style bar's box is shown without being told back to the sheet as typed (the sheet
// would store it again, and an undone text would come back), and only when it differs, so that the caret stays; the
// box that may not be edited is greyed.
TEST_F(Toolbars, TheStyleBarsTextBoxTellsTheSheetOfANewText)
{
    const auto painter = OpenPainter(L"text");
    const Control box = Bar(L"StyleBar").Item(cmd::StyleText);
    // Counts the EN_CHANGE notifications of this box among all that the painter noted. The brace
    // gives the constant the type of the list's pairs.
    const auto changes = [&] {
        return std::ranges::count(painter->controlNotifications, std::pair{cmd::StyleText, UINT{EN_CHANGE}});
    };
    ide.Run([&](tagThis* context) { KZ_ToolBarSetEdit(context, painter->window, L"Hello", TRUE); });
    EXPECT_EQ(box.Text(), L"Hello");
    EXPECT_EQ(changes(), 0);
    // Puts the caret in the middle on purpose. Setting an edit control's text moves the caret to
    // the start, so a caret still at 2 proves that the equal text wasn't set again.
    box.Send(EM_SETSEL, 2, 2);
    ide.Run([&](tagThis* context) { KZ_ToolBarSetEdit(context, painter->window, L"Hello", FALSE); });
    DWORD start = 0;
    DWORD end = 0;
    box.Send(EM_GETSEL, AsParam(&start), AsParam(&end));
    EXPECT_EQ(std::pair(start, end), std::pair(2ul, 2ul));
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(KZ_ToolBarGetState(Context(), painter->window, cmd::StyleText), button_state::Disabled);
}

TEST_F(Toolbars, TheStyleBarReportsWhatChanged)
{
    const auto painter = OpenPainter(L"style");
    // The font starts as semibold, 600, so that the bold command has something to change and
    // FW_BOLD, 700, can't be a leftover. The height is negative, and the size box shows it without
    // the sign, as 9.
    ide.Run([&](tagThis* context) {
        const LOGFONTW font = {.lfHeight = -9, .lfWeight = FW_SEMIBOLD, .lfFaceName = L"Tahoma"};
        KZ_ToolBarSetFont(context, painter->window, &font);
    });
    ide.Command(cmd::StyleBold);
    EXPECT_EQ(painter->lastStyle.header.idFrom, 602u);
    EXPECT_EQ(painter->lastStyle.changes, 4u);
    EXPECT_EQ(painter->lastStyle.font.lfWeight, FW_BOLD);
    EXPECT_EQ(KZ_ToolBarGetState(Context(), painter->window, cmd::StyleBold), button_state::Checked);

    const Control sizes = Bar(L"StyleBar").Item(cmd::StyleFontSize);
    EXPECT_EQ(sizes.Text(), L"9");
    // A click gives the box the focus; End and Backspace then remove the 9, so that the typed
    // digits stand alone.
    ClickAt(sizes.ToScreen({25, 10}));
    Press(VK_END);
    Press(VK_BACK);
    Type(L"1");
    // The lone 1 isn't reported: the last notification is still that of the bold command. With the
    // 2 the box reads 12 and the size goes out, as a height of -12.
    EXPECT_EQ(painter->lastStyle.changes, 4u);
    Type(L"2");
    EXPECT_EQ(painter->lastStyle.changes, StyleBarNotification::Size);
    EXPECT_EQ(painter->lastStyle.font.lfHeight, -12);

    Bar(L"StyleBar").Item(cmd::StyleFontName).Select(L"Liberation Mono");
    EXPECT_STREQ(painter->lastStyle.font.lfFaceName, L"Liberation Mono");
}

TEST_F(Toolbars, DraggingDocksAndFloatsAndThePlaceIsKept)
{
    const auto painter = OpenPainter(L"docking");
    const RECT frame = ScreenRect(ide.Frame());
    // Grabs the grip, at client x = 8 - 4 = 4, and drops it 6 pixels inside the frame's right
    // edge, which docks the toolbar there; 2 is the style for the right side.
    Drag(At(L"PainterBar1", -kGrip / 2), {frame.right - 6, 400});
    EXPECT_BECOMES(Stored(L"Toolbar\\Info\\0", L"Style"), L"2");
    const RECT docked = ScreenRect(Bar(L"PainterBar1"));
    // Docked at a side the toolbar runs downwards, and the client area has to end where it begins.
    EXPECT_GT(Height(docked), Width(docked));
    EXPECT_LE(ScreenRect(Context()->hwndClient).right, docked.left);

    // The grip is now at the top of the upright toolbar, so At would miss it, and the point is
    // given directly.
    Drag(Bar(L"PainterBar1").ToScreen({kButton / 2, kGrip / 2}), {700, 400});
    const Control floating = WaitForWindow(L"PainterBar1");
    // Floating stores the new style and keeps the side it came from in StylePrev.
    EXPECT_EQ(Stored(L"Toolbar\\Info\\0", L"Style"), L"4");
    EXPECT_EQ(Stored(L"Toolbar\\Info\\0", L"StylePrev"), L"2");

    // The floating window belongs to the sheet and goes with it. The next sheet of the same kind
    // must then open its toolbar floating, from the stored place alone.
    ide.Command(cmd::CloseSheet);
    EXPECT_FALSE(IsWindow(floating));
    OpenPainter(L"again");
    WaitForWindow(L"PainterBar1");
    // Forgets the place, or the painters of later tests would open with a floating toolbar.
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\Info\\0", nullptr, nullptr); });
}

TEST_F(Toolbars, TheToolbarsDialogMovesAToolbarAndSwitchesItsText)
{
    // Settings are read on the IDE's thread, and anew for each poll.
    const auto setting = [this](const wchar_t* key) {
        std::wstring value;
        ide.Run([&](tagThis*) { value = SettingText(key); });
        return value;
    };
    ide.Command(cmd::Toolbars);
    const Control dialog = WaitForDialog(L"Select Toolbar:");
    dialog.Item(kToolbarList).Select(L"Tessara1");
    dialog.Push(L"Floating");
    // The place is stored under 12, the number of Tessara1's kind, and changes at once with each
    // button, before the dialog closes.
    EXPECT_BECOMES(Stored(L"Toolbar\\Info\\12", L"Style"), L"4");
    WaitForWindow(L"Tessara1");
    dialog.Push(L"Left");
    EXPECT_BECOMES(Stored(L"Toolbar\\Info\\12", L"Style"), L"0");
    EXPECT_GT(Height(ScreenRect(Bar(L"Tessara1"))), Width(ScreenRect(Bar(L"Tessara1"))));
    dialog.Push(L"Bottom");
    EXPECT_BECOMES(Stored(L"Toolbar\\Info\\12", L"Style"), L"3");
    // Top comes last, which leaves the toolbar horizontal, as At needs it.
    dialog.Push(L"Top");
    EXPECT_BECOMES(Stored(L"Toolbar\\Info\\12", L"Style"), L"1");

    dialog.Item(kShowText).SetChecked(true);
    EXPECT_BECOMES(setting(L"ToolbarText"), L"1");
    // Text under the buttons would make them taller than kButton, so it is switched off again
    // before the test ends.
    dialog.Item(kShowText).SetChecked(false);
    EXPECT_BECOMES(setting(L"ToolbarText"), L"0");
    dialog.Push(L"Close");
}

TEST_F(Toolbars, ToolbarsOfOneTitleStandForTheFirstOfThem)
{
    // Walks the manager's list and notes whether each toolbar of that title is visible, in the
    // list's order. The first value therefore belongs to the toolbar that stands for the others.
    const auto shown = [this] {
        std::vector<BOOL> visible;
        ide.Run([&](tagThis* context) {
            for (ToolbarId each = vm_ToolbarFirstBar(context->toolThis); each;
                 each = vm_ToolbarNextBar(context->toolThis, each)) {
                KZ_ToolbarInfo info;
                if (vm_ToolbarGetInfo(context->toolThis, each, &info) && info.title == std::wstring(L"Tessara1"))
                    visible.push_back(info.place.visible);
            }
        });
        return visible;
    };
    // A second toolbar of that title, as another sheet's of the same kind would be.
    ToolbarId twin = 0;
    ide.Run([&](tagThis* context) {
        KZ_ToolbarInfo info;
        // Copies the first match, with a frame kind of its own, and stops as soon as the twin
        // exists; going on would meet the added toolbar in the same walk.
        for (ToolbarId each = vm_ToolbarFirstBar(context->toolThis); each && !twin;
             each = vm_ToolbarNextBar(context->toolThis, each)) {
            if (vm_ToolbarGetInfo(context->toolThis, each, &info) && info.title == std::wstring(L"Tessara1")) {
                info.kind = toolbar::LastFrameKind;
                twin = vm_ToolbarAddBar(context->toolThis, &info);
            }
        }
    });
    const std::vector<BOOL> before = shown();
    ASSERT_EQ(before.size(), 2u);
    ide.Command(cmd::Toolbars);
    const Control dialog = WaitForDialog(L"Select Toolbar:");
    const Control list = dialog.Item(kToolbarList);
    // The search begins behind the given index and wraps round at the end. With a single entry the
    // second search would return the first again, so a greater index proves that there are two.
    const LRESULT first = list.Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), AsParam(L"Tessara1"));
    const LRESULT second = list.Send(LB_FINDSTRINGEXACT, first, AsParam(L"Tessara1"));
    ASSERT_GT(second, first);
    // LB_SETCURSEL doesn't notify the list's parent, so the selection change is sent by hand.
    list.Send(LB_SETCURSEL, second);
    dialog.Send(WM_COMMAND, MAKEWPARAM(kToolbarList, LBN_SELCHANGE), AsParam(static_cast<HWND>(list)));
    // The second entry is selected, yet the button must name what would happen to the first
    // toolbar: Hide while that one is visible.
    EXPECT_EQ(dialog.Item(IDOK).Text(), before[0] ? L"H&ide" : L"&Show");
    dialog.Send(WM_COMMAND, IDOK);
    // One push reverses the first toolbar and leaves the twin alone; the push after it restores
    // the state from before.
    EXPECT_EQ(shown(), (std::vector<BOOL>{!before[0], before[1]}));
    dialog.Send(WM_COMMAND, IDOK);
    dialog.Push(L"Close");
    // The twin exists in the manager alone, and no sheet will remove it when it closes.
    ide.Run([&](tagThis* context) { vm_ToolbarRemoveBar(context->toolThis, twin); });
}

// Without a stored size the manager keeps its own font, and the flat look labels in its own of 6 points; a size chosen
// in the dialog is both's, and switching text on gives the flat look the dialog's.
TEST_F(Toolbars, TheFlatLookLabelsInItsOwnFontUntilTheDialogSetsOne)
{
    // The height that a label adds to a button. Text is on just long enough to measure, so with a
    // label of 10 pixels the button is 34 high and the result is 34 - 24 = 10.
    const auto labelLine = [this] {
        SIZE button{};
        ide.Run([&](tagThis* context) {
            vm_ToolbarShowText(context->toolThis, TRUE);
            vm_ToolbarGetButtonSize(context->toolThis, &button);
            vm_ToolbarShowText(context->toolThis, FALSE);
        });
        return button.cy - kButton;
    };
    // Points to pixels at the screen's resolution. At 96 dots per inch 6 points are 8 pixels and a
    // label line of five quarters is 10; 12 points give 16 and 20.
    const auto pixels = [](int points) { return MulDiv(points, GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY), 72); };
    // The placeholder keeps a setting that was not read apart from one that is empty.
    std::wstring stored = L"?";
    ide.Run([&](tagThis*) { stored = SettingText(L"ToolbarFontHeight"); });
    // A precondition and not a result: with a size already stored, the label would not be in the
    // flat look's own font and the first measurement would mean nothing.
    ASSERT_EQ(stored, L"") << "the manager started with a size";
    EXPECT_EQ(labelLine(), pixels(6) * 5 / 4);

    ide.Command(cmd::Toolbars);
    const Control dialog = WaitForDialog(L"Select Toolbar:");
    // 12 comes before 6 because 6 is also the flat look's own size and would prove nothing as the
    // first change. It leaves the dialog showing 6 for the step below.
    for (const wchar_t* typed : {L"12", L"6"}) {
        const Control size = dialog.Item(kFontSize);
        size.SetText(typed);
        dialog.Send(WM_COMMAND, MAKEWPARAM(kFontSize, CBN_EDITCHANGE), AsParam(static_cast<HWND>(size)));
        EXPECT_EQ(labelLine(), pixels(std::stoi(typed)) * 5 / 4) << typed;
    }
    // Show Text gives the flat look the font that the dialog shows, whatever it had meanwhile.
    ide.Run([&](tagThis* context) { vm_ToolbarSetContemporaryFont(context->toolThis, L"Small Fonts", -pixels(12)); });
    // Confirms that the manager now labels in 12 points while the dialog still shows 6; otherwise
    // the return to 6 below would prove nothing.
    EXPECT_EQ(labelLine(), pixels(12) * 5 / 4);
    dialog.Item(kShowText).SetChecked(true);
    EXPECT_EQ(labelLine(), pixels(6) * 5 / 4);
    dialog.Item(kShowText).SetChecked(false);
    dialog.Push(L"Close");
    // Removes the stored size, which this test itself requires to be absent at its start.
    ide.Run([](tagThis* context) { KZ_UtilPutProfStr(context, kProfileSection, L"ToolbarFontHeight", nullptr); });
}

// The face list shows the stored face, and none when that face is not installed.
TEST_F(Toolbars, TheFaceListShowsTheStoredFaceOrNone)
{
    for (const auto& [stored, shown] : {std::pair{L"Tahoma", L"Tahoma"}, {L"No Such Face", L""}}) {
        ide.Run([&](tagThis* context) { KZ_UtilPutProfStr(context, kProfileSection, L"ToolbarFontName", stored); });
        ide.Command(cmd::Toolbars);
        const Control dialog = WaitForDialog(L"Select Toolbar:");
        // No selection is expected exactly when the shown text is to be empty, so both sides are
        // compared as truth values.
        EXPECT_EQ(dialog.Item(kFontFace).Send(CB_GETCURSEL) == CB_ERR, *shown == L'\0') << stored;
        EXPECT_EQ(dialog.Item(kFontFace).Text(), shown) << stored;
        dialog.Push(L"Close");
    }
    ide.Run([](tagThis* context) { KZ_UtilPutProfStr(context, kProfileSection, L"ToolbarFontName", nullptr); });
}

// A tip is what follows the comma of "Short text,Tip", and the length is that of the whole text as far as the buffer
// takes it.
TEST_F(Toolbars, ATipIsCutToItsBufferAndAnswersTheLengthCopied)
{
    // The size of the buffer in characters with its terminator, the length answered, and the text
    // left in the buffer.
    struct Case {
        int size;
        int length;
        const wchar_t* tip;
    };
    // The whole text is "FontName,Font Name", 8 + 1 + 9 = 18 characters. A buffer of 14 takes 13
    // of them, "FontName,Font", whose tip is "Font". One of 9 takes 8 and loses the comma, so the
    // short text itself remains. One of 1 has room for the terminator alone.
    constexpr Case kCases[] = {{64, 18, L"Font Name"}, {14, 13, L"Font"}, {9, 8, L"FontName"}, {1, 0, L""}};
    for (const Case& each : kCases) {
        // Starts with a text and a length that no case expects, so that a call which writes
        // nothing fails.
        wchar_t tip[64] = L"unchanged";
        int length = -1;
        ide.Run(
            [&](tagThis* context) { length = KZ_GetToolTip(context, nullptr, cmd::StyleFontName, tip, each.size); });
        EXPECT_EQ(length, each.length) << each.size;
        EXPECT_STREQ(tip, each.tip) << each.size;
    }
}

// A palette shows the picture that the active painter lends a command, whichever toolbar is customized.
TEST_F(Toolbars, PalettesAskTheActivePainterForStandInPictures)
{
    const auto painter = OpenPainter(L"lending");
    // Drops the requests made while the sheet opened; those counted below come from the customize
    // dialog.
    painter->pictureRequests.clear();
    // Tessara1 is the frame's toolbar and not the painter's, which is the point: the painter is
    // asked all the same.
    const Control dialog = Customize(L"Tessara1");
    EXPECT_TRUE(std::ranges::count(painter->pictureRequests, cmd::New));
    dialog.Push(L"Cancel");
    AnswerDialog(L"Select Toolbar:", L"Close");
}

// What the manager reports while the user is in a toolbar's menu or drags a toolbar shows in the micro-help.
TEST_F(Toolbars, TheToolbarMenuAndADragSayWhatTheyDo)
{
    using enum ToolbarNotification;
    // The drag notifications carry a toolbar's id, and the help text names that toolbar by its
    // title, so the id of the real Tessara1 is needed.
    ToolbarId frameBar = 0;
    ide.Run([&](tagThis* context) { frameBar = context->frameBlock->toolbars[toolbar::FirstFrameKind]; });
    const std::tuple<ToolbarNotification, WORD, const wchar_t*> kCases[] = {
        {MenuHelp, 1, L"Show or hide toolbar"},
        {MenuHelp, 2, L"Move toolbar"},
        {MenuHelp, 3, L"Add and delete tools from a toolbar"},
        {MenuHelp, 4, L"Show or hide toolbar button text"},
        {MenuHelp, 5, L"Create a new custom toolbar"},
        {MenuHelp, 6, L"Show or hide toolbar GlintTips"},
        {MenuHelp, 7, L"Ready"},
        {DragStarted, frameBar, L"Drag Tessara1 to new location"},
        {DragEnded, frameBar, L"Ready"},
    };
    const auto from = static_cast<HWND>(Bar(L"Tessara1"));
    for (const auto& [notification, value, shown] : kCases) {
        // Imitates the manager's message: the value in the low word, the notification in the high
        // word and the toolbar's window as the sender.
        ide.Frame().Send(WM_COMMAND, MAKEWPARAM(value, static_cast<WORD>(notification)), AsParam(from));
        EXPECT_EQ(ide.Frame().OfClass(L"KZHELP170").Text(), shown) << static_cast<int>(notification) << " " << value;
    }
}

TEST_F(Toolbars, ATypedFontSizeIsStoredUnlessItReadsAsZero)
{
    // What the setting holds now; the dialog stores a typed size at once, without waiting for
    // Close.
    const auto stored = [this] {
        std::wstring value;
        ide.Run([&](tagThis*) { value = SettingText(L"ToolbarFontHeight"); });
        return value;
    };
    ide.Command(cmd::Toolbars);
    const Control dialog = WaitForDialog(L"Select Toolbar:");
    // Sizes beyond those the manager starts with are the user's to choose.
    for (const auto& [typed, kept] : {std::pair(L"20", L"20"), {L"0", L"20"}, {L"big", L"20"}, {L"80", L"80"}}) {
        // The rounds build on each other: 20 is stored first, then "0" and "big" must leave it
        // standing, and 80 replaces it.
        const Control size = dialog.Item(kFontSize);
        size.SetText(typed);
        dialog.Send(WM_COMMAND, MAKEWPARAM(kFontSize, CBN_EDITCHANGE), AsParam(static_cast<HWND>(size)));
        EXPECT_EQ(stored(), kept) << typed;
    }
    dialog.Push(L"Close");
}

TEST_F(Toolbars, ANewToolbarStaysOnlyWhenItsCustomizingEndsWithOk)
{
    // Goes through the whole creation and ends the customize dialog with the given button. An item
    // is dragged in just for OK, since a toolbar left empty is deleted and would not show that OK
    // keeps it.
    const auto create = [this](const wchar_t* ending) {
        ide.Command(cmd::Toolbars);
        WaitForDialog(L"Select Toolbar:").Push(L"New...");
        const Control choice = WaitForDialog(L"Select toolbar to add:");
        choice.Item(kToolbarList).Select(L"Tessara2");
        choice.Push(L"OK");
        const Control dialog = WaitForDialog(L"Selected palette:");
        if (ending == std::wstring(L"OK"))
            Drag(Cell(dialog.Item(kPalette), 1), Cell(dialog.Item(kCurrent), 0));
        dialog.Push(ending);
        AnswerDialog(L"Select Toolbar:", L"Close");
    };
    create(L"Cancel");
    EXPECT_EQ(std::ranges::count(ide.Frame().AllOfClass(L"KZTOOLBAR170"), L"Tessara2", &Control::Text), 0);
    create(L"OK");
    // The items are kept under set 1000 and kind 13, apart from the place, which is under Info\13.
    EXPECT_EQ(Stored(L"Toolbar\\1000 13", L"Items"), L"720");
    EXPECT_EQ(Stored(L"Toolbar\\Info\\13", L"Visible"), L"1");

    // The other way to lose a toolbar: emptying it and confirming with OK deletes it together with
    // its stored items. Its place is removed by hand at the end.
    const Control dialog = Customize(L"Tessara2");
    dialog.Push(L"Clear");
    AnswerDialog(L"Clear the current toolbar? If the toolbar remains empty, it will be deleted.", L"Yes");
    dialog.Push(L"OK");
    AnswerDialog(L"Select Toolbar:", L"Close");
    EXPECT_EQ(std::ranges::count(ide.Frame().AllOfClass(L"KZTOOLBAR170"), L"Tessara2", &Control::Text), 0);
    EXPECT_EQ(Stored(L"Toolbar\\1000 13", L"Items"), L"");
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\Info\\13", nullptr, nullptr); });
}

TEST_F(Toolbars, CustomizeRefusesDuplicatesAndStoresOnlyOnOk)
{
    const auto painter = OpenPainter(L"customized");
    const Control dialog = Customize(L"PainterBar1");
    const Control palette = dialog.Item(kPalette);
    const Control current = dialog.Item(kCurrent);
    // Palette cell 0 is the separator and cell 1 is Save, which the toolbar already has.
    Drag(Cell(palette, 1), Cell(current, 0));
    AnswerDialog(L"A toolbar cannot contain two items of the same type.");

    // From Save, separator, 1262, 726, 700, 2290 the first drag takes Save off, the second moves
    // 1262 before the separator, and the third adds a separator behind the end. Separators are
    // exempt from the rule against duplicates.
    Drag(Cell(current, 0), Cell(palette, 9));
    Drag(Cell(current, 1), Cell(current, 0));
    Drag(Cell(palette, 0), Cell(current, 12));
    // The toolbar on display in the dialog is a draft: nothing is stored until OK.
    EXPECT_EQ(Stored(L"Toolbar\\1037 0", L"Items"), L"");
    dialog.Push(L"OK");
    AnswerDialog(L"Select Toolbar:", L"Close");
    EXPECT_EQ(Stored(L"Toolbar\\1037 0", L"Items"), L"1262 -1 726 700 2290 -1");

    ClickAt(At(L"PainterBar1", kButton / 2));
    EXPECT_EQ(painter->commands, std::vector{cmd::Copy});
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", nullptr, nullptr); });
}

TEST_F(Toolbars, AStoredLayoutIsReadAsStoredAndWrittenBackWhole)
{
    // Makes 130 commands, 10001 to 10130, two more than a toolbar can hold.
    std::wstring many;
    for (int command = 10001; command <= 10130; ++command)
        many += std::to_wstring(command) + L" ";
    // Ends before 10129 and the blank in front of it, leaving 10001 to 10128 without a trailing
    // blank, as the shell writes a list.
    const std::wstring first128 = many.substr(0, many.find(L"10129") - 1);
    // The stored text and what OK writes back after reading it. A 0 ends the list as a word does,
    // so what follows it is lost. The negative number is a command above 32767 in 16 bits, 65536 -
    // 32536 = 33000, and must keep its sign.
    const std::pair<std::wstring, std::wstring> kCases[] = {
        {L"1262 -1 2290", L"1262 -1 2290"},
        {L"1262 0 2290", L"1262"},
        // A doubled blank is passed over; what is not a number ends the list.
        {L"1262  2290 x 1262", L"1262 2290"},
        {L"-32536 1262", L"-32536 1262"},
        {many, first128},
    };
    for (const auto& [stored, written] : kCases) {
        ide.Run([&](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", L"Items", stored.c_str()); });
        OpenPainter(L"stored");
        const Control dialog = Customize(L"PainterBar1");
        // The full toolbar refuses a further item. A separator is dragged because a second copy of
        // a command could be refused as a duplicate before the limit is reached.
        if (stored == many) {
            Drag(Cell(dialog.Item(kPalette), 0), Cell(dialog.Item(kCurrent), 0));
            AnswerDialog(L"A toolbar can contain only 128 items.");
        }
        dialog.Push(L"OK");
        AnswerDialog(L"Select Toolbar:", L"Close");
        EXPECT_EQ(Stored(L"Toolbar\\1037 0", L"Items"), written) << stored.substr(0, 20);
        // Each round needs a new sheet, since the toolbar reads its stored items when the sheet
        // opens.
        ide.Command(cmd::CloseSheet);
    }
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", nullptr, nullptr); });
}

TEST_F(Toolbars, TheCustomizeWindowsAreTheShellsOwnAndScrollByRowsAndByItems)
{
    // Forty items are more than the tray of the current toolbar can show, so there is something to
    // scroll.
    std::wstring many;
    for (int command = 10001; command <= 10040; ++command)
        many += std::to_wstring(command) + L" ";
    ide.Run([&](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", L"Items", many.c_str()); });
    OpenPainter(L"scrolled");
    const HMODULE shell = GetModuleHandleW(L"kzsys170.dll");
    // Gives the address as a number, the form in which GetWindowLongPtrW returns the dialog
    // procedure.
    const auto exported = [&](const char* name) { return reinterpret_cast<LONG_PTR>(GetProcAddress(shell, name)); };
    const Control dialog = Customize(L"PainterBar1");
    const Control palette = dialog.Item(kPalette);
    const Control current = dialog.Item(kCurrent);
    WNDCLASSW description{};
    // The class exists while the dialog is open; the same query after Cancel must fail.
    ASSERT_TRUE(GetClassInfoW(shell, L"TOOLBARCUSTWND", &description));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(description.lpfnWndProc), exported("KZ_ToolBarCustWnd"));
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_DLGPROC), exported("KZ_ToolBarCustDlg"));
    for (const HWND tray : {static_cast<HWND>(palette), static_cast<HWND>(current)}) {
        EXPECT_NE(GetPropW(tray, L"CustBox"), nullptr);
        EXPECT_EQ(SendMessageW(tray, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_STATIC);
    }
    // Sends one scroll request to the tray and returns the scroll bar's state after it, so each
    // call also moves the tray on for the next.
    const auto scroll = [](HWND tray, int bar, UINT request) {
        SendMessageW(tray, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, request, 0);
        SCROLLINFO info{sizeof info, SIF_ALL};
        GetScrollInfo(tray, bar, &info);
        return info;
    };
    // The toolbar's window counts its forty items; a line is one item, a page the items behind the last start.
    const SCROLLINFO items = scroll(current, SB_HORZ, SB_LINEDOWN);
    // Positions count from 0, so forty items end at 39.
    EXPECT_EQ(items.nMax, 39);
    EXPECT_EQ(items.nPos, 1);
    // A page moves by nPage from position 1, but no further than the last position that still
    // fills the window. With a page of 12 that is min(13, 28) = 13; with one of 30 it is min(31,
    // 10) = 10.
    EXPECT_EQ(scroll(current, SB_HORZ, SB_PAGEDOWN).nPos, std::min<int>(1 + items.nPage, items.nMax - items.nPage + 1));
    ClickAt(Cell(palette, 1));
    SaveScreenshot(L"toolbar_customize");
    // The palette counts rows.
    const SCROLLINFO rows = scroll(palette, SB_VERT, SB_LINEDOWN);
    // The line moves the palette by one row if there are more rows than fit, and not at all
    // otherwise; how many fit depends on the window.
    EXPECT_EQ(rows.nPos, rows.nMax >= static_cast<int>(rows.nPage) ? 1 : 0);
    EXPECT_LT(rows.nMax, 40);
    dialog.Push(L"Cancel");
    AnswerDialog(L"Select Toolbar:", L"Close");
    // Must follow the closing of the dialog, which takes the window class away with it.
    EXPECT_FALSE(GetClassInfoW(shell, L"TOOLBARCUSTWND", &description));
    ide.Run([](tagThis* context) { KZ_UtilPutRegStr(context, L"Toolbar\\1037 0", nullptr, nullptr); });
}

TEST_F(Toolbars, TheCustomizeDialogDescribesTheFocusedItem)
{
    OpenPainter(L"described");
    const Control dialog = Customize(L"PainterBar1");
    const Control palette = dialog.Item(kPalette);
    // The click gives cell 0 the focus, and the arrow key then moves it to cell 1, so the
    // description is shown to follow the keyboard as well as the mouse.
    ClickAt(Cell(palette, 0));
    EXPECT_BECOMES(dialog.Item(kDescription).Text(), L"Separator");
    Press(VK_RIGHT);
    EXPECT_BECOMES(dialog.Item(kDescription).Text(), L"Save your changes");
    // Choosing a palette clears what the description said.
    dialog.Push(L"Custom");
    EXPECT_BECOMES(dialog.Item(kDescription).Text(), L"");
    ClickAt(Cell(palette, 1));
    EXPECT_BECOMES(dialog.Item(kDescription).Text(), L"Unassigned custom icon");
    // The description alone says what a button is: the two windows have no tips.
    for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr));) {
        // FindWindowExW continues behind the previous tip until it returns null, so each tooltip
        // window is checked for its owner.
        EXPECT_NE(GetWindow(tip, GW_OWNER), static_cast<HWND>(palette));
        EXPECT_NE(GetWindow(tip, GW_OWNER), static_cast<HWND>(dialog.Item(kCurrent)));
    }
    dialog.Push(L"Cancel");
    AnswerDialog(L"Select Toolbar:", L"Close");
}

TEST_F(Toolbars, ACustomButtonIsDefinedCountedAndRun)
{
    const auto painter = OpenPainter(L"custom");
    Control dialog = Customize(L"Tessara1");
    dialog.Push(L"Custom");
    // Dropping an undefined custom button asks for its command at once, over the customize dialog.
    Drag(Cell(dialog.Item(kPalette), 1), Cell(dialog.Item(kCurrent), 0));
    const Control definition = WaitForDialog(L"Toolbar Item Command");
    // A custom button without a command can't be accepted, so OK stays disabled until there is a
    // text.
    EXPECT_FALSE(definition.Item(IDOK).IsEnabled());
    definition.Item(kCommandText).SetText(L"@Edit.Copy");
    definition.Push(L"OK");
    dialog.Push(L"OK");
    AnswerDialog(L"Select Toolbar:", L"Close");
    // The new button, 2410, stands before the toolbar's default items, and its command is stored
    // apart from the toolbar with a count of the buttons using it.
    EXPECT_TRUE(Stored(L"Toolbar\\1000 12", L"Items").starts_with(L"2410 1108 1116 1110 1122 -1 "));
    EXPECT_EQ(Stored(L"Toolbar\\Command\\2410", L"RefCount"), L"1");
    ClickAt(At(L"Tessara1", kButton / 2));
    EXPECT_BECOMES(painter->commands, std::vector{cmd::Copy});

    dialog = Customize(L"Tessara1");
    dialog.Push(L"Reset");
    AnswerDialog(L"Reset the current toolbar to defaults?", L"Yes");
    dialog.Push(L"OK");
    AnswerDialog(L"Select Toolbar:", L"Close");
    // The reset took the last button with 2410 off, so its stored command has to go too.
    EXPECT_EQ(Stored(L"Toolbar\\Command\\2410", L"Cmd"), L"");
}

TEST_F(Toolbars, CustomCommandsResolveMenuPathsAndKeywords)
{
    const auto painter = OpenPainter(L"paths");
    // Stores the text as custom command 2412, runs it and returns what the painter received. The
    // exchange empties the painter's list, so each call is judged by itself.
    const auto run = [&](const wchar_t* command) {
        ide.Run([=](tagThis* context) {
            KZ_UtilPutRegStr(context, L"Toolbar\\Command\\2412", L"RefCount", L"1");
            KZ_UtilPutRegStr(context, L"Toolbar\\Command\\2412", L"Cmd", command);
        });
        ide.Command(2412);
        ide.Settle();
        return std::exchange(painter->commands, {});
    };
    // Names match in any case, a number stands for a position, a tilde is ignored, and the path
    // ends at an empty part: "@File.Save..rest" is read as far as Save.
    for (const wchar_t* path : {L"@file.SAVE", L"@1.Sa~ve.", L"@File.Save..rest"})
        EXPECT_EQ(run(path), std::vector{cmd::Save}) << path;
    // By position alone: the first item of the second menu.
    EXPECT_EQ(run(L"@2.1"), std::vector{cmd::Copy});
    painter->canSave = false;
    // None of these may send anything: a menu without an item, a disabled item, a path that goes
    // on behind an item, positions that don't exist and an empty path. Save must be disabled first
    // for the second of them.
    for (const wchar_t* path : {L"@File", L"@File.Save", L"@Edit.Copy.More", L"@9.9", L"@"})
        EXPECT_TRUE(run(path).empty()) << path;

    run(L"UserObject u_grid");
    EXPECT_EQ(painter->received[msg::PlaceUserObject], 1);
    run(L"@File.Open");
    AnswerDialog(L"Open", L"Cancel");
}

// What the frame is asked to open, in place of opening it.
struct OpenedEntry {
    std::wstring name;
    std::wstring library;
    WPARAM painter = 0;
    EntryAction action{};
};
// Global because a window procedure gets no context from the test. It is written on the IDE's
// thread and read after ide.Run has returned.
OpenedEntry g_opened;
WNDPROC g_frameProcedure;

// Stands in for the frame's procedure during one test: it notes the entry and keeps the request
// from the frame, while all other messages go on to the procedure it replaced.
LRESULT CALLBACK NoteOpenedEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != msg::OpenEntry)
        return CallWindowProcW(g_frameProcedure, window, message, wParam, lParam);
    auto* entry = FromParam<tagLibEntry>(lParam);
    // Copies the name and library into strings before the entry is freed. The receiver of the
    // message owns the entry, so swallowing the message makes the freeing this procedure's task.
    g_opened = {entry->name, entry->library, wParam, entry->action};
    KZ_EntryFree(KZ_GetKzThis(), entry);
    return 0;
}

TEST_F(Toolbars, QueryAndReportCommandsOpenTheEntryTheyName)
{
    // A name that no command yields. It is put in place before each round, so finding it
    // afterwards means that no entry was opened.
    const OpenedEntry kNothing = {L"nothing"};
    // The command line and the entry expected from it. Switches work in either case and need no
    // blank before their value or the next switch, quotes hold a name with a blank together, and a
    // tilde before a character is dropped. With /f the file goes into the library and the name
    // stays empty. The overlong name has 42 characters and loses its last two.
    const std::pair<const wchar_t*, OpenedEntry> kCases[] = {
        {L"Query /o q1 /ro", {L"q1", L"", cmd::QueryPainter, EntryAction::Run}},
        {L"Report /o r1 /ro", {L"r1", L"", cmd::RunReport, EntryAction::Open}},
        {L"report /O \"r 2\" /l C:\\x~/y.kzl  /r", {L"r 2", L"C:\\x/y.kzl", cmd::ReportPainter, EntryAction::Run}},
        {L"Query /f C:\\notes.txt", {L"", L"C:\\notes.txt", cmd::QueryPainter, EntryAction::File}},
        {L"Query /od_emp", {L"d_emp", L"", cmd::QueryPainter, EntryAction::Open}},
        {L"Report /or1/ro", {L"r1", L"", cmd::RunReport, EntryAction::Open}},
        // An entry name has room for 40 characters.
        {L"Query /o d_0123456789012345678901234567890123456789",
         {L"d_01234567890123456789012345678901234567", L"", cmd::QueryPainter, EntryAction::Open}},
        {L"Query ", kNothing},
        {L"Query /p Unknown /o x", kNothing},
        {L"Report /l C:\\x.kzl", kNothing},
    };
    // The exchange is made on the frame's own thread, so no message can arrive between the change
    // of procedure and the assignment that NoteOpenedEntry depends on.
    ide.Run([](tagThis* context) {
        g_frameProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(context->hwndFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteOpenedEntry)));
    });
    // A custom button's command, and where it is stored.
    constexpr CommandId kCustom = cmd::FirstCustom + 4;
    const std::wstring stored = L"Toolbar\\Command\\" + std::to_wstring(kCustom);
    for (const auto& [command, expected] : kCases) {
        g_opened = kNothing;
        ide.Run([&](tagThis* context) {
            KZ_UtilPutRegStr(context, stored.c_str(), L"RefCount", L"1");
            KZ_UtilPutRegStr(context, stored.c_str(), L"Cmd", command);
            // Sent and not posted, so the command has been carried out when ide.Run returns and
            // g_opened can be read.
            SendMessageW(context->hwndFrame, WM_COMMAND, kCustom, 0);
        });
        EXPECT_EQ(g_opened.name, expected.name) << command;
        EXPECT_EQ(g_opened.library, expected.library) << command;
        EXPECT_EQ(g_opened.painter, expected.painter) << command;
        EXPECT_EQ(g_opened.action, expected.action) << command;
    }
    // The frame outlives this test, so it must get its own procedure back. 2414 is kCustom, 2410 +
    // 4.
    ide.Run([](tagThis* context) {
        SetWindowLongPtrW(context->hwndFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProcedure));
        KZ_UtilPutRegStr(context, L"Toolbar\\Command\\2414", nullptr, nullptr);
    });
}

TEST_F(Toolbars, EveryButtonOfTheFrameHasAPictureAndATip)
{
    ide.Run([](tagThis* context) {
        // The frame fills this array and answers how many commands it wrote; the loop reads just
        // that many.
        WORD commands[kMaxToolbarAnswer + 1] = {};
        const LRESULT count =
            SendMessageW(context->hwndFrame, msg::ToolbarCommands, toolbar::Palette, AsParam(commands));
        // Without a lower bound an empty answer would pass, as the loop would check nothing.
        EXPECT_GT(count, 30);
        for (const WORD command : std::span(commands, count)) {
            wchar_t tip[MAX_PATH];
            EXPECT_GT(KZ_GetToolTip(context, nullptr, command, tip, MAX_PATH), 0) << command;
            EXPECT_NE(vm_CommandPictureId(command), 0u) << command;
        }
    });
}

} // namespace
} // namespace kz::test
