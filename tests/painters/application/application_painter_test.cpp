// The application painter: the types of the predefined globals, and what other painters may do meanwhile.
#include "kz/shell/docking.h"
#include "kz/shell/messages.h"
#include "painters/application/application_ids.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

using ApplicationPainter = ScriptPainterTest;

// The type of sqlca is refused as a window and then accepted as n_tran; the saved source must both
// declare and create the new type, while message keeps its own.
TEST_F(ApplicationPainter, ChecksAndWritesTheTypesOfThePredefinedGlobals)
{
    // Written before the painter opens, so that n_tran is there as a descendant of transaction
    // when OK checks the type of sqlca.
    m_workspace.Write(L"n_tran.sru", L"forward\nglobal type n_tran from transaction\nend type\nend forward\n"
                                     L"global type n_tran from transaction\nend type\nglobal n_tran n_tran\n");
    Open(L"sample.sra");
    SaveScreenshot(L"application_painter");
    PainterDriver(m_ide).GoToProperty(L"Additional Properties");
    Press(VK_RETURN);
    const Control properties = WaitForDialog(L"Application");
    SaveScreenshot(L"application_fonts");
    properties.OfClass(WC_TABCONTROLW).Select(L"Variable Types");
    properties.Push(L"Help");
    AnswerDialog(L"The help file");
    properties.Item(variable_types_page::Sqlca).SetText(L"window");
    properties.Push(L"OK");
    // The refusal leaves the sheet open, so the same field is corrected and OK is pushed a second
    // time.
    AnswerDialog(L"Illegal type specification for 'sqlca'");
    properties.Item(variable_types_page::Sqlca).SetText(L"n_tran");
    properties.Push(L"OK");

    const std::wstring source = Saved(L"sample.sra");
    EXPECT_TRUE(Contains(source, L"global n_tran sqlca\r\n"));
    EXPECT_TRUE(Contains(source, L"sqlca=create n_tran\r\n"));
    EXPECT_TRUE(Contains(source, L"global message message\r\n"));
}

// The properties sheet closed with OK marks the application changed, whether or not a page was edited.
TEST_F(ApplicationPainter, ThePropertiesSheetClosedWithOkLeavesSomethingToSave)
{
    Open(L"sample.sra");
    const Control sheet = m_ide.Sheet(L"Application");
    // Sends the frame WM_INITMENU before reading the title, so that the star is looked for after
    // the menus were brought up to date.
    const auto marked = [&] {
        m_ide.Frame().Send(WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(m_ide.Frame())));
        return sheet.Text().find(L'*') != std::wstring::npos;
    };
    // The sheet starts unmarked, so the star found at the end can only come from closing the
    // properties with OK.
    EXPECT_FALSE(marked());
    PainterDriver(m_ide).GoToProperty(L"Additional Properties");
    Press(VK_RETURN);
    const Control properties = WaitForDialog(L"Application");
    properties.OfClass(WC_TABCONTROLW).Select(L"Variable Types");
    properties.Push(L"OK");
    EXPECT_BECOMES(marked(), true);
}

// Only the painter that a script asked for a text may have changed the application meanwhile.
TEST_F(ApplicationPainter, AnotherPainterThatEndsLeavesTheApplicationUnchanged)
{
    Open(L"sample.sra");
    const Control sheet = m_ide.Sheet(L"Application");
    const Control painter = sheet.Find(L"the painter window",
                                       [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    // Names the frame as the window that ended. That is not a painter the application asked for a
    // text, so the sheet must stay unmarked.
    painter.Send(msg::SheetUnlinked, reinterpret_cast<WPARAM>(HWND{m_ide.Frame()}));
    m_ide.Settle();
    EXPECT_FALSE(Contains(sheet.Text(), L"*"));
    m_ide.Command(cmd::CloseSheet);
    // No question about saving is answered here: an application wrongly marked as changed would
    // keep its sheet open.
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
}

// Double-clicked in the tree while another painter has the focus, the application opens on its script, ready to type.
TEST_F(ApplicationPainter, OpenedFromTheTreeItsScriptHasTheFocusAndTheCaret)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    Open(L"w_main.srw");
    DoubleClickAt(m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW).ItemPoint(L"sample"));
    m_ide.Sheet(L"Application");
    const Control editor = Editor();
    EXPECT_BECOMES(FocusedControl(), editor);
    // The caret belongs to the IDE's thread, so it is asked for by the thread of the editor; the
    // structure must carry its size.
    GUITHREADINFO caret{sizeof caret};
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(editor, nullptr), &caret));
    EXPECT_EQ(caret.hwndCaret, HWND{editor});
    const std::wstring before = editor.Text();
    // Typed without Shift, the key gives a small q, and its place in front of the old text shows
    // that the caret stood at the start. Ctrl+Z then takes it back.
    Press('Q');
    EXPECT_BECOMES(editor.Text(), L"q" + before);
    Press('Z', {VK_CONTROL});
    EXPECT_BECOMES(editor.Text(), before);
}

TEST_F(ApplicationPainter, SaveAsIsRefusedWhileAnotherObjectIsOpen)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    Open(L"w_main.srw");
    DoubleClickAt(m_ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW).ItemPoint(L"sample"));
    m_ide.Sheet(L"Application");
    m_ide.Command(cmd::SaveUserObjectAs);
    AnswerDialog(L"Cannot change the application or create a new one when another painter is open");
    m_ide.Sheet(L"Application");
    // The refusal must end the command: no dialog, such as one asking for a file name, may follow
    // it.
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(window.IsDialog()) << window.Text();
}

} // namespace
} // namespace kz::test
