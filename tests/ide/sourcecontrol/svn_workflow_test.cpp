// A developer puts his workspace on a Subversion server from the IDE; a second working copy competes with his.

#include "kz/library/entries.h"
#include "kz/shell/entry.h"
#include "painters/scriptviews/script_commands.h"
#include "platform/library/source_control_resources.h"
#include "platform/library/tree_source_control.h"
#include "support/collections.h"
#include "tests/harness/painter_driver.h"
#include "tests/ide/sourcecontrol/workflow_fixture.h"

namespace kz::test {
namespace {

std::string Svn(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"svn", "--non-interactive"});
    const auto result = vcs::RunProgram({arguments, folder});
    EXPECT_TRUE(result.Succeeded()) << result.errors;
    return result.output;
}

// Beside the workspace's folder, so that no command of the workspace reaches it.
std::wstring RepositoryFolder(HostedIde& ide)
{
    return ide.Folder().Path() + L"-repository";
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        const std::wstring arguments = PrepareSampleWorkspace(ide, true);
        const std::wstring repository = RepositoryFolder(ide);
        const auto created = vcs::RunProgram({{"svnadmin", "create", vcs::HostPath(repository)}, ide.Folder().Path()});
        EXPECT_TRUE(created.Succeeded()) << created.errors;
        return arguments;
    });
}

class SvnWorkflow : public Workflow {
protected:
    SvnWorkflow() : Workflow(TheIde()) {}

    std::wstring Base() const
    {
        std::wstring url = L"file:///" + RepositoryFolder(ide);
        std::replace(url.begin(), url.end(), L'\\', L'/');
        return url;
    }
    void Request(void* item, uint32_t command) const { RequestOn(item, command); }
    // The other working copy, brought up to date, adds a line to an object's source and commits it; the source it
    // committed is returned.
    std::wstring CommitFromOther(const std::wstring& name, const std::wstring& line, const std::string& message) const
    {
        const std::wstring other = Path(L"other");
        Svn(other, {"update", "-q"});
        const std::wstring theirs = Stored(name) + line;
        EXPECT_TRUE(
            SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\" + name), theirs, Encoding::Utf8)));
        Svn(other, {"commit", "-q", "-m", message});
        return theirs;
    }
};

TEST_F(SvnWorkflow, AddingTheWorkspacePutsItBelowTheBaseAddress)
{
    Request(WorkspaceItem(), kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
    provider.Item(IDC_SCC_SVN).Click();
    provider.Item(kOk).Click();
    const Control settings = WaitForDialog(L"Server URL:");
    EXPECT_TRUE(settings.Item(IDC_SCC_SVN).IsChecked());
    EXPECT_FALSE(settings.Item(IDC_SCC_GIT).IsEnabled());
    TypeInto(settings, IDC_SCC_URL, Base());
    SaveScreenshot(L"SvnWorkflow.Settings");
    settings.Item(kOk).Click();
    ConfirmSelection(L"The first objects");

    // The settings are written again as the workspace opens under its new provider.
    WaitFor(L"the settings", [&] {
        return RegistryText(SettingsKey(), L"Type") == L"Subversion (SVN)"
               && RegistryText(SettingsKey(), L"ServerURL") == Base() + L"/sample";
    });
    WaitForStatus(L"w_main.srw", 4);
    const std::string listed = Svn(Path(L"."), {"list", "-R", vcs::HostUrl(ToUtf8(Base() + L"/sample"))});
    EXPECT_NE(listed.find("w_main.srw"), std::string::npos);
    EXPECT_EQ(listed.find("w_main.win"), std::string::npos) << "the built library's compiled forms stay out";

    // The server checks that the connect dialogs make, on the repository itself.
    ide.Run([&](tagThis*) {
        struct Case {
            long answer;
            long expected;
        };
        const Case cases[] = {
            {SVNVerifyServerInfo(L"", L"", (Base() + L"/sample").c_str()), 0},
            {SVNVerifyServerInfo(L"", L"", (Base() + L"/none").c_str()), 16},
            {SVNVerifyServerInfo(nullptr, L"", Base().c_str()), -1},
            {SVNRepositoryHasKZWorkspace((Base() + L"/sample").c_str(), L"", L""), 0},
            {SVNRepositoryHasKZWorkspace(Base().c_str(), L"", L""), 20},
        };
        for (const auto& [answer, expected] : cases)
            EXPECT_EQ(answer, expected);
        // Without a Git client there is no merge to ask about, and the caller's output stays as it was.
        int length = 77;
        EXPECT_EQ(GetMergeMsgMaxSize(&length), 0);
        EXPECT_EQ(length, 77);
        wchar_t message[] = L"kept";
        EXPECT_EQ(GitIsNeedMergeCommit(message), 0);
        EXPECT_STREQ(message, L"kept");
    });
}

TEST_F(SvnWorkflow, ACommitThatAnotherCopyOvertookIsRefusedUntilUpdated)
{
    const std::wstring other = Path(L"other");
    Svn(Path(L"."), {"checkout", "-q", vcs::HostUrl(ToUtf8(Base() + L"/sample")), vcs::HostPath(other)});

    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// mine\r\n");
    WaitForStatus(L"w_main.srw", 1);
    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    ConfirmSelection(L"Mine");
    WaitForStatus(L"w_main.srw", 4);

    // The other copy changes the help window and commits; this one, changing it too, is out of date.
    const std::wstring theirs = Stored(L"w_help.srw") + L"// theirs\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_help.srw"), theirs, Encoding::Utf8)));
    Svn(other, {"commit", "-q", "-m", "Theirs"});
    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// mine too\r\n");
    WaitForStatus(L"w_help.srw", 1);
    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    ConfirmSelection(L"Stale");
    ide.Settle();
    Sleep(1000);
    WaitForOutput(L"SVN commit completed.");
    EXPECT_TRUE(OutputHas(L"SVN client error code: Target is out of date. Please update before commit."));
    EXPECT_TRUE(OutputHas(L"Failed to do SVN commit."));
    EXPECT_EQ(StatusOf(L"w_help.srw"), 1) << "the stale commit changed nothing";
    SaveScreenshot(L"SvnWorkflow.Stale");

    // Reverting the help window and updating brings the other copy's change into the library.
    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    ConfirmSelection();
    WaitForStatus(L"w_help.srw", 4);
    Request(WorkspaceItem(), kz::scc::kCommandSvnUpdate);
    WaitForOutput(L"SVN update completed.");
    WaitFor(L"the updated library", [&] { return Stored(L"w_help.srw") == theirs; });
}

