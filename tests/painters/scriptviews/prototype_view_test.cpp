// Declaring functions and events in the prototype pane.
#include "kz/shared/list_controls.h"
#include "kz/shell/docking.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/painters/scriptviews/script_painter.h"

#include <algorithm>

namespace kz::test {
namespace {

using PrototypePane = ScriptPainterTest;

enum Column { kPassBy, kType, kName };

constexpr wchar_t kFunction[] = L"forward prototypes\npublic function integer f (long a)\nend prototypes\n"
                                L"public function integer f (long a);return a\nend function\n";

TEST_F(PrototypePane, DeclaresAFunction)
{
    OpenWindow();
    m_ide.Command(cmd::InsertFunction);
    Field(prototype_field::Access).Select(L"private");
    Enter(Field(prototype_field::Name), L"f");
    Type(L"\tr\tlong\ta\t");
    SaveScreenshot(L"prototype_pane");

    Enter(ArgumentField(1, kName), L"a");
    EXPECT_TRUE(Eventually([&] { return Contains(m_ide.Frame().AllText(), L"Argument name a is a duplicate."); }));
    Enter(ArgumentField(1, kName), L"b[]");
    TypeIntoEditor(L"return a");
    EXPECT_TRUE(Contains(Saved(), L"private function integer f (ref long a, integer b[]);return a\r\nend function"));
}

// Compile works on the script as declared: a name typed into the pane but not yet entered declares nothing.
TEST_F(PrototypePane, CompilingANewScriptNeedsItsPrototypeEntered)
{
    OpenWindow();
    m_ide.Command(cmd::InsertFunction);
    Field(prototype_field::Name).Click();
    Type(L"of_new");
    m_ide.Command(cmd::Compile);
    EXPECT_BECOMES(m_ide.Frame().OfClass(L"KZHELP170").Text(), L"A prototype is needed for this script.");
    EXPECT_EQ(Field(prototype_field::Name).Text(), L"of_new");
    Enter(Field(prototype_field::Name), L"of_new");
    TypeIntoEditor(L"return 1");
    EXPECT_TRUE(Contains(Saved(), L"public function integer of_new ();return 1\r\nend function"));
}

// Only a name that was typed is reported; a row left without one keeps the prototype back quietly.
TEST_F(PrototypePane, OnlyATypedArgumentNameIsReportedAsInvalid)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    ArgumentField(0, kName).Click();
    View().OfClass(L"CKZWS_PrototypeView").Command(cmd::InsertParameter);
    EXPECT_BECOMES(ArgumentField(1, kName).Text(), L"a");
    for (const auto& [name, reported] : {std::pair{L"", false}, std::pair{L"1a", true}}) {
        SCOPED_TRACE(name);
        Enter(ArgumentField(0, kName), name);
        m_ide.Settle();
        EXPECT_EQ(Contains(m_ide.Frame().AllText(), L"Argument name " + std::wstring(name) + L" is not a valid name."),
                  reported);
    }

