// A developer puts his workspace under Git from the IDE and works on it there.

#include "platform/library/source_control_resources.h"
#include "tests/ide/sourcecontrol/workflow_fixture.h"

namespace kz::test {
namespace {

std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    return RunTool(folder, std::move(arguments));
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) { return PrepareSampleWorkspace(ide, false); });
}

class GitWorkflow : public Workflow {
protected:
    GitWorkflow() : Workflow(TheIde()) {}

    void Request(uint32_t command, const std::wstring& path = L"") const
    {
        ide.Begin([command, path](tagThis* context) {
            RequestHandle(path.empty() ? nullptr : const_cast<wchar_t*>(path.c_str()), context->services, command);
        });
    }
    // The second developer's copy commits all it changed and pushes it.
    void CommitAndPushFromOther(const std::string& message) const
    {
        for (std::vector<std::string> step :
             {std::vector<std::string>{"-c", "user.name=Bob", "-c", "user.email=bob@example.org", "commit", "-q", "-am",
                                       message},
              std::vector<std::string>{"push", "-q"}}) {
            step.insert(step.begin(), "git");
            const auto result = vcs::RunProgram({step, Path(L"other")});
            ASSERT_TRUE(result.Succeeded()) << result.errors;
        }
    }
    // As the user opens them: the object's context menu, its source-control submenu and the settings item.
    Control OpenAdvancedSettings() const
    {
        ide.Settle();
        const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
        RightClickAt(tree.ItemPoint(L"w_main"));
        Press('T');
        Press('T');
        return WaitForDialog(L"Proxy server");
    }
};

// A push with no server known asks for one before anything else, even where the workspace is not kept in Git yet;
// cancelled, it pushes nothing.
TEST_F(GitWorkflow, APushWithoutAServerAsksForOneAndACancelPushesNothing)
{
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPush);
    WaitForDialog(L"Server URL:").Item(IDCANCEL).Click();
    WaitForOutput(L"Git push completed.");
    const auto lines = Output();
    EXPECT_EQ(std::vector<std::wstring>(std::ranges::find(lines, L"Git push"), lines.end()),
              (std::vector<std::wstring>{L"Git push", L"User cancel.", L"Git push completed."}));
    EXPECT_FALSE(FolderExists(Path(L".git")));
}

// The object sources exported for the file choice go again when the user cancels it; the workspace stays as it was.
TEST_F(GitWorkflow, ACancelledAddLeavesNoExportedSourcesBehind)
{
    ASSERT_FALSE(FolderExists(Path(L"ws_objects")));
    RequestOn(WorkspaceItem(), kz::scc::kCommandAddWorkspace);
    WaitForDialog(L"Keep the workspace in:").Item(kOk).Click();
    const Control author = WaitForDialog(L"E-mail:");
    TypeInto(author, IDC_SCC_AUTHOR, L"Ann Example");
    TypeInto(author, IDC_SCC_EMAIL, L"ann@example.org");
    SaveScreenshot(L"GitWorkflow.Author");
    author.Item(kOk).Click();
    const Control selection = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the files", [&] { return selection.Item(kOk).IsEnabled(); });
    EXPECT_TRUE(FolderExists(Path(L"ws_objects\\sample.kzl.src")));
    selection.Item(IDCANCEL).Click();
    ide.Settle();
    EXPECT_FALSE(FolderExists(Path(L"ws_objects")));
    EXPECT_FALSE(FolderExists(Path(L".git")));
    EXPECT_TRUE(FileExists(Library()));
    ide.Run([&](tagThis*) { EXPECT_EQ(GetSourceControlType(), 0); });
}