// A library chosen whole commits its changed objects; the library file itself stays out of the repository.
TEST_F(SvnWorkflow, ACommitOfTheLibraryTellsEachFileItSendsAndLeavesTheLibraryFileOut)
{
    const std::string libraryBefore = Svn(Path(L"."), {"status", "--", "sample.kzl"});
    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// by the library\r\n");
    WaitForStatus(L"w_main.srw", 1);
    RequestOnItem(L"sample.kzl", kz::scc::kCommandSvnCommit);
    const Control commit = WaitForDialog(L"Tick the files to include.");
    const Control tree = commit.Item(IDC_SCC_TREE);
    WaitFor(L"the changed object", [&] { return std::ranges::count(tree.Items(), L"w_main.srw") == 1; });
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.kzl"), 0) << "the library is committed by its sources";
    TypeInto(commit, IDC_SCC_COMMENT, L"By the library");
    commit.Item(kOk).Click();
    WaitForOutput(L"SVN commit completed.");
    EXPECT_TRUE(OutputHas(L"SVN commit success.")) << ToUtf8(Join(Output(), L"\n"));
    // Each notification of the client is one line: the file it sends, then the end of the commit.
    EXPECT_TRUE(OutputHas(L"Committing the modified file: " + Source(L"w_main.srw") + L"."));
    EXPECT_TRUE(OutputHas(L"Finalizing commit."));
    WaitForStatus(L"w_main.srw", 4);
    EXPECT_EQ(Svn(Path(L"."), {"status", "--", "sample.kzl"}), libraryBefore);
    EXPECT_NE(Svn(Path(L"."), {"log", "-q", "-v", "-r", "HEAD"}).find("sample.kzl.src/w_main.srw"), std::string::npos);
}

