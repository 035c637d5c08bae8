// Windows of a running application, used as a person would.

#include "kz/runtime/window_toolbars.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/running_window.h"
#include "tests/harness/script_session.h"
#include "tests/harness/window_sources.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

// Tests make variants of this menu by replacing exact pieces of its text: the line "m_file
// m_file", the shortcut line, the type line of m_file and the two lines that open a sheet. A
// change to the wording or line breaks of one of these has to be repeated in the replacements.
constexpr wchar_t kMenu[] = LR"(forward
global type m_main from menu
end type
type m_file from menu within m_main
end type
type m_new from menu within m_file
end type
end forward

global type m_main from menu
m_file m_file
end type
global m_main m_main

on m_main.create
this.m_file=create m_file
this.Item[]={this.m_file}
end on

type m_file from menu within m_main
string text = "&File"
m_new m_new
end type

on m_file.create
this.m_new=create m_new
this.Item[]={this.m_new}
end on

type m_new from menu within m_file
string text = "&New~tCtrl+N"
string menuimage = "New!"
integer shortcut = 334
end type

event clicked;w_sheet sheet
OpenSheet(sheet, ParentWindow)
Checked = true
end event
)";

class Running : public testing::Test {
protected:
    void TearDown() override
    {
        // Script errors are checked here once for every test, and only when Stop reports true.
        if (m_running.Stop()) {
            EXPECT_FALSE(m_running.Erred());
        }
    }

    // Gives the window that most tests start from: w_main, titled "Main", 500 by 300 pixels. Tests
    // append further properties to the result, each starting with a line break because the text
    // here ends without one.
    static ObjectSource Window(std::vector<ObjectSource> controls, const std::wstring& events = L"")
    {
        return {L"w_main", L"window", At(40, 40, 500, 300) + L"boolean titlebar = true\nstring title = \"Main\"",
                events, std::move(controls)};
    }

    // The default title is the one that Window writes. A source with another title has to name it,
    // as the window with every control does.
    const Control& Run(const ObjectSource& window, const wchar_t* title = L"Main")
    {
        return m_running.Start(window, title);
    }

    RunningWindow m_running;
    // Refers into m_running, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    ScriptSession& m_session = m_running.Session();
};

TEST_F(Running, ShowsEveryControl)
{
    m_session.Write(L"u_panel.sru", SourceOf(PanelUserObject()));
    const Control window = Run(EveryControlWindow(), L"Every control");

    EXPECT_TRUE(window.WithText(L"Check").IsChecked());
    EXPECT_EQ(window.OfClass(L"ListBox").Items(), (Texts{L"Red", L"Green", L"Blue"}));
    // The results of these three lookups go unused; finding a control by its text is the whole
    // check.
    window.WithText(L"1,234.00");
    window.WithText(L"On a page");
    window.WithText(L"In a panel");
    SaveScreenshot(L"every_control_running");
}

TEST_F(Running, ScriptsReadWhatTheUserEnteredAndSetProperties)
{
    // The tab order is 10, 20, 30 for edit, list and check box, which differs from the order in
    // which they are listed. The typed keys below rely on it.
    const Control window = Run(Window({
        {L"sle_1", L"singlelineedit", At(10, 10, 100, 22) + L"integer taborder = 10"},
        {L"cbx_1", L"checkbox", At(10, 40, 100, 22) + L"integer taborder = 30\nstring text = \"Tick\""},
        {L"lb_1", L"listbox", At(10, 70, 100, 80) + L"integer taborder = 20\nstring item[] = {\"a\",\"b\"}"},
        {L"cb_1", L"commandbutton", At(200, 10, 100, 30) + L"boolean default = true\nstring text = \"Go\"",
         Event(L"clicked",
               L"Parent.Title = sle_1.Text + lb_1.SelectedItem() + String(cbx_1.Checked) + String(Beep(1))\n"
               L"sle_1.Password = true\ncbx_1.Enabled = false\nlb_1.Hide()\nWidth = 480")},
    }));

    // The x goes into the edit, a tab leads to the list where b selects the second item, another
    // tab leads to the check box that the space ticks, and Enter presses the default button. The
    // title then joins "x", "b", "true" and the 1 from Beep.
    Type(L"x\tb\t \n");

    EXPECT_BECOMES(window.Text(), L"xbtrue1");
    EXPECT_TRUE(GetWindowLongW(window.OfClass(L"Edit"), GWL_STYLE) & ES_PASSWORD);
    // Turning the edit into a password field must keep the text that was typed, here one
    // character.
    EXPECT_EQ(window.OfClass(L"Edit").Send(WM_GETTEXTLENGTH), 1);
    EXPECT_FALSE(window.WithText(L"Tick").IsEnabled());
    EXPECT_TRUE(window.AllOfClass(L"ListBox").empty());
    RECT button;
    GetWindowRect(window.WithText(L"Go"), &button);
    // Width without an object in front is the button's own. 480 units give 120 pixels, four units
    // to a pixel across, where the button started with 100 pixels.
    EXPECT_EQ(button.right - button.left, 120);
}