// A file that the tree is saving at the moment, beside the object's source, is no file of the workspace: it would be
// gone by the time Git is given it. The target's user options, one developer's breakpoints, are his alone.
TEST_F(GitWorkflow, AddingTheWorkspaceMakesOneCommitOfItsObjectSources)
{
    constexpr wchar_t kBeingSaved[] = L"w_main.srw.1f4.2a~";
    ide.Folder().Write(std::wstring(L"ws_objects\\sample.kzl.src\\") + kBeingSaved, "half an object");
    ide.Folder().Write(L"sample.usr.opt", "ORLWICK_KORVANE_USEROPTIONS_BEGIN");
    RequestOn(WorkspaceItem(), kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
    EXPECT_TRUE(provider.Item(IDC_SCC_GIT).IsChecked());
    SaveScreenshot(L"GitWorkflow.Provider");
    provider.Item(kOk).Click();

    const Control author = WaitForDialog(L"E-mail:");
    TypeInto(author, IDC_SCC_AUTHOR, L"Ann Example");
    TypeInto(author, IDC_SCC_EMAIL, L"ann@example.org");
    author.Item(kOk).Click();

    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(IDC_SCC_TREE);
    EXPECT_NE(std::ranges::count(tree.Items(), L"w_main.srw"), 0);
    EXPECT_NE(std::ranges::count(tree.Items(), L"sample.kzg"), 0);
    EXPECT_EQ(std::ranges::count(tree.Items(), kBeingSaved), 0);
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.usr.opt"), 0);
    TypeInto(selection, IDC_SCC_COMMENT, L"The first objects");
    SaveScreenshot(L"GitWorkflow.Selection");
    selection.Item(kOk).Click();

    // Until the new repository is whole, git would read the history of a repository above the workspace's folder:
    // the wait is for this commit's own subject.
    WaitFor(L"the first commit", [&] {
        return FolderExists(Path(L".git")) && Git(Path(L"."), {"log", "--format=%s"}) == "The first objects\n";
    });
    EXPECT_EQ(Git(Path(L"."), {"log", "--format=%s|%an"}), "The first objects|Ann Example\n");
    const std::string tracked = Git(Path(L"."), {"ls-files"});
    for (const char* file :
         {"ws_objects/sample.kzl.src/w_main.srw", "ws_objects/sample.kzl.src/sample.kzg", "sample.kzw", "sample.kzt"})
        EXPECT_NE(tracked.find(file), std::string::npos) << file << " in\n" << tracked;
    EXPECT_EQ(tracked.find("sample.kzl\n"), std::string::npos) << "the library file itself stays out";
    EXPECT_EQ(tracked.find("~"), std::string::npos) << tracked;
    EXPECT_EQ(tracked.find("usr.opt"), std::string::npos) << tracked;

    WaitFor(L"the settings", [&] { return RegistryText(SettingsKey(), L"Type") == L"Git"; });
    WaitForOutput(L"Git client has uploaded the files successfully.");
    // Git adds each file and then commits it; the output tells of each once.
    const std::vector<std::wstring> output = Output();
    const auto adding = [&](const std::wstring& file) {
        return std::ranges::count_if(output, [&](const std::wstring& line) {
            return line.starts_with(L"Adding file: ") && line.ends_with(file + L".");
        });
    };
    EXPECT_EQ(adding(L"w_main.srw"), 1) << ToUtf8(Join(output, L"\n"));
    EXPECT_EQ(adding(L"sample.kzw"), 1);
    ide.Run([&](tagThis* context) {
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
        // A tree item's status, with the caller's services or the shell's.
        void* item = FindItem(L"w_main");
        EXPECT_EQ(GetStatusByItem(context->services, item), 4);
        EXPECT_EQ(GetStatusByItem(item), 4);
        EXPECT_EQ(GetStatusByItem(context->services, nullptr), 0);
        EXPECT_EQ(GetStatusByItem(nullptr, item), 0);
    });
    SaveScreenshot(L"GitWorkflow.Added");
}

TEST_F(GitWorkflow, TwoSavedWindowsAreCommittedOneOfThemAndTheOtherIsReverted)
{
    const std::wstring mainSource = Stored(L"w_main.srw") + L"// changed\r\n";
    const std::wstring helpSource = Stored(L"w_help.srw");
    Save(L"w_main.srw", mainSource);
    Save(L"w_help.srw", helpSource + L"// changed too\r\n");
    // What adding left out is not offered for a commit either: a source half saved, a developer's own options.
    constexpr wchar_t kBeingSaved[] = L"w_help.srw.2b0.31~";
    ide.Folder().Write(std::wstring(L"ws_objects\\sample.kzl.src\\") + kBeingSaved, "half an object");
    ide.Folder().Write(L"sample.usr.opt", "ORLWICK_KORVANE_USEROPTIONS_BEGIN");
    RefreshTree();
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 1);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1);
    });
    SaveScreenshot(L"GitWorkflow.Marks");

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(IDC_SCC_TREE);
    WaitFor(L"the changed files", [&] { return std::ranges::count(tree.Items(), L"w_help.srw") == 1; });
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.kzw"), 0) << "unchanged files are not offered";
    EXPECT_EQ(std::ranges::count(tree.Items(), kBeingSaved), 0);
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.usr.opt"), 0);
    EXPECT_TRUE(IsWindowVisible(selection.Item(IDC_SCC_LABEL)));
    ClickAt(tree.ItemPoint(L"w_help.srw"));
    Press(VK_SPACE);
    TypeInto(selection, IDC_SCC_COMMENT, L"Main changed");
    SaveScreenshot(L"GitWorkflow.Commit");
    selection.Item(kOk).Click();

    WaitFor(L"the second commit", [&] {
        return Git(Path(L"."), {"log", "--format=%s"}) == "Main changed\nThe first objects\n";
    });
    // The marks are asked once the command has ended: until then its client may still be at work.
    WaitForOutput(L"Git commit completed.");
    EXPECT_TRUE(OutputHas(L"Committing file: " + Source(L"w_main.srw") + L".")) << ToUtf8(Join(Output(), L"\n"));
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1) << "the unticked file stays changed";
    });

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitRevert);
    const Control revert = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the file to revert",
            [&] { return std::ranges::count(revert.Item(IDC_SCC_TREE).Items(), L"w_help.srw") == 1; });
    const HWND label = GetDlgItem(revert, IDC_SCC_LABEL);
    EXPECT_TRUE(label && !IsWindowVisible(label)) << "no comment, no label for one";
    SaveScreenshot(L"GitWorkflow.Revert");
    revert.Item(kOk).Click();
    WaitFor(L"the reverted library", [&] { return Stored(L"w_help.srw") == helpSource; });
    EXPECT_EQ(Stored(L"w_main.srw"), mainSource);
    ide.Run([&](tagThis*) { EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 4); });
}