// An update that meets a change of the other copy leaves the object in conflict; the developer mends it and marks it
// resolved on the object itself.
TEST_F(SvnWorkflow, AConflictOfAnUpdateIsResolvedOnTheObject)
{
    const std::wstring theirs = CommitFromOther(L"w_help.srw", L"// their line\r\n", "Their line");
    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// our line\r\n");
    WaitForStatus(L"w_help.srw", 1);
    Request(WorkspaceItem(), kz::scc::kCommandSvnUpdate);
    WaitForOutput(L"SVN update completed.");
    WaitForStatus(L"w_help.srw", 15);
    EXPECT_TRUE(OutputHas(L"File conflicted: " + Source(L"w_help.srw") + L".")) << ToUtf8(Join(Output(), L"\n"));

    // Subversion keeps a folder's state apart from its files': the library's source folder is not in conflict
    // itself, so the workspace offers nothing to resolve.
    Request(WorkspaceItem(), kz::scc::kCommandSvnResolve);
    const Control none = WaitForDialog(L"Tick the files to include.");
    WaitForOutput(L"SVN client has finished finding files. 0 file(s) found.");
    none.Item(IDCANCEL).Click();
    ide.Settle();

    const std::wstring both = theirs + L"// our line\r\n";
    WaitFor(L"the mended file", [&] { return SUCCEEDED(SaveTextFile(Source(L"w_help.srw"), both, Encoding::Utf8)); });
    RequestOnItem(L"w_help", kz::scc::kCommandSvnResolve);
    const Control resolve = WaitForDialog(L"Tick the files to include.");
    WaitForOutput(L"SVN client has finished finding files. 1 file(s) found.");
    WaitFor(L"the conflicted object",
            [&] { return std::ranges::count(resolve.Item(IDC_SCC_TREE).Items(), L"w_help.srw") == 1; });
    resolve.Item(kOk).Click();
    WaitForOutput(L"SVN resolve completed.");
    EXPECT_TRUE(OutputHas(L"SVN resolve success")) << ToUtf8(Join(Output(), L"\n"));
    EXPECT_TRUE(OutputHas(L"Resolving file: " + Source(L"w_help.srw") + L"."));
    WaitForStatus(L"w_help.srw", 1);
    EXPECT_EQ(Svn(Path(L"."), {"status", "-q", "--", "ws_objects/sample.kzl.src/w_help.srw"}).substr(0, 1), "M");
    WaitFor(L"the mended object in the library", [&] { return Stored(L"w_help.srw") == both; });

    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    ConfirmSelection(L"Both lines");
    WaitForStatus(L"w_help.srw", 4);
}

