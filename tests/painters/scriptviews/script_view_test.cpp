// Writing, compiling and leaving scripts in the real IDE.
#include "kz/database/signon.h"
#include "kz/painters/exports.h"
#include "kz/shared/keys.h"
#include "kz/shared/list_controls.h"
#include "kz/shared/profile.h"
#include "kz/shell/docking.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/toolwindows/output_commands.h"
#include "sqlpainter/resources.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

#include <shlwapi.h>

namespace kz::test {
namespace {

using ScriptView = ScriptPainterTest;

constexpr wchar_t kGoodClick[] = L"event clicked;x = 1\nend event\n";

// The prototype and the script of a function with many long-named arguments, numbered from 10 up.
std::wstring FunctionOfManyArguments(const std::wstring& head, int count, const std::wstring& body)
{
    std::wstring arguments;
    // The numbers start at 10 so that up to 90 names are equally long; the hundredth is numbered
    // 109.
    for (int i = 0; i < count; ++i)
        arguments += (i ? L", long " : L"long ") + std::wstring(36, L'a') + std::to_wstring(10 + i);
    const std::wstring prototype = head + L" (" + arguments + L")";
    // The same text serves as the prototype and as the header of the script, so the two cannot
    // disagree.
    return L"forward prototypes\n" + prototype + L"\nend prototypes\n" + prototype + L";" + body;
}

TEST_F(ScriptView, AScriptIsStoredAndABlankOneRemoved)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"text = 'a'\nx = 1");
    m_ide.Command(cmd::Compile);
    SaveScreenshot(L"script_view");
    // The line break typed as \n is stored as \r\n.
    EXPECT_TRUE(Contains(Saved(), L"event clicked;text = 'a'\r\nx = 1\r\nend event"));

    // Closed and opened again, so that the text checked next comes from the stored source and not
    // from the view that typed it.
    m_ide.Exit();
    Open(L"w_main.srw");
    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    EXPECT_EQ(Editor().Text(), L"text = 'a'\r\nx = 1");
    m_ide.Command(cmd::SelectAll);
    Press(VK_DELETE);
    // An emptied script goes away with its header; no empty event is left in the source.
    EXPECT_FALSE(Contains(Saved(), L"event clicked"));
}

TEST_F(ScriptView, AButtonDoesWhatItsScriptSaysWhenTheApplicationRuns)
{
    OpenWindow();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"parent.title = 'Clicked ' + string(6 * 7)");
    // Called for its Ctrl+S; the source that it returns is not needed here.
    Saved();
    m_ide.Exit();

    Open(L"sample.sra");
    Choose(L"sample", L"open");
    EXPECT_TRUE(Contains(m_ide.Sheet().AllText(), L"Script - open for sample returns (None)"));
    // The application's open event has to open the window, or there would be no button to push
    // when it runs.
    TypeIntoEditor(L"open(w_main)");
    m_ide.Command(cmd::Run);
    // The application's script has not been saved yet, so Run asks about it first.
    AnswerDialog(L"Save changes", L"Yes");
    const Control window = WaitForWindow(L"Sample window");
    window.WithText(L"Push").Click();
    // The 42 is worked out by the running script from 6 * 7, so the title can only come from code
    // that was compiled and executed.
    EXPECT_BECOMES(window.Text(), L"Clicked 42");
}

TEST_F(ScriptView, AScriptWithErrorsCannotBeLeftOrSaved)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    // The whole row is remembered, to prove below that the refused change left the list exactly as
    // it was.
    const std::wstring shown = ScriptList().SelectedItem();
    TypeIntoEditor(L"missing = 1\n");
    const std::wstring typed = Editor().Text();

    // The first way out is another script of the same object. The attempt compiles the text, fails
    // on `missing` and has to leave the script in front.
    Choose(L"cb_1", L"getfocus");
    SaveScreenshot(L"script_errors");
    EXPECT_TRUE(Contains(ErrorList().Items().at(0), L"missing"));
    EXPECT_EQ(ScriptList().SelectedItem(), shown);
    // The second way out is another object, and this list too has to return to the earlier choice.
    ObjectList().Select(L"w_main");
    EXPECT_EQ(ObjectList().SelectedItem(), L"cb_1");
    // Saving goes ahead without the broken script, and what was typed stays in the editor.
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
        // Cancel has to stay, and Yes cannot go through because the script does not compile. All
        // six attempts must leave the same text behind.
        for (const wchar_t* answer : {L"Cancel", L"Yes"}) {
            m_ide.Command(wayOut);
            AnswerDialog(L"changes", answer);
            // Stops at once if a way out did close the script, since the later steps need this
            // editor.
            ASSERT_EQ(Editor().Text(), L"missing = 1");
        }
    }

    // The editor still has the focus, so the next text replaces the selection without a click that
    // would drop it.
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"x = 2");
    // With the error gone the script can be left again, which leaves two changed sections for the
    // exit to save.
    m_ide.Command(cmd::GoToInstanceVariables);
    TypeIntoEditor(L"long il_a");
    m_ide.Command(cmd::Exit);
    AnswerDialog(L"changes", L"Yes");
    // The source is read after the program has ended, so it holds all that the exit wrote.
    m_ide.WaitForExit();
    const std::wstring source = m_workspace.Read(L"w_main.srw");
    EXPECT_TRUE(Contains(source, L"event clicked;x = 2\r\nend event"));
    EXPECT_TRUE(Contains(source, L"type variables\r\nlong il_a\r\nend variables"));
}

TEST_F(ScriptView, ScriptCommandsWaitForTheScriptToBeInFront)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    // Held on to, because View() looks for the script view in front and the layout is about to
    // cover it.
    const Control editor = Editor();
    m_ide.Command(cmd::ViewLayout);
    EXPECT_EVENTUALLY(!IsWindowVisible(editor));
    // Each of these would change or mark the script if it reached it. While the layout is in front
    // they must have no effect.
    for (const CommandId command :
         {cmd::CommentSelection, cmd::UncommentSelection, cmd::Compile, cmd::RevertScript, cmd::ActivateAutoScript,
          cmd::ToggleBreakpoint, cmd::ExtendAncestorScript, cmd::PasteIfThen})
        m_ide.Command(command);
    // No event marks that nothing happened, so the IDE is left to finish before the title is
    // checked for the asterisk of a changed object.
    m_ide.Settle();
    EXPECT_FALSE(Contains(m_ide.Sheet().Text(), L"*"));

    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    EXPECT_EQ(Editor().Text(), L"x = 1");
    TypeIntoEditor(L"");
    // One of the commands that had no effect before now comments the line and marks the sheet as
    // changed.
    m_ide.Command(cmd::CommentSelection);
    EXPECT_EQ(Editor().Text(), L"//x = 1");
    EXPECT_TRUE(Contains(m_ide.Sheet().Text(), L"*"));

    // Opening one of its lists brings the script forward.
    m_ide.Command(cmd::ViewLayout);
    EXPECT_EVENTUALLY(!IsWindowVisible(editor));
    // Sent while the layout covers the script, so the command has to bring the view forward before
    // the list can drop.
    m_ide.Command(cmd::DropScriptList);
    EXPECT_EVENTUALLY(IsWindowVisible(editor));
    EXPECT_EVENTUALLY(ScriptList().Send(CB_GETDROPPEDSTATE) != 0);
    Press(VK_ESCAPE);
}