TEST_F(Running, ControlsFireTheirEvents)
{
    // Each event appends its value to the window's title, so the one comparison at the end checks
    // which events fired, how often, in what order and with what value.
    const auto log = [](const wchar_t* event, const std::wstring& value) {
        return Event(event, L"Parent.Title += \" \" + String(" + value + L")");
    };
    const Control window = Run(Window({
        {L"em_1", L"editmask",
         At(10, 10, 100, 22) + L"maskdatatype maskdatatype = StringMask!\nstring mask = \"!!-##\"",
         log(L"modified", L"Text")},
        {L"lb_1", L"listbox", At(10, 40, 100, 80) + L"string item[] = {\"a\",\"b\"}",
         log(L"selectionchanged", L"index")},
        {L"st_1", L"statictext", At(10, 130, 100, 20) + L"string text = \"Label\"", log(L"clicked", L"Text")},
        {L"tab_1",
         L"tab",
         At(200, 10, 200, 100),
         log(L"selectionchanged", L"newindex * 100"),
         {{L"page_1", L"userobject", L"string text = \"One\""},
          {L"page_2",
           L"userobject",
           L"string text = \"Two\"",
           L"",
           {{L"cb_1", L"commandbutton", At(4, 4, 80, 24) + L"string text = \"Inner\""}}}}},
    }));

    window.OfClass(L"KZEditMask170").Click();
    // The click may leave the caret anywhere in the mask, so Home brings it to the first position
    // before typing.
    Press(VK_HOME);
    // With the mask "!!-##" the letters become AB, the dash is passed over, x is refused where a
    // digit belongs, and 1 and 2 fill the rest: AB-12.
    Type(L"ab1x2");
    // This click also takes the focus from the edit mask, whose modified event comes before the
    // list's own event. The list counts from 1, so b logs 2.
    ClickAt(window.OfClass(L"ListBox").ItemPoint(L"b"));
    window.WithText(L"Label").Click();
    // The point lies on the header of the second page, which logs 2 * 100. Had the first page
    // logged its selection while the window opened, the title would hold a 100 as well.
    ClickAt(window.OfClass(L"KZTab170").ToScreen({60, 10}));

    window.WithText(L"Inner");
    EXPECT_BECOMES(window.Text(), L"Main AB-12 2 Label 200");
}

TEST_F(Running, CloseQueryCanKeepTheWindowOpen)
{
    // MessageBox gives 1 for Yes and 2 for No. Less one, that is 0, which lets the window close,
    // or 1, which keeps it open.
    const Control window = Run(
        Window({}, Event(L"closequery",
                         L"if Title = \"Main\" then return MessageBox(\"Leave\", \"Sure?\", Question!, YesNo!) - 1")));

    // Posted, not sent: a sent message would return only after the message box was answered, and
    // the answer comes from the next line.
    window.Post(WM_CLOSE);
    AnswerDialog(L"Sure?", L"No");
    EXPECT_TRUE(IsWindowVisible(window));
    window.Post(WM_CLOSE);
    AnswerDialog(L"Sure?", L"Yes");
    EXPECT_EVENTUALLY(!IsWindow(window));
}