TEST_F(SvnWorkflow, ALockMarksTheObjectUntilItIsReleased)
{
    ide.Settle();
    ide.Run([&](tagThis* context) {
        uint8_t canLock = 0, lockedHere = 0;
        EXPECT_EQ(GetObjectFolderCanLock(context->services, FindItem(L"w_main"), nullptr, &canLock, &lockedHere), 0);
        EXPECT_EQ(canLock, 1);
        EXPECT_EQ(lockedHere, 0);
    });
    EXPECT_EQ(Offered(L"w_main", {kz::scc::kCommandSvnGetLock, kz::scc::kCommandSvnReleaseLock,
                                  kz::scc::kCommandSvnUploadLibrary}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Offered(L"sample.kzl", {kz::scc::kCommandSvnUploadLibrary}), std::vector<bool>{true});
    RequestOnItem(L"w_main", kz::scc::kCommandSvnGetLock);
    ConfirmSelection(L"Mine for now");
    WaitForStatus(L"w_main.srw", 14);
    EXPECT_TRUE(OutputHas(L"Locking file: " + Source(L"w_main.srw") + L".")) << "the file is named by its path";
    EXPECT_EQ(Offered(L"w_main", {kz::scc::kCommandSvnGetLock, kz::scc::kCommandSvnReleaseLock}),
              (std::vector<bool>{false, true}));
    SaveScreenshot(L"SvnWorkflow.Locked");
    RequestOnItem(L"w_main", kz::scc::kCommandSvnReleaseLock);
    ConfirmSelection();
    WaitForStatus(L"w_main.srw", 4);

    // A commit offers a file locked here, and gives its lock back unless the locks are to be kept.
    RequestOnItem(L"w_main", kz::scc::kCommandSvnGetLock);
    ConfirmSelection(L"Mine again");
    WaitForStatus(L"w_main.srw", 14);
    for (const bool keep : {true, false}) {
        RequestOnItem(L"w_main", kz::scc::kCommandSvnCommit);
        const Control commit = WaitForDialog(L"Tick the files to include.");
        WaitFor(L"the locked file",
                [&] { return std::ranges::count(commit.Item(IDC_SCC_TREE).Items(), L"w_main.srw") == 1; });
        if (keep)
            commit.Item(IDC_SCC_OPTION).Click();
        EXPECT_EQ(commit.Item(IDC_SCC_OPTION).IsChecked(), keep);
        SaveScreenshot(L"SvnWorkflow.CommitKeepingLocks");
        TypeInto(commit, IDC_SCC_COMMENT, L"Locked");
        commit.Item(kOk).Click();
        WaitForOutput(L"SVN commit completed.");
        ide.Settle();
        if (keep) {
            EXPECT_EQ(StatusOf(L"w_main.srw"), 14) << "the lock is kept";
        }
    }
    WaitForStatus(L"w_main.srw", 4);
}

// A lock taken or given back tells each file's success after the file; one with nothing to choose goes on all the
// same, with nothing done and no cancel told.
TEST_F(SvnWorkflow, ALockTellsEachFileAndNothingChosenIsNoCancel)
{
    struct Case {
        uint32_t command;
        const wchar_t* done;
        const wchar_t* succeeded;
        const wchar_t* completed;
        int32_t status;
        const wchar_t* comment;
    };
    const Case cases[] = {
        {kz::scc::kCommandSvnGetLock, L"Locking file: ", L"SVN Get Lock succeeded.", L"SVN Get Lock completed.", 14,
         L"Mine"},
        {kz::scc::kCommandSvnReleaseLock, L"Releasing lock on the file: ", L"SVN Release Lock succeeded.",
         L"SVN Release Lock completed.", 4, L""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(ToUtf8(test.completed));
        RequestOnItem(L"w_main", test.command);
        ConfirmSelection(test.comment);
        WaitForOutput(test.completed);
        WaitForStatus(L"w_main.srw", test.status);
        const auto lines = Output();
        const auto done = std::ranges::find(lines, test.done + Source(L"w_main.srw") + L".");
        ASSERT_NE(done, lines.end()) << ToUtf8(Join(lines, L"\n"));
        ASSERT_NE(done + 1, lines.end());
        EXPECT_EQ(*(done + 1), test.succeeded);
        EXPECT_EQ(std::ranges::count(lines, test.succeeded), 1);
    }
    RequestOnItem(L"w_main", kz::scc::kCommandSvnReleaseLock);
    ConfirmSelection();
    WaitForOutput(L"SVN Release Lock completed.");
    EXPECT_FALSE(OutputHas(L"User has cancelled the operation."));
    EXPECT_FALSE(OutputHas(L"SVN Release Lock failed."));
}

// A file that another working copy holds locked is named with the reason the server gave for it, not as locked.
TEST_F(SvnWorkflow, ALockRefusedForOneFileTellsItsReason)
{
    const std::wstring other = Path(L"other");
    const std::string application = vcs::HostPath(JoinPath(other, L"ws_objects\\sample.kzl.src\\sample.sra"));
    Svn(other, {"update", "-q"});
    Svn(other, {"lock", "-q", "-m", "Theirs", application});
    RequestOnItem(L"sample", kz::scc::kCommandSvnGetLock);
    ConfirmSelection(L"Mine");
    WaitForOutput(L"SVN Get Lock completed.");
    Svn(other, {"unlock", "-q", "--force", application});
    const auto lines = Output();
    const auto failed = std::ranges::find(lines, L"Failed to lock the file: " + Source(L"sample.sra") + L".");
    ASSERT_NE(failed, lines.end()) << ToUtf8(Join(lines, L"\n"));
    ASSERT_NE(failed + 1, lines.end());
    EXPECT_EQ(*(failed + 1), L"Path is already locked.");
    EXPECT_FALSE(OutputHas(L"SVN Get Lock succeeded."));
    EXPECT_TRUE(OutputHas(L"SVN Get Lock failed."));
}

// A failed update names what failed, and its report gives the client's reason before the failure.
TEST_F(SvnWorkflow, AFailedUpdateOfTheWorkspaceReportsTheClientsReasonLast)
{
    const std::string database = vcs::HostPath(Path(L".svn\\wc.db"));
    const auto hold = [&](const char* statement) {
        ASSERT_TRUE(vcs::RunProgram({{"sqlite3", database, statement}, Path(L"")}).Succeeded());
    };
    hold("INSERT INTO WC_LOCK (wc_id, local_dir_relpath, locked_levels) VALUES (1, '', -1)");
    Request(WorkspaceItem(), kz::scc::kCommandSvnUpdate);
    WaitForOutput(L"SVN update completed.");
    hold("DELETE FROM WC_LOCK");
    const auto lines = Output();
    const auto failed =
        std::ranges::find_if(lines, [](const std::wstring& line) { return line.starts_with(L"Failed to update: "); });
    ASSERT_NE(failed, lines.end()) << ToUtf8(Join(lines, L"\n"));
    ASSERT_GE(lines.end() - failed, 4);
    EXPECT_TRUE((failed + 1)->starts_with(L"SVN client error code: ")) << ToUtf8(*(failed + 1));
    EXPECT_EQ(*(failed + 2), L"Failed to do SVN update.");
    EXPECT_EQ(*(failed + 3), L"SVN update completed.");
    EXPECT_EQ(std::ranges::count_if(
                  lines, [](const std::wstring& line) { return line.starts_with(L"SVN client error code: "); }),
              1);
}

TEST_F(SvnWorkflow, ACommitWithNothingTickedCommitsNothing)
{
    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// left unticked\r\n");
    WaitForStatus(L"w_main.srw", 1);
    const std::string before = Svn(Path(L"."), {"info", "--show-item", "revision", "-r", "HEAD"});
    Request(WorkspaceItem(), kz::scc::kCommandSvnCommit);
    const Control selection = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the files", [&] { return selection.Item(kOk).IsEnabled(); });
    for (const auto& name : selection.Item(IDC_SCC_TREE).Items()) {
        ClickAt(selection.Item(IDC_SCC_TREE).ItemPoint(name));
        Press(VK_SPACE);
    }
    SaveScreenshot(L"SvnWorkflow.NothingTicked");
    selection.Item(kOk).Click();
    WaitForOutput(L"SVN commit completed.");
    EXPECT_TRUE(OutputHas(L"User has cancelled the operation."));
    EXPECT_FALSE(OutputHas(L"SVN commit success."));
    EXPECT_EQ(Svn(Path(L"."), {"info", "--show-item", "revision", "-r", "HEAD"}), before);
    EXPECT_EQ(StatusOf(L"w_main.srw"), 1);
}

TEST_F(SvnWorkflow, ARevertOfTheWorkspaceReopensItAndAFailedOneSaysSo)
{
    // The changed object of the last case, and a changed target file.
    const std::wstring target = Path(L"sample.kzt");
    std::string committed;
    ASSERT_TRUE(SUCCEEDED(LoadFile(target, committed)));
    ASSERT_TRUE(SUCCEEDED(SaveFile(target, committed + "\r\n")));
    ide.Settle();

    // A working copy that another client holds locked refuses every change.
    const std::string database = vcs::HostPath(Path(L".svn\\wc.db"));
    const auto hold = [&](const char* statement) {
        ASSERT_TRUE(vcs::RunProgram({{"sqlite3", database, statement}, Path(L"")}).Succeeded());
    };
    hold("INSERT INTO WC_LOCK (wc_id, local_dir_relpath, locked_levels) VALUES (1, '', -1)");
    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    ConfirmSelection();
    WaitForOutput(L"SVN revert completed.");
    hold("DELETE FROM WC_LOCK");
    EXPECT_TRUE(OutputHas(L"Failed to revert file."));
    EXPECT_TRUE(OutputHas(L"Failed to do SVN revert."));
    EXPECT_FALSE(OutputHas(L"SVN revert success."));
    SaveScreenshot(L"SvnWorkflow.RevertFailed");

    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    ConfirmSelection();
    WaitForOutput(L"SVN revert completed.");
    EXPECT_TRUE(OutputHas(L"SVN revert success."));
    std::string reverted;
    ASSERT_TRUE(SUCCEEDED(LoadFile(target, reverted)));
    EXPECT_EQ(reverted, committed);
    EXPECT_EQ(StatusOf(L"w_main.srw"), 4);
    EXPECT_EQ(Stored(L"w_main.srw").find(L"// left unticked"), std::wstring::npos) << "the library took it back";
    // The workspace was opened again: its tree is there.
    WaitFor(L"the reopened workspace", [&] { return WorkspaceItem() != nullptr; });
}

TEST_F(SvnWorkflow, AnUpdateOfTheTargetBringsTheOtherCopysChangeIntoItsLibrary)
{
    const std::wstring theirs = CommitFromOther(L"w_main.srw", L"// theirs, for the target\r\n", "For the target");
    Request(TargetItem(), kz::scc::kCommandSvnUpdate);
    WaitForOutput(L"SVN update completed.");
    EXPECT_TRUE(OutputHas(L"SVN client is updating target. Please wait..."));
    EXPECT_TRUE(OutputHas(L"SVN update success."));
    EXPECT_EQ(Stored(L"w_main.srw"), theirs);
}

// A library file kept in the repository is brought up to date by the target's update itself, beside its source
// folder; it leaves the repository again afterwards, so that the sources stay what a new copy is made from.
TEST_F(SvnWorkflow, AnUpdateOfTheTargetBringsAKeptLibraryFileItself)
{
    const std::wstring mine = Path(L"."), other = Path(L"other");
    Svn(mine, {"add", "-q", "sample.kzl"});
    Svn(mine, {"commit", "-q", "-m", "The library", "sample.kzl"});
    Svn(other, {"update", "-q"});
    Svn(other, {"propset", "-q", "kz:note", "theirs", "sample.kzl"});
    Svn(other, {"commit", "-q", "-m", "Noted", "sample.kzl"});

    Request(TargetItem(), kz::scc::kCommandSvnUpdate);
    WaitForOutput(L"SVN update completed.");
    EXPECT_TRUE(OutputHas(L"SVN update success.")) << ToUtf8(Join(Output(), L"\n"));
    EXPECT_EQ(Svn(mine, {"propget", "kz:note", "sample.kzl"}).substr(0, 6), "theirs");

    Svn(mine, {"delete", "-q", "--keep-local", "sample.kzl"});
    Svn(mine, {"commit", "-q", "-m", "The library goes", "sample.kzl"});
    Svn(other, {"update", "-q"});
    EXPECT_TRUE(FileExists(Library()));
}

// An updated source whose bytes are not UTF-8 stays out of its library, the update says where and fails, and the
// file stays as the update wrote it, so that the update to its mended form merges nothing.
TEST_F(SvnWorkflow, AnUpdatedSourceThatIsNotUtf8IsRefusedAndItsFileKeptUntilItIsMended)
{
    const std::wstring other = Path(L"other");
    Svn(other, {"update", "-q"});
    BringSourcesThatAreNotUtf8(
        JoinPath(other, L"ws_objects\\sample.kzl.src\\w_main.srw"),
        [&](const std::string& message) {
            Svn(other, {"commit", "-q", "-m", message});
        },
        kz::scc::kCommandSvnUpdate, L"SVN update completed.", L"SVN update success.", L"Failed to do SVN update.");
}

// A window saved in its painter shows the mark of a changed object in the tree, without the user going to the tree.
TEST_F(SvnWorkflow, AWindowSavedInItsPainterIsMarkedChanged)
{
    RefreshTree();
    ASSERT_EQ(StatusOf(L"w_main.srw"), 4);
    ASSERT_EQ(MarkOf(L"w_main"), UnchangedMark);
    const Control painter = OpenMainWindow();
    PainterDriver(ide).SetProperty(L"Title", L"Changed in its painter");
    Press('S', {VK_CONTROL});
    WaitForStatus(L"w_main.srw", 1);
    EXPECT_BECOMES(MarkOf(L"w_main"), ModifiedMark);
    painter.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
}

TEST_F(SvnWorkflow, ARevertWaitsUntilThePaintersAreClosed)
{
    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// unsaved elsewhere\r\n");
    WaitForStatus(L"w_main.srw", 1);
    const Control painter = OpenMainWindow();
    Request(WorkspaceItem(), kz::scc::kCommandSvnRevert);
    const Control warning = WaitForDialog(L"Please close all the open painters.");
    SaveScreenshot(L"SvnWorkflow.PaintersOpen");
    warning.Push(L"OK");
    EXPECT_EQ(StatusOf(L"w_main.srw"), 1) << "nothing was reverted";

    // A change of the object's source file from outside is offered to the painter that shows it.
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(Source(L"w_main.srw"), Stored(L"w_main.srw") + L"// from outside\r\n", Encoding::Utf8)));
    const Control offer = WaitForDialog(L"Do you want to load the updated file now?");
    EXPECT_EQ(offer.Text(), L"File Updated");
    SaveScreenshot(L"SvnWorkflow.FileUpdated");
    offer.Push(L"&No");
    EXPECT_FALSE(ide.Sheets().empty()) << "the painter stays as it was";
    painter.Post(WM_CLOSE);
    WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
}