TEST_F(ScriptView, ShowingTheLayoutKeepsTheTypedTextAndSavesIt)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"missing = 1");
    m_ide.Command(cmd::ViewLayout);
    // Saved with the script out of sight: the text that does not compile must stay out of the
    // source and yet be there on returning.
    EXPECT_FALSE(Contains(Saved(), L"missing"));
    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    EXPECT_EQ(Editor().Text(), L"missing = 1");

    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"x = 2");
    // The corrected text compiles, so saving from the layout now stores it.
    m_ide.Command(cmd::ViewLayout);
    EXPECT_TRUE(Contains(Saved(), L"event clicked;x = 2\r\nend event"));
}

TEST_F(ScriptView, AVariableCanBeUsedAsSoonAsItIsDeclared)
{
    OpenWindow();
    m_ide.Command(cmd::GoToInstanceVariables);
    TypeIntoEditor(L"long il_a");
    // Going on to another section stores the one left, without a save: the instance variables in
    // the window, the global ones in the application.
    m_ide.Command(cmd::GoToGlobalVariables);
    TypeIntoEditor(L"long gl_b");
    m_ide.Command(cmd::EditScript);
    Choose(L"w_main", L"open");
    TypeIntoEditor(L"gl_b = ");
    m_ide.Command(cmd::PasteInstance);
    // The row shows the type with the name, while the choice pastes the name alone.
    EXPECT_EQ(Popup().Items(), std::vector<std::wstring>{L"long il_a"});
    Press(VK_RETURN);
    EXPECT_TRUE(Contains(Saved(), L"event open;gl_b = il_a\r\nend event"));
    // Saved has already pressed Ctrl+S, so the two reads look at what that one save left in the
    // files.
    EXPECT_TRUE(Contains(m_workspace.Read(L"w_main.srw"), L"type variables\r\nlong il_a\r\nend variables"));
    EXPECT_TRUE(Contains(m_workspace.Read(L"sample.sra"), L"global variables\r\nlong gl_b\r\nend variables"));
}

// A function's caption shows its prototype, up to 1023 characters.
TEST_F(ScriptView, AFunctionsCaptionIsItsPrototypeCutAt1023Characters)
{
    // Each argument takes 43 characters, so 26 of them with their separators come to 1168, well
    // past the limit.
    OpenWindow(FunctionOfManyArguments(L"public subroutine of_long", 26, L"x = 1\nend subroutine\n"));
    m_ide.Command(cmd::ViewFunctionList);
    const Control list = m_ide.Sheet().OfClass(kSharedListClass);
    DoubleClickAt(list.ItemPoint(RowStartingWith(list, L"of_long")));
    std::vector<std::wstring> captions;
    // The caption is recognised by how its text begins, so all child windows are searched and no
    // class or id has to be known.
    EnumChildWindows(
        m_ide.Sheet(),
        [](HWND child, LPARAM found) {
            if (const std::wstring text = WindowText(child); text.starts_with(L"Script - "))
                FromParam<std::vector<std::wstring>>(found)->push_back(text);
            // TRUE goes on to the next child window; FALSE would end the search.
            return TRUE;
        },
        AsParam(&captions));
    // Checked before captions[0] is read, and it also shows that no second window carries such a
    // caption.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].size(), 1023u);
    EXPECT_TRUE(captions[0].starts_with(L"Script - of_long ( long aaaa"));
}

TEST_F(ScriptView, ExternalFunctionsAreDeclaredInTheApplicationOrInTheObject)
{
    // The two declarations name different functions, so finding one of them in a source tells
    // which of the two places it was stored in.
    constexpr wchar_t kGlobal[] = L"function ulong GetTickCount () library \"kernel32.dll\"";
    constexpr wchar_t kLocal[] = L"function ulong GetCurrentProcessId () library \"kernel32.dll\"";
    OpenWindow();
    m_ide.Command(cmd::GoToGlobalExternals);
    TypeIntoEditor(kGlobal);
    m_ide.Command(cmd::GoToLocalExternals);
    TypeIntoEditor(kLocal);
    const std::wstring window = Saved();
    EXPECT_TRUE(Contains(window, L"type prototypes\r\n" + std::wstring(kLocal) + L"\r\nend prototypes"));
    // The global declaration must have gone to the application alone.
    EXPECT_FALSE(Contains(window, L"GetTickCount"));
    EXPECT_TRUE(Contains(m_workspace.Read(L"sample.sra"),
                         L"type prototypes\r\n" + std::wstring(kGlobal) + L"\r\nend prototypes"));
}

// A section that its library will not take stays open with what was typed, and the status bar says so.
TEST_F(ScriptView, AScriptThatCannotBeStoredStaysOpenAndIsSaid)
{
    OpenWindow(L"", kGoodClick);
    m_ide.Command(cmd::GoToGlobalVariables);
    TypeIntoEditor(L"long gl_n");
    const std::wstring library = m_workspace.LibraryPath();
    // With the library's file read only, storing the section has to fail when the next choice
    // leaves it.
    ASSERT_TRUE(SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_READONLY));
    Choose(L"cb_1", L"clicked");
    AnswerDialog(L"could not be saved into");
    EXPECT_BECOMES(m_ide.Frame().OfClass(L"KZHELP170").Text(),
                   L"The script could not be stored; it stays open with what was typed.");
    // The choice of cb_1 is taken back, because going on would have lost the section.
    EXPECT_EQ(ScriptList().SelectedItem(), L"Global Variables");
    EXPECT_EQ(Editor().Text(), L"long gl_n");
    // Puts the attribute back, since Windows refuses to write to or delete a read-only file.
    SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ScriptView, ImportingAFileAsksWithTheScriptsOwnTitleAndInsertsTheFileAtTheCaret)
{
    struct Case {
        CommandId section;
        const wchar_t* title;
        const char* file;
    };
    const Case cases[] = {
        {cmd::GoToLocalExternals, L"Paste Function Prototypes",
         "function ulong GetTickCount () library \"kernel32.dll\""},
        {cmd::EditScript, L"Paste From File", "x = 3"},
    };
    OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        m_ide.Command(c.section);
        // The button has no clicked script yet, so its editor is empty and afterwards holds the
        // file's text and nothing else.
        if (c.section == cmd::EditScript)
            Choose(L"cb_1", L"clicked");
        // The same file name is used in both rounds, with the content written anew before the
        // dialog asks for it.
        const std::wstring path = m_ide.Folder().Write(L"import.txt", c.file);
        m_ide.Command(cmd::PasteFromFile);
        const Control dialog = WaitForDialog(c.title);
        EXPECT_EQ(dialog.Text(), c.title);
        dialog.OfClass(L"Edit").SetText(path);
        dialog.Command(IDOK);
        EXPECT_BECOMES(Editor().Text(), FromUtf8(c.file));
    }
}

TEST_F(ScriptView, ADescendantShowsExtendsAndOverridesItsAncestorsScript)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", L"", kGoodClick));
    // The descendant gets no script of its own here, so what is typed below is its first for this
    // event.
    m_workspace.Write(L"w_child.srw", DescendantWindowSource(L"w_child", L"w_main"));
    Open(L"w_child.srw");
    m_ide.Command(cmd::EditScript);
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"x = 2");

    constexpr wchar_t kReadOnly[] = L" (Ancestor Script - Read Only)";
    m_ide.Command(cmd::AncestorScript);
    // A key typed into the ancestor's script must have no effect.
    TypeIntoEditor(L"x");
    EXPECT_EQ(Editor().Text(), L"x = 1");
    EXPECT_TRUE(Contains(m_ide.Frame().AllText(), kReadOnly));
    SaveScreenshot(L"ancestor_script");
    m_ide.Command(cmd::DescendantScript);
    EXPECT_FALSE(Contains(m_ide.Frame().AllText(), kReadOnly));
    // A new script in a descendant extends the ancestor's unless told otherwise, so the call is
    // stored in front of it.
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"clicked;call super::clicked;x = 2\r\n"));
    // Switches the extension off, which takes the call out of the stored header and makes the
    // script an override.
    m_ide.Command(cmd::ExtendAncestorScript);
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"clicked;x = 2\r\n"));

    // Emptied, the override extends the ancestor's script again as soon as the menus look, and says so.
    m_ide.Command(cmd::SelectAll);
    Press(VK_DELETE);
    // Opening the menu makes the view work out the state of its items, and there the emptied
    // override is noticed.
    RightClickAt(Editor().Center());
    WaitFor(L"the script's menu", [] {
        // "#32768" is the window class that Windows gives its menus.
        return std::ranges::any_of(TopLevelWindows(), [](const Control& w) { return w.ClassName() == L"#32768"; });
    });
    Press(VK_ESCAPE);
    EXPECT_BECOMES(Contains(m_ide.Frame().AllText(),
                            L"The menu item 'Extend Ancestor Script' has changed to checked from unchecked"),
                   true);
    // New text after the emptying is stored with the ancestor's call again, although the script
    // was an override before.
    TypeIntoEditor(L"x = 3");
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"clicked;call super::clicked;x = 3\r\n"));
}

