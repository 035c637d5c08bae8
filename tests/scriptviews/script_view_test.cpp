// Writing, compiling and leaving scripts in the real IDE.
#include "tests/harness/input.h"
#include "tests/scriptviews/script_painter.h"

namespace kz::test {
namespace {

using ScriptView = ScriptPainterTest;

// Sources are written with plain line feeds, while the editor and saved files are compared with
// "\r\n".
constexpr wchar_t kGoodClick[] = L"event clicked;x = 1\nend event\n";

TEST_F(ScriptView, AScriptIsStoredAndABlankOneRemoved)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"text = 'a'\nx = 1");
    m_ide.Command(cmd::Compile);
    SaveScreenshot(L"script_view");
    EXPECT_TRUE(Contains(Saved(), L"event clicked;text = 'a'\r\nx = 1\r\nend event"));

    // Opening the window in a new session shows that the script comes back from the file and not
    // from the editor's memory.
    m_ide.Exit();
    Open(L"w_main.srw");
    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    EXPECT_EQ(Editor().Text(), L"text = 'a'\r\nx = 1");
    m_ide.Command(cmd::SelectAll);
    Press(VK_DELETE);
    // Deleting the text removes the whole event from the source, not just its body.
    EXPECT_FALSE(Contains(Saved(), L"event clicked"));
}

TEST_F(ScriptView, AButtonDoesWhatItsScriptSaysWhenTheApplicationRuns)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"parent.title = 'Clicked ' + string(6 * 7)");
    // The window must be in its file before the IDE is left, because the next session runs it from
    // there.
    Saved();
    m_ide.Exit();

    Open(L"sample.sra");
    Choose(L"sample", L"open");
    TypeIntoEditor(L"open(w_main)");
    // The application's own script is still unsaved, so running asks first, and the answer Yes
    // lets the run go on.
    m_ide.Command(cmd::Run);
    AnswerDialog(L"Save changes", L"Yes");
    const Control window = WaitForWindow(L"Sample window");
    window.WithText(L"Push").Click();
    EXPECT_BECOMES(window.Text(), L"Clicked 42");
}

TEST_F(ScriptView, AScriptWithErrorsCannotBeLeftOrSaved)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    // Remembers the list entry as displayed, to compare with after the refused change.
    const std::wstring shown = ScriptList().SelectedItem();
    TypeIntoEditor(L"missing = 1\n");
    // Read back from the editor because typed line feeds turn into "\r\n" there.
    const std::wstring typed = Editor().Text();

    // The name "missing" is not declared, so the script does not compile. Choosing another script,
    // choosing another object and saving must each leave the selection and the text as they were.
    Choose(L"cb_1", L"getfocus");
    SaveScreenshot(L"script_errors");
    EXPECT_TRUE(Contains(ErrorList().Items().at(0), L"missing"));
    EXPECT_EQ(ScriptList().SelectedItem(), shown);
    ObjectList().Select(L"w_main");
    EXPECT_EQ(ObjectList().SelectedItem(), L"cb_1");
    EXPECT_FALSE(Contains(Saved(), L"missing"));
    EXPECT_EQ(Editor().Text(), typed);
}

TEST_F(ScriptView, NoWayOutLosesTypedText)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"missing = 1");
    for (const CommandId wayOut : {cmd::CloseSheet, cmd::CloseWorkspace, cmd::Exit}) {
        SCOPED_TRACE(wayOut);
        // Cancel calls the command off. Yes tries to save, which the faulty script prevents, so
        // the sheet has to stay open after either answer.
        for (const wchar_t* answer : {L"Cancel", L"Yes"}) {
            m_ide.Command(wayOut);
            AnswerDialog(L"changes", answer);
            // Stops the test at the first loss, since the following rounds need the same text in
            // the editor.
            ASSERT_EQ(Editor().Text(), L"missing = 1");
        }
    }

    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"x = 2");
    // Moving on to the variables works now that the script compiles. Both edits are still unsaved,
    // so the single Yes below has to store the script and the declaration.
    m_ide.Command(cmd::GoToInstanceVariables);
    TypeIntoEditor(L"long il_a");
    m_ide.Command(cmd::Exit);
    AnswerDialog(L"changes", L"Yes");
    // The file is read only after the IDE has ended, when its saving is over.
    m_ide.WaitForExit();
    const std::wstring source = m_workspace.Read(L"w_main.srw");
    EXPECT_TRUE(Contains(source, L"event clicked;x = 2\r\nend event"));
    EXPECT_TRUE(Contains(source, L"type variables\r\nlong il_a\r\nend variables"));
}