// The application's global variables are stored into the application object: while another copy holds its lock,
// the question comes once they compile. No stores nothing and lets the user go on; the edit stays, and is asked about
// again.
TEST_F(SvnWorkflow, GlobalVariablesOfAnApplicationHeldElsewhereAreAskedAboutOnceTheyCompile)
{
    const std::wstring other = Path(L"other");
    const std::string application = vcs::HostPath(JoinPath(other, L"ws_objects\\sample.kzl.src\\sample.sra"));
    Svn(other, {"update", "-q"});
    Svn(other, {"lock", "-q", "-m", "Theirs", application});
    ide.Run([&](tagThis* context) {
        const auto edit =
            FindExport<decltype(lib_EntryOpenForEdit)>(GetModuleHandleW(L"kzlib170.dll"), "lib_EntryOpenForEdit");
        ASSERT_TRUE(edit);
        struct Case {
            const wchar_t* name;
            CommandId painter;
            int status;
        };
        for (const auto& [name, painter, expected] : {Case{L"sample", cmd::ApplicationPainter, kEntryCheckedOutByOther},
                                                      Case{L"w_main", cmd::WindowPainter, 0}}) {
            int status = 1;
            EXPECT_EQ(edit(context, nullptr, Library().c_str(), name, painter, &status, nullptr), expected) << name;
            EXPECT_EQ(status, expected) << name;
        }
    });

    const Control painter = OpenMainWindow();
    ide.Command(cmd::EditScript);
    ide.Command(cmd::GoToGlobalVariables);
    const Control editor = painter.ScriptView().OfClass(L"wedit");
    const std::wstring before = Stored(L"sample.sra");

    // What does not compile is not asked about.
    editor.Click();
    Type(L"lng gl_held");
    ide.Command(cmd::Compile);
    WaitFor(L"the compile errors",
            [&] { return !painter.ScriptView().WithText(L"Errors").OfClass(L"ListBox").Items().empty(); });
    ide.Settle();
    EXPECT_EQ(std::ranges::count_if(
                  TopLevelWindows(),
                  [](const Control& window) { return window.ClassName() == L"#32770" && IsWindowVisible(window); }),
              0);

    constexpr wchar_t kQuestion[] = L"'sample' is checked out by another user and cannot be modified. Proceed anyway?";
    ide.Command(cmd::SelectAll);
    Type(L"long gl_held");
    ide.Command(cmd::Compile);
    WaitForDialog(kQuestion).Push(L"&No");
    ide.Settle();
    EXPECT_EQ(Stored(L"sample.sra"), before);
    EXPECT_EQ(editor.Text(), L"long gl_held");
    // Declined, the edit is no longer pending: leaving the section asks nothing more.
    EXPECT_EQ(editor.Send(EM_GETMODIFY), 0);

    ide.Command(cmd::Compile);
    SaveScreenshot(L"SvnWorkflow.HeldElsewhere");
    WaitForDialog(kQuestion).Push(L"&Yes");
    WaitFor(L"the stored variables", [&] { return Stored(L"sample.sra").find(L"long gl_held") != std::wstring::npos; });
    Svn(other, {"unlock", "-q", "--force", application});
    painter.Post(WM_CLOSE);
    // The window itself has nothing to keep: the variables went into the application.
    WaitForDialog(L"Save changes to").Push(L"&No");
    WaitFor(L"the painter to close", [&] { return ide.Sheets().empty(); });
}