TEST_F(ScriptView, UndoTakesBackEditsOfTheShownScriptOnly)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeAtLineEnd(L"\nx = 2");
    m_ide.Command(cmd::SelectAll);
    m_ide.Command(cmd::CommentSelection);
    ASSERT_EQ(Editor().Text(), L"//x = 1\r\n//x = 2");
    // Commenting both lines was one command and is one step of undo; the line typed before it is
    // the next.
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1\r\nx = 2");
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1");
    Press('Y', {VK_CONTROL});
    EXPECT_EQ(Editor().Text(), L"x = 1\r\nx = 2");

    // With another script in front, Undo must neither change this one nor reach back into the one
    // just left, as the saved source confirms.
    Choose(L"w_main", L"clicked");
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"");
    EXPECT_TRUE(Contains(Saved(), L"event clicked;x = 1\r\nx = 2\r\nend event"));
}

TEST_F(ScriptView, CopyingAndTheInsertKeyLeaveARunOfTypingOpen)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeAtLineEnd(L"a");
    // Pressed twice during the run of typing, so that a switch between inserting and overwriting
    // ends where it began.
    Press(VK_INSERT);
    Type(L"b");
    Press(VK_INSERT);
    Press('C', {VK_CONTROL});
    Type(L"c");
    ASSERT_EQ(Editor().Text(), L"x = 1abc");
    // Moving the caret comes after the whole run, so a, b and c still have to go in a single step.
    Press(VK_HOME);
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1");
    m_ide.Command(cmd::Redo);
    EXPECT_EQ(Editor().Text(), L"x = 1abc");
}

TEST_F(ScriptView, UndoingADeletionOrAReplacedSelectionPutsTheCaretBackWhereItWas)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    // EM_GETSEL returns the start of the selection in its low word; with nothing selected, that is
    // the caret.
    const auto caret = [&] { return LOWORD(Editor().Send(EM_GETSEL)); };
    struct Key {
        WORD key;
        // 0 means that no other key is held.
        WORD held = 0;
    };
    const struct {
        std::vector<Key> keys; // from the start of "x = 1"
        std::wstring typed;
        std::wstring edited;
    } cases[] = {
        {{{VK_RIGHT}, {VK_RIGHT}, {VK_DELETE}}, L"", L"x  1"},
        {{{VK_END}, {VK_LEFT, VK_SHIFT}, {VK_LEFT, VK_SHIFT}, {VK_LEFT, VK_SHIFT}}, L"y", L"x y"},
        {{{VK_RIGHT, VK_SHIFT},
          {'C', VK_CONTROL},
          {VK_END},
          {VK_LEFT, VK_SHIFT},
          {VK_LEFT, VK_SHIFT},
          {VK_LEFT, VK_SHIFT},
          {'V', VK_CONTROL}},
         L"",
         L"x x"},
    };
    // Each edit begins at character 2 of "x = 1". The first deletes the "=" there; the second
    // selects "= 1" backwards from the end and types over it; the third pastes a copied "x" over
    // that same selection.
    for (const auto& edit : cases) {
        Press(VK_HOME);
        for (const Key& key : edit.keys) {
            if (key.held)
                Press(key.key, {key.held});
            else
                Press(key.key);
        }
        Type(edit.typed);
        ASSERT_EQ(Editor().Text(), edit.edited);
        // Moves the caret away, so that finding it at 2 afterwards is the work of Undo and not of
        // chance.
        Press(VK_END);
        m_ide.Command(cmd::Undo);
        EXPECT_EQ(Editor().Text(), L"x = 1");
        EXPECT_EQ(caret(), 2) << edit.edited;
    }

    TypeAtLineEnd(L"\ny = 2");
    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_DELETE);
    Press(VK_END);
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1\r\ny = 2");
    // "x = 1" takes five characters and \r\n two, so the second line starts at 7, and two steps to
    // the right make 9.
    EXPECT_EQ(caret(), 9);
}

TEST_F(ScriptView, UndoingBackToTheStoredTextLeavesTheScriptUnmodified)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeAtLineEnd(L"0");
    // Asks the editor for its own modified flag, which has to follow the text through undo and
    // redo and not just be set by typing.
    const auto modified = [&] { return Editor().Send(EM_GETMODIFY) != 0; };
    EXPECT_TRUE(modified());
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 1");
    EXPECT_FALSE(modified());
    m_ide.Command(cmd::Redo);
    EXPECT_EQ(Editor().Text(), L"x = 10");
    EXPECT_TRUE(modified());

    // Stored by leaving it: that text is the one to come back to.
    Choose(L"cb_1", L"getfocus");
    Choose(L"cb_1", L"clicked");
    // Turns the stored x = 10 into x = 100. One undo leads back to x = 10, which now counts as
    // unmodified although the script was opened with x = 1.
    TypeAtLineEnd(L"0");
    Press('Z', {VK_CONTROL});
    EXPECT_BECOMES(Editor().Text(), L"x = 10");
    EXPECT_FALSE(modified());
}

TEST_F(ScriptView, TheFindDialogClosesWhenAnotherSheetComesForward)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    m_ide.Command(cmd::Find);
    const Control find = WaitForDialog(L"Find Text");
    m_ide.Command(cmd::Open);
    const Control open = WaitForDialog(L"Objects of Type");
    // Opens the application as a second sheet, which takes the place of the one that the Find
    // dialog was opened from.
    open.Item(IDC_OPEN_NAME).SetText(L"sample");
    open.Push(L"OK");
    EXPECT_BECOMES(m_ide.Sheets().size(), 2u);
    // The dialog has to be destroyed, not just hidden.
    EXPECT_EVENTUALLY(!IsWindow(find));
}

