/*
 * Works the to-do list with real keys, menu commands and file dialogs, and compares what it stores
 * in the registry, exports to files and paints on the screen. The target and the workspace each
 * have a list of their own, kept under a key made from the path. An item is a line with tabs
 * between its check state, text, link and target. Since the keys go to whichever window has the
 * focus, each test opens the list before it types.
 */
#include "kz/runtime/commands.h"
#include "shell/tools/todo/commands.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/looks.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/screenshot.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

class ToDoList : public testing::Test {
protected:
    Key Store(const wchar_t* kind, const std::wstring& path) const
    {
        const Key owners = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_ALL_ACCESS).Create(kind);
        return owners.Create(ReplaceAll(path, L"\\", L"$")).Create(L"ToDo");
    }
    Key TargetStore() const { return Store(L"Target", m_target); }
    Key WorkspaceStore() const { return Store(L"Workspace", m_ide.Folder().Path(L"sample.kzw")); }

    // The arguments count only when the IDE is not yet running. A test that needs others starts it
    // itself beforehand.
    Control Open()
    {
        if (!m_ide.IsRunning())
            m_ide.Start(m_workspace.Arguments());
        m_ide.Command(cmd::ToDoList);
        return WaitForWindow(L"To Do List");
    }

    static void Add(const std::wstring& text)
    {
        Press('A', {VK_CONTROL});
        Type(text + L'\n');
    }

    // The order of these members matters: the two below are initialised from the folder of this
    // one, and being destroyed in reverse order they never outlive it.
    Ide m_ide;
    const SampleWorkspace m_workspace{m_ide.Folder()};
    const std::wstring m_target = m_ide.Folder().Path(L"sample.kzt");
};

TEST_F(ToDoList, TargetsItemsAreStoredAndTheWorkspacesRemain)
{
    WorkspaceStore().SetText(L"0", L"y\tkept\t");
    WorkspaceStore().SetInt(L"Count", 1);
    const Control list = Open();
    // Owned by the frame, so that it stays above it.
    EXPECT_EQ(GetWindow(list, GW_OWNER), static_cast<HWND>(m_ide.Frame()));
    for (const wchar_t* text : {L"first", L"second", L"third"})
        Add(text);
    // The third item, added last, is selected and moves above the second. It is then checked, and
    // Escape throws away the new text. End goes to the second item, now last, and Delete removes
    // it, leaving first and the checked third.
    Press(VK_UP, {VK_CONTROL});
    Press(VK_SPACE);
    Press(VK_F2);
    Type(L"never");
    Press(VK_ESCAPE);
    Press(VK_END);
    Press(VK_DELETE);
    LookAt(list, L"todo_list");
    list.Post(WM_CLOSE);

    EXPECT_EQ(TargetStore().NumberedTexts(), (Texts{L"n\tfirst\t\t" + m_target, L"y\tthird\t\t" + m_target}));
    // The index counts from zero: with the last row deleted, the selection has fallen back to
    // third.
    EXPECT_EQ(TargetStore().Int(L"Selection"), 1);
    EXPECT_EQ(WorkspaceStore().NumberedTexts(), Texts{L"y\tkept\t"});

    // The first round clears the target's list and then switches to the workspace's, and the
    // second clears that one. The empty text marks the last round, after which nothing is
    // selected.
    for (const wchar_t* next : {L"(Current Workspace)", L""}) {
        Open().Command(todo::command::DeleteChecked);
        LookAt(WaitForDialog(L"delete all checked"), L"todo_delete_checked");
        AnswerDialog(L"delete all checked", L"Yes");
        if (*next)
            Open().OfClass(WC_COMBOBOXW).Select(next);
    }
    ASSERT_EQ(m_ide.Exit(), 0u);
    EXPECT_EQ(TargetStore().NumberedTexts(), Texts{L"n\tfirst\t\t" + m_target});
    EXPECT_EQ(WorkspaceStore().NumberedTexts(), Texts{});
}