// The opener's script sets the title after Open, so the title tells whether the script is still
// held or has gone on.
TEST_F(Running, AResponseWindowHoldsTheScriptThatOpenedIt)
{
    m_session.Write(
        L"w_ask.srw",
        SourceOf({L"w_ask",
                  L"window",
                  At(100, 100, 200, 100)
                      + L"boolean titlebar = true\nstring title = \"Ask\"\nwindowtype windowtype = Response!",
                  L"",
                  {{L"cb_1", L"commandbutton", At(8, 8, 80, 24) + L"boolean cancel = true",
                    Event(L"clicked", L"Close(Parent)")}}}));
    const Control window = Run(Window({{L"cb_1", L"commandbutton", At(8, 8, 80, 24) + L"string text = \"Go\"",
                                        Event(L"clicked", L"Open(w_ask)\nParent.Title = \"Answered\"")}}));

    window.WithText(L"Go").Click();
    // Without this wait the checks below could pass before the click had any effect.
    WaitForWindow(L"Ask");
    EXPECT_FALSE(window.IsEnabled());
    EXPECT_EQ(window.Text(), L"Main");
    // The button of w_ask has cancel set, so Escape clicks it and its script closes the window.
    Press(VK_ESCAPE);
    EXPECT_BECOMES(window.Text(), L"Answered");
    // Read without waiting: the opener must be enabled again by the time its script goes on.
    EXPECT_TRUE(window.IsEnabled());
}

TEST_F(Running, AStyledMenuDrawsItsDropDownsInItsOwnColors)
{
    // Red exceeds blue by 55 here, while a gray or white menu has both equal. The check of the
    // drawn pixel asks for a difference above 20.
    constexpr COLORREF kBackColor = RGB(255, 240, 200);
    // The text ends with the line it replaces, so the styled menu keeps its m_file item.
    const std::wstring styled = Format(L"menustyle menustyle = StyledMenu!\nlong menubackcolor = %d\nboolean "
                                       L"menubitmaps = true\nlong bitmapbackcolor = %d\nm_file m_file\n",
                                       kBackColor, kBackColor);
    m_session.Write(L"m_main.srm",
                    ReplaceAll(ReplaceAll(kMenu, L"m_file m_file\n", styled),
                               L"w_sheet sheet\nOpenSheet(sheet, ParentWindow)", L"ParentWindow.Title = \"Chosen\""));
    ObjectSource source = Window({});
    source.properties += L"\nstring menuname = \"m_main\"";
    const Control window = Run(source);

    // Does what Alt+F does: opens the drop-down whose text has F as its access key. Posting
    // returns at once, although the menu then runs its own message loop.
    window.Post(WM_SYSCOMMAND, SC_KEYMENU, L'f');
    // The system's window class for drop-down menus. Such a window is top-level, so FindWindowW
    // finds it without going through its owner.
    constexpr wchar_t kDropDownClass[] = L"#32768";
    EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    const HWND dropDown = FindWindowW(kDropDownClass, nullptr);
    // Polled below, because a drop-down can be visible before its items are painted.
    const auto isTinted = [&] {
        const COLORREF color = GetPixel(WindowDC(dropDown), 8, 12);
        return GetRValue(color) > GetBValue(color) + 20;
    };
    EXPECT_EVENTUALLY(isTinted());
    SaveScreenshot(L"styled_menu_running");
    // The menu's loop takes this from the queue as the access key of &New, which runs the item's
    // clicked script.
    window.Post(WM_CHAR, L'n');
    EXPECT_BECOMES(window.Text(), L"Chosen");
}

// The window in which a running window shows its menu's toolbars.
constexpr wchar_t kToolbars[] = L"KZMenuToolbars170";

