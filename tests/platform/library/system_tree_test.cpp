/*
 * Starts the IDE on a sample workspace and works its tree by mouse, keys and menu letters,
 * answering the dialogs that come up. Results are checked both on the screen, in the tree, sheets
 * and output list, and on disk, in the sources and key files. A test that needs altered files
 * writes them before ide.Start. Changes to the tree are awaited with EXPECT_BECOMES, and the files
 * that such a change rewrites are read after it.
 */
#include "kz/shared/list_controls.h"
#include "support/file.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

using SystemTree = WorkspaceFixture;

TEST_F(SystemTree, DeletesAnObjectWhenConfirmedAndNotInUse)
{
    sample.Build();
    ide.Start(sample.ArgumentsToOpen(L"w_main.srw"));
    ide.Sheet(L"w_main");
    UseMenu(L"w_main", 'D');
    AnswerDialog(L"is open in a painter");
    UseMenu(L"sample", 'D');
    AnswerDialog(L"application object of a target cannot be deleted");
    UseMenu(L"w_other", 'D');
    AnswerDialog(L"Delete \"w_other\"", L"No");
    EXPECT_NE(sample.Read(L"w_other.srw"), L"");

    // Delete acts on the selected item, so this relies on w_other still being selected after the
    // answer No.
    Press(VK_DELETE);
    AnswerDialog(L"Delete \"w_other\"", L"Yes");
    EXPECT_BECOMES(Tree().Items().back(), L"w_main");
    // The joined text is empty only if both the source and the .win file read as empty.
    EXPECT_EQ(sample.Read(L"w_other.srw") + sample.Read(L"w_other.win"), L"");
}

TEST_F(SystemTree, OpensSourcesAndDescendants)
{
    ide.Start(sample.Arguments());
    UseMenu(L"w_other", 'S');
    ide.Sheet(L"Source Editor");
    UseMenu(L"w_main", 'I');
    ide.Sheet(L"inherited from w_main");
}

TEST_F(SystemTree, RemovesATargetWithItsPainters)
{
    ide.Start(sample.ArgumentsToOpen(L"w_main.srw"));
    ide.Sheet(L"w_main");
    Tree().Select(L"sample.kzl");
    // In a tree view, Left closes an open item and on a closed one goes to its parent: the first
    // press closes the library, the second selects the target.
    Press(VK_LEFT);
    Press(VK_LEFT);
    // After No the sheet must still be open, which the count at the start of the second pass
    // checks; Yes then closes it.
    for (const wchar_t* answer : {L"No", L"Yes"}) {
        EXPECT_EQ(ide.Sheets().size(), 1u);
        // Posted, not sent: a sent key would not return until the dialogs it raises were answered,
        // and the answers come from the lines below.
        Tree().Post(WM_KEYDOWN, VK_DELETE);
        AnswerDialog(L"Remove the target", L"Yes");
        AnswerDialog(L"There are painters open for this target.", answer);
    }
    EXPECT_BECOMES(Tree().Items(), Texts{Title(L"sample")});
    EXPECT_TRUE(ide.Sheets().empty());
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzw")).Text(L"DefaultTarget"), std::nullopt);
    EXPECT_EQ(ide.Exit(), 0u);
}

TEST_F(SystemTree, NamesAMissingLibraryAndLetsItBeRemoved)
{
    const Key target = ReadKeyFile(Path(L"sample.kzt"));
    target.SetText(L"liblist", L"sample.kzl;gone.kzl");
    target.Flush();
    ide.Start(sample.Arguments());
    DoubleClickAt(Tree().ItemPoint(L"gone.kzl"));
    EXPECT_TRUE(Contains(AnswerDialog(L"Could not open the library"), Path(L"gone.kzl")));
    EXPECT_FALSE(FileExists(Path(L"gone.kzl")));

    UseMenu(L"gone.kzl", 'L');
    const Control sheet = WaitForDialog(L"Properties of sample");
    sheet.Push(L"Remove");
    // The first Remove meets the library with the application object and is refused, so gone.kzl
    // has to be selected before the second.
    AnswerDialog(L"holds the application object");
    sheet.OfClass(WC_LISTVIEWW).Select(Path(L"gone.kzl"));
    sheet.Push(L"Remove");
    sheet.Push(L"OK");
    EXPECT_BECOMES(Tree().Items().back(), L"w_other");
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzt")).Text(L"liblist"), L"sample.kzl");
}

TEST_F(SystemTree, BuildsItsTargetFromTheMenu)
{
    sample.Write(L"w_other.srw", WindowSource(L"w_other", L"event open;no_such_function()\nend event"));
    ide.Start(sample.Arguments());
    Tree().Select(L"sample.kzl");
    Press(VK_LEFT);
    Press(VK_LEFT);
    Press(VK_APPS);
    Press('F');
    const Control tabs = ide.Frame().Item(dock::Output).OfClass(kSharedTabClass);
    // The tabs are looked at only once the build has ended, as the error list may be incomplete
    // until then.
    EXPECT_BECOMES(BuildHasEnded(ide), true);
    EXPECT_EQ(tabs.SelectedItem(), L"Default");
    tabs.Select(L"Errors");
    EXPECT_TRUE(Contains(OutputList(ide).Items().at(0), L"no_such_function"));
}

} // namespace
} // namespace kz::test
