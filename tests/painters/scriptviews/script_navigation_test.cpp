// Moving from script to script with the lists above the editor, and through the scripts of the ancestors.
#include "kz/shared/keys.h"
#include "kz/shared/profile.h"
#include "kz/shell/util.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

#include <shlwapi.h>

namespace kz::test {
namespace {

// Looked for as a part of the whole frame's text, so the tests need not know which window shows
// it.
constexpr wchar_t kReadOnly[] = L" (Ancestor Script - Read Only)";

// Holds one section for each list entry that the routes below visit. It declares no global
// variables: those are stored with the application, not with the window, so the route to them
// expects an empty editor.
constexpr wchar_t kDeclarations[] = L"shared variables\nlong sl_s\nend variables\n"
                                    L"type variables\nlong il_a\nend variables\n"
                                    L"forward prototypes\npublic function long of_f (long al_n)\nend prototypes\n"
                                    L"public function long of_f (long al_n);return al_n\nend function\n";

class ScriptNavigation : public ScriptPainterTest {
protected:
    Control AncestorList() const { return View().Item(navigation_bar::AncestorList); }
    // The AssertionResult of Contains becomes a plain bool here, which drops its message but lets
    // callers compare the answer with an expected value.
    bool ShowsAncestor() const { return Contains(m_ide.Frame().AllText(), kReadOnly); }