// kMenu, with a toolbar button for &New.
std::wstring MenuWithAButton(const std::wstring& clicked)
{
    // The shortcut line stays in the text so that a caller can replace it again to add more
    // properties. Of ",Make one", the part after the comma is what the button's tip shows. An
    // empty argument keeps the script that opens a sheet.
    const std::wstring menu = ReplaceAll(
        kMenu, L"integer shortcut = 334\n",
        L"integer shortcut = 334\nstring toolbaritemname = \"Save!\"\nstring toolbaritemdownname = \"New!\"\n"
        L"string toolbaritemtext = \",Make one\"\n");
    return clicked.empty() ? menu : ReplaceAll(menu, L"w_sheet sheet\nOpenSheet(sheet, ParentWindow)", clicked);
}

// Of the first button on the toolbars that the window shows.
bool IsHeldWithItsDownPicture(HWND strip)
{
    // Reads the button from the runtime's own records. The answer is false when the window has no
    // toolbars or the bar has no button, so a poll may begin early.
    WindowToolbars* toolbars = vm_WindowToolbarsOf(strip);
    const KZ_ToolbarButton* button =
        toolbars ? vm_WindowToolbarsButton(toolbars, vm_WindowToolbarsBar(toolbars, 0), 0) : nullptr;
    return button && (button->state & button_state::Pressed) && button->downPicture;
}

bool SameRect(const RECT& one, const RECT& other)
{
    return EqualRect(&one, &other);
}

RECT RectIn(HWND window, HWND parent)
{
    RECT rect = ScreenRect(window);
    // A RECT is laid out as two points, hence the count of 2. A null source window means that the
    // coordinates start out relative to the screen.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The texts of the tips that the window shows for its parts and those of the parts in it.
Texts TipsOf(HWND window)
{
    Texts tips;
    // Tips are top-level windows. Passing the last one found makes the search go on after it,
    // until null ends the loop.
    for (HWND tip = nullptr; (tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr));) {
        // Tips of other windows may be open as well; the owner tells which belong to this one.
        if (GetWindow(tip, GW_OWNER) != window)
            continue;
        for (UINT index = 0; index < SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0); ++index) {
            wchar_t text[80] = {};
            // The message copies the tool's text into the buffer that lpszText names, so the
            // buffer must be set before the call.
            TTTOOLINFOW tool{.cbSize = sizeof tool, .lpszText = text};
            SendMessageW(tip, TTM_ENUMTOOLSW, index, AsParam(&tool));
            tips.emplace_back(text);
        }
    }
    return tips;
}

