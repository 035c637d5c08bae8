// The save question of a query, which the painter asks as every painter does: its caption and texts, and what Yes,
// No and Cancel do to the close.

#include "kz/runtime/commands.h"
#include "kz/scripteditor/editor.h"
#include "kz/shell/entry.h"
#include "kz/shell/util.h"
#include "sqlpainter/resources.h"
#include "tests/sqlpainter/ide_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using SaveQuestion = PainterIdeTest;

// Asks the question that the close brings and gives its caption and text before it answers.
std::pair<std::wstring, std::wstring> AnswerSaveQuestion(const std::wstring& button)
{
    const Control question = WaitForDialog(L"Save changes to");
    const std::pair<std::wstring, std::wstring> shown{question.Text(), question.AllText()};
    question.Push(button);
    return shown;
}

TEST_F(SaveQuestion, AQueryIsAskedForByItsLibraryAndNameAndAnUntitledOneNamedFirst)
{
    Workspace().Write(L"q_asked.srq", L"select emp.name from emp");
    const Control named = OpenQuery(L"q_asked");
    Ide().Run([&](tagThis*) {
        IQN_Editor* editor = PainterOf(named)->syntaxEditor;
        editor->SelectAll();
        editor->ReplaceSelection(L"select emp.id from emp");
    });
    Ide().Command(cmd::CloseSheet);
    const auto [caption, text] = AnswerSaveQuestion(L"&Cancel");
    EXPECT_EQ(caption, L"Query");
    EXPECT_NE(text.find(L"Save changes to \n" + Workspace().LibraryPath() + L"(q_asked)?"), std::wstring::npos) << text;
    Ide().Settle();
    ASSERT_TRUE(IsWindow(named)) << "Cancel keeps the painter";
    Ide().Command(cmd::CloseSheet);
    AnswerSaveQuestion(L"&Yes");
    WaitFor(L"the saved query's painter to close", [&] { return !IsWindow(named); });
    EXPECT_EQ(Workspace().Read(L"q_asked.srq"), L"select emp.id from emp");

    // An untitled query is named before it is saved; giving that up keeps the painter with its changes.
    const std::wstring url = L"Query://" + Workspace().LibraryPath() + L"?action=new";
    Ide().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    CancelFirstTables();
    const Control untitled = Ide().Sheet(L"(Untitled)");
    Ide().Command(PDV_CMD_CONVERT);
    Ide().Settle();
    Ide().Run([&](tagThis*) {
        ASSERT_EQ(PainterOf(untitled)->syntaxMode, 1);
        PainterOf(untitled)->syntaxEditor->ReplaceSelection(L"select emp.id from emp");
    });
    Ide().Command(cmd::CloseSheet);
    EXPECT_NE(AnswerSaveQuestion(L"&Yes").second.find(L"Save changes to (Untitled)?"), std::wstring::npos);
    WaitForDialog(L"Save Query").Push(L"Cancel");
    Ide().Settle();
    ASSERT_TRUE(IsWindow(untitled)) << "a save that was not made keeps the painter";
    Ide().Run([&](tagThis*) {
        BOOL modified = FALSE;
        PainterOf(untitled)->syntaxEditor->GetModified(&modified);
        EXPECT_TRUE(modified);
    });
    Ide().Command(cmd::CloseSheet);
    AnswerSaveQuestion(L"&No");
    WaitFor(L"the untitled painter to close", [&] { return !IsWindow(untitled); });
}

} // namespace
} // namespace kz::test