    // What the pane said goes with it.
    m_ide.Command(cmd::CloseSheet);
    AnswerDialog(L"changes", L"No");
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
    EXPECT_FALSE(Contains(m_ide.Frame().AllText(), L"is not a valid name"));
}

TEST_F(PrototypePane, LongNamesComeThroughWhole)
{
    const std::wstring function = L"of_" + std::wstring(47, L'f');
    const std::wstring argument = L"al_" + std::wstring(47, L'a') + L"[10]";
    const std::wstring header = L"public function long " + function + L" (long " + argument + L")";
    OpenWindow(L"forward prototypes\n" + header + L"\nend prototypes\n" + header + L";return 1\nend function\n");
    Choose(L"(Functions)", function);
    m_ide.Command(cmd::FocusPrototypePane);
    EXPECT_EQ(Field(prototype_field::Name).Text(), function);
    EXPECT_EQ(ArgumentField(0, kName).Text(), argument);
    TypeAtLineEnd(L" + 1");
    EXPECT_TRUE(Contains(Saved(), header + L";return 1 + 1\r\nend function"));
}

RECT InPane(HWND control, HWND pane)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Each column is 107 pixels wide and grows by a third of what the client has beyond 344 pixels; a client narrower
// than 328 pixels has the narrowest columns.
TEST_F(PrototypePane, ItsFieldsStandInColumnsThatGrowWithThePane)
{
    OpenWindow();
    m_ide.Command(cmd::InsertEvent);
    const Control pane = View().OfClass(L"CKZWS_PrototypeView");
    EXPECT_BECOMES(Field(prototype_field::Name).IsEnabled(), true);
    SaveScreenshot(L"prototype_columns");
    RECT paneRect{};
    GetWindowRect(pane, &paneRect);
    for (const int width : {0, 300}) {
        SCOPED_TRACE(width);
        if (width > 0) {
            SetWindowPos(pane, nullptr, 0, 0, width, Height(paneRect), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_ide.Settle();
        }
        RECT client{};
        GetClientRect(pane, &client);
        const int third = client.right < 328 ? 0 : (client.right - 344) / 3;
        const int column = third + 107;
        const int textHeight = Height(InPane(pane.WithText(L"Access"), pane));
        const int y = textHeight + 8;
        const int rows = y + textHeight + 26;
        const int footer = rows + 22;
        struct Expected {
            HWND control;
            int x, y, width;
        };
        const Expected expected[] = {
            {pane.WithText(L"Access"), 9, 4, column},
            {pane.WithText(L"Return Type"), third + 115, 4, third + 103},
            {pane.WithText(L"Event Name"), 2 * third + 223, 4, column},
            {Field(prototype_field::Access), 5, y, column},
            {Field(prototype_field::ReturnType), third + 112, y, column},
            {Field(prototype_field::Name), 2 * third + 219, y - 1, column},
            {pane.WithText(L"Pass By"), 9, y + 22, column},
            {pane.WithText(L"Argument Type"), third + 116, y + 22, column},
            {ArgumentField(0, kPassBy), 5, rows, column},
            {ArgumentField(0, kType), third + 112, rows, column},
            {ArgumentField(0, kName), 2 * third + 219, rows - 1, column},
            {pane.WithText(L"Throws:"), 5, footer + 8, 50},
            {Field(prototype_field::Throws), 55, footer + 4, third + 214},
            {Field(prototype_field::External), 5, footer + 32, 17},
            {pane.WithText(L"External"), 22, footer + 34, 50},
            {pane.WithText(L"Event ID"), third + 57, footer + 34, 50},
            {Field(prototype_field::EventId), third + 112, footer + 30, column},
        };
        for (const Expected& field : expected) {
            SCOPED_TRACE(Control(field.control).Text());
            const RECT rect = InPane(field.control, pane);
            EXPECT_EQ(rect.left, field.x);
            EXPECT_EQ(rect.top, field.y);
            EXPECT_EQ(Width(rect), field.width);
        }
    }
}

// Tab goes through the fields and adds a row after a filled last one; Shift+Tab goes back. A field takes "#" and "$"
// only as typed with Shift.
TEST_F(PrototypePane, TabAddsRowsAfterTheLastNamedArgument)
{
    OpenWindow(L"forward prototypes\npublic function integer g ()\nend prototypes\n"
               L"public function integer g ();return 1\nend function\n");
    Choose(L"(Functions)", L"g (");
    m_ide.Command(cmd::FocusPrototypePane);
    Field(prototype_field::Access).Click();
    Press(VK_ESCAPE);
    const auto focusedIn = [](const Control& field) {
        const HWND focus = FocusedControl();
        return focus == HWND{field} || GetParent(focus) == HWND{field};
    };
    Type(L"\t\t");
    EXPECT_TRUE(focusedIn(Field(prototype_field::Name)));
    Type(L"\t");
    EXPECT_EVENTUALLY(focusedIn(ArgumentField(0, kPassBy)));
    Type(L"\t\tn\t");
    EXPECT_EVENTUALLY(focusedIn(ArgumentField(1, kPassBy)));
    EXPECT_EQ(ArgumentField(1, kType).Text(), L"integer");
    Type(L"\t\t");
    ASSERT_TRUE(focusedIn(ArgumentField(1, kName)));
    FocusedControl().Post(WM_CHAR, L'#');
    m_ide.Settle();
    EXPECT_EQ(ArgumentField(1, kName).Text(), L"");
    Type(L"#");
    EXPECT_EQ(ArgumentField(1, kName).Text(), L"#");
    Press(VK_BACK);
    Type(L"\t");
    EXPECT_TRUE(focusedIn(Field(prototype_field::Throws)));
    EXPECT_EQ(GetDlgItem(View().OfClass(L"CKZWS_PrototypeView"), prototype_field::FirstRow + 6), nullptr);
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(focusedIn(ArgumentField(1, kName)));
    Press(VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(focusedIn(ArgumentField(1, kType)));
}

// A right click opens the pane's menu and leaves the focus where it is. The menu's Delete is grayed; the pane's own
// command deletes the script as the view's does.
TEST_F(PrototypePane, ARightClickLeavesTheFocusWhereItIs)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control name = Field(prototype_field::Name);
    name.Click();
    RightClickAt(ArgumentField(0, kName).Center());
    Control popup;
    EXPECT_EVENTUALLY((popup = FindWindowW(L"#32768", nullptr)) && IsWindowVisible(popup));
    SaveScreenshot(L"prototype_menu");
    EXPECT_EQ(FocusedControl(), HWND{name});
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindowVisible(popup));

    View().OfClass(L"CKZWS_PrototypeView").Command(cmd::DeleteScript);
    EXPECT_TRUE(Eventually([&] { return Contains(View().AllText(), L"(New Function)"); }));
    EXPECT_FALSE(Contains(Saved(), L" f ("));
}

// A function shown while the pane is shown is entered at its access; an event, whose access is fixed, leaves the focus.
TEST_F(PrototypePane, AShownFunctionIsEnteredAtItsAccess)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Choose(L"w_main", L"open");
    const Control access = Field(prototype_field::Access);
    EXPECT_EVENTUALLY(!access.IsEnabled());
    EXPECT_NE(FocusedControl(), HWND{access});
    Choose(L"(Functions)", L"f (");
    EXPECT_EVENTUALLY(FocusedControl() == HWND{access});
}