// A checked item shows the system's check mark in its margin, black where the picture is.
TEST_F(ToDoList, ACheckedItemShowsTheSystemsCheckMark)
{
    constexpr UINT kSystemCheckMark = 32760;
    constexpr int kMarginWidth = 18;
    const Control list = Open();
    Add(L"done");
    Press(VK_SPACE);
    m_ide.Settle();
    // Counts pixels of pure black, so the mark can be compared by amount without knowing its exact
    // place in the margin.
    const auto blackIn = [](HDC dc, POINT origin, int width, int height) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += GetPixel(dc, origin.x + x, origin.y + y) == RGB(0, 0, 0);
        return count;
    };
    int expected = 0;
    int height = 0;
    {
        const UniqueBitmap mark(LoadBitmapW(nullptr, MAKEINTRESOURCEW(kSystemCheckMark)));
        ASSERT_TRUE(mark);
        BITMAP size{};
        GetObjectW(mark.get(), sizeof size, &size);
        const UniqueDC memory(CreateCompatibleDC(nullptr));
        // Declared last and so destroyed first: the bitmap has to leave the DC before it can be
        // deleted.
        const SelectedObject selected(memory.get(), mark.get());
        expected = blackIn(memory.get(), {0, 0}, size.bmWidth, size.bmHeight);
        height = size.bmHeight;
    }
    // Without this, a mark with no black in it would let an empty margin pass.
    ASSERT_GT(expected, 0);
    // Read from the screen: the list is another process's window.
    const POINT margin = list.OfClass(L"CToDoContents").ToScreen({0, 0});
    EXPECT_EQ(blackIn(WindowDC(nullptr), margin, kMarginWidth, height + 4), expected);
    SaveScreenshot(L"todo_checked");
    Press(VK_SPACE);
    m_ide.Settle();
    EXPECT_EQ(blackIn(WindowDC(nullptr), margin, kMarginWidth, height + 4), 0);
    list.Post(WM_CLOSE);
}

TEST_F(ToDoList, ImportKeepsAnUnterminatedLineAndOnlyItsOwnLinks)
{
    const std::string target = ToUtf8(m_target);
    // Four cases: a capital Y is accepted and the link to this target kept; a link to a foreign
    // target is dropped and the item given to this one; a lone y without a tab is text, not a
    // state; the last line counts although no line break ends it.
    m_ide.Folder().Write(L"in.txt",
                         "Y\tours\twindow://\t" + target + "\r\nn\tforeign\twindow://\tC:\\x.kzt\r\ny\r\nlast");
    const Control list = Open();
    list.Command(todo::command::Import);
    WaitForDialog(L"Import To Do List");
    SaveScreenshot(L"todo_import");
    Type(m_ide.Folder().Path(L"in.txt") + L'\n');
    list.Command(todo::command::Export);
    WaitForDialog(L"Export To Do List");
    SaveScreenshot(L"todo_export");
    Type(m_ide.Folder().Path(L"out.txt") + L'\n');
    EXPECT_BECOMES(m_ide.Folder().Read(L"out.txt"), "\xEF\xBB\xBFy\tours\twindow://\t" + target + "\r\nn\tforeign\t\t"
                                                        + target + "\r\nn\ty\t\t" + target + "\r\nn\tlast\t\t" + target
                                                        + "\r\n");

    // With no painter open there is no place to link to: the list says so and adds nothing.
    list.Command(todo::command::AddLinked);
    LookAt(WaitForDialog(L"Could not create a link to your current location."), L"todo_add_linked_without_sheet");
    AnswerDialog(L"Could not create a link to your current location.");
    list.Command(todo::command::Export);
    WaitForDialog(L"Export To Do List");
    Type(m_ide.Folder().Path(L"again.txt") + L'\n');
    // Equal exports prove that the failed link left no half-made item behind.
    EXPECT_BECOMES(m_ide.Folder().Read(L"again.txt"), m_ide.Folder().Read(L"out.txt"));
}

TEST_F(ToDoList, LinkedItemLeadsBackToItsObject)
{
    m_workspace.Write(L"w_main.srw", WindowSource(L"w_main"));
    m_workspace.Build();
    // Started here and not by Open, because the object has to be on screen when the link is made.
    m_ide.Start(m_workspace.ArgumentsToOpen(L"w_main.srw"));
    m_ide.Sheet(L"w_main");
    const Control list = Open();
    Press('L', {VK_CONTROL});
    Type(L"look here\n");
    // The sheet must be gone before the double click, or finding it afterwards would prove
    // nothing.
    m_ide.Command(cmd::CloseSheet);
    EXPECT_EVENTUALLY(m_ide.Sheets().empty());
    // The point lies in the first row, far enough to the right to hit the text and not the check
    // margin.
    DoubleClickAt(list.OfClass(L"CToDoContents").ToScreen({40, 8}));
    m_ide.Sheet(L"w_main");
}

} // namespace
} // namespace kz::test