// A call handed over on the clipboard goes in at the caret with its first argument selected, for typing over.
TEST_F(ScriptView, ACallHandedOverOnTheClipboardIsPastedWithItsArgumentSelected)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"x = ");
    const std::wstring call = L"f( long al_count, string as_name )";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes movable memory, and CF_UNICODETEXT has to end with a null, hence the
    // extra character.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (call.size() + 1) * sizeof(wchar_t));
    CopyMemory(GlobalLock(block), call.c_str(), (call.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    // From here on the block belongs to the system, so the test does not free it.
    SetClipboardData(CF_UNICODETEXT, block);
    // Closed before the message is sent, because the IDE could not open the clipboard while the
    // test holds it.
    CloseClipboard();

    View().Send(msg::PasteCall);
    EXPECT_EQ(Editor().Text(), L"x = " + call);
    // The low word is where the selection starts and the high word where it ends, so their
    // difference is the length to cut out.
    const auto selection = static_cast<DWORD>(Editor().Send(EM_GETSEL));
    EXPECT_EQ(Editor().Text().substr(LOWORD(selection), HIWORD(selection) - LOWORD(selection)), L"long al_count");
}

TEST_F(ScriptView, ABreakpointMovesWithItsLine)
{
    OpenWindow(L"", L"event clicked;x = 1\nx = 2\nx = 3\nend event\n");
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    // Goes to the third line, where the breakpoint is set.
    Press(VK_END, {VK_CONTROL});
    m_ide.Command(cmd::ToggleBreakpoint);
    Press(VK_HOME, {VK_CONTROL});
    Type(L"x = 0\n");
    // Returns to the moved line, because the next command acts on the breakpoint at the caret.
    Press(VK_END, {VK_CONTROL});
    m_ide.Command(cmd::EnableBreakpoint);
    // The switched-off stop is still plain to see in the margin.
    const auto redInMargin = [&] {
        // The pixels are read from the screen itself, so the editor has to be visible while they
        // are counted.
        const RECT editor = ScreenRect(Editor());
        const HDC screen = GetDC(nullptr);
        int red = 0;
        for (LONG y = editor.top; y < editor.top + 100; ++y) {
            // The strip reaches from 20 pixels left of the editor to 16 inside it, and 100 pixels
            // down.
            for (LONG x = editor.left - 20; x < editor.left + 16; ++x) {
                const COLORREF pixel = GetPixel(screen, x, y);
                // Adds one for a pixel with strong red and little green and blue.
                red += GetRValue(pixel) > 150 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100;
            }
        }
        ReleaseDC(nullptr, screen);
        return red;
    };
    EXPECT_BECOMES(redInMargin() > 20, true);
    SaveScreenshot(L"script_breakpoint");
    Saved();
    m_ide.Exit();

    std::string stored = m_ide.Folder().Read(L"sample.usr.opt");
    // The file holds 16-bit characters. Dropping the zero bytes leaves its ASCII text as one byte
    // each, which a narrow search can find.
    std::erase(stored, '\0');
    EXPECT_NE(stored.find("d,w_main.cb_1.clicked.4,"), stored.npos) << stored;
    EXPECT_EQ(stored.find("clicked.3,"), stored.npos);
    EXPECT_EQ(stored.find("e,w_main"), stored.npos);
}

// A function renamed in the prototype pane keeps its breakpoint under its new name, and none is left under the old one.
TEST_F(ScriptView, ABreakpointStaysWithARenamedFunction)
{
    OpenWindow(L"forward prototypes\npublic function integer f (long a)\nend prototypes\n"
               L"public function integer f (long a);return a\nend function\n");
    Choose(L"(Functions)", L"f (");
    TypeIntoEditor(L"");
    m_ide.Command(cmd::ToggleBreakpoint);
    m_ide.Command(cmd::FocusPrototypePane);
    // Entering the name commits the new prototype, and with it the breakpoint has to move to the
    // new name.
    Enter(Field(prototype_field::Name), L"g");
    EXPECT_TRUE(Contains(Saved(), L"public function integer g (long a);return a"));
    m_ide.Exit();

    std::string stored = m_ide.Folder().Read(L"sample.usr.opt");
    std::erase(stored, '\0');
    // No control stands between the two dots, because the function belongs to the window itself.
    // The name is followed by its prototype, so "g (" starts the search text.
    EXPECT_NE(stored.find("e,w_main..g ("), stored.npos) << stored;
    EXPECT_EQ(stored.find("w_main..f ("), stored.npos) << stored;
}

// However long a function's prototype is, its breakpoint is stored under the whole of it.
TEST_F(ScriptView, ABreakpointKeepsTheWholePrototypeOfItsFunction)
{
    // A hundred arguments make a prototype of more than 4500 characters.
    OpenWindow(FunctionOfManyArguments(L"public function integer f", 100, L"return 1\nend function\n"));
    Choose(L"(Functions)", L"f (");
    TypeIntoEditor(L"");
    m_ide.Command(cmd::ToggleBreakpoint);
    m_ide.Exit();

    std::string stored = m_ide.Folder().Read(L"sample.usr.opt");
    std::erase(stored, '\0');
    const size_t record = stored.find("e,w_main..f (");
    // Prints just the start of the file on failure, since a single record is thousands of
    // characters long.
    ASSERT_NE(record, stored.npos) << stored.substr(0, 300);
    // The last argument is numbered 10 + 99 = 109. Finding it behind the start of the record shows
    // that the prototype was not cut.
    const size_t last = stored.find(std::string(36, 'a') + "109", record);
    ASSERT_NE(last, stored.npos);
    // The search goes on from the last argument, so the line number found stands behind the
    // complete prototype.
    EXPECT_NE(stored.find(".1,0,", last), stored.npos);
}

TEST_F(ScriptView, TheEditKeysReachTheEditor)
{
    OpenWindow();
    // Traced through the keys: "xab" loses its x, "ab" is cut and pasted twice as "abab", and Undo
    // takes back the second paste. Redo then restores "abab" before more is typed.
    TypeIntoEditor(L"xab");
    Press(VK_HOME);
    Press(VK_DELETE);
    Press(VK_END, {VK_SHIFT});
    Press('X', {VK_CONTROL});
    Press('V', {VK_CONTROL});
    Press('V', {VK_CONTROL});
    Press('Z', {VK_CONTROL});
    EXPECT_EQ(Editor().Text(), L"ab");
    Press('Y', {VK_CONTROL});
    // These characters have the same codes as keys that move the caret: & is VK_UP, ! is VK_PRIOR,
    // " is VK_NEXT, # is VK_END and $ is VK_HOME. They have to arrive as text.
    Type(L"&!\"#$");
    EXPECT_EQ(Editor().Text(), L"abab&!\"#$");
}

// A pasted statement goes in as the setting writes it, without taking the indentation of its line, with its first
// placeholder selected for typing over.
TEST_F(ScriptView, AStatementIsPastedAsWrittenWithItsFirstPlaceholderSelected)
{
    // With 0 the pasted keywords are in capitals. It is set before the painter opens and put to 1
    // at the end.
    shr_ProfilePutString(kProfileSection, L"PasteLowercase", L"0");
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"\t");
    m_ide.Command(cmd::PasteIfThen);
    // END IF stands at the start of its line, so the tab typed before the statement was not
    // carried over. The tab before the action is the statement's own.
    EXPECT_EQ(Editor().Text(), L"\tIF /*condition*/ THEN\r\n\t/*action*/\r\nEND IF\r\n");
    const auto selection = static_cast<DWORD>(Editor().Send(EM_GETSEL));
    EXPECT_EQ(Editor().Text().substr(LOWORD(selection), HIWORD(selection) - LOWORD(selection)), L"/*condition*/");
    shr_ProfilePutString(kProfileSection, L"PasteLowercase", L"1");
}

// Gives each kind of list a name to offer: a shared and an instance variable, an external
// function, and a function with an argument.
constexpr wchar_t kNamesToPaste[] =
    L"shared variables\nlong sl_s\nend variables\n"
    L"type variables\nlong il_a\nend variables\n"
    L"type prototypes\nfunction ulong GetTickCount () library \"kernel32.dll\"\nend prototypes\n"
    L"forward prototypes\npublic function long of_f (long al_n)\nend prototypes\n"
    L"public function long of_f (long al_n);return al_n\nend function\n";