// The folders above a file stay ticked when the file is unticked: a folder goes to the client as a whole only when
// nothing below it was unticked, else an unticked file would lose its changes with its folder. The client tells the
// files of one revert with their count: a file reverted alone is one of one.
TEST_F(GitWorkflow, AFolderIsRevertedAsAWholeOnlyWhenAllOfItIsTicked)
{
    const std::wstring mainSource = Stored(L"w_main.srw");
    const std::wstring helpSource = Stored(L"w_help.srw");
    const auto changeBoth = [&] {
        Save(L"w_main.srw", mainSource + L"// to be thrown away\r\n");
        Save(L"w_help.srw", helpSource + L"// to be kept\r\n");
        WaitForStatus(L"w_main.srw", 1);
        WaitForStatus(L"w_help.srw", 1);
    };
    const auto revertedTogether = [&] {
        return std::ranges::any_of(Output(), [&](const std::wstring& line) {
            return line.starts_with(L"Reverting file: " + Source(L"w_help.srw") + L".")
                   && line.find(L"total: 1.") == std::wstring::npos;
        });
    };
    const auto revert = [&](const wchar_t* untick, const std::function<bool()>& reverted) {
        RequestOnItem(L"sample.kzl", kz::scc::kCommandGitRevert);
        const Control dialog = WaitForDialog(L"Tick the files to include.");
        const Control tree = dialog.Item(IDC_SCC_TREE);
        WaitFor(L"the files and their folder", [&] {
            return std::ranges::count(tree.Items(), L"w_help.srw") == 1
                   && std::ranges::count(tree.Items(), L"w_main.srw") == 1
                   && std::ranges::count(tree.Items(), L"sample.kzl.src") == 1;
        });
        if (untick) {
            ClickAt(tree.ItemPoint(untick));
            Press(VK_SPACE);
        }
        dialog.Item(kOk).Click();
        WaitFor(L"the library's own objects again", reverted);
        WaitForOutput(L"Git revert completed.");
        EXPECT_TRUE(OutputHas(L"Git revert success.")) << ToUtf8(Join(Output(), L"\n"));
    };

    changeBoth();
    revert(L"w_help.srw", [&] { return Stored(L"w_main.srw") == mainSource; });
    EXPECT_FALSE(revertedTogether()) << ToUtf8(Join(Output(), L"\n"));
    EXPECT_NE(File(L"w_help.srw").find("to be kept"), std::string::npos) << "the unticked file keeps its change";
    EXPECT_NE(Git(Path(L"."), {"status", "--porcelain", "--", "ws_objects/sample.kzl.src/w_help.srw"}), "");
    EXPECT_EQ(Stored(L"w_help.srw"), helpSource + L"// to be kept\r\n");
    EXPECT_EQ(Git(Path(L"."), {"status", "--porcelain", "--", "ws_objects/sample.kzl.src/w_main.srw"}), "");

    changeBoth();
    revert(nullptr, [&] { return Stored(L"w_help.srw") == helpSource && Stored(L"w_main.srw") == mainSource; });
    EXPECT_TRUE(revertedTogether()) << ToUtf8(Join(Output(), L"\n"));
    EXPECT_EQ(Git(Path(L"."), {"status", "--porcelain", "-uno", "--", "ws_objects/sample.kzl.src"}), "");
}

// A resolve or revert confirmed with nothing to tick goes on as one with ticked files does: nothing is resolved or
// reverted, and no cancel is told.
TEST_F(GitWorkflow, AResolveOrRevertWithNothingTickedEndsAsItself)
{
    struct Case {
        uint32_t command;
        const wchar_t* acting;
        const wchar_t* outcome;
        const wchar_t* completed;
    };
    const Case cases[] = {
        {kz::scc::kCommandGitResolve, L"Git client is resolving files. Please wait...", nullptr,
         L"Git resolve completed."},
        {kz::scc::kCommandGitRevert, L"Git client is reverting files. Please wait...", L"Git revert success.",
         L"Git revert completed."},
    };
    const std::string before = Git(Path(L"."), {"status", "--porcelain"});
    for (const Case& test : cases) {
        SCOPED_TRACE(ToUtf8(test.completed));
        RequestOnItem(L"w_main", test.command);
        ConfirmSelection();
        WaitForOutput(test.completed);
        EXPECT_TRUE(OutputHas(test.acting)) << ToUtf8(Join(Output(), L"\n"));
        if (test.outcome) {
            EXPECT_TRUE(OutputHas(test.outcome));
        }
        EXPECT_FALSE(OutputHas(L"User has cancelled the operation."));
        EXPECT_EQ(Git(Path(L"."), {"status", "--porcelain"}), before);
    }
}

