// The event and function lists of the script painters.
#include "kz/shared/list_controls.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

class ScriptLists : public ScriptPainterTest {
protected:
    Control ShowList(CommandId command) const
    {
        m_ide.Command(command);
        return m_ide.Sheet().OfClass(kSharedListClass);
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

// A row says that its function returns nothing unless its prototype says "returns" somewhere; a double click opens
// the row's function, Duplicate a new one with its body.
TEST_F(ScriptLists, ARowSaysReturnsNoneUnlessItsPrototypeSaysReturns)
{
    OpenWindow(L"forward prototypes\npublic subroutine of_plain ()\npublic subroutine of_returns (long al_n)\n"
               L"end prototypes\npublic subroutine of_plain ();x = 1\nend subroutine\n"
               L"public subroutine of_returns (long al_n);x = 2\nend subroutine\n");
    const Control list = ShowList(cmd::ViewFunctionList);
    EXPECT_EQ(RowStartingWith(list, L"of_plain"), L"of_plain ( ) returns (none)");
    EXPECT_EQ(RowStartingWith(list, L"of_returns"), L"of_returns ( long al_n )");
    DoubleClickAt(list.ItemPoint(RowStartingWith(list, L"of_plain")));
    EXPECT_BECOMES(Editor().Text(), L"x = 1");

    // Duplicate starts a new function with the row's body and no name yet.
    ShowList(cmd::ViewFunctionList);
    ClickAt(list.ItemPoint(RowStartingWith(list, L"of_returns")));
    m_ide.Command(cmd::Duplicate);
    EXPECT_TRUE(Eventually([&] { return Field(prototype_field::Name).Text().empty(); }));
    EXPECT_EQ(Editor().Text(), L"x = 2");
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

// The save ends with Ready in the status bar; the compiler's messages tell what kept the object from being saved.
TEST_F(ScriptLists, ASaveRefusedByACompileErrorListsWhy)
{
    OpenWindow(L"");
    const Control status = m_ide.Frame().OfClass(L"KZHELP170");
    for (const wchar_t* script : {L"+ lb_1", L"\nlb_1.text = \"x\""}) {
        const std::wstring before = m_workspace.Read(L"w_main.srw");
        TypeAtLineEnd(script);
        m_ide.Command(cmd::Save);
        const auto messages = [this] {
            std::wstring listed;
            for (const Control& list : m_ide.Sheet().AllOfClass(WC_LISTBOXW))
                for (const std::wstring& item : list.Items())
                    listed += item + L"\n";
            return listed;
        };
        EXPECT_BECOMES(Contains(messages(), L"Error C"), true);
        EXPECT_BECOMES(status.Text(), L"Ready");
        EXPECT_EQ(m_workspace.Read(L"w_main.srw"), before);
        // Reverting takes the messages away with the text they were about.
        m_ide.Command(cmd::RevertScript);
        EXPECT_BECOMES(Contains(messages(), L"Error C"), false);
        m_ide.Command(cmd::SelectAll);
        m_ide.Command(cmd::Delete);
        m_ide.Command(cmd::Save);
        EXPECT_BECOMES(status.Text(), L"Ready");
    }
}

} // namespace
} // namespace kz::test