TEST_F(ScriptView, EachPasteListOffersItsNamesAndPastesTheChosenOne)
{
    OpenWindow(kNamesToPaste);
    // Arguments exist inside a function alone, so the argument list would have nothing to offer in
    // any other script.
    Choose(L"(Functions)", L"of_f ");
    const struct {
        CommandId command;
        const wchar_t* row;
        // Functions are pasted with empty parentheses, other names as they are.
        const wchar_t* pasted;
    } kLists[] = {
        {cmd::PasteGlobal, L"transaction sqlca", L"sqlca"},
        {cmd::PasteShared, L"long sl_s", L"sl_s"},
        {cmd::PasteInstance, L"long il_a", L"il_a"},
        {cmd::PasteArgument, L"long al_n", L"al_n"},
        {cmd::PasteObject, L"cb_1", L"cb_1"},
        {cmd::PasteWindow, L"w_main", L"w_main"},
        {cmd::PasteUserFunction, L"of_f", L"of_f ()"},
        {cmd::PasteExternalFunction, L"GetTickCount", L"GetTickCount ()"},
        {cmd::PasteBuiltinFunction, L"MessageBox", L"MessageBox ()"},
    };
    for (const auto& [command, row, pasted] : kLists) {
        SCOPED_TRACE(row);
        // Replaces what the round before pasted, so that each name lands behind a fresh "x = ".
        m_ide.Command(cmd::SelectAll);
        TypeIntoEditor(L"x = ");
        m_ide.Command(command);
        const Control list = Popup();
        const std::wstring found = RowStartingWith(list, row);
        // The search ignores case, so this comparison settles the exact spelling. It also stops
        // the test if no row was found, as the text is then empty.
        ASSERT_EQ(found.substr(0, std::wstring_view(row).size()), row);
        if (command == cmd::PasteGlobal)
            SaveScreenshot(L"paste_list");
        list.Select(found);
        Press(VK_RETURN);
        EXPECT_EQ(Editor().Text(), std::wstring(L"x = ") + pasted);
    }

    // A name goes in even while another program holds the clipboard.
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"x = ");
    m_ide.Command(cmd::PasteInstance);
    const Control list = Popup();
    // The test keeps the clipboard open until after the check, so a paste that went through the
    // clipboard could not work.
    ASSERT_TRUE(OpenClipboard(nullptr));
    list.Select(L"long il_a");
    Press(VK_RETURN);
    EXPECT_BECOMES(Editor().Text(), L"x = il_a");
    CloseClipboard();
}

// The script's own menu offers the names that exist in the declarations too, and its items paste them there.
TEST_F(ScriptView, TheDeclarationsTakeTheNamesThatTheScriptsMenuOffers)
{
    OpenWindow(kNamesToPaste);
    m_ide.Command(cmd::GoToInstanceVariables);
    EXPECT_BECOMES(Editor().Text(), L"long il_a");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"string is_name = ");
    // Used in a section of declarations, where the name has to go in at the caret just as in a
    // script.
    m_ide.Command(cmd::PasteWindow);
    const Control list = Popup();
    list.Select(RowStartingWith(list, L"w_main"));
    Press(VK_RETURN);
    EXPECT_BECOMES(Editor().Text(), L"string is_name = w_main");
}

// The list box keeps its rows in its own order; the row a user picks is the one pasted, wherever it stands.
TEST_F(ScriptView, APasteListShowsItsRowsInTheListsOrderAndPastesThePickedOne)
{
    // Declared in another order than they are listed. The row begins with the type, so the string
    // comes after both longs, and "il_b_" comes before "il_b1".
    OpenWindow(L"type variables\nlong il_b1\nlong il_b_\nstring il_a\nend variables\n");
    Choose(L"w_main", L"open");
    TypeIntoEditor(L"x = ");
    m_ide.Command(cmd::PasteInstance);
    const Control list = Popup();
    EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"long il_b_", L"long il_b1", L"string il_a"}));
    // The list opens with its first row chosen.
    EXPECT_EQ(list.SelectedItem(), L"long il_b_");
    list.Select(L"long il_b_");
    Press(VK_RETURN);
    EXPECT_BECOMES(Editor().Text(), L"x = il_b_");

    m_ide.Command(cmd::PasteInstance);
    Popup().Select(L"long il_b1");
    Press(VK_RETURN);
    // The second name goes in at the caret, directly behind the first, so the two run together.
    EXPECT_BECOMES(Editor().Text(), L"x = il_b_il_b1");
}

// Nests a button in a tab page in a tab, with a text placed directly in the window beside them, so
// that paths of one, two and three names occur.
constexpr wchar_t kNestedControls[] = LR"(forward
global type w_nested from window
end type
type tab_1 from tab within w_nested
end type
type tabpage_1 from userobject within tab_1
end type
type cb_1 from commandbutton within tabpage_1
end type
type tabpage_1 from userobject within tab_1
cb_1 cb_1
end type
type tab_1 from tab within w_nested
tabpage_1 tabpage_1
end type
type mdi_1 from statictext within w_nested
end type
end forward

global type w_nested from window
tab_1 tab_1
mdi_1 mdi_1
end type
global w_nested w_nested

type tab_1 from tab within w_nested
tabpage_1 tabpage_1
end type

type tabpage_1 from userobject within tab_1
cb_1 cb_1
end type

type cb_1 from commandbutton within tabpage_1
end type

type mdi_1 from statictext within w_nested
end type
)";

// A control is named by the path a script spells it with, from below the painted object; the object itself ends it.
TEST_F(ScriptView, TheObjectListNamesEachControlByItsPath)
{
    m_workspace.Write(L"w_nested.srw", kNestedControls);
    Open(L"w_nested.srw");
    m_ide.Command(cmd::EditScript);
    TypeIntoEditor(L"");
    m_ide.Command(cmd::PasteObject);
    // The window is listed under its own name without a path, after its four controls.
    EXPECT_EQ(Popup().Items(), (std::vector<std::wstring>{L"mdi_1", L"tab_1", L"tab_1.tabpage_1",
                                                          L"tab_1.tabpage_1.cb_1", L"w_nested"}));
    Press(VK_ESCAPE);
}

TEST_F(ScriptView, ADeletedFunctionComesBackWithWhatWasTypedOnUndo)
{
    OpenWindow(kNamesToPaste);
    // The blank at the end keeps a longer name that starts with "of_f" from matching.
    Choose(L"(Functions)", L"of_f ");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"return al_n + 1");
    // The new text has not been stored when the function is deleted, so Undo has to bring it back
    // from its own record and not from the source.
    m_ide.Command(cmd::DeleteScript);
    EXPECT_BECOMES(RowStartingWith(ScriptList(), L"of_f "), L"");

    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(ScriptList().SelectedItem().starts_with(L"of_f "), true);
    EXPECT_EQ(Editor().Text(), L"return al_n + 1");
    EXPECT_TRUE(Contains(Saved(), L"function long of_f (long al_n);return al_n + 1\r\nend function"));
}

TEST_F(ScriptView, RedoingADeletionGoesToTheScriptAndDeletesItAgain)
{
    OpenWindow(kNamesToPaste, kGoodClick);
    Choose(L"(Functions)", L"of_f ");
    m_ide.Command(cmd::DeleteScript);
    m_ide.Command(cmd::Undo);
    EXPECT_BECOMES(ScriptList().SelectedItem().starts_with(L"of_f "), true);

    // Puts another script in front, so that Redo has to go to the functions by itself before it
    // deletes.
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::Redo);
    EXPECT_BECOMES(ObjectList().SelectedItem(), L"(Functions)");
    EXPECT_BECOMES(RowStartingWith(ScriptList(), L"of_f "), L"");
    EXPECT_FALSE(Contains(Saved(), L"function long of_f"));
}