TEST_F(GitWorkflow, PushGoesToTheServerAndPullBringsAnotherDevelopersChange)
{
    const std::wstring server = Path(L"server.git");
    CreateFolder(server);
    ASSERT_TRUE(vcs::RunProgram({{"git", "init", "-q", "--bare"}, server}).Succeeded());

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPush);
    const Control ask = WaitForDialog(L"Server URL:");
    EXPECT_NE(ask.AllText().find(L"sample.kzw"), std::wstring::npos) << "the workspace is named";
    SaveScreenshot(L"GitWorkflow.ServerAsked");
    TypeInto(ask, IDC_SCC_COMMENT, server);
    ask.Item(kOk).Click();
    WaitFor(L"the push", [&] { return !Git(server, {"log", "--format=%s"}).empty(); });
    EXPECT_EQ(Git(server, {"log", "--format=%s"}), "Main changed\nThe first objects\n");

    // A second developer changes the main window and pushes.
    const std::wstring other = Path(L"other");
    ASSERT_TRUE(vcs::RunProgram({{"git", "clone", "-q", vcs::HostUrl(ToUtf8(server)), vcs::HostPath(other)}, Path(L"")})
                    .Succeeded());
    const std::wstring changed = Stored(L"w_main.srw") + L"// from the other developer\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_main.srw"), changed, Encoding::Utf8)));
    CommitAndPushFromOther("Other");

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the pulled change in the library", [&] { return Stored(L"w_main.srw") == changed; });
    WaitForOutput(L"Git pull completed.");
    EXPECT_TRUE(OutputHas(L"Import file: " + Library() + L"(w_main.srw)"));
    EXPECT_FALSE(OutputHas(L"Import file: " + Library() + L"(w_help.srw)")) << "an unchanged object is not imported";
    SaveScreenshot(L"GitWorkflow.Pulled");
    // A pulled file's line: its path and a full stop, then the counts and its status.
    EXPECT_TRUE(std::ranges::any_of(Output(), [](const std::wstring& line) {
        return line.starts_with(L"Pulling file: ") && line.find(L"w_main.srw.Completed: ") != std::wstring::npos
               && line.find(L", total: ") != std::wstring::npos && line.find(L". Status: ") != std::wstring::npos;
    })) << ToUtf8(Join(Output(), L"\n"));

    // A pull that finds nothing new succeeds and leaves the workspace open as it is: its tree is not built again.
    const auto libraryExpanded = [&] {
        bool expanded = false;
        ide.Run([&](tagThis*) {
            const HWND tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            expanded = TreeView_GetItemState(tree, FindItem(L"sample.kzl"), TVIS_EXPANDED) & TVIS_EXPANDED;
        });
        return expanded;
    };
    ide.Run([&](tagThis*) {
        const HWND tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
        TreeView_Expand(tree, FindItem(L"sample.kzl"), TVE_COLLAPSE);
    });
    ASSERT_FALSE(libraryExpanded());
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the second pull", [&] {
        const auto lines = Output();
        return std::ranges::count(lines, L"Git pull completed.") == 1
               && std::ranges::none_of(lines, [](const std::wstring& line) { return line.starts_with(L"Pulling"); });
    });
    EXPECT_TRUE(OutputHas(L"Git pull success."));
    EXPECT_FALSE(libraryExpanded()) << "the workspace was not opened again";

    // A target's pull that finds nothing new succeeds and opens the workspace again; its libraries take nothing in.
    RequestOn(TargetItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the target's pull", [&] {
        const auto lines = Output();
        const auto begun = std::ranges::find(lines, L"Git client is pulling target. Please wait...");
        return std::find(begun, lines.end(), L"Git pull completed.") != lines.end();
    });
    EXPECT_TRUE(OutputHas(L"Git pull success."));
    WaitFor(L"the workspace opened again", libraryExpanded);
    EXPECT_TRUE(std::ranges::none_of(Output(), [](const std::wstring& line) { return line.starts_with(L"Import"); }));
}

TEST_F(GitWorkflow, APullWhoseLibraryCannotBeWrittenSaysSoAndARefreshMendsIt)
{
    // Files and objects are compared by the second: the pulled file is to be newer than the object.
    Sleep(1100);
    const std::wstring other = Path(L"other");
    const std::wstring changed = Stored(L"w_main.srw") + L"// while the library was busy\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_main.srw"), changed, Encoding::Utf8)));
    CommitAndPushFromOther("Busy");
    {
        // Another writer holds the library for the whole pull.
        kz::Library writer(Library(), LibMode::Write);
        ASSERT_TRUE(writer);
        RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
        WaitForOutput(L"Git pull completed.");
    }
    EXPECT_TRUE(OutputHas(L"Failed to update library: " + Library() + L"."))
        << "the library that could not take the pulled file in is named";
    EXPECT_TRUE(OutputHas(L"Failed to do Git pull."));
    EXPECT_FALSE(OutputHas(L"Git pull success."));
    SaveScreenshot(L"GitWorkflow.PullNotImported");
    EXPECT_NE(Stored(L"w_main.srw"), changed);
    // The pulled file stays as it came, even when its object was stored in the same second.
    DateLikeItsObjectAndRefresh(L"w_main.srw");
    Sleep(kSccStatusSettleMs);
    ide.Settle();
    EXPECT_EQ(File(L"w_main.srw"), "\xEF\xBB\xBF" + ToUtf8(changed));

    RequestOn(WorkspaceItem(), kz::scc::kCommandRefresh);
    WaitFor(L"the refreshed library", [&] { return Stored(L"w_main.srw") == changed; });
}

