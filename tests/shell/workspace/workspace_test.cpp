// Making, opening and closing workspaces in the real IDE.

#include "shell/workspace/key_names.h"
#include "support/file.h"
#include "support/window.h"
#include "tests/harness/looks.h"
#include "tests/shell/workspace/workspace_fixture.h"

namespace kz::test {
namespace {

using Workspace = WorkspaceFixture;

// Each step builds on the one before: the workspace takes the target, the target is built, and the
// second start must find what the first one left.
TEST_F(Workspace, FromNothingToABuiltApplication)
{
    // The dollar sign and the umlaut put the folder's name to the test wherever the path is
    // stored, since key names use the dollar sign as their separator.
    const std::wstring folder = Path(L"my $ ördner");
    CreateFolder(folder);
    ide.Start();
    ide.Command(cmd::New);
    AnswerDialog(L"Target:");
    // The name is given without an extension.
    ChooseFile(L"New Workspace", folder + L"\\ws");
    EXPECT_BECOMES(ide.Frame().Text(), L"ws - Tamsley Korvane");

    ide.Command(cmd::New);
    const Control tools = WaitForDialog(L"Target:");
    tools.OfClass(WC_TABCONTROLW).Select(L"Target");
    tools.OfClass(WC_LISTVIEWW).Select(L"Application");
    tools.Push(L"OK");
    const Control details = WaitForDialog(L"Application Name");
    details.OfClass(L"Edit").SetText(L"Sales");
    details.Push(L"OK");
    // One name typed into the dialog yields the target and the library as Sales and the
    // application object in lower case.
    EXPECT_BECOMES(Tree().Items(), Texts{L"ws (" + folder + L")", L"Sales (" + folder + L")", L"Sales.kzl", L"sales"});

    ide.Command(cmd::FullBuildWorkspace);
    // The build writes its lines while the test goes on, so the output is polled for the closing
    // line. The result is checked only after that, when it must already be there.
    EXPECT_EVENTUALLY(Contains(Join(OutputList(ide).Items(), L"\n"), L"Finished Full build of workspace ws"));
    EXPECT_TRUE(Contains(Join(OutputList(ide).Items(), L"\n"), L"1 object(s) compiled. Succeeded"));

    EXPECT_EQ(ide.Exit(), 0u);
    // No workspace is named this time, so the four items can only come back if the IDE remembers
    // the last one.
    ide.Start();
    EXPECT_BECOMES(Tree().Items().size(), 4u);
}

TEST_F(Workspace, AddsATargetOnce)
{
    ide.Start();
    // One command asks for two files in turn, first the new workspace and then its first target.
    ide.Command(cmd::NewWorkspaceThenAddTarget);
    ChooseFile(L"New Workspace", Path(L"ws.kzw"));
    ChooseFile(L"Add Target To Workspace", Path(L"sample.kzt"));
    // The full path was typed, but the file keeps the target relative to its own folder. The wait
    // also makes sure the file has been written before the list of targets is read.
    EXPECT_BECOMES(ReadKeyFile(Path(L"ws.kzw")).Text(L"DefaultTarget"), L"sample.kzt");
    EXPECT_EQ(ReadKeyFile(Path(L"ws.kzw")).Open(L"Targets").NumberedTexts(), Texts{L"sample.kzt"});

    UseMenu(Title(L"ws"), 'A');
    ChooseFile(L"Add Target To Workspace", Path(L"sample.kzt"));
    AnswerDialog(L"because it is already open in the current workspace");
}

TEST_F(Workspace, ReopensPaintersInPlaceUnlessItWasKilled)
{
    ide.Start(sample.ArgumentsToOpen(L"w_main.srw"));
    const HWND main = ide.Sheet(L"w_main");
    DoubleClickAt(Tree().ItemPoint(L"w_other"));
    const RECT place{30, 40, 530, 440};
    MoveTo(ide.Sheet(L"w_other"), place);
    ide.Command(cmd::ToDoList);
    WaitForWindow(L"To Do List");
    // A sheet is maximised by its MDI client, which is its parent window. The rectangle set before
    // must survive this as the normal place.
    SendMessageW(GetParent(main), WM_MDIMAXIMIZE, AsParam(main), 0);
    EXPECT_BECOMES(IsZoomed(main), TRUE);
    // Only an orderly exit records the open painters; the kill further down is the counterpart.
    EXPECT_EQ(ide.Exit(), 0u);

    // A maximised painter comes back in its normal place, on top as it was.
    ide.Start();
    EXPECT_FALSE(IsZoomed(ide.Sheet(L"w_main")));
    const std::vector<Control> sheets = ide.Sheets();
    ASSERT_EQ(sheets.size(), 2u);
    // The order of the sheets is not relied on; the caption starts with the object's name, which
    // is enough to find the sheet.
    const auto other =
        std::ranges::find_if(sheets, [](const Control& sheet) { return sheet.Text().starts_with(L"w_other"); });
    ASSERT_NE(other, sheets.end());
    const RECT reopened = RectInParent(*other);
    EXPECT_TRUE(EqualRect(&reopened, &place));
    WaitForWindow(L"To Do List");
    // This run has already used the records of the first exit and gets no chance to write new
    // ones. The next start must therefore open the workspace without painters and without the To
    // Do List.
    ide.Kill();

    ide.Start();
    // The caption has to be awaited first, since a look taken too early would find no sheets
    // whatever happens later.
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
    EXPECT_TRUE(ide.Sheets().empty());
    EXPECT_FALSE(FindWindowW(nullptr, L"To Do List"));
}

TEST_F(Workspace, AMissingTargetIsDroppedOnlyWithConsent)
{
    const Key file = ReadKeyFile(Path(L"sample.kzw"));
    file.Create(L"Targets").SetText(L"1", L"gone.kzt");
    // This entry has nothing to do with the missing target and must outlive its removal.
    file.SetText(L"DefaultRemoteTarget", L"sample.kzt");
    file.Flush();
    const std::string before = ide.Folder().Read(L"sample.kzw");

    ide.Start();
    // Cancel has to come first because OK changes the file. The checks at the top of the loop then
    // cover two states: before anything was opened, and after Cancel, when the file must be the
    // same byte for byte and no workspace open.
    for (const wchar_t* answer : {L"Cancel", L"OK"}) {
        EXPECT_EQ(ide.Folder().Read(L"sample.kzw"), before);
        EXPECT_EQ(Tree().Items(), Texts{L"No Workspace"});
        ide.Command(cmd::OpenWorkspace);
        ChooseFile(L"Open Workspace", Path(L"sample.kzw"));
        const Control problem = WaitForDialog(L"Targets Not Found");
        EXPECT_EQ(problem.OfClass(L"ListBox").Items(), Texts{Path(L"gone.kzt")});
        problem.Push(answer);
        ide.Settle();
    }
    EXPECT_BECOMES(ReadKeyFile(Path(L"sample.kzw")).Open(L"Targets").NumberedTexts(), Texts{L"sample.kzt"});
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzw")).Text(L"DefaultRemoteTarget"), L"sample.kzt");
}

TEST_F(Workspace, NamesADamagedFileAndLeavesItAlone)
{
    // The damage is never repaired, so the order matters: library, then target, then workspace. A
    // workspace file damaged earlier would stop the IDE before it reached the other two.
    const std::pair<const wchar_t*, const wchar_t*> kFiles[] = {
        {L"sample.kzl", L"Cannot Be Opened"}, {L"sample.kzt", L"Cannot Be Opened"}, {L"sample.kzw", L"Could not read"}};
    ide.Start();
    for (const auto& [name, complaint] : kFiles) {
        const std::string workspace = ide.Folder().Read(L"sample.kzw");
        ide.Folder().Write(name, "garbage");
        ide.Command(cmd::OpenWorkspace);
        ChooseFile(L"Open Workspace", Path(L"sample.kzw"));
        const Control dialog = WaitForDialog(complaint);
        // The name is a plain pointer, so it is made into a string to compare the characters and
        // not the addresses.
        if (name == std::wstring(L"sample.kzw")) {
            EXPECT_TRUE(Contains(AnswerDialog(complaint), Path(name)));
        } else {
            // The list names the target even when it is the target's library that is damaged.
            EXPECT_EQ(dialog.OfClass(L"ListBox").Items(), Texts{Path(L"sample.kzt")});
            dialog.Push(L"Cancel");
            EXPECT_EQ(ide.Folder().Read(L"sample.kzw"), workspace);
        }
        ide.Settle();
        EXPECT_EQ(ide.Folder().Read(name), "garbage");
    }
}

// The open workspace is closed before the other file is read, so a file that cannot be read leaves none open.
TEST_F(Workspace, AWorkspaceFileThatCannotBeReadLeavesNoneOpen)
{
    ide.Start(sample.Arguments());
    // A workspace must be seen open first, or the bare caption at the end would prove nothing.
    EXPECT_BECOMES(ide.Frame().Text(), L"sample - Tamsley Korvane");
    ide.Folder().Write(L"damaged.kzw", "garbage");
    ide.Command(cmd::OpenWorkspace);
    ChooseFile(L"Open Workspace", Path(L"damaged.kzw"));
    EXPECT_TRUE(Contains(AnswerDialog(L"Could not read"), Path(L"damaged.kzw")));
    EXPECT_BECOMES(ide.Frame().Text(), L"Tamsley Korvane");
    EXPECT_EQ(ide.Folder().Read(L"damaged.kzw"), "garbage");
}

TEST_F(Workspace, ReportsAChangeThatAReadOnlyFileCannotTake)
{
    const std::string before = ide.Folder().Read(L"sample.kzw");
    // The attribute is set before the IDE starts, so opening and reading the workspace must work
    // on a read-only file; only the change fails.
    SetFileAttributesW(Path(L"sample.kzw").c_str(), FILE_ATTRIBUTE_READONLY);
    ide.Start(sample.Arguments());
    UseMenu(Title(L"sample"), 'P');
    const Control properties = WaitForDialog(L"Properties of sample");
    // The space bar toggles a tick in the list of targets, which gives OK something to write.
    properties.OfClass(WC_LISTVIEWW).Post(WM_KEYDOWN, VK_SPACE);
    properties.Push(L"OK");
    EXPECT_TRUE(Contains(AnswerDialog(L"Could not write the workspace"), Path(L"sample.kzw")));
    EXPECT_EQ(ide.Folder().Read(L"sample.kzw"), before);
}

TEST_F(Workspace, StillOpensAfterItsFolderHasMoved)
{
    CreateFolder(Path(L"moved"));
    // Workspace, target and library move together, so they still find each other only if their
    // references are relative.
    for (const std::wstring name : {L"sample.kzw", L"sample.kzt", L"sample.kzl"})
        ASSERT_TRUE(MoveFileW(Path(name).c_str(), Path(L"moved\\" + name).c_str()));
    ide.Start(L"/workspace moved\\sample.kzw");
    // The last item is an object inside the library, so its presence shows that the chain from
    // workspace through target to library was followed to the end.
    EXPECT_BECOMES(Tree().Items().back(), L"w_other");
}

TEST_F(Workspace, TheStartDialogLeadsToTheFirstStep)
{
    // The setting is taken out so that the dialog comes up. Ticking the box must later store "0"
    // in its place.
    shr_ProfilePutString(L"kz", L"StartDialog", nullptr);
    // Launch does not wait for the frame, because the start dialog has to be answered first.
    ide.Launch();
    const Control start = LookAt(WaitForDialog(L"Open an existing workspace"), L"start_dialog");
    start.WithText(L"Open an existing workspace").Click();
    start.WithText(L"Don't show this dialog again").Click();
    start.Push(L"OK");
    ChooseFile(L"Open Workspace", Path(L"sample.kzw"));
    WaitForWindow(L"sample - Tamsley Korvane");
    EXPECT_EQ(ReadProfileText(L"kz", L"StartDialog"), L"0");
}

TEST_F(Workspace, TheCleanUpOffersOnlyTheKeysOfFilesThatAreGone)
{
    CreateFolder(Path(L"a$b"));
    // The live file lies in a folder with a dollar sign. A clean-up that took each dollar sign for
    // a backslash would miss the file and offer its key.
    const std::wstring live = KeyNameForPath(ide.Folder().Write(L"a$b\\live.kzt", ""));
    const std::wstring goneTarget = KeyNameForPath(Path(L"gone.kzt"));
    // Here the folder exists and only the file is gone, which must be enough for the key to be
    // offered.
    const std::wstring goneWorkspace = KeyNameForPath(Path(L"a$b\\gone.kzw"));
    ProductKey().Create(L"Target").Create(live).Create(L"ToDo").SetText(L"0", L"n\tcall home\t");
    ProductKey().Create(L"Target").Create(goneTarget);
    ProductKey().Create(L"Workspace").Create(goneWorkspace).Create(L"Painters");
    ProductKey().Create(L"DNAssemblies");

    ide.Start();
    ide.Frame().Post(WM_COMMAND, cmd::SystemOptions, 1);
    WaitForDialog(L"System Options").Push(L"Clean &Up");
    const Control dialog = WaitForDialog(L"Registry Clean Up");
    // OK becomes available once there is something to remove, so the list is read only after that.
    EXPECT_BECOMES(dialog.Item(IDOK).IsEnabled(), true);
    const Texts offered = dialog.OfClass(L"ListBox").Items();
    EXPECT_EQ(std::ranges::count(offered, L"Target\\" + goneTarget), 1);
    EXPECT_EQ(std::ranges::count(offered, L"Workspace\\" + goneWorkspace), 1);
    EXPECT_EQ(std::ranges::count(offered, L"Target\\" + live), 0);
    // Key names hold whole paths, and the extent lets the list scroll sideways to show them.
    EXPECT_EQ(dialog.OfClass(L"ListBox").Send(LB_GETHORIZONTALEXTENT), 1000);
    dialog.Push(L"OK");

    EXPECT_BECOMES(ProductKey().Open(L"Target").Open(goneTarget).Get() == nullptr, true);
    EXPECT_FALSE(ProductKey().Open(L"Workspace").Open(goneWorkspace));
    EXPECT_FALSE(ProductKey().Open(L"DNAssemblies"));
    // The live target's key must keep its contents as well, down to the tabs in the stored text.
    EXPECT_EQ(ProductKey().Open(L"Target").Open(live).Open(L"ToDo").Text(L"0"), L"n\tcall home\t");

    // The options dialog is still open behind the clean-up. A second run finds nothing, which
    // shows that the first removed everything it offered.
    WaitForDialog(L"System Options").Push(L"Clean &Up");
    AnswerDialog(L"There is nothing else to clean up");
    AnswerDialog(L"System Options", L"Cancel");
}

TEST_F(Workspace, NewAndOpenRefuseWhatWouldCostTheOpenWorkspace)
{
    ide.Start(sample.Arguments());
    const std::string before = ide.Folder().Read(L"sample.kzw");
    // Taking away the one letter leaves the length of the folder including its last backslash.
    const size_t folderLength = Path(L"x").size() - 1;
    // Makes a name that brings the full path to the wanted length, with 4 characters set aside for
    // the extension. With a folder part of 40, a length of 226 gives 182 letters, and 40 + 182 + 4
    // = 226. The folder part must be shorter than the length by more than 4, as the subtraction is
    // unsigned.
    const auto stem = [&](size_t pathLength) { return std::wstring(pathLength - folderLength - 4, L'n'); };
    const struct {
        UINT command;
        const wchar_t* caption;
        std::wstring path;
        const wchar_t *complaint, *answer;
        bool ownedByFrame;
    } kCases[] = {
        {cmd::NewWorkspace, L"New Workspace", Path(L"sample.kzw"), L"Replace existing file", L"No", true},
        {cmd::NewWorkspace, L"New Workspace", Path(stem(226) + L".kzw"), L"cannot be longer than 225", L"OK", true},
        {cmd::OpenWorkspace, L"Open Workspace", Path(L"sample.kzt"), L"is not a workspace.", L"OK", false},
    };
    for (const auto& refused : kCases) {
        ide.Command(refused.command);
        ChooseFile(refused.caption, refused.path);
        // The owner tells where the complaint is shown: the two for a new workspace belong to the
        // frame, the one for opening does not.
        EXPECT_EQ(GetWindow(WaitForDialog(refused.complaint), GW_OWNER) == ide.Frame(), refused.ownedByFrame)
            << refused.complaint;
        AnswerDialog(refused.complaint, refused.answer);
        ide.Settle();
        // After each refusal the workspace that was open must still be open.
        EXPECT_EQ(ide.Frame().Text(), L"sample - Tamsley Korvane") << refused.complaint;
    }
    EXPECT_EQ(ide.Folder().Read(L"sample.kzw"), before);
    EXPECT_FALSE(FileExists(Path(stem(226) + L".kzw")));

    // 225 is the longest path that is accepted, one less than the one refused above.
    ide.Command(cmd::NewWorkspace);
    ChooseFile(L"New Workspace", Path(stem(225) + L".kzw"));
    // The frame's caption is cut, so the tree tells.
    EXPECT_BECOMES(Tree().Items(), Texts{Title(stem(225))});
    EXPECT_TRUE(FileExists(Path(stem(225) + L".kzw")));
}

} // namespace
} // namespace kz::test