// A function's compile takes the place of what the output window listed; an event's compile that leaves messages in
// the script's own list leaves the output window as it was.
TEST_F(ScriptView, AFunctionsCompileClosesTheOutputWindowsErrors)
{
    // Left uncompiled, so that the build of the target fails.
    m_workspace.Write(L"w_other.srw", WindowSource(L"w_other", L"event open;no_such_function()\nend event\n"));
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", kNamesToPaste, kGoodClick));
    // Starts the IDE without Open, which would build the workspace first.
    m_ide.Start(m_workspace.ArgumentsToOpen(L"w_main.srw"));
    m_ide.Sheet(L"w_main");
    m_ide.Command(cmd::EditScript);
    const struct {
        const wchar_t* object;
        const wchar_t* script;
        // Whether the Errors tab has to be gone after the script's own compile.
        bool closed;
    } kCompiles[] = {{L"cb_1", L"clicked", false}, {L"(Functions)", L"of_f ", true}};
    for (const auto& compile : kCompiles) {
        SCOPED_TRACE(compile.script);
        Choose(compile.object, compile.script);
        // The earlier build's lines go first, so that its closing line is not taken for this one's.
        if (&compile != kCompiles)
            m_ide.Frame().Item(dock::Output).Command(output_command::Clear);
        m_ide.Command(cmd::FullBuildTarget);
        const auto ended = [&] {
            // The line that ends a build is the last one, and back() may be read only once the
            // list has lines.
            const std::vector<std::wstring> lines = m_ide.Frame().Item(dock::Output).OfClass(L"ListBox").Items();
            return !lines.empty() && Contains(lines.back(), L" ---------- Finished");
        };
        EXPECT_BECOMES(ended(), true);
        const Control tabs = m_ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
        EXPECT_EQ(tabs.SelectedItem(), L"Default");
        // Makes sure that the failed build did list errors, since otherwise the tab's absence
        // after the compile would prove nothing.
        EXPECT_TRUE(Contains(Join(tabs.Items(), L"|"), L"Errors"));
        TypeAtLineEnd(L"\nmissing = 1");
        m_ide.Command(cmd::Compile);
        EXPECT_BECOMES(ErrorList().Items().empty(), false);
        // For the event the tab has to stay, and there is nothing to wait for, so the IDE is left
        // to finish first.
        m_ide.Settle();
        EXPECT_EQ(Contains(Join(tabs.Items(), L"|"), L"Errors"), !compile.closed);
        // Removes the faulty line, which would keep the next round from leaving this script.
        m_ide.Command(cmd::RevertScript);
    }
}

// A descendant of a window with a function overrides it.
class ScriptViewOverride : public ScriptPainterTest {
protected:
    void SetUp() override
    {
        // Both windows are written before Open builds them. The descendant has no function of its
        // own yet, so of_f is the ancestor's at first.
        ScriptPainterTest::SetUp();
        m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", kNamesToPaste));
        m_workspace.Write(L"w_child.srw", DescendantWindowSource(L"w_child", L"w_main"));
        Open(L"w_child.srw");
        m_ide.Command(cmd::EditScript);
    }

    // The descendant's own version of the function says `body` and is stored; then it is shown again, all selected.
    void OverrideAndSelect(const wchar_t* body)
    {
        Choose(L"(Functions)", L"of_f ");
        // Typing into the inherited function is what gives the descendant a version of its own.
        TypeIntoEditor(body);
        Choose(L"w_child", L"open");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(Contains(Saved(L"w_child.srw"), body));
        Choose(L"(Functions)", L"of_f ");
        m_ide.Command(cmd::SelectAll);
    }
};

TEST_F(ScriptViewOverride, AnEmptiedOverrideComesBackOnUndo)
{
    OverrideAndSelect(L"return al_n * 2");
    Press(VK_DELETE);
    // Saving would clear the history.
    Choose(L"w_child", L"open");
    m_ide.Command(cmd::Undo);
    // The window's open event was in front, so Undo has to return to the function and bring its
    // text back.
    EXPECT_BECOMES(Editor().Text(), L"return al_n * 2");
    EXPECT_TRUE(Contains(Saved(L"w_child.srw"), L"return al_n * 2"));
}

// Only an emptied override gives the ancestor's function back; one kept with nothing but blanks still stands in for it.
TEST_F(ScriptViewOverride, AnOverrideGoesOnlyWhenItsTextIsEmpty)
{
    // Both rounds use the same window: the version kept with blanks by the first is the one that
    // the second types into and then empties.
    for (const bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blanks" : "empty");
        OverrideAndSelect(L"return 0");
        if (blank)
            TypeIntoEditor(L"  ");
        else
            Press(VK_DELETE);
        // Leaving the function is what settles whether the descendant keeps its version.
        Choose(L"w_child", L"open");
        EXPECT_EQ(Contains(Saved(L"w_child.srw"), L"function long of_f (long al_n)"), blank);
    }
}

// The statement that the SQL painter would hand back lands in the script, so closing the script asks the painter first.
TEST_F(ScriptView, ClosingTheScriptClosesItsSqlPainterFirst)
{
    // The braces set all fields to zero, so those not filled in below are empty.
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    // SQLite takes an empty file for a database without tables, so no setup is needed.
    CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + m_ide.Folder().Write(L"empty.db", "") + L"'");
    ASSERT_EQ(db::dts_ProfileWrite(L"script test", &profile), S_OK);
    // Names the stored profile as the one to use, before the painter asks for a connection.
    shr_ProfilePutString(L"Database", L"Profile", L"script test");
    OpenWindow(L"", kGoodClick);
    // Held before the SQL painter opens, because View() follows the sheet in front.
    const Control view = View();
    Choose(L"cb_1", L"clicked");
    TypeIntoEditor(L"");
    m_ide.Command(cmd::PasteSelect);
    const Control sql = m_ide.Sheet(L"Singleton Select");
    // The statement starts as a design with its tables to choose; this one is typed as text instead.
    AnswerDialog(L"Select Table", L"Cancel");
    m_ide.Command(PDV_CMD_CONVERT);
    sql.OfClass(L"wedit").Click();
    Type(L"select 1");

    // Cancel comes first, since No closes both windows and leaves nothing to ask about.
    for (const auto& [answer, closes] : {std::pair{L"Cancel", false}, std::pair{L"&No", true}}) {
        SCOPED_TRACE(answer);
        // Posted and not sent: sending would wait until the question is answered, and the answer
        // comes from this same thread.
        view.Post(WM_COMMAND, cmd::CloseViewPane);
        AnswerDialog(L"Return to script with SQL statement?", answer);
        m_ide.Settle();
        // The SQL painter and the script view close together or not at all.
        EXPECT_EQ(IsWindow(sql) == FALSE, closes);
        EXPECT_EQ(IsWindow(view) == FALSE, closes);
    }
}