// With its server gone a pull fails: a pulled workspace tells the client's error before its failure line, a pulled
// library names its folder alone; either ends with the failed pull.
TEST_F(GitWorkflow, APullWhoseServerIsGoneSaysWhatFailed)
{
    const std::wstring server = Path(L"server.git"), gone = Path(L"server.gone");
    ASSERT_TRUE(MoveFileW(server.c_str(), gone.c_str()));
    struct Case {
        const wchar_t* label; // empty: the workspace
        const wchar_t* failed;
        bool clientError;
    };
    for (const Case& test :
         {Case{L"", L"Failed to update: ", true}, Case{L"sample.kzl", L"Failed to update directory: ", false}}) {
        SCOPED_TRACE(ToUtf8(test.failed));
        if (*test.label)
            RequestOnItem(test.label, kz::scc::kCommandGitPull);
        else
            RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
        WaitForOutput(L"Git pull completed.");
        const auto all = Output();
        const std::vector<std::wstring> lines(std::ranges::find(all, L"Git pull"), all.end());
        const auto failed = std::ranges::find_if(lines, [&](const std::wstring& line) {
            return line.starts_with(test.failed) && line.find(L"Git client error") == std::wstring::npos;
        });
        ASSERT_NE(failed, lines.end()) << ToUtf8(Join(lines, L"\n"));
        ASSERT_NE(failed + 1, lines.end());
        EXPECT_EQ(*(failed + 1), L"Failed to do Git pull.");
        const auto errors = std::ranges::count_if(
            lines, [](const std::wstring& line) { return line.starts_with(L"Git client error code: "); });
        EXPECT_EQ(errors, test.clientError ? 1 : 0) << ToUtf8(Join(lines, L"\n"));
        if (test.clientError) {
            EXPECT_TRUE((failed - 1)->starts_with(L"Git client error code: "));
        }
    }
    ASSERT_TRUE(MoveFileW(gone.c_str(), server.c_str()));
}

// A library's object list names what it holds: a source folder without one leaves the library as it is, even when the
// folder holds a source the library lacks.
TEST_F(GitWorkflow, RefreshingALibraryWhoseFolderHasNoObjectListChangesNothing)
{
    const std::wstring list = Source(L"sample.kzg"), aside = Path(L"sample.kzg.aside");
    ASSERT_TRUE(MoveFileW(list.c_str(), aside.c_str()));
    const std::wstring extra = Stored(L"w_help.srw");
    ASSERT_TRUE(SUCCEEDED(SaveTextFile(Source(L"w_extra.srw"), extra, Encoding::Utf8)));
    const auto before = kz::Library(Library(), LibMode::Read).Entries().size();
    RequestOnItem(L"sample.kzl", kz::scc::kCommandRefresh);
    WaitForOutput(L"Refresh completed.");
    EXPECT_TRUE(Stored(L"w_extra.srw").empty());
    EXPECT_EQ(kz::Library(Library(), LibMode::Read).Entries().size(), before);
    EXPECT_FALSE(OutputHas(L"Import file: " + Library() + L"(w_extra.srw)"));
    EXPECT_TRUE(std::ranges::none_of(Output(), [](const std::wstring& line) {
        return line.starts_with(L"Failed to compile KZL: ") || line.starts_with(L"Delete file: ");
    }));
    DeleteFileW(Source(L"w_extra.srw").c_str());
    ASSERT_TRUE(MoveFileW(aside.c_str(), list.c_str()));
}

TEST_F(GitWorkflow, AConflictingPullIsResolvedAndCommittedAsOneMerge)
{
    const std::wstring other = Path(L"other");
    const std::wstring theirs = Stored(L"w_help.srw") + L"// theirs\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_help.srw"), theirs, Encoding::Utf8)));
    CommitAndPushFromOther("Theirs");
    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// ours\r\n");
    RefreshTree();
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control commit = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the changed file", [&] { return commit.Item(kOk).IsEnabled(); });
    TypeInto(commit, IDC_SCC_COMMENT, L"Ours");
    commit.Item(kOk).Click();
    WaitFor(L"our commit", [&] { return Git(Path(L"."), {"log", "-1", "--format=%s"}) == "Ours\n"; });

    const std::wstring ours = Stored(L"w_help.srw");
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the conflict", [&] {
        bool conflicted = false;
        ide.Run([&](tagThis*) { conflicted = GetStatus(Source(L"w_help.srw").c_str()) == 15; });
        return conflicted;
    });
    WaitForOutput(L"Git pull completed.");
    EXPECT_TRUE(OutputHas(L"Warning! One or more files are in a conflicted state."));
    SaveScreenshot(L"GitWorkflow.Conflict");
    EXPECT_NE(File(L"w_help.srw").find("<<<<<<< "), std::string::npos) << "the file shows both sides";
    EXPECT_EQ(Stored(L"w_help.srw"), ours) << "the library keeps its object until the conflict is resolved";

    // A caller sizes its buffer by the length reported first; a message that grows before it is read is cut to that
    // length, never written past the buffer.
    {
        int length = 0;
        ide.Run([&](tagThis*) { EXPECT_EQ(GetMergeMsgMaxSize(&length), 1); });
        ASSERT_GT(length, 0);
        const std::wstring file = Path(L".git\\MERGE_MSG");
        std::string kept;
        ASSERT_TRUE(SUCCEEDED(LoadFile(file, kept)));
        ASSERT_TRUE(SUCCEEDED(SaveFile(file, "Merge " + std::string(200, 'x') + "\n" + kept)));
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 8, L'#');
        int answer = 0;
        ide.Run([&](tagThis*) { answer = GitIsNeedMergeCommit(buffer.data()); });
        EXPECT_TRUE(SUCCEEDED(SaveFile(file, kept)));
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(buffer[static_cast<size_t>(length)], L'\0');
        EXPECT_EQ(buffer[static_cast<size_t>(length) + 1], L'#') << "nothing is written past the reported length";
        EXPECT_EQ(std::wstring(buffer.data()), L"Merge " + std::wstring(static_cast<size_t>(length) - 6, L'x'));
    }

    // An object chosen in its library is the only one offered, and only when it is in conflict itself.
    RequestOnItem(L"w_main", kz::scc::kCommandGitResolve);
    const Control none = WaitForDialog(L"Tick the files to include.");
    WaitForOutput(L"Git client has finished finding files. 0 file(s) found.");
    EXPECT_EQ(std::ranges::count(none.Item(IDC_SCC_TREE).Items(), L"w_help.srw"), 0);
    none.Item(IDCANCEL).Click();
    ide.Settle();

    // The developer mends the file in the checkout folder, marks it resolved and commits the merge.
    const std::wstring both = theirs + L"// ours\r\n";
    // The pull may still be reading the file into the library.
    WaitFor(L"the mended file", [&] { return SUCCEEDED(SaveTextFile(Source(L"w_help.srw"), both, Encoding::Utf8)); });
    ide.Settle();
    // The workspace's library folder holds the conflict: the folder itself is offered and resolved whole.
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitResolve);
    const Control resolve = WaitForDialog(L"Tick the files to include.");
    WaitForOutput(L"Git client has finished finding files. 1 file(s) found.");
    WaitFor(L"the conflicted folder",
            [&] { return std::ranges::count(resolve.Item(IDC_SCC_TREE).Items(), L"sample.kzl.src") == 1; });
    EXPECT_EQ(std::ranges::count(resolve.Item(IDC_SCC_TREE).Items(), L"w_help.srw"), 0)
        << "the folder is not taken apart into its files";
    resolve.Item(kOk).Click();
    WaitFor(L"the resolved file", [&] {
        bool resolved = false;
        ide.Run([&](tagThis*) { resolved = GetStatus(Source(L"w_help.srw").c_str()) != 15; });
        return resolved;
    });
    EXPECT_EQ(Git(Path(L"."), {"ls-files", "-u"}), "") << "nothing is left unmerged in the index";
    WaitFor(L"the mended object in the library", [&] { return Stored(L"w_help.srw") == both; });
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control merge = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the merged file", [&] { return merge.Item(kOk).IsEnabled(); });
    EXPECT_NE(merge.Item(IDC_SCC_COMMENT).Text().find(L"Merge"), std::wstring::npos)
        << "the pending merge's message is offered";
    TypeInto(merge, IDC_SCC_COMMENT, L"Both");
    merge.Item(kOk).Click();
    WaitFor(L"the merge commit", [&] { return Git(Path(L"."), {"log", "-1", "--format=%s"}) == "Both\n"; });
    EXPECT_NE(Git(Path(L"."), {"log", "-1", "--format=%p"}).find(' '), std::string::npos) << "two parents";
}