// The window's toolbar settings put the toolbars along a side of its client area, where its controls stand beside
// them, or float them, or hide them; a script that changes the settings moves them. A click on the button runs the
// item's script, unless the item is disabled.
TEST_F(Running, TheMenusToolbarsStandWhereTheWindowsSettingsPutThem)
{
    // The script marks each run with one "!" and then disables its own item, so a second run would
    // show as "Main!!".
    m_session.Write(L"m_main.srm", MenuWithAButton(L"ParentWindow.Title += \"!\"\nEnabled = false"));
    struct Case {
        const wchar_t* button;
        const wchar_t* settings;
        // Which edge of the client area the toolbars take, as the rectangle's field; none when they float or hide.
        LONG RECT::*edge;
    };
    // The first case is the state in which the window opens, so it has no button to click. Each
    // later one starts from where the one before left the toolbars. "Parent." is put in front of
    // the settings once, which is why the second statement of Float names Parent itself.
    const Case cases[] = {
        {nullptr, nullptr, &RECT::top},
        {L"Left", L"ToolbarAlignment = AtLeft!", &RECT::left},
        {L"Bottom", L"ToolbarAlignment = AtBottom!", &RECT::bottom},
        {L"Right", L"ToolbarAlignment = AtRight!", &RECT::right},
        {L"Float", L"ToolbarX = 40\nParent.ToolbarAlignment = Floating!", nullptr},
        {L"Hide", L"ToolbarVisible = false", nullptr},
    };
    std::vector<ObjectSource> controls{
        {L"cb_fixed", L"commandbutton", At(200, 150, 80, 24) + L"string text = \"Fixed\""}};
    for (int index = 1; const Case& each : std::span(cases).subspan(1)) {
        // The items of a braced list are evaluated from left to right, so the name uses index
        // before the position raises it: cb_1 stands at x = 100, cb_2 at 180. In a plain function
        // call this order would not be certain.
        controls.push_back({Format(L"cb_%d", index), L"commandbutton",
                            At(20 + 80 * index++, 100, 70, 24) + L"string text = \"" + each.button + L"\"",
                            Event(L"clicked", std::wstring(L"Parent.") + each.settings)});
    }
    ObjectSource source = Window(std::move(controls));
    source.properties += L"\nstring menuname = \"m_main\"";
    const Control window = Run(source);

    for (const Case& each : cases) {
        if (each.button)
            window.WithText(each.button).Click();
        const RECT client = ClientRect(window);
        // Where the button Fixed stands while no toolbar takes room: 200 + 80 = 280 and 150 + 24 =
        // 174.
        const RECT fixed{200, 150, 280, 174};
        const auto fixedAt = [&] { return RectIn(window.WithText(L"Fixed"), window); };
        if (!each.edge) {
            // Floating or hidden toolbars must give back the room that the docked ones took.
            EXPECT_EVENTUALLY(SameRect(fixed, fixedAt())) << each.button;
            EXPECT_TRUE(window.AllOfClass(kToolbars).empty()) << each.button;
            // The button's name can be read here because the one case without a button has an edge
            // and doesn't get this far.
            const bool floats = std::wstring_view(each.button) == L"Float";
            // FindWindowW sees top-level windows only, so it finds floating toolbars but not
            // docked ones, which are children of the window. When nothing is found,
            // IsWindowVisible gets null and returns false, as Hide expects.
            EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(kToolbars, nullptr)) == floats) << each.button;
            if (floats) {
                // ToolbarX = 40 is in units; at four units to a pixel that is 10 pixels from the
                // left of the client area.
                EXPECT_EQ(ScreenRect(FindWindowW(kToolbars, nullptr)).left, window.ToScreen({10, 0}).x);
            }
            continue;
        }
        const Control strip = window.OfClass(kToolbars);
        // The click is handled by the application in its own time, so the first check of the new
        // place has to wait. Those after it can read at once.
        EXPECT_EVENTUALLY(RectIn(strip, window).*each.edge == client.*each.edge) << each.settings;
        const RECT toolbars = RectIn(strip, window);
        const bool across = each.edge == &RECT::top || each.edge == &RECT::bottom;
        // Toolbars at the top or bottom span the whole width, those at the sides the whole height.
        EXPECT_EQ(across ? Width(toolbars) : Height(toolbars), across ? Width(client) : Height(client));
        // The window's controls move out of the way of toolbars at its top or left.
        RECT moved = fixed;
        // At the bottom or right both offsets are 0 and the controls stay where they were.
        OffsetRect(&moved, each.edge == &RECT::left ? Width(toolbars) : 0,
                   each.edge == &RECT::top ? Height(toolbars) : 0);
        EXPECT_TRUE(SameRect(moved, fixedAt())) << each.button;
        if (!each.button) {
            EXPECT_EQ(TipsOf(window), (Texts{L"Make one"}));
            // Held, the button shows its down picture; let go, it runs the script, which disables the item and with
            // it the button.
            strip.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(14, 14));
            EXPECT_EVENTUALLY(IsHeldWithItsDownPicture(strip));
            strip.Post(WM_LBUTTONUP, 0, MAKELPARAM(14, 14));
            EXPECT_BECOMES(window.Text(), L"Main!");
            // The script has already run when the title changes, so the button must be released by
            // now.
            EXPECT_FALSE(IsHeldWithItsDownPicture(strip));
            ClickAt(strip.ToScreen({14, 14}));
            // The title is expected not to change, so there is nothing to wait for. A comparison
            // made before the click was handled would pass whatever the click did.
            Settle(window);
            EXPECT_EQ(window.Text(), L"Main!");
        }
    }
    // The floating one went with its settings.
    EXPECT_EQ(FindWindowW(kToolbars, nullptr), nullptr);
}