// Stored procedures are declared among a transaction object's own external functions, and nowhere else; the
// embedded database's driver lists none.
TEST_F(ScriptView, RemoteProceduresAreNotOfferedWhereTheyCannotBeDeclared)
{
    db::tagDBProfile profile{};
    CopyText(profile.dbms, L"ODBC");
    CopyText(profile.dbParm, L"ConnectString='Driver=SQLite3;Database=" + m_ide.Folder().Write(L"empty.db", "") + L"'");
    ASSERT_EQ(db::dts_ProfileWrite(L"script test", &profile), S_OK);
    shr_ProfilePutString(L"Database", L"Profile", L"script test");
    // Inherits from transaction, the kind of object whose external functions may include stored
    // procedures.
    m_workspace.Write(L"u_tran.sru", L"forward\nglobal type u_tran from transaction\nend type\nend forward\n"
                                     L"global type u_tran from transaction\nend type\nglobal u_tran u_tran\n");
    Open(L"u_tran.sru");
    m_ide.Command(cmd::EditScript);
    // The connection is made when the SQL painter first needs one.
    TypeIntoEditor(L"");
    m_ide.Command(cmd::PasteSelect);
    AnswerDialog(L"Select Table", L"Cancel");
    // The SQL painter was opened for its connection alone and is closed before the menu is tried.
    m_ide.Sheet(L"Singleton Select").Post(WM_CLOSE);
    EXPECT_BECOMES(m_ide.Sheets().size(), 1u);

    const auto offered = [&] {
        TypeIntoEditor(L"");
        m_ide.Command(cmd::PasteSql);
        WaitFor(L"the SQL menu", [] {
            return std::ranges::any_of(TopLevelWindows(), [](const Control& w) { return w.ClassName() == L"#32768"; });
        });
        // End goes to the last item of the menu and Enter chooses it. If the item is available a
        // dialog comes up; if not, the menu is still open and Escape closes it.
        Press(VK_END);
        Press(VK_RETURN);
        // The answer may be that no dialog comes, so the IDE is left to finish before the windows
        // are looked through.
        m_ide.Settle();
        const bool asked = std::ranges::any_of(
            TopLevelWindows(), [](const Control& w) { return w.Text() == L"Remote Stored Procedure(s)"; });
        if (asked)
            AnswerDialog(L"Remote Stored Procedure(s)", L"Cancel");
        else
            Press(VK_ESCAPE);
        return asked;
    };
    // An event's script is not a place for such declarations, even in a transaction object.
    EXPECT_FALSE(offered());
    m_ide.Command(cmd::GoToLocalExternals);
    // Here the place is right, but the driver lists no procedures.
    EXPECT_FALSE(offered());
}

RECT ScreenRect(HWND window)
{
    // Zeroed first, so that a window that no longer exists gives an empty rectangle.
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The bar under the prototype pane stands out with a raised edge of two lines: its lowest line is the dark shadow.
TEST_F(ScriptView, TheSplitterBarHasARaisedEdge)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::TogglePrototypePane);
    m_ide.Settle();
    const RECT prototype = ScreenRect(View().OfClass(L"CKZWS_PrototypeView"));
    const RECT editor = ScreenRect(Editor());
    // Collects the colours from the pane's bottom down to the editor's top, halfway across, so
    // that the first is the bar's upper line and the last its lowest.
    std::vector<COLORREF> column;
    const HDC screen = GetDC(nullptr);
    for (LONG y = prototype.bottom; y < editor.top; ++y)
        column.push_back(GetPixel(screen, (prototype.left + prototype.right) / 2, y));
    ReleaseDC(nullptr, screen);
    // Panes without a gap would leave nothing to read at either end.
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(column.back(), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(column.front(), GetSysColor(COLOR_3DLIGHT));
}

// The drop-down commands start from the editor: a list that cannot open (a window without ancestors has no ancestor
// list) leaves the focus there, and one that opens takes it.
TEST_F(ScriptView, TheDropDownCommandsStartFromTheEditor)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    // Starts with the focus in the error list, so that the move to the editor can be told from no
    // move at all.
    m_ide.Command(cmd::FocusErrorPane);
    EXPECT_BECOMES(FocusedControl() == HWND{ErrorList()}, true);
    m_ide.Command(cmd::OpenAncestorList);
    EXPECT_BECOMES(FocusedControl() == HWND{Editor()}, true);

    m_ide.Command(cmd::OpenControlList);
    // Asks the combo box itself whether its list is down, which FocusedControl would not tell.
    EXPECT_BECOMES(SendMessageW(ObjectList(), CB_GETDROPPEDSTATE, 0, 0), TRUE);
    SendMessageW(ObjectList(), CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ScriptView, TheSplitterSharesTheHeightAndTheMenuInsertsAStatement)
{
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    m_ide.Command(cmd::TogglePrototypePane);
    const Control prototype = View().OfClass(L"CKZWS_PrototypeView");
    const RECT before = ScreenRect(prototype);
    // The bar is 4 pixels high and starts where the pane ends, so 2 below the pane's bottom is its
    // middle.
    const POINT bar{(before.left + before.right) / 2, before.bottom + 2};
    Drag(bar, {bar.x, bar.y + 80});
    const RECT after = ScreenRect(prototype);
    SaveScreenshot(L"script_splitter");
    // The share is kept as a whole percentage, so the bar cannot stop at every pixel; the
    // tolerance allows for that.
    EXPECT_NEAR(after.bottom - before.bottom, 80, 6);
    EXPECT_NEAR(ScreenRect(Editor()).top, after.bottom + 4, 2);

    m_ide.Command(cmd::ToggleErrorPane);
    const Control errors = ErrorList();
    const RECT editorBefore = ScreenRect(Editor());
    const RECT errorsBefore = ScreenRect(errors);
    // The lower bar begins at the editor's bottom and is taken by its middle in the same way.
    const POINT lowerBar{bar.x, editorBefore.bottom + 2};
    Drag(lowerBar, {lowerBar.x, lowerBar.y - 60});
    SaveScreenshot(L"script_error_splitter");
    // Dragged upwards, the bar takes the same height from the editor that it gives to the error
    // list.
    EXPECT_NEAR(editorBefore.bottom - ScreenRect(Editor()).bottom, 60, 6);
    EXPECT_NEAR(errorsBefore.top - ScreenRect(errors).top, 60, 6);

    TypeIntoEditor(L"");
    // An empty line at the end gives the pasted statement a line of its own behind x = 1.
    Press(VK_END, {VK_CONTROL});
    Type(L"\n");
    RightClickAt(Editor().Center());
    WaitFor(L"the script's menu", [] {
        return std::ranges::any_of(TopLevelWindows(), [](const Control& w) { return w.ClassName() == L"#32768"; });
    });
    SaveScreenshot(L"script_menu");
    // The letters pick items of the open menu, and Enter pastes the statement chosen with them.
    Type(L"ss");
    Press(VK_RETURN);
    EXPECT_TRUE(Contains(Editor().Text(), L"x = 1\r\nif "));
}

// The window painter's panes, side by side.
void UseWindowLayout(const std::wstring& layout)
{
    // Has to be called before the painter opens, as the tests that use it expect the window to
    // come up in this layout.
    const std::wstring key = std::wstring(kProductKey) + L"\\Layout\\Default";
    // The size counts bytes and includes the terminating null.
    ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, key.c_str(), L"Window", REG_SZ, layout.c_str(),
                          static_cast<DWORD>((layout.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

TEST_F(ScriptView, TheSavedStateBringsThePrototypePaneBackWithoutLabels)
{
    // The 50 in the WSS block is the share of the prototype pane, which the last check compares
    // with half of the view.
    UseWindowLayout(L"KZTV{0 KZTB{1 WSS{0 40%40%20 50 33 1 0 0}WSL{0 }0 }60 KZTB{1 WSFL{0 }KZPL{0 0}0 }40 }");
    OpenWindow(L"", kGoodClick);
    Choose(L"cb_1", L"clicked");
    const Control prototype = View().OfClass(L"CKZWS_PrototypeView");
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(prototype) != FALSE; }));
    EXPECT_FALSE(Contains(prototype.AllText(), L"Event Name"));
    SaveScreenshot(L"prototype_without_labels");
    const RECT pane = ScreenRect(prototype);
    const RECT view = ScreenRect(View());
    // The share applies to the space below the drop-down lists and not to the whole view, so the
    // tolerance is wide.
    EXPECT_NEAR(pane.bottom - pane.top, (view.bottom - view.top) / 2, 40);
}