// A committed prototype is listed at once: a function declared again under its new name, and a new event.
TEST_F(PrototypePane, TheListsShowACommittedPrototype)
{
    OpenWindow(kFunction);
    const PainterDriver painter(m_ide);
    painter.Command(cmd::ViewFunctionList);
    const Control functions = painter.Pane(L"Function List").OfClass(kSharedListClass);
    EXPECT_BECOMES(RowStartingWith(functions, L"f").empty(), false);
    // The lists follow while the script is in front.
    painter.Command(cmd::ViewScript);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Enter(Field(prototype_field::Name), L"g");
    EXPECT_BECOMES(RowStartingWith(functions, L"g").empty(), false);
    EXPECT_TRUE(RowStartingWith(functions, L"f").empty());

    painter.Command(cmd::ViewEventList);
    const Control events = painter.Pane(L"Event List").OfClass(kSharedListClass);
    painter.Command(cmd::ViewScript);
    m_ide.Command(cmd::InsertEvent);
    Enter(Field(prototype_field::Name), L"ue_listed");
    EXPECT_BECOMES(RowStartingWith(events, L"ue_listed").empty(), false);
}

bool IsAsked(const std::wstring& question)
{
    return std::ranges::any_of(TopLevelWindows(), [&](const Control& window) {
        return window.IsDialog() && window.AllText().find(question) != std::wstring::npos;
    });
}

// Adding a row leaves the argument that had the focus recorded but not committed: the question comes once the new
// row is filled.
TEST_F(PrototypePane, AddingARowCommitsNothingYet)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Enter(ArgumentField(0, kType), L"integer");
    ArgumentField(0, kName).Click();
    View().OfClass(L"CKZWS_PrototypeView").Command(cmd::AddParameter);
    EXPECT_EVENTUALLY(FocusedControl() == HWND{ArgumentField(1, kPassBy)});
    m_ide.Settle();
    EXPECT_FALSE(IsAsked(L"Changing the function arguments"));
    Enter(ArgumentField(1, kName), L"c");
    AnswerDialog(L"Changing the function arguments", L"Yes");
    EXPECT_TRUE(Contains(Saved(), L"public function integer f (integer a, integer c);return a\r\nend function"));
}

// Undo takes back the last recorded step only; what was typed since into another field stays.
TEST_F(PrototypePane, UndoLeavesWhatWasTypedSince)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control access = Field(prototype_field::Access);
    access.Select(L"private");
    const Control name = Field(prototype_field::Name);
    name.Click();
    Press(VK_END);
    Type(L"g");
    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(access.SelectedItem(), L"public");
    EXPECT_EQ(name.Text(), L"fg");
    Press(VK_RETURN);
    EXPECT_TRUE(Contains(Saved(), L"public function integer fg (long a);return a\r\nend function"));
}

