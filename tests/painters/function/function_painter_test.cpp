// The function painter: a new function, its prototype, Save As and the close question.
#include "painters/function/function_resources.h"
#include "tests/harness/input.h"
#include "tests/painters/scriptviews/script_painter.h"

namespace kz::test {
namespace {

using FunctionPainter = ScriptPainterTest;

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

// The function is compiled as the object it is saved as, so its messages name the object, the function and the line.
// A body that does not compile shows its message at its line and leaves the library as it was, until it is mended.
TEST_F(FunctionPainter, AFunctionThatDoesNotCompileIsNotSavedAndSaysWhy)
{
    constexpr wchar_t kSource[] = L"global type f_twice from function_object\nend type\n\n"
                                  L"global function integer f_twice (integer n);return 2 * n\nend function\n";
    m_workspace.Write(L"f_twice.srf", kSource);
    Open(L"f_twice.srf");
    EXPECT_BECOMES(Editor().Text(), L"return 2 * n");
    const std::wstring before = m_workspace.Read(L"f_twice.srf");
    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"integer m\nreturn 2 * k");
    m_ide.Command(cmd::Save);
    EXPECT_TRUE(Eventually([&] {
        const std::vector<std::wstring> messages = ErrorList().Items();
        return messages.size() == 1 && Contains(messages[0], L"f_twice.f_twice.2: Error C0015: Undefined variable: k");
    })) << ::testing::PrintToString(ErrorList().Items());
    EXPECT_BECOMES(m_ide.Frame().OfClass(L"KZHELP170").Text(), L"Not saved: the object has compile errors.");
    EXPECT_GE(LOWORD(Editor().Send(EM_GETSEL)), Editor().Text().find(L"return"));
    EXPECT_EQ(m_workspace.Read(L"f_twice.srf"), before);

    m_ide.Command(cmd::SelectAll);
    TypeIntoEditor(L"integer m = 1\nreturn 2 * n + m");
    m_ide.Command(cmd::Save);
    EXPECT_EVENTUALLY(
        Contains(m_workspace.Read(L"f_twice.srf"), L"f_twice (integer n);integer m = 1\r\nreturn 2 * n + m"));
}

// The painter's questions stand over the frame. An untitled function is given up only on Yes, and otherwise stays with
// the reason; No to saving a changed one closes it and leaves the library as it was.
TEST_F(FunctionPainter, TheCloseQuestionsKeepOrGiveUpTheFunction)
{
    m_workspace.Write(L"f_twice.srf", L"global type f_twice from function_object\nend type\n\n"
                                      L"global function integer f_twice (integer n);return 2 * n\nend function\n");
    m_workspace.Build();
    m_ide.Start(m_workspace.ArgumentsForNew(L"function"));
    const Control untitled = m_ide.Sheet(L"(Untitled)");
    m_ide.Command(cmd::CloseSheet);
    AnswerDialog(L"Discard changes and close?", L"&No");
    EXPECT_BECOMES(m_ide.Frame().OfClass(L"KZHELP170").Text(), L"A prototype is needed for this script.");
    EXPECT_TRUE(IsWindow(untitled));
    m_ide.Command(cmd::CloseSheet);
    AnswerDialog(L"Discard changes and close?", L"&Yes");
    WaitFor(L"the untitled sheet to close", [&] { return !IsWindow(untitled); });
    m_ide.Exit();

    Open(L"f_twice.srf");
    EXPECT_BECOMES(Editor().Text(), L"return 2 * n");
    const std::wstring before = m_workspace.Read(L"f_twice.srf");
    TypeAtLineEnd(L" + 1");
    const Control sheet = m_ide.Sheet(L"f_twice");
    m_ide.Command(cmd::CloseSheet);
    const Control question = WaitForDialog(L"Save changes to");
    EXPECT_EQ(GetWindow(question, GW_OWNER), static_cast<HWND>(m_ide.Frame()));
    AnswerDialog(L"Save changes to", L"&No");
    WaitFor(L"the function's sheet to close", [&] { return !IsWindow(sheet); });
    EXPECT_EQ(m_workspace.Read(L"f_twice.srf"), before);
}

} // namespace
} // namespace kz::test