TEST_F(ScriptView, TheSavedStateReopensTheListsOnTheFunctions)
{
    UseWindowLayout(L"KZTV{0 KZTB{1 WSS{0 40%40%20 33 33 0 1 1}WSL{0 }0 }60 KZTB{1 WSFL{0 }KZPL{0 0}0 }40 }");
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main", kNamesToPaste));
    Open(L"w_main.srw");
    m_ide.Settle();
    // The layout shows the script behind the window's layout, so the list is looked for among hidden windows too.
    struct Search {
        HWND sheet;
        // Stays null if no such list is found, which the assertion below reports.
        HWND list = nullptr;
    } search{m_ide.Sheet()};
    EnumChildWindows(
        search.sheet,
        [](HWND window, LPARAM found) {
            // The id alone is not enough, since a control in a dialog may carry the same number;
            // "#32770" is the class of system dialogs.
            auto& search = *reinterpret_cast<Search*>(found);
            if (GetDlgCtrlID(window) == navigation_bar::ObjectList
                && Control(GetAncestor(window, GA_PARENT)).ClassName() != L"#32770")
                search.list = window;
            // The search goes on after a match, so the last one found is kept.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    ASSERT_NE(search.list, nullptr);
    EXPECT_BECOMES(Control(search.list).SelectedItem(), L"(Functions)");
}

TEST_F(ScriptView, AFunctionDraggedFromTheListOpensInTheScript)
{
    UseWindowLayout(L"KZTV{0 KZTB{1 WSS{0 40%40%20 33 33 0 0 1}WSL{0 }0 }60 KZTB{1 WSFL{0 }KZPL{0 0}0 }40 }");
    OpenWindow(kNamesToPaste);
    const Control list = m_ide.Sheet().OfClass(kSharedListClass);
    // The function must not be in front already, or the drag would prove nothing.
    ASSERT_NE(Editor().Text(), L"return al_n");
    Drag(list.ItemPoint(RowStartingWith(list, L"of_f")), Editor().Center());
    SaveScreenshot(L"function_dragged");
    EXPECT_BECOMES(Editor().Text(), L"return al_n");
    EXPECT_TRUE(ScriptList().SelectedItem().starts_with(L"of_f ( long al_n )"));
}

TEST_F(ScriptView, TwoViewsNeverShowTheSameScript)
{
    // Two WSS blocks give the window two script views, one in each half.
    UseWindowLayout(L"KZTV{0 KZTB{1 WSS{0 40%40%20 33 33 0 0 1}WSL{0 }0 }50 "
                    L"KZTB{1 WSS{0 40%40%20 33 33 0 0 1}KZPL{0 0}0 }50 }");
    OpenWindow(L"", kGoodClick);
    std::vector<Control> views;
    // The views are stored by the condition itself, so the vector holds both when the wait ends.
    WaitFor(L"two script views", [&] { return (views = m_ide.Sheet().ScriptViews()).size() == 2; });
    // Does what Choose does, but on a given view, since Choose works on the one in front.
    const auto choose = [](const Control& view, const std::wstring& object, const std::wstring& script) {
        view.Item(navigation_bar::ObjectList).Select(object);
        const Control scripts = view.Item(navigation_bar::ScriptList);
        WaitFor(L"the script " + script, [&] { return !RowStartingWith(scripts, script).empty(); });
        scripts.Select(RowStartingWith(scripts, script));
    };
    choose(views[0], L"cb_1", L"clicked");
    choose(views[1], L"w_main", L"open");
    // Clicked directly, because TypeIntoEditor would look for the editor of the view in front.
    views[1].OfClass(L"wedit").Click();
    Type(L"x = 2");
    SaveScreenshot(L"two_script_views");

    // The button's usual script is the one that the other view shows.
    views[1].Item(navigation_bar::ObjectList).Select(L"cb_1");
    EXPECT_BECOMES(m_ide.Frame().AllText().find(L"Script already opened in another script view.") != std::wstring::npos,
                   true);
    // The refused choice is taken back, so both lists of the second view return to the window's
    // open event, and neither text may have changed.
    EXPECT_EQ(views[1].Item(navigation_bar::ObjectList).SelectedItem(), L"w_main");
    EXPECT_TRUE(views[1].Item(navigation_bar::ScriptList).SelectedItem().starts_with(L"open"));
    EXPECT_EQ(views[1].OfClass(L"wedit").Text(), L"x = 2");
    EXPECT_EQ(views[0].OfClass(L"wedit").Text(), L"x = 1");
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"event clicked;x = 1\r\nend event"));
    EXPECT_TRUE(Contains(source, L"event open;x = 2\r\nend event"));
}

// The exported comparison orders the rows of a script list by the bits of "SortAlphabeticallyByText".
TEST(ScriptListOrder, InheritedRowsGoLastAndScriptedOnesFirstByTheirBitsThenTheTexts)
{
    // Takes the function from the library by its exported name, with the type that the header
    // declares for it.
    const auto compare =
        FindExport<decltype(KZWS_FunctionCompare)>(LoadLibraryW(L"kzudo170.dll"), "KZWS_FunctionCompare");
    ASSERT_TRUE(compare);
    // The last field says that a row has no code, so scripted rows hold FALSE.
    const ScriptListRow inheritedScripted{TRUE, 1, L"a()", FALSE};
    const ScriptListRow ownEmpty{FALSE, 2, L"b()", TRUE};
    const ScriptListRow ownScripted{FALSE, 3, L"C()", FALSE};
    // Differs from "C()" in case alone, and in having no code, so without any order bits the two
    // have to compare as equal.
    const ScriptListRow sameText{FALSE, 4, L"c()", TRUE};
    const struct {
        const ScriptListRow& first;
        const ScriptListRow& second;
        // Bit 1 puts rows with code first and bit 2 puts inherited rows last. With 3 both apply
        // and the second is looked at first; with 0 the texts alone decide.
        LPARAM order;
        int sign;
    } cases[] = {
        {inheritedScripted, ownEmpty, 0, -1},   // by the texts alone
        {inheritedScripted, ownEmpty, 2, 1},    // the inherited row last
        {ownEmpty, ownScripted, 1, 1},          // the row with code first
        {ownEmpty, ownScripted, 0, -1},         // "b()" before "C()", without case
        {inheritedScripted, ownScripted, 3, 1}, // inherited last before code first
        {ownScripted, sameText, 0, 0},
    };
    // Brings any result to -1, 0 or 1, since a comparison promises its sign and not its size.
    const auto sign = [](int order) { return (order > 0) - (order < 0); };
    for (const auto& each : cases) {
        EXPECT_EQ(sign(compare(&each.first, &each.second, each.order)), each.sign)
            << each.first.prototype << " " << each.second.prototype << " by " << each.order;
    }
    // The texts compare as the system compares them without case, punctuation included.
    for (const auto& [left, right] : {std::pair{L"of_b", L"ofa"}, std::pair{L"a-b", L"ab"}, std::pair{L"x_1", L"X1"}}) {
        const ScriptListRow first{FALSE, 1, left, FALSE};
        const ScriptListRow second{FALSE, 2, right, FALSE};
        // The expected order is asked of lstrcmpiW and not written down, because it depends on the
        // user's locale.
        EXPECT_EQ(sign(compare(&first, &second, 0)), sign(lstrcmpiW(left, right))) << left << " " << right;
    }
    // The records are packed: the text after the 16-bit index, the flag right after the text.
    static_assert(offsetof(ScriptListRow, script) == 4 && offsetof(ScriptListRow, prototype) == 6
                  && offsetof(ScriptListRow, noCode) == 6 + sizeof(void*));
}

} // namespace
} // namespace kz::test