// An argument's type waits for the argument's name: leaving that commits the arguments, after the question.
TEST_F(PrototypePane, ChangingArgumentsAsksFirstAndKeepsTheBody)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Enter(ArgumentField(0, kType), L"integer");
    m_ide.Settle();
    EXPECT_FALSE(IsAsked(L"Changing the function arguments"));
    Enter(ArgumentField(0, kName), L"a");
    AnswerDialog(L"Changing the function arguments", L"No");
    EXPECT_EQ(ArgumentField(0, kType).Text(), L"long");

    Enter(ArgumentField(0, kType), L"integer");
    Enter(ArgumentField(0, kName), L"a");
    AnswerDialog(L"Changing the function arguments", L"Yes");
    Enter(Field(prototype_field::Name), L"g");
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"public function integer g (integer a);return a\r\nend function"));
    EXPECT_FALSE(Contains(source, L" f ("));
}

// A type change refused when the argument's name is left takes the focus back to the type.
TEST_F(PrototypePane, NoToTheQuestionFocusesTheRefusedType)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control type = ArgumentField(0, kType);
    type.Click();
    Press(VK_HOME);
    Press(VK_END, {VK_SHIFT});
    Type(L"integer\t\n");
    AnswerDialog(L"Changing the function arguments", L"No");
    EXPECT_EQ(type.Text(), L"long");
    EXPECT_EVENTUALLY(FocusedControl() == HWND{type} || GetParent(FocusedControl()) == HWND{type});
}

// Rows past the sixth are kept as well as the first ones when a change is taken back.
TEST_F(PrototypePane, NoToTheQuestionRestoresEveryArgument)
{
    constexpr wchar_t kSeven[] = L"public function integer f (long a, long b, long c, long d, long e, long g, long h)";
    OpenWindow(std::wstring(L"forward prototypes\n") + kSeven + L"\nend prototypes\n" + kSeven
               + L";return h\nend function\n");
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    // The last rows lie below the pane's edge; Tab scrolls them into view.
    ArgumentField(4, kName).Click();
    Type(L"\t\t\t\t\t");
    Press(VK_END, {VK_SHIFT});
    Type(L"integer\t\n");
    AnswerDialog(L"Changing the function arguments", L"No");
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(ArgumentField(row, kType).Text(), L"long") << row;
    EXPECT_EQ(ArgumentField(6, kName).Text(), L"h");
    EXPECT_TRUE(Contains(Saved(), std::wstring(kSeven) + L";return h\r\nend function"));
}

// A change that waits for the rest of the prototype is committed when the script is left, so that the object is saved
// as the pane shows it.
TEST_F(PrototypePane, AWaitingChangeIsSavedWithTheScript)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Enter(ArgumentField(0, kType), L"integer");
    TypeAtLineEnd(L" + 1");
    Press('S', {VK_CONTROL});
    AnswerDialog(L"Changing the function arguments", L"Yes");
    EXPECT_TRUE(Eventually([&] {
        return Contains(m_workspace.Read(L"w_main.srw"), L"public function integer f (integer a);return a + 1\r\n");
    }));
}

// A name is committed when it is left, if it passes its check; a refused one stays in the pane, as a step to undo.
TEST_F(PrototypePane, ANameIsCommittedWhenLeftOnlyIfItIsValid)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    Enter(Field(prototype_field::Name), L"1f");
    EXPECT_TRUE(Eventually([&] { return Contains(m_ide.Frame().AllText(), L"Function name is not a valid name."); }));
    EXPECT_FALSE(RowStartingWith(ScriptList(), L"f (").empty());
    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(Field(prototype_field::Name).Text(), L"f");

    Enter(Field(prototype_field::Name), L"g");
    EXPECT_TRUE(Eventually([&] { return !RowStartingWith(ScriptList(), L"g (").empty(); }));
    EXPECT_TRUE(RowStartingWith(ScriptList(), L"f (").empty());
    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(Field(prototype_field::Name).Text(), L"f");
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"public function integer f (long a);return a\r\nend function"));
    EXPECT_FALSE(Contains(source, L" g ("));

    // A new script's name is checked as well, also when it is left empty.
    m_ide.Command(cmd::InsertEvent);
    m_ide.Settle();
    ASSERT_FALSE(Contains(m_ide.Frame().AllText(), L"Function name is not a valid name."));
    Enter(Field(prototype_field::Name), L"");
    EXPECT_TRUE(Eventually([&] { return Contains(m_ide.Frame().AllText(), L"Function name is not a valid name."); }));
}