// The script of a toolbar button may close the window, and the toolbars with it.
TEST_F(Running, AToolbarButtonsScriptMayCloseItsWindow)
{
    m_session.Write(L"m_main.srm", MenuWithAButton(L"Close(ParentWindow)"));
    ObjectSource source = Window({});
    source.properties += L"\nstring menuname = \"m_main\"";
    const Control window = Run(source);
    ClickAt(window.OfClass(kToolbars).ToScreen({14, 14}));
    EXPECT_EVENTUALLY(!IsWindow(window));
}

// The button of a cascade opens the cascade's items under it.
TEST_F(Running, ACascadesToolbarButtonOpensItsItems)
{
    // The type line of m_file appears twice in kMenu, in the forward part and in the definition.
    // Replacing all occurrences keeps the two in agreement.
    const std::wstring cascade =
        ReplaceAll(ReplaceAll(kMenu, L"type m_file from menu", L"type m_file from menucascade"),
                   L"string text = \"&File\"\n", L"string text = \"&File\"\nstring toolbaritemname = \"Save!\"\n");
    m_session.Write(L"m_main.srm", ReplaceAll(cascade, L"w_sheet sheet\nOpenSheet(sheet, ParentWindow)",
                                              L"ParentWindow.Title = \"Chosen\""));
    ObjectSource source = Window({});
    source.properties += L"\nstring menuname = \"m_main\"";
    const Control window = Run(source);
    ClickAt(window.OfClass(kToolbars).ToScreen({14, 14}));
    EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(L"#32768", nullptr)));
    // Down selects the first item of the opened drop-down and Enter chooses it.
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_BECOMES(window.Text(), L"Chosen");
}

TEST_F(Running, AMenuShortcutOpensSheetsInAFrame)
{
    // The empty argument keeps the script that opens a sheet and sets Checked.
    m_session.Write(L"m_main.srm", ReplaceAll(MenuWithAButton(L""), L"integer shortcut = 334\n",
                                              L"integer shortcut = 334\nstring microhelp = \"Makes a sheet\"\n"));
    // The sheet's open event writes to the frame's status bar, which shows that the script of a
    // sheet reaches its frame.
    m_session.Write(L"w_sheet.srw", SourceOf({L"w_sheet", L"window",
                                              At(0, 0, 200, 100) + L"boolean titlebar = true\nstring title = \"Sheet\"",
                                              Event(L"open", L"w_main.SetMicroHelp(\"Opened\")")}));
    ObjectSource frame = Window({});
    frame.properties += L"\nwindowtype windowtype = MDIHelp!\nstring menuname = \"m_main\"";
    const Control window = Run(frame);

    Press('N', {VK_CONTROL});
    Press('N', {VK_CONTROL});

    // Sheets are children of the MDIClient window, so searching there leaves out the frame itself.
    EXPECT_BECOMES(window.OfClass(L"MDIClient").AllOfClass(L"KZWindow170").size(), 2u);
    window.WithText(L"Opened");
    // The item's script sets Checked after OpenSheet, so the mark shows that the script ran to its
    // end.
    EXPECT_TRUE(GetMenuState(GetSubMenu(GetMenu(window), 0), 0, MF_BYPOSITION) & MF_CHECKED);
    // The frame's toolbars take their room from the client area.
    const RECT toolbars = RectIn(window.OfClass(kToolbars), window);
    EXPECT_EQ(toolbars.top, 0);
    EXPECT_GT(toolbars.bottom, 0);
    EXPECT_EQ(RectIn(window.OfClass(L"MDIClient"), window).top, toolbars.bottom);
    // The status bar shows a button's micro-help while the pointer is over it.
    MoveMouseTo(window.OfClass(kToolbars).ToScreen({14, 14}));
    // Replaces the "Opened" that the sheets left there.
    EXPECT_BECOMES(window.OfClass(STATUSCLASSNAMEW).Text(), L"Makes a sheet");
    SaveScreenshot(L"frame_running");
}

} // namespace
} // namespace kz::test