    // Three generations of a window, each of which gives the button's clicked event a script of its own.
    void OpenGrandchild()
    {
        // Each generation assigns a different number, so the editor's text alone tells whose
        // script is shown: 1 for w_main, 2 for w_mid, 3 for w_child.
        m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;x = 1\nend event\n"));
        m_workspace.Write(L"w_mid.srw",
                          DescendantWindowSource(L"w_mid", L"w_main") + L"event clicked;x = 2\nend event\n");
        m_workspace.Write(L"w_child.srw",
                          DescendantWindowSource(L"w_child", L"w_mid") + L"event clicked;x = 3\nend event\n");
        // Comes after all three writes, because Open builds the workspace from what is in it at
        // that moment.
        Open(L"w_child.srw");
        m_ide.Command(cmd::EditScript);
        Choose(L"cb_1", L"clicked");
        EXPECT_BECOMES(Editor().Text(), L"x = 3");
    }
};

TEST_F(ScriptNavigation, EachWayToAScriptShowsItAndTheListsNameIt)
{
    OpenWindow(kDeclarations, L"event clicked;x = 1\nend event\n");
    const struct {
        const wchar_t* object; // chosen in the object list, or the object the command leaves in it
        const wchar_t* script; // chosen in the script list; null: what choosing the object shows
        // 0 stands for no command, which sends the route through the lists.
        CommandId command;     // instead of the lists
        // Compared as the start of the row, since a function's row goes on with its arguments:
        // "of_f" has to match a row such as "of_f ( long al_n )".
        const wchar_t* scriptShown;
        const wchar_t* text;
    } kRoutes[] = {
        {L"cb_1", nullptr, 0, L"clicked", L"x = 1"}, // an object opens on its scripted event
        {L"(Functions)", nullptr, 0, L"of_f", L"return al_n"},
        {L"w_main", L"open", 0, L"open", L""},
        {L"cb_1", L"getfocus", 0, L"getfocus", L""},
        // The declarations are the window's, whichever control was chosen before.
        {L"(Declare)", nullptr, 0, L"Instance Variables", L"long il_a"},
        {L"(Declare)", L"Shared Variables", 0, L"Shared Variables", L"long sl_s"},
        {L"cb_1", L"clicked", 0, L"clicked", L"x = 1"},
        {L"(Declare)", nullptr, cmd::GoToInstanceVariables, L"Instance Variables", L"long il_a"},
        {L"(Declare)", nullptr, cmd::GoToGlobalVariables, L"Global Variables", L""},
    };
    // The routes run in one window, one after the other, so each starts from the script that the
    // one before it left in front.
    for (const auto& [object, script, command, scriptShown, text] : kRoutes) {
        SCOPED_TRACE(std::wstring(object) + L" " + (script ? script : L"") + L" " + std::to_wstring(command));
        // A command takes precedence over the names: in the last two routes "(Declare)" is not
        // picked but is what the object list must show afterwards.
        if (command)
            m_ide.Command(command);
        else if (script)
            Choose(object, script);
        else
            ObjectList().Select(object);
        EXPECT_BECOMES(Editor().Text(), text);
        EXPECT_EQ(ObjectList().SelectedItem(), object);
        EXPECT_TRUE(ScriptList().SelectedItem().starts_with(scriptShown)) << ScriptList().SelectedItem();
    }
}

TEST_F(ScriptNavigation, AncestorScriptClimbsOneClassAtATimeAndDescendantScriptComesBackTheSameWay)
{
    OpenGrandchild();
    // The entries run from the opened class upwards: 0 is w_child, 1 is w_mid, 2 is w_main. Steps
    // refer to them by index, so the test does not depend on how an entry is spelled.
    const std::vector<std::wstring> classes = AncestorList().Items();
    // Stops the test here if a class is missing, because classes[2] is read below.
    ASSERT_EQ(classes.size(), 3u);
    const struct {
        CommandId command;
        const wchar_t* text;
        // 0 is the opened class itself, so any other value also means that the script shown
        // belongs to an ancestor and is read only.
        size_t shown; // in the ancestor list
    } kSteps[] = {
        {cmd::AncestorScript, L"x = 2", 1},   {cmd::AncestorScript, L"x = 1", 2},
        {cmd::DescendantScript, L"x = 2", 1}, {cmd::DescendantScript, L"x = 3", 0},
        {cmd::DescendantScript, L"x = 3", 0}, // nothing is left to go back to
    };
    // Starting at entry 0 with x = 3, the steps go to 1, 2, back to 1, back to 0, and the last
    // command has to stay at 0.
    for (const auto& [command, text, shown] : kSteps) {
        SCOPED_TRACE(std::wstring(text) + L" " + std::to_wstring(shown));
        m_ide.Command(command);
        EXPECT_BECOMES(Editor().Text(), text);
        EXPECT_EQ(ShowsAncestor(), shown != 0);
        EXPECT_EQ(AncestorList().SelectedItem(), classes[shown]);
        if (shown != 0) {
            // An ancestor's script has to refuse the key: x = 2 must not become x = 20. The opened
            // class is left out, since typing there would change its script for the steps that
            // follow.
            TypeAtLineEnd(L"0");
            EXPECT_EQ(Editor().Text(), text);
        }
    }

    // Chosen in the list, an ancestor leads back to the entry above it, and no further.
    AncestorList().Select(classes[2]);
    EXPECT_BECOMES(Editor().Text(), L"x = 1");
    EXPECT_TRUE(ShowsAncestor());
    // The second round proves that the way back ends at w_mid. After climbing by command the same
    // two steps led down to w_child; after a choice from the list they do not.
    for (int times = 0; times < 2; ++times) {
        m_ide.Command(cmd::DescendantScript);
        EXPECT_BECOMES(Editor().Text(), L"x = 2");
        EXPECT_TRUE(ShowsAncestor());
        EXPECT_EQ(AncestorList().SelectedItem(), classes[1]);
    }
    // The list can still go straight to the opened class, where typing works again and turns x = 3
    // into x = 30.
    AncestorList().Select(classes[0]);
    EXPECT_BECOMES(Editor().Text(), L"x = 3");
    EXPECT_FALSE(ShowsAncestor());
    TypeAtLineEnd(L"0");
    EXPECT_EQ(Editor().Text(), L"x = 30");
}

// Without the lists, the view itself knows that the class it goes back to is still an ancestor.
TEST_F(ScriptNavigation, WithTheListsSwitchedOffAnAncestorsScriptStaysReadOnlyOnTheWayBack)
{
    // Written before the painter opens. The later check that the view has no ComboBox confirms
    // that the setting took effect; without it the test would go through the ordinary lists.
    ASSERT_TRUE(shr_ProfilePutString(kProfileSection, L"EditorDropdownsWin", L""));
    // Splices an open event into a finished source, just before its "on <name>.create" line. That
    // line has to be there: otherwise find gives npos and insert throws out_of_range.
    const auto withOpen = [](std::wstring source, const std::wstring& name, const wchar_t* body) {
        return source.insert(source.find(L"on " + name + L".create"),
                             L"event open;" + std::wstring(body) + L"\nend event\n\n");
    };
    // Uses the window's own open event and not the button's clicked, because Choose needs the
    // lists. The script view comes up on this event by itself.
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", L"event open;x = 1\nend event\n"));
    m_workspace.Write(L"w_mid.srw", withOpen(DescendantWindowSource(L"w_mid", L"w_main"), L"w_mid", L"x = 2"));
    m_workspace.Write(L"w_child.srw", withOpen(DescendantWindowSource(L"w_child", L"w_mid"), L"w_child", L"x = 3"));
    Open(L"w_child.srw");
    m_ide.Command(cmd::EditScript);
    EXPECT_BECOMES(Editor().Text(), L"x = 3");
    EXPECT_TRUE(View().AllOfClass(L"ComboBox").empty());

    m_ide.Command(cmd::AncestorScript);
    m_ide.Command(cmd::AncestorScript);
    EXPECT_BECOMES(Editor().Text(), L"x = 1");
    // One step back from w_main reaches w_mid, which is still an ancestor of the opened w_child,
    // so the typed 0 must leave x = 2 alone. The next step reaches w_child and ends the read-only
    // state.
    m_ide.Command(cmd::DescendantScript);
    EXPECT_BECOMES(Editor().Text(), L"x = 2");
    EXPECT_TRUE(ShowsAncestor());
    TypeAtLineEnd(L"0");
    EXPECT_EQ(Editor().Text(), L"x = 2");
    m_ide.Command(cmd::DescendantScript);
    EXPECT_BECOMES(Editor().Text(), L"x = 3");
    EXPECT_FALSE(ShowsAncestor());
}

TEST_F(ScriptNavigation, AScriptThatDoesNotCompileKeepsTheViewFromTheAncestors)
{
    OpenGrandchild();
    const std::vector<std::wstring> classes = AncestorList().Items();
    ASSERT_EQ(classes.size(), 3u);
    // Nothing declares `missing`, so the compile that comes before leaving the script has to fail.
    TypeAtLineEnd(L"\nmissing = 1");
    // Read back from the editor and not put together here, because a typed \n is held there as
    // \r\n.
    const std::wstring typed = Editor().Text();
    // Both ways start from the same state, since a refused attempt leaves the script in front with
    // its text.
    for (const bool fromList : {true, false}) {
        SCOPED_TRACE(fromList ? "the ancestor list" : "Ancestor Script");
        if (fromList)
            AncestorList().Select(classes[1]);
        else
            m_ide.Command(cmd::AncestorScript);
        // The test for an empty list comes first, as front() may not be called before the compile
        // has listed a message.
        EXPECT_EVENTUALLY(!ErrorList().Items().empty() && Contains(ErrorList().Items().front(), L"missing"));
        EXPECT_EQ(Editor().Text(), typed);
        EXPECT_FALSE(ShowsAncestor());
        // Picking from the list has already moved its selection to w_mid, so the refusal must also
        // put it back on the opened class.
        EXPECT_BECOMES(AncestorList().SelectedItem(), classes[0]);
        // Seven characters are the length of "clicked"; whatever follows the name in the row is
        // not compared.
        EXPECT_EQ(ScriptList().SelectedItem().substr(0, 7), L"clicked");
    }
}

TEST_F(ScriptNavigation, TheFunctionPainterReopensOnTheGlobalDeclarationsWhenTheyWereChosenLast)
{
    const std::wstring key = std::wstring(kProductKey) + L"\\" + kSheetLayoutKey;
    // The WSS block has the form that ScriptViewState reads. It has to be in the registry before
    // Open, because the painter is expected to come up on what it says.
    const std::wstring layout = L"KZTR{0 KZTB{1 WSS{0 40%40%20 33 33 0 2 1}0 }100 }";
    // The size of a REG_SZ value is given in bytes and includes the terminating null, hence the
    // one added before multiplying.
    ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, key.c_str(), L"Function", REG_SZ, layout.c_str(),
                          static_cast<DWORD>((layout.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    m_workspace.Write(L"f_twice.srf", L"global type f_twice from function_object\nend type\n\n"
                                      L"global function integer f_twice (integer n);return 2 * n\nend function\n");
    Open(L"f_twice.srf");
    EXPECT_BECOMES(ScriptList().SelectedItem(), L"Global Variables");
    EXPECT_EQ(ObjectList().SelectedItem(), L"(Declare)");

    // The painter keeps the choice when it closes.
    for (const bool declarations : {false, true}) {
        SCOPED_TRACE(declarations ? "the declarations" : "the function");
        // The function goes first because the painter has just opened on the declarations, so each
        // round changes the choice before closing. The other entry is taken as the first row,
        // whatever its text is.
        ObjectList().Select(declarations ? L"(Declare)" : ObjectList().Items().front());
        EXPECT_BECOMES(ObjectList().SelectedItem() == L"(Declare)", declarations);
        m_ide.Exit();
        Open(L"f_twice.srf");
        EXPECT_BECOMES(ObjectList().SelectedItem() == L"(Declare)", declarations);
        // With the declarations chosen the comparison must come out false, so their own text does
        // not matter here.
        EXPECT_BECOMES(Editor().Text() == L"return 2 * n", !declarations);
    }
}

TEST_F(ScriptNavigation, ANewScriptFromThePrototypePaneDropsTheTextOfOneWithoutPrototypeOnlyWhenTheUserSaysSo)
{
    OpenWindow(L"", L"event clicked;x = 1\nend event\n");
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::InsertEvent);
    // Kept for the loop, which sends its command to the pane directly and not through the IDE as
    // above.
    const Control pane = View().OfClass(L"CKZWS_PrototypeView");
    EXPECT_EVENTUALLY(IsWindowVisible(pane));
    TypeIntoEditor(L"x = 5");
    // No comes first: it has to leave x = 5 in the editor for the Yes round to discard.
    for (const std::wstring answer : {L"No", L"Yes"}) {
        SCOPED_TRACE(answer);
        pane.Command(cmd::InsertEvent);
        AnswerDialog(L"Prototype is incomplete. Discard script changes?", answer);
        EXPECT_TRUE(Contains(m_ide.Frame().AllText(), L"A prototype is needed for this script."));
        EXPECT_BECOMES(Editor().Text(), answer == L"No" ? L"x = 5" : L"");
    }
    // The button's script was left before the new event was begun, so neither answer may touch it.
    EXPECT_TRUE(Contains(Saved(), L"event clicked;x = 1\r\nend event"));
}

// A new function takes its body once the prototype pane has declared it; until then the editor is closed to typing.
TEST_F(ScriptNavigation, TheFunctionPainterOpensANewFunctionsEditorOnlyOnceItHasAPrototype)
{
    m_workspace.Build();
    // Starts on a new function directly, since Open expects an entry that has been written into
    // the workspace.
    m_ide.Start(m_workspace.ArgumentsForNew(L"function"));
    m_ide.Sheet(L"(Untitled)");
    EXPECT_FALSE(Editor().IsEnabled());
    // Enter finishes with the Enter key, which commits the name; with that the function has its
    // prototype and the editor is enabled.
    Enter(Field(prototype_field::Name), L"f_one");
    EXPECT_BECOMES(Editor().IsEnabled(), true);
    TypeIntoEditor(L"return 1");
    EXPECT_EQ(Editor().Text(), L"return 1");
}

// Choosing another script while a new event's prototype is unfinished asks first; No keeps the new event in front.
TEST_F(ScriptNavigation, AnUnfinishedNewEventIsLeftForTheListsChoiceOnlyOnYes)
{
    OpenWindow(L"", L"event clicked;x = 1\nend event\n");
    m_ide.Command(cmd::InsertEvent);
    // A name that fails its check stays in the pane, uncommitted.
    Enter(Field(prototype_field::Name), L"1ue");
    for (const std::wstring answer : {L"No", L"Yes"}) {
        SCOPED_TRACE(answer);
        ObjectList().Select(L"cb_1");
        AnswerDialog(L"Discard changes and close?", answer);
        if (answer == L"No") {
            // The unfinished event belongs to the window, so after No the object list has to
            // return from cb_1 to w_main.
            EXPECT_BECOMES(ObjectList().SelectedItem(), L"w_main");
            EXPECT_EQ(Field(prototype_field::Name).Text(), L"1ue");
        }
    }
    // After Yes the choice made in the list goes through, and the button opens on its scripted
    // event.
    EXPECT_BECOMES(Editor().Text(), L"x = 1");
    EXPECT_EQ(ObjectList().SelectedItem(), L"cb_1");
}

// The script shown, chosen again from either list, stays as it is typed: nothing is compiled or reloaded.
TEST_F(ScriptNavigation, ChoosingTheShownEventAgainChangesNothing)
{
    OpenWindow(L"", L"event clicked;x = 1\nend event\n");
    Choose(L"cb_1", L"clicked");
    // This line would not compile, so a compile would show itself by a new list box, and a reload
    // by the loss of the line.
    TypeAtLineEnd(L"\nmissing = 1");
    const std::wstring typed = Editor().Text();
    // The error list is made by the first compile.
    const size_t lists = View().AllOfClass(L"ListBox").size();
    // Picks the shown script once through its object and once through its own row, with the
    // unsaved line still in the editor both times.
    for (const bool fromScriptList : {false, true}) {
        SCOPED_TRACE(fromScriptList ? "the script list" : "the object list");
        if (fromScriptList)
            ScriptList().Select(RowStartingWith(ScriptList(), L"clicked"));
        else
            ObjectList().Select(L"cb_1");
        EXPECT_BECOMES(ScriptList().SelectedItem().substr(0, 7), L"clicked");
        EXPECT_EQ(Editor().Text(), typed);
        EXPECT_EQ(View().AllOfClass(L"ListBox").size(), lists);
    }
}

} // namespace
} // namespace kz::test