TEST_F(GitWorkflow, APullOfOneObjectBringsItIntoItsLibrary)
{
    Sleep(1100);
    const std::wstring other = Path(L"other");
    const std::wstring theirs = Stored(L"w_main.srw") + L"// one object\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_main.srw"), theirs, Encoding::Utf8)));
    CommitAndPushFromOther("One object");
    const auto compiledTime = [&] {
        for (const auto& entry : kz::Library(Library(), LibMode::Read).Entries())
            if (entry.name.starts_with(L"w_main.") && entry.name != L"w_main.srw")
                return entry.time;
        return uint32_t{0};
    };
    const uint32_t before = compiledTime();
    RequestOnItem(L"w_main", kz::scc::kCommandGitPull);
    WaitForOutput(L"Git pull completed.");
    EXPECT_TRUE(OutputHas(L"Git client is pulling files. Please wait..."));
    EXPECT_TRUE(OutputHas(L"Git pull success."));
    EXPECT_EQ(Stored(L"w_main.srw"), theirs);
    WaitFor(L"the object compiled from its new source", [&] { return compiledTime() > before; });
}

// The libraries take in what a pull brought as the connect to a workspace does: at once, each object compiled, and an
// object that does not compile named and kept as its source.
TEST_F(GitWorkflow, APulledObjectThatDoesNotCompileIsNamedAndKeepsItsSource)
{
    const std::wstring other = Path(L"other");
    const std::wstring list = JoinPath(other, L"ws_objects\\sample.kzl.src\\sample.kzg");
    std::string listed;
    ASSERT_TRUE(SUCCEEDED(LoadFile(list, listed)));
    ASSERT_TRUE(SUCCEEDED(SaveFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_broken.srw"), "window\r\n")));
    ASSERT_TRUE(SUCCEEDED(SaveFile(list, listed + "w_broken.srw\r\n")));
    ASSERT_TRUE(vcs::RunProgram({{"git", "add", "ws_objects"}, other}).Succeeded());
    CommitAndPushFromOther("Broken");

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitForOutput(L"Git pull completed.");
    EXPECT_TRUE(OutputHas(L"Import file: " + Library() + L"(w_broken.srw) fail")) << ToUtf8(Join(Output(), L"\n"));
    EXPECT_TRUE(OutputHas(L"Failed to do Git pull."));
    EXPECT_EQ(Stored(L"w_broken.srw"), L"window\r\n");
    EXPECT_FALSE(kz::Library(Library(), LibMode::Read).Has(L"w_broken.win"));

    // Pulled alone, the object tells that its import failed.
    ASSERT_TRUE(
        SUCCEEDED(SaveFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_broken.srw"), "window\r\n// again\r\n")));
    CommitAndPushFromOther("Still broken");
    RequestOnItem(L"w_broken", kz::scc::kCommandGitPull);
    WaitForOutput(L"Git pull completed.");
    EXPECT_TRUE(OutputHas(L"Failed to import file. Error code: Failed to compile the KZL file."))
        << ToUtf8(Join(Output(), L"\n"));
    EXPECT_TRUE(OutputHas(L"Failed to import file: " + Source(L"w_broken.srw") + L". Error code: -1"));
    EXPECT_TRUE(OutputHas(L"Failed to do Git pull."));

    // Taken away again, it leaves the library.
    ASSERT_TRUE(vcs::RunProgram({{"git", "rm", "-q", "ws_objects/sample.kzl.src/w_broken.srw"}, other}).Succeeded());
    ASSERT_TRUE(SUCCEEDED(SaveFile(list, listed)));
    CommitAndPushFromOther("Mended");
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the object to leave", [&] { return !kz::Library(Library(), LibMode::Read).Has(L"w_broken.srw"); });
    WaitForOutput(L"Git pull success.");
}

// A pulled source whose bytes are not UTF-8 stays out of its library, the pull says where and fails, and the file
// stays as the pull wrote it, so that the pull of its mended form goes through.
TEST_F(GitWorkflow, APulledSourceThatIsNotUtf8IsRefusedAndItsFileKeptUntilItIsMended)
{
    BringSourcesThatAreNotUtf8(
        JoinPath(Path(L"other"), L"ws_objects\\sample.kzl.src\\w_main.srw"),
        [&](const std::string& message) { CommitAndPushFromOther(message); }, kz::scc::kCommandGitPull,
        L"Git pull completed.", L"Git pull success.", L"Failed to do Git pull.");
}

TEST_F(GitWorkflow, TheDiffViewerGetsTheQuotedBaseAndWorkingFile)
{
    // The viewer, set in the advanced settings, writes what it was given.
    const std::wstring seen = Path(L"diff arguments.txt");
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const Control settings = OpenAdvancedSettings();
    TypeInto(settings, IDC_SCC_GIT_DIFF, JoinPath(system, L"cmd.exe"));
    TypeInto(settings, IDC_SCC_GIT_DIFF_ARGUMENTS, L"/c echo %base %mine> \"" + seen + L"\"");
    settings.Item(IDC_SCC_PROXY_USE).Click();
    TypeInto(settings, IDC_SCC_PROXY_SERVER, L"proxy.example.org");
    TypeInto(settings, IDC_SCC_PROXY_PORT, L"3128");
    TypeInto(settings, IDC_SCC_PROXY_PASSWORD, L"pr0xy secret");
    SaveScreenshot(L"GitWorkflow.AdvancedSettings");
    settings.Item(kOk).Click();
    WaitFor(L"the settings", [&] {
        return RegistryText(std::wstring(kProductKey) + L"\\SourceControl", L"GitDiffProgram")
               == JoinPath(system, L"cmd.exe");
    });
    // The proxy's password is stored protected, and the library manager gives it to the clients whole.
    const Key stored = Key::Registry(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\SourceControl", KEY_READ);
    EXPECT_EQ(stored.Text(L"ProxyPassword"), std::nullopt);
    EXPECT_EQ(stored.Bytes(L"ProxyPassword").value_or("").find("pr0xy"), std::string::npos);
    ide.Run([&](tagThis*) {
        const auto create = FindExport<void*(int)>(GetModuleHandleW(L"kzlib170.dll"), "CreateSourceControlInterface");
        ASSERT_TRUE(create);
        auto* selection = static_cast<ISccLibraryManagerSelection*>(create(1));
        wchar_t server[260] = {}, user[260] = {}, password[260] = {};
        int port = 0, flag = 0;
        EXPECT_EQ(selection->QueryProxy(server, 260, &port, user, 260, password, 260, &flag), 1);
        EXPECT_STREQ(server, L"proxy.example.org");
        EXPECT_EQ(port, 3128);
        EXPECT_STREQ(password, L"pr0xy secret");
        selection->Release();
    });

    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// to compare\r\n");
    RefreshTree();

    RequestOnItem(L"w_main", kz::scc::kCommandGitDiff);
    WaitFor(L"the viewer", [&] { return FileExists(seen); });
    std::string bytes;
    WaitFor(L"what the viewer was given", [&] { return SUCCEEDED(LoadFile(seen, bytes)) && !bytes.empty(); });
    EXPECT_NE(bytes.find("\"" + ToUtf8(Source(L"w_main.srw")) + "\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("kzgit_base_"), std::string::npos) << bytes;
    WaitForOutput(L"Started the diff viewer successfully.");
}

TEST_F(GitWorkflow, UploadingTheLibraryCommitsTheLibraryFileItself)
{
    RequestOnItem(L"sample.kzl", kz::scc::kCommandGitUploadLibrary);
    const Control upload = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the library", [&] { return std::ranges::count(upload.Item(IDC_SCC_TREE).Items(), L"sample.kzl") == 1; });
    EXPECT_EQ(std::ranges::count(upload.Item(IDC_SCC_TREE).Items(), L"w_main.srw"), 0)
        << "only library files are offered";
    EXPECT_EQ(upload.Text(), L"Upload Library");
    TypeInto(upload, IDC_SCC_COMMENT, L"The library");
    upload.Item(kOk).Click();
    WaitForOutput(L"Upload KZL completed.");
    EXPECT_TRUE(OutputHas(L"Git commit success."));
    EXPECT_EQ(Git(Path(L"."), {"log", "-1", "--format=%s"}), "The library\n");
    EXPECT_NE(Git(Path(L"."), {"ls-files"}).find("sample.kzl\n"), std::string::npos);
}

TEST_F(GitWorkflow, TheWorkspacesSettingsKeepAnActivityLogAndAskACommentOfEachCommit)
{
    // Longer than the paths of old.
    const std::wstring log = Path(L"activity-" + std::wstring(240, L'l') + L".log");
    const Control settings = OpenAdvancedSettings();
    EXPECT_TRUE(settings.Item(IDC_SCC_LOG_ALL).IsEnabled()) << "the workspace is under source control";
    settings.Item(IDC_SCC_LOG_ALL).Click();
    TypeInto(settings, IDC_SCC_LOG_FILE, log);
    settings.Item(IDC_SCC_LOG_NEW).Click();
    settings.Item(IDC_SCC_NEEDS_COMMENT).Click();
    SaveScreenshot(L"GitWorkflow.WorkspaceSettings");
    settings.Item(kOk).Click();
    WaitFor(L"the workspace's settings", [&] { return RegistryText(SettingsKey(), L"Comments") == L"1"; });
    EXPECT_EQ(RegistryText(SettingsKey(), L"LogAllActivity"), L"1");
    EXPECT_EQ(RegistryText(SettingsKey(), L"LogFilePath"), log);
    EXPECT_EQ(RegistryText(SettingsKey(), L"AppenOverWrite"), L"2");

    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// commented\r\n");
    RefreshTree();
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control commit = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the changed file", [&] { return commit.Item(kOk).IsEnabled(); });
    commit.Item(kOk).Click();
    const Control needed =
        WaitForDialog(L"The workspace's settings require a comment on each commit: please enter one.");
    SaveScreenshot(L"GitWorkflow.CommentNeeded");
    needed.Push(L"OK");
    TypeInto(commit, IDC_SCC_COMMENT, L"Commented");
    commit.Item(kOk).Click();
    WaitFor(L"the commented commit", [&] { return Git(Path(L"."), {"log", "-1", "--format=%s"}) == "Commented\n"; });
    WaitForOutput(L"Git commit completed.");

    std::string bytes;
    ASSERT_TRUE(SUCCEEDED(LoadFile(log, bytes)));
    const std::wstring records(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    EXPECT_NE(records.find(L" INFO: Git commit success.\r\n"), std::wstring::npos) << records;
    ide.Run([&](tagThis*) {
        std::vector<wchar_t> path(1024);
        EXPECT_EQ(GetLogallActivityFilePath(path.data(), 1024), 0);
        EXPECT_EQ(std::wstring(path.data()), log);
    });
}

TEST_F(GitWorkflow, TheContainingFolderIsOpenedAndOneThatIsGoneIsNamed)
{
    // A library's own source folder is shown.
    RequestOnItem(L"sample.kzl", kz::scc::kCommandOpenFolder);
    WaitForOutput(L"Open containing folder succeeded.");
    WaitFor(L"the explorer", [] {
        return std::ranges::any_of(TopLevelWindows(), [](const Control& window) {
            return IsWindowVisible(window) && window.Text().find(L"sample.kzl.src") != std::wstring::npos;
        });
    });
    SaveScreenshot(L"GitWorkflow.ContainingFolder");
    for (const Control& window : TopLevelWindows())
        if (window.Text().find(L"sample.kzl.src") != std::wstring::npos)
            window.Post(WM_CLOSE);

    // An object whose source file went is named, with the likely reasons.
    const std::wstring help = Source(L"w_help.srw");
    const std::wstring kept = Path(L"w_help.kept");
    ide.Settle();
    ide.Run([&](tagThis* context) {
        ASSERT_TRUE(MoveFileW(help.c_str(), kept.c_str()));
        RequestHandle(FindItem(L"w_help"), context->services, kz::scc::kCommandOpenFolder);
    });
    WaitForOutput(L"Unable to open the containing folder: " + help
                  + L". It might have been deleted or existing permissions might be insufficient.");
    EXPECT_TRUE(MoveFileW(kept.c_str(), help.c_str()));
}

TEST_F(GitWorkflow, ANewFileThatCannotBeAddedIsNotCommitted)
{
    // Another git holds the index: nothing can be added.
    const std::wstring lock = Path(L".git\\index.lock");
    ASSERT_TRUE(SUCCEEDED(SaveFile(lock, "")));
    const std::string head = Git(Path(L"."), {"rev-parse", "HEAD"});
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\w_extra.srw", "extra\r\n");
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control commit = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the new file",
            [&] { return std::ranges::count(commit.Item(IDC_SCC_TREE).Items(), L"w_extra.srw") == 1; });
    TypeInto(commit, IDC_SCC_COMMENT, L"Extra");
    commit.Item(kOk).Click();
    WaitForOutput(L"Git commit completed.");
    EXPECT_TRUE(OutputHas(L"Git client error code: Lock file prevented operation."));
    EXPECT_TRUE(OutputHas(L"Git add failed."));
    EXPECT_FALSE(OutputHas(L"Git commit success."));
    DeleteFileW(lock.c_str());
    EXPECT_EQ(Git(Path(L"."), {"rev-parse", "HEAD"}), head) << "nothing was committed";
    DeleteFileW(Source(L"w_extra.srw").c_str());
}

} // namespace
} // namespace kz::test