TEST_F(ScriptView, AVariableCanBeUsedAsSoonAsItIsDeclared)
{
    OpenWindow();
    m_ide.Command(cmd::GoToInstanceVariables);
    TypeIntoEditor(L"long il_a");
    m_ide.Command(cmd::GoToGlobalVariables);
    TypeIntoEditor(L"long gl_b");
    m_ide.Command(cmd::EditScript);
    Choose(L"w_main", L"open");
    TypeIntoEditor(L"gl_b = ");
    m_ide.Command(cmd::PasteInstance);
    // The list holds the instance variable with its type but not the global one. Return then
    // inserts the name alone.
    EXPECT_EQ(Popup().Items(), std::vector<std::wstring>{L"long il_a"});
    Press(VK_RETURN);
    EXPECT_TRUE(Contains(Saved(), L"event open;gl_b = il_a\r\nend event"));
    // The global variable is stored in the application's source, not in the window's.
    EXPECT_TRUE(Contains(m_workspace.Read(L"sample.sra"), L"global variables\r\nlong gl_b\r\nend variables"));
}

TEST_F(ScriptView, ADescendantShowsExtendsAndOverridesItsAncestorsScript)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", L"", kGoodClick));
    m_workspace.Write(L"w_child.srw", DescendantWindowSource(L"w_child", L"w_main"));
    Open(L"w_child.srw");
    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"x = 2");

    m_ide.Command(cmd::AncestorScript);
    // The ancestor's script can be viewed but not edited here, so the typed letter must not
    // arrive.
    TypeIntoEditor(L"x");
    EXPECT_EQ(Editor().Text(), L"x = 1");
    SaveScreenshot(L"ancestor_script");
    m_ide.Command(cmd::DescendantScript);
    // A descendant's script extends by default, which puts the call to the ancestor before its own
    // text. The command below switches this off, and the call disappears from the source.
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"clicked;call super::clicked;x = 2\r\n"));
    m_ide.Command(cmd::ExtendAncestorScript);
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"clicked;x = 2\r\n"));
}

TEST_F(ScriptView, UndoTakesBackEditsOfTheShownScriptOnly)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    Press(VK_END);
    Type(L"\nx = 2");
    m_ide.Command(cmd::SelectAll);
    // Commenting two lines is one step for undo. The first undo clears both lines, the second
    // takes back the typed line, and Ctrl+Y brings that line back.
    m_ide.Command(cmd::CommentSelection);
    ASSERT_EQ(Editor().Text(), L"//x = 1\r\n//x = 2");
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1\r\nx = 2");
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1");
    Press('Y', {VK_CONTROL});
    EXPECT_EQ(Editor().Text(), L"x = 1\r\nx = 2");

    Choose(L"w_main", L"clicked");
    // This script has no edits of its own, so undo does nothing, and the button's script must keep
    // both lines.
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"");
    EXPECT_TRUE(Contains(Saved(), L"event clicked;x = 1\r\nx = 2\r\nend event"));
}

TEST_F(ScriptView, ABreakpointMovesWithItsLine)
{
    OpenWindow(L"", L"event clicked;x = 1\nx = 2\nx = 3\nend event\n");
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    Press(VK_END, {VK_CONTROL});
    m_ide.Command(cmd::ToggleBreakpoint);
    Press(VK_HOME, {VK_CONTROL});
    Type(L"x = 0\n");
    SaveScreenshot(L"script_breakpoint");
    Saved();
    m_ide.Exit();

    std::string stored = m_ide.Folder().Read(L"sample.usr.opt");
    // The options file holds UTF-16 text. Without its zero bytes, plain characters can be searched
    // for in a narrow string.
    std::erase(stored, '\0');
    EXPECT_NE(stored.find("e,w_main.cb_1.clicked.4,"), stored.npos) << stored;
    EXPECT_EQ(stored.find("clicked.3,"), stored.npos);
}

TEST_F(ScriptView, TheEditKeysReachTheEditor)
{
    OpenWindow();
    TypeIntoEditor(L"xab");
    Press(VK_HOME);
    // Removes the "x" and leaves "ab", which is then cut and pasted twice to "abab". Undo takes
    // back the second paste and Ctrl+Y restores it.
    Press(VK_DELETE);
    Press(VK_END, {VK_SHIFT});
    Press('X', {VK_CONTROL});
    Press('V', {VK_CONTROL});
    Press('V', {VK_CONTROL});
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(Editor().Text(), L"ab");
    Press('Y', {VK_CONTROL});
    // The codes of these characters equal the virtual key codes of Up, Page Up, Page Down, End and
    // Home. If they were taken for keys, the caret would move and the text would be missing.
    Type(L"&!\"#$");
    EXPECT_EQ(Editor().Text(), L"abab&!\"#$");
}

} // namespace
} // namespace kz::test