// The body is compiled under an event's new header as soon as the header is committed; until it compiles, the object
// is not saved with it.
TEST_F(PrototypePane, AnEventIsCompiledUnderItsNewHeaderAtOnce)
{
    OpenWindow();
    m_ide.Command(cmd::InsertEvent);
    Enter(Field(prototype_field::Name), L"ue_show");
    Enter(ArgumentField(0, kName), L"n");
    TypeIntoEditor(L"title = string(n)");
    ASSERT_TRUE(Contains(Saved(), L"ue_show(integer n);title = string(n)\r\nend event"));
    Choose(L"w_main", L"open");
    Choose(L"w_main", L"ue_show");
    m_ide.Command(cmd::FocusPrototypePane);

    Enter(ArgumentField(0, kName), L"m");
    AnswerDialog(L"Changing the event arguments", L"Yes");
    EXPECT_TRUE(Eventually([&] {
        const std::vector<std::wstring> messages = ErrorList().Items();
        return !messages.empty() && Contains(messages[0], L"Undefined variable: n");
    }));
    EXPECT_EQ(Editor().Text(), L"title = string(n)");
    Press('S', {VK_CONTROL});
    m_ide.Settle();
    EXPECT_TRUE(Contains(m_workspace.Read(L"w_main.srw"), L"ue_show(integer n);title = string(n)\r\nend event"));

    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"title = string(m)");
    EXPECT_TRUE(Contains(Saved(), L"ue_show(integer m);title = string(m)\r\nend event"));
}

TEST_F(PrototypePane, ItsMenuEditsTheRowsAndDuplicatesTheScript)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control pane = View().OfClass(L"CKZWS_PrototypeView");
    ArgumentField(0, kName).Click();
    pane.Command(cmd::InsertParameter);
    Type(L"\tstring\ts\n");
    AnswerDialog(L"Changing the function arguments", L"Yes");
    EXPECT_TRUE(Contains(Saved(), L"public function integer f (string s, long a);return a\r\n"));

    ArgumentField(0, kName).Click();
    pane.Command(cmd::DeleteParameter);
    EXPECT_TRUE(Eventually([&] { return ArgumentField(0, kName).Text() == L"a"; }));
    EXPECT_TRUE(Contains(Saved(), L"public function integer f (long a);return a\r\n"));

    pane.Command(cmd::Duplicate);
    EXPECT_TRUE(Eventually([&] { return Field(prototype_field::Name).Text().empty(); }));
    EXPECT_EQ(Editor().Text(), L"return a");
    Enter(Field(prototype_field::Name), L"g");
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"public function integer g (long a);return a\r\nend function"));
    EXPECT_TRUE(Contains(source, L"public function integer f (long a);return a\r\nend function"));
}

TEST_F(PrototypePane, ADeletedFunctionLeavesAnUntitledScriptAndUndoBringsItBack)
{
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::DeleteScript);
    EXPECT_TRUE(Eventually([&] { return Contains(View().AllText(), L"(New Function)"); }));
    EXPECT_TRUE(Contains(m_ide.Frame().AllText(), L"(Untitled)"));
    EXPECT_EQ(Editor().Text(), L"");

    m_ide.Command(cmd::Undo);
    EXPECT_TRUE(Eventually([&] { return Editor().Text() == L"return a"; }));
    EXPECT_TRUE(Contains(Saved(), L"public function integer f (long a);return a\r\nend function"));
}

TEST_F(PrototypePane, AControlsUserEventKeepsItsSignatureThroughCompilesAndSaves)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::InsertEvent);
    Enter(Field(prototype_field::ReturnType), L"long");
    Enter(Field(prototype_field::Name), L"ue_add");
    Enter(ArgumentField(0, kName), L"n");
    Enter(Field(prototype_field::Throws), L"exception");
    TypeIntoEditor(L"return n");
    Saved();
    Type(L" + 1");
    const std::wstring source = Saved();
    const std::wstring button = source.substr(source.rfind(L"type cb_1 from"));
    EXPECT_TRUE(Contains(button, L"throws exception"));
    EXPECT_TRUE(Contains(button, L"event type long ue_add(integer n);return n + 1\r\n"));
}

std::wstring UserObjectSource(const std::wstring& name, const std::wstring& ancestor)
{
    const std::wstring type = L"global type " + name + L" from " + ancestor + L"\nend type\n";
    return L"forward\n" + type + L"end forward\n" + type + L"global " + name + L" " + name + L"\n";
}