TEST_F(SvnWorkflow, DeletingAnObjectSchedulesItsSourceForDeletion)
{
    ide.Run([&](tagThis*) { EXPECT_EQ(DeleteObjectFile(Library().c_str(), L"w_help.srw"), 0); });
    EXPECT_FALSE(FileExists(Source(L"w_help.srw")));
    EXPECT_NE(Svn(Path(L"."), {"status", vcs::HostPath(Source(L"w_help.srw"))}).find("D "), std::string::npos);
    WaitForOutput(L"SVN delete success");
    ide.Run(
        [&](tagThis*) { EXPECT_EQ(DeleteObjectFile(Library().c_str(), L"w_main"), -1) << "a name without its kind"; });
    EXPECT_TRUE(FileExists(Source(L"w_main.srw")));
}

TEST_F(SvnWorkflow, ConnectingChecksTheWorkspaceOutAndOpensItWithItsLibraryMadeFromTheSources)
{
    const std::wstring copy = ide.Folder().Path() + L"-copy";
    RequestOn(nullptr, kz::scc::kCommandConnect);
    const Control dialog = WaitForDialog(L"Server URL:");
    dialog.Item(IDC_SCC_SVN).Click();
    TypeInto(dialog, IDC_SCC_URL, Base() + L"/sample");
    TypeInto(dialog, IDC_SCC_FOLDER, copy);
    SaveScreenshot(L"SvnWorkflow.Connect");
    dialog.WithText(L"OK").Click();

    const std::wstring source = JoinPath(copy, L"ws_objects\\sample.kzl.src\\w_main.srw");
    WaitFor(L"the checked-out workspace to open", [&] {
        bool opened = false;
        ide.Run([&](tagThis*) { opened = FindItem(L"sample (" + copy + L")") != nullptr; });
        return opened;
    });
    WaitForOutput(L"Connecting to workspace completed.");
    SaveScreenshot(L"SvnWorkflow.Connected");
    std::wstring checkedOut, stored;
    ASSERT_TRUE(SUCCEEDED(LoadTextFile(source, checkedOut, Encoding::Utf8)));
    WaitFor(L"the library made from the sources", [&] {
        return kz::Library(JoinPath(copy, L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", stored)
                   == LibStatus::Ok
               && stored == checkedOut;
    });
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetSourceControlType(), 1);
        EXPECT_EQ(GetStatus(source.c_str()), 4);
    });
    std::wstring key = JoinPath(copy, L"sample.kzw");
    std::replace(key.begin(), key.end(), L'\\', L'$');
    key = std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    EXPECT_EQ(RegistryText(key, L"Type"), L"Subversion (SVN)");
    EXPECT_EQ(RegistryText(key, L"ServerURL"), Base() + L"/sample");
}

} // namespace
} // namespace kz::test
