// The event and function lists, the function painter and the application painter.
#include "kz/shell/docking.h"
#include "kz/shell/messages.h"
#include "painters/application/application_ids.h"
#include "painters/function/function_resources.h"
#include "tests/harness/input.h"
#include "tests/harness/painter_driver.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

using FunctionPainter = ScriptPainterTest;
using ApplicationPainter = ScriptPainterTest;

class ScriptLists : public ScriptPainterTest {
protected:
    Control ShowList(CommandId command) const
    {
        m_ide.Command(command);
        return m_ide.Sheet().OfClass(WC_LISTVIEWW);
    }
};

constexpr wchar_t kOverloads[] =
    L"forward prototypes\npublic subroutine f (long a)\npublic subroutine f (string a)\nend prototypes\n"
    L"public subroutine f (long a);x = 1\nend subroutine\n"
    L"public subroutine f (string a);x = 2\nend subroutine\n";

TEST_F(ScriptLists, CutAndUndoHitTheRightOverload)
{
    OpenWindow(kOverloads);
    const Control list = ShowList(cmd::ViewFunctionList);
    list.Select(RowStartingWith(list, L"f ( string"));
    SaveScreenshot(L"function_list");
    m_ide.Command(cmd::Cut);
    EXPECT_EQ(RowStartingWith(list, L"f ( string"), L"");
    m_ide.Command(cmd::Undo);
    EXPECT_EQ(Editor().Text(), L"x = 2");
    m_ide.Command(cmd::Redo);
    const std::wstring source = Saved();
    EXPECT_TRUE(Contains(source, L"f (long a);x = 1"));
    EXPECT_FALSE(Contains(source, L"string a"));

    ShowList(cmd::ViewFunctionList).Click();
    m_ide.Command(cmd::Paste);
    EXPECT_TRUE(Contains(Saved(), L"f (string a);x = 2"));

    m_ide.Exit();
    Open(L"w_main.srw");
    ShowList(cmd::ViewFunctionList).Click();
    m_ide.Command(cmd::Paste);
    AnswerDialog(L"You can paste objects only into the same process");
}

TEST_F(ScriptLists, TheEventListFollowsTheControlAndOpensItsScripts)
{
    OpenWindow(L"", L"event getfocus;x = 3\nend event\n");
    Choose(L"cb_1", L"clicked");
    const Control list = ShowList(cmd::ViewEventList);
    SaveScreenshot(L"event_list");
    EXPECT_TRUE(list.Items().at(0).starts_with(L"getfocus"));
    DoubleClickAt(list.ItemPoint(list.Items().at(0)));
    EXPECT_EQ(Editor().Text(), L"x = 3");
}

TEST_F(ScriptLists, ASaveRefusedByACompileErrorSaysSoInTheStatusBar)
{
    OpenWindow(L"");
    const Control status = m_ide.Frame().OfClass(L"KZHELP170");
    for (const wchar_t* script : {L"+ lb_1", L"\nlb_1.text = \"x\""}) {
        const std::wstring before = m_workspace.Read(L"w_main.srw");
        TypeAtLineEnd(script);
        m_ide.Command(cmd::Save);
        EXPECT_BECOMES(status.Text(), L"Not saved: the object has compile errors.");
        EXPECT_EQ(m_workspace.Read(L"w_main.srw"), before);
        // Reverting takes the messages away with the text they were about.
        const auto messages = [this] {
            std::wstring listed;
            for (const Control& list : m_ide.Sheet().AllOfClass(WC_LISTBOXW))
                for (const std::wstring& item : list.Items())
                    listed += item + L"\n";
            return listed;
        };
        EXPECT_TRUE(Contains(messages(), L"Error C")) << messages();
        m_ide.Command(cmd::RevertScript);
        EXPECT_BECOMES(Contains(messages(), L"Error C"), false);
        m_ide.Command(cmd::SelectAll);
        m_ide.Command(cmd::Delete);
        m_ide.Command(cmd::Save);
        EXPECT_BECOMES(status.Text(), L"Ready");
    }
}

TEST_F(FunctionPainter, ANewFunctionNeedsAPrototypeAndIsSavedUnderItsName)
{
    m_workspace.Build();
    m_ide.Start(m_workspace.ArgumentsForNew(L"function"));
    m_ide.Sheet(L"(Untitled)");
    m_ide.Command(cmd::Save);
    EXPECT_TRUE(Contains(m_ide.Frame().AllText(), L"A prototype is needed for this script."));

    Enter(Field(prototype_field::Name), L"f_twice");
    Enter(ArgumentField(0, 2), L"n");
    TypeIntoEditor(L"return 2 * n");
    SaveScreenshot(L"function_painter");
    m_ide.Command(cmd::Save);
    AnswerDialog(L"Save Function");
    EXPECT_TRUE(
        Contains(m_workspace.Read(L"f_twice.srf"), L"global function integer f_twice (integer n);return 2 * n"));

    m_ide.Exit();
    Open(L"f_twice.srf");
    EXPECT_EQ(Editor().Text(), L"return 2 * n");
    TypeAtLineEnd(L" + 1");
    m_ide.Command(cmd::SaveFunctionAs);
    WaitForDialog(L"Save Function");
    Type(L"f_odd\n");
    m_ide.Sheet(L"f_odd");
    EXPECT_TRUE(
        Contains(m_workspace.Read(L"f_odd.srf"), L"global function integer f_odd (integer n);return 2 * n + 1"));
    EXPECT_TRUE(Contains(m_workspace.Read(L"f_twice.srf"), L"f_twice (integer n);return 2 * n\r\n"));

    // Closing a changed function asks with its library and name, and Yes saves it.
    TypeAtLineEnd(L" + 2");
    m_ide.Command(cmd::CloseSheet);
    EXPECT_PRED_FORMAT2(::testing::IsSubstring, L"to\r\n" + m_workspace.LibraryPath() + L"(f_odd)?",
                        AnswerDialog(L"Save changes to", L"Yes"));
    EXPECT_EVENTUALLY(Contains(m_workspace.Read(L"f_odd.srf"), L"return 2 * n + 1 + 2"));
}

TEST_F(ApplicationPainter, ChecksAndWritesTheTypesOfThePredefinedGlobals)
{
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
    AnswerDialog(L"Illegal type specification for 'sqlca'");
    properties.Item(variable_types_page::Sqlca).SetText(L"n_tran");
    properties.Push(L"OK");

    const std::wstring source = Saved(L"sample.sra");
    EXPECT_TRUE(Contains(source, L"global n_tran sqlca\r\n"));
    EXPECT_TRUE(Contains(source, L"sqlca=create n_tran\r\n"));
    EXPECT_TRUE(Contains(source, L"global message message\r\n"));
}

// Only the painter that a script asked for a text may have changed the application meanwhile.
TEST_F(ApplicationPainter, AnotherPainterThatEndsLeavesTheApplicationUnchanged)
{
    Open(L"sample.sra");
    const Control sheet = m_ide.Sheet(L"Application");
    const Control painter = sheet.Find(L"the painter window",
                                       [](const Control& child) { return child.ClassName().starts_with(L"kzwork"); });
    painter.Send(msg::SheetUnlinked, reinterpret_cast<WPARAM>(HWND{m_ide.Frame()}));
    m_ide.Settle();
    EXPECT_FALSE(Contains(sheet.Text(), L"*"));
    m_ide.Command(cmd::CloseSheet);
    EXPECT_BECOMES(m_ide.Sheets().size(), 0u);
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
    for (const Control& window : TopLevelWindows())
        EXPECT_FALSE(window.IsDialog()) << window.Text();
}

} // namespace
} // namespace kz::test