// Only a class that descends from throwable is taken, and each goes after a comma.
TEST_F(PrototypePane, ExceptionsDroppedFromTheLibraryTreeJoinTheThrowsList)
{
    m_workspace.Write(L"u_err.sru", UserObjectSource(L"u_err", L"exception"));
    m_workspace.Write(L"u_late.sru", UserObjectSource(L"u_late", L"u_err"));
    m_workspace.Write(L"u_plain.sru", UserObjectSource(L"u_plain", L"nonvisualobject"));
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control tree = m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    tree.Expand(L"sample.kzl");
    ClickAt(tree.ItemPoint(L"sample.kzl"));
    ASSERT_TRUE(Eventually([&] { return !RowStartingWith(tree, L"u_plain").empty(); }));
    const Control throws = Field(prototype_field::Throws);
    for (const auto& [dropped, listed] :
         {std::pair{L"u_err", L"u_err"}, std::pair{L"u_plain", L"u_err"}, std::pair{L"u_late", L"u_err,u_late"}}) {
        Drag(tree.ItemPoint(dropped), throws.Center());
        EXPECT_BECOMES(throws.Text(), listed);
    }
    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(throws.Text(), L"u_err");
    EXPECT_TRUE(Contains(Saved(), L"public function integer f (long a) throws u_err;return a"));
}

// Each name of the list is checked before the commas are counted.
TEST_F(PrototypePane, TheExceptionListIsCheckedNameByName)
{
    m_workspace.Write(L"u_err.sru", UserObjectSource(L"u_err", L"exception"));
    OpenWindow(kFunction);
    Choose(L"(Functions)", L"f (");
    m_ide.Command(cmd::FocusPrototypePane);
    const Control status = m_ide.Frame().OfClass(L"KZHELP170");
    for (const auto& [list, message] : {
             std::pair{L"u_err,", L"Exception name is expected before or after delimiter(,)."},
             std::pair{L"u_err,,nope1", L"Exception nope1 is not valid."},
             std::pair{L"u_err,,u_err", L"Exception u_err is a duplicate exception."},
             std::pair{L"u_err, ,u_err", L"Exception name  is not a valid name."},
             std::pair{L"u_err , U_ERR", L"Exception  U_ERR is a duplicate exception."},
         }) {
        SCOPED_TRACE(list);
        Enter(Field(prototype_field::Throws), list);
        EXPECT_BECOMES(status.Text(), message);
    }
}

TEST_F(PrototypePane, AnEventIdDictatesTheSignature)
{
    m_workspace.Write(L"u_err.sru", UserObjectSource(L"u_err", L"exception"));
    OpenWindow();
    m_ide.Command(cmd::InsertEvent);
    // A field is taken without the blanks around it.
    Enter(Field(prototype_field::Name), L"  ue_moved ");
    EXPECT_BECOMES(Field(prototype_field::Name).Text(), L"ue_moved");
    const Control throws = Field(prototype_field::Throws);
    Enter(throws, L"u_err");
    const std::wstring id = RowStartingWith(Field(prototype_field::EventId), L"kzm_mousemove");
    Field(prototype_field::EventId).Select(id);
    EXPECT_BECOMES(Field(prototype_field::ReturnType).Text(), L"long");
    EXPECT_FALSE(ArgumentField(0, kName).IsEnabled());
    // The exceptions wait, disabled, for the event to be its own again.
    EXPECT_FALSE(throws.IsEnabled());
    EXPECT_EQ(throws.Text(), L"u_err");
    SaveScreenshot(L"prototype_event");

    // The editor has nothing of its own to take back, so its undo key leaves the painter's steps alone.
    Editor().Click();
    Press('Z', {VK_CONTROL});
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Field(prototype_field::ReturnType).Text(), L"(None)");
    EXPECT_TRUE(throws.IsEnabled());
    EXPECT_EQ(throws.Text(), L"u_err");
    m_ide.Command(cmd::Redo);
    TypeIntoEditor(L"title = string(xpos)");
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"event ue_moved " + id));
    EXPECT_TRUE(Contains(source, L"event ue_moved;title = string(xpos)"));
    // Shown again, the mapped event has no exceptions.
    Choose(L"w_main", L"open");
    Choose(L"w_main", L"ue_moved");
    m_ide.Command(cmd::FocusPrototypePane);
    EXPECT_BECOMES(Field(prototype_field::ReturnType).Text(), L"long");
    EXPECT_EQ(throws.Text(), L"");
    EXPECT_FALSE(throws.IsEnabled());

    m_ide.Command(cmd::DeleteScript);
    EXPECT_FALSE(Contains(Saved(), L"ue_moved"));
}

} // namespace
} // namespace kz::test
