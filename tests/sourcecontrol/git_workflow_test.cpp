// A developer puts his workspace under Git from the IDE and works on it there.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/vcsclient/runner/program_runner.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Controls are addressed by their ids, which hold only within one dialog: 111 is the message in
// the file selection but the server's address in the push dialog.
constexpr int kOk = IDOK;

// Runs git in the folder and returns its output, or an empty string if it fails. A log asked for
// before the first commit therefore reads as empty, which lets the tests poll with it. The
// arguments are taken by value because the program's name is put in front.
std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    // A folder that is no repository yet must not find the one it lies in.
    const auto result = vcs::RunProgram(
        {arguments, folder, {}, {{"GIT_CEILING_DIRECTORIES", vcs::HostPath(FolderOf(FullPath(folder)))}}});
    return result.Succeeded() ? result.output : std::string();
}

// Returns an empty string while the key or the value does not exist, so it can be polled. The size
// passed is 2046 of the buffer's 2048 bytes, which keeps the last character zero as the
// terminator.
std::wstring RegistryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
}

// All tests share one IDE and one folder. The function given to Shared clears the settings, writes
// the sample files and returns the command line, so the files must be there before the IDE opens
// the workspace.
HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        ResetSettings();
        const SampleWorkspace sample(ide.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"w_help.srw", WindowSource(L"w_help"));
        return sample.Arguments();
    });
}

// Replaces what the field holds: the click gives it the focus, Ctrl+A selects the old text, and
// typing overwrites it. It uses real keyboard input, so the dialog must be in front.
void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

// The tests form one story and must run in the order written: the first makes the repository, the
// second adds a commit, the third makes the server and the clone called "other", and the fourth
// causes a conflict through that clone. Requests are begun without waiting, because the dialogs
// they open have to be answered from the test's side, while quick questions run to their end on
// the IDE's thread.
class GitWorkflow : public testing::Test {
protected:
    // As the system tree's menus ask.
    void Request(uint32_t command, const std::wstring& path = L"") const
    {
        // The command may still run after this method has returned, so the path is captured by
        // copy. An empty path is passed on as null.
        ide.Begin([command, path](tagThis* context) {
            RequestHandle(path.empty() ? nullptr : const_cast<wchar_t*>(path.c_str()), context->services, command);
        });
    }
    std::wstring Path(const std::wstring& name) const { return ide.Folder().Path(name); }
    std::wstring Library() const { return Path(L"sample.kzl"); }

    // The workspace's item in the system tree.
    void* WorkspaceItem() const
    {
        void* item = nullptr;
        // Run returns only when the work is done, so the item can be handed out through the
        // reference. The workspace is the root of the tree.
        ide.Run([&](tagThis*) {
            const Control tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            item = reinterpret_cast<void*>(tree.Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
        });
        return item;
    }
    // An item of the system tree, by its label; asked on the IDE's thread.
    static void* FindItem(const std::wstring& label)
    {
        const HWND tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
        // The stack holds the first item of each level still to be walked. The inner loop follows
        // the siblings, so only the first child needs to be pushed. An empty tree gives a null
        // root, the loop ends at once, and the result is null.
        std::vector<HTREEITEM> pending = {TreeView_GetRoot(tree)};
        while (!pending.empty()) {
            HTREEITEM item = pending.back();
            pending.pop_back();
            for (; item; item = TreeView_GetNextSibling(tree, item)) {
                // The tree writes the label into this buffer, so labels of 260 characters or more
                // are cut and cannot match.
                wchar_t text[260] = {};
                TVITEMW record{TVIF_TEXT, item};
                record.pszText = text;
                record.cchTextMax = 260;
                TreeView_GetItem(tree, &record);
                if (label == text)
                    return item;
                if (HTREEITEM child = TreeView_GetChild(tree, item))
                    pending.push_back(child);
            }
        }
        return nullptr;
    }
    // The tree may be filled again at any moment, so its item is taken at the request.
    void RequestOnItem(const std::wstring& label, uint32_t command) const
    {
        // Settling lets pending work on the tree finish, and the lookup then happens in the same
        // call on the IDE's thread as the request, with no gap in which the item could be
        // replaced.
        ide.Settle();
        ide.Begin([command, label](tagThis* context) { RequestHandle(FindItem(label), context->services, command); });
    }
    // For an item already at hand. The tests use it with the root, taken immediately before the
    // call.
    void RequestOn(void* item, uint32_t command) const
    {
        ide.Begin([command, item](tagThis* context) { RequestHandle(item, context->services, command); });
    }
    // As a painter saves it; the tree then writes its source file again.
    void Save(const std::wstring& entry, const std::wstring& source) const
    {
        // The library is open for writing only inside this block, and its destructor runs before
        // the IDE's thread goes on. The source is written first and then committed, and a failed
        // step ends the block before the next.
        ide.Run([&](tagThis*) {
            kz::Library library(Library(), LibMode::Write);
            ASSERT_EQ(library.WriteSource(entry, source), LibStatus::Ok);
            ASSERT_EQ(library.Commit(), LibStatus::Ok);
        });
    }
    void RefreshTree() const
    {
        ide.Run([](tagThis*) {
            // The function is looked up by name in the loaded module, so a missing export stops
            // here with a failed assertion and not with a call through null.
            const auto notify = FindExport<int(void*)>(GetModuleHandleW(L"kzlib170.dll"), "KZ_TreeBrowser_OnNotify");
            ASSERT_TRUE(notify);
            notify(GetKZTreeview());
        });
        // The source files are written while the tree refreshes, so the tests may look at them
        // only after this.
        ide.Settle();
    }
    std::wstring Stored(const std::wstring& entry) const
    {
        // The library is opened afresh on each call, so a test that polls this sees what the IDE
        // has written in the meantime.
        std::wstring source;
        kz::Library(Library(), LibMode::Read).ReadSource(entry, source);
        return source;
    }
    std::string File(const std::wstring& name) const
    {
        std::string bytes;
        LoadFile(Source(name), bytes);
        return bytes;
    }
    // The source files lie in a folder named after the library, below ws_objects. These files are
    // what git tracks, and the library is kept in step with them.
    std::wstring Source(const std::wstring& name) const { return Path(L"ws_objects\\sample.kzl.src\\" + name); }

    HostedIde& ide = TheIde();
};

TEST_F(GitWorkflow, AddingTheWorkspaceMakesOneCommitOfItsObjectSources)
{
    Request(kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
    // The first provider must already be chosen, as the test simply confirms the dialog.
    EXPECT_TRUE(provider.Item(101).IsChecked());
    SaveScreenshot(L"GitWorkflow.Provider");
    provider.Item(kOk).Click();

    const Control author = WaitForDialog(L"E-mail:");
    TypeInto(author, 107, L"Ann Example");
    TypeInto(author, 108, L"ann@example.org");
    author.Item(kOk).Click();

    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(112);
    EXPECT_NE(std::ranges::count(tree.Items(), L"w_main.srw"), 0);
    EXPECT_NE(std::ranges::count(tree.Items(), L"sample.kzg"), 0);
    TypeInto(selection, 111, L"The first objects");
    SaveScreenshot(L"GitWorkflow.Selection");
    selection.Item(kOk).Click();

    // The commit is made in the background. The folder is checked first so that git is not asked
    // before there is a repository, and an empty log means that the commit is still to come.
    WaitFor(L"the first commit", [&] {
        return FolderExists(Path(L".git")) && !Git(Path(L"."), {"log", "--format=%s"}).empty();
    });
    // Comparing the whole output also proves that there is exactly one commit, and that the name
    // typed into the author dialog was used.
    EXPECT_EQ(Git(Path(L"."), {"log", "--format=%s|%an"}), "The first objects|Ann Example\n");
    const std::string tracked = Git(Path(L"."), {"ls-files"});
    for (const char* file :
         {"ws_objects/sample.kzl.src/w_main.srw", "ws_objects/sample.kzl.src/sample.kzg", "sample.kzw", "sample.kzt"})
        EXPECT_NE(tracked.find(file), std::string::npos) << file << " in\n" << tracked;
    // The line end belongs to the search: "sample.kzl" alone would also be found in
    // "sample.kzl.src/".
    EXPECT_EQ(tracked.find("sample.kzl\n"), std::string::npos) << "the library file itself stays out";

    std::wstring key = Path(L"sample.kzw");
    // A path becomes a key name by turning its backslashes into dollar signs: C:\a\sample.kzw
    // gives C:$a$sample.kzw.
    std::replace(key.begin(), key.end(), L'\\', L'$');
    key = std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    WaitFor(L"the settings", [&] { return RegistryText(key, L"Type") == L"Git"; });
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
    });
    SaveScreenshot(L"GitWorkflow.Added");
}

TEST_F(GitWorkflow, TwoSavedWindowsAreCommittedOneOfThemAndTheOtherIsReverted)
{
    const std::wstring mainSource = Stored(L"w_main.srw") + L"// changed\r\n";
    // The text before the change is kept, because the revert at the end must bring back exactly
    // this.
    const std::wstring helpSource = Stored(L"w_help.srw");
    Save(L"w_main.srw", mainSource);
    Save(L"w_help.srw", helpSource + L"// changed too\r\n");
    // Saving changes only the library. Without the refresh the source files would still be the old
    // ones and git would see no change.
    RefreshTree();
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 1);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1);
    });
    SaveScreenshot(L"GitWorkflow.Marks");

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(112);
    // The dialog appears before its tree is filled, so the item to untick has to be awaited.
    WaitFor(L"the changed files", [&] { return std::ranges::count(tree.Items(), L"w_help.srw") == 1; });
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.kzw"), 0) << "unchanged files are not offered";
    // Changed files start out ticked. The click moves the selection to the file and the space bar
    // takes its tick away, leaving w_main.srw as the only one to commit.
    ClickAt(tree.ItemPoint(L"w_help.srw"));
    Press(VK_SPACE);
    TypeInto(selection, 111, L"Main changed");
    SaveScreenshot(L"GitWorkflow.Commit");
    selection.Item(kOk).Click();

    WaitFor(L"the second commit", [&] {
        return Git(Path(L"."), {"log", "--format=%s"}) == "Main changed\nThe first objects\n";
    });
    ide.Run([&](tagThis*) {
        // The committed window is back at the value seen after the first commit, while the other
        // keeps the one it got by being saved.
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1) << "the unticked file stays changed";
    });

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitRevert);
    const Control revert = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the file to revert", [&] { return std::ranges::count(revert.Item(112).Items(), L"w_help.srw") == 1; });
    SaveScreenshot(L"GitWorkflow.Revert");
    revert.Item(kOk).Click();
    // The revert restores the source file, and the library is filled from it afterwards, so the
    // library is what has to be awaited.
    WaitFor(L"the reverted library", [&] { return Stored(L"w_help.srw") == helpSource; });
    // The window committed before must not fall back to its older text.
    EXPECT_EQ(Stored(L"w_main.srw"), mainSource);
    ide.Run([&](tagThis*) { EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 4); });
}

TEST_F(GitWorkflow, PushGoesToTheServerAndPullBringsAnotherDevelopersChange)
{
    const std::wstring server = Path(L"server.git");
    CreateFolder(server);
    // A bare repository in a local folder plays the server, so no network is needed.
    ASSERT_TRUE(vcs::RunProgram({{"git", "init", "-q", "--bare"}, server}).Succeeded());

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPush);
    // The repository has no server yet, so the first push asks for one.
    const Control ask = WaitForDialog(L"Server URL:");
    TypeInto(ask, 111, server);
    ask.Item(kOk).Click();
    WaitFor(L"the push", [&] { return !Git(server, {"log", "--format=%s"}).empty(); });
    EXPECT_EQ(Git(server, {"log", "--format=%s"}), "Main changed\nThe first objects\n");

    // A second developer changes the main window and pushes.
    const std::wstring other = Path(L"other");
    ASSERT_TRUE(vcs::RunProgram({{"git", "clone", "-q", vcs::HostUrl(ToUtf8(server)), vcs::HostPath(other)}, Path(L"")})
                    .Succeeded());
    // Both sides hold the same text of this window at this point, so the change can be taken from
    // the library, extended and written over the clone's file.
    const std::wstring changed = Stored(L"w_main.srw") + L"// from the other developer\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_main.srw"), changed, Encoding::Utf8)));
    // The identity is given on the command line, so the commit does not depend on the git settings
    // of the machine. The options -am commit each changed tracked file without a separate add.
    for (std::vector<std::string> step :
         {std::vector<std::string>{"-c", "user.name=Bob", "-c", "user.email=bob@example.org", "commit", "-q", "-am",
                                   "Other"},
          std::vector<std::string>{"push", "-q"}}) {
        step.insert(step.begin(), "git");
        const auto result = vcs::RunProgram({step, other});
        ASSERT_TRUE(result.Succeeded()) << result.errors;
    }

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    // Waiting for the library and not for the file shows that the pull went all the way: from the
    // server to the source file and from there into the library.
    WaitFor(L"the pulled change in the library", [&] { return Stored(L"w_main.srw") == changed; });
    SaveScreenshot(L"GitWorkflow.Pulled");
}

TEST_F(GitWorkflow, AConflictingPullIsResolvedAndCommittedAsOneMerge)
{
    // This is the clone from the previous test. Its last push was pulled, so both sides start from
    // the same commit.
    const std::wstring other = Path(L"other");
    const std::wstring theirs = Stored(L"w_help.srw") + L"// theirs\r\n";
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(JoinPath(other, L"ws_objects\\sample.kzl.src\\w_help.srw"), theirs, Encoding::Utf8)));
    for (std::vector<std::string> step :
         {std::vector<std::string>{"-c", "user.name=Bob", "-c", "user.email=bob@example.org", "commit", "-q", "-am",
                                   "Theirs"},
          std::vector<std::string>{"push", "-q"}}) {
        step.insert(step.begin(), "git");
        ASSERT_TRUE(vcs::RunProgram({step, other}).Succeeded());
    }
    // Both sides add a different line at the same place, the end of the file, which git cannot
    // merge on its own.
    Save(L"w_help.srw", Stored(L"w_help.srw") + L"// ours\r\n");
    RefreshTree();
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control commit = WaitForDialog(L"Tick the files to include.");
    // OK is enabled only once there are files to commit, so it serves as the sign that the tree
    // has been filled.
    WaitFor(L"the changed file", [&] { return commit.Item(kOk).IsEnabled(); });
    TypeInto(commit, 111, L"Ours");
    commit.Item(kOk).Click();
    WaitFor(L"our commit", [&] { return Git(Path(L"."), {"log", "-1", "--format=%s"}) == "Ours\n"; });

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the conflict", [&] {
        bool conflicted = false;
        // The status has to be asked for on the IDE's thread. Run waits for the answer, so writing
        // to the local variable is sound.
        ide.Run([&](tagThis*) { conflicted = GetStatus(Source(L"w_help.srw").c_str()) == 15; });
        return conflicted;
    });
    SaveScreenshot(L"GitWorkflow.Conflict");

    // The developer mends the file in the checkout folder, marks it resolved and commits the merge.
    const std::wstring both = theirs + L"// ours\r\n";
    // The pull may still be reading the file into the library.
    WaitFor(L"the mended file", [&] { return SUCCEEDED(SaveTextFile(Source(L"w_help.srw"), both, Encoding::Utf8)); });
    ide.Settle();
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitResolve);
    const Control resolve = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the conflicted file", [&] { return std::ranges::count(resolve.Item(112).Items(), L"w_help.srw") == 1; });
    resolve.Item(kOk).Click();
    WaitFor(L"the resolved file", [&] {
        bool resolved = false;
        // The commit may follow only when the file no longer counts as in conflict, so the change
        // of status is awaited first.
        ide.Run([&](tagThis*) { resolved = GetStatus(Source(L"w_help.srw").c_str()) != 15; });
        return resolved;
    });
    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control merge = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the merged file", [&] { return merge.Item(kOk).IsEnabled(); });
    TypeInto(merge, 111, L"Both");
    merge.Item(kOk).Click();
    WaitFor(L"the merge commit", [&] { return Git(Path(L"."), {"log", "-1", "--format=%s"}) == "Both\n"; });
    // The format lists the short hashes of the parents with spaces between them. An ordinary
    // commit has one and so no space; a merge has at least two.
    EXPECT_NE(Git(Path(L"."), {"log", "-1", "--format=%p"}).find(' '), std::string::npos) << "two parents";
}

TEST_F(GitWorkflow, TheDiffViewerGetsTheQuotedBaseAndWorkingFile)
{
    // The viewer writes what it was given.
    const std::wstring seen = Path(L"diff arguments.txt");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kProductKey) + L"\\SourceControl").c_str(), 0, nullptr,
                              0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring program = JoinPath(system, L"cmd.exe");
    // The command prompt stands in for the viewer and echoes its arguments into the file. The
    // placeholders %base and %mine are written without quotes, so quotes found in the output were
    // added by the IDE.
    const std::wstring arguments = L"/c echo %base %mine> \"" + seen + L"\"";
    // The size counts bytes and includes the terminator, hence one character more, times two.
    RegSetValueExW(key, L"GitDiffProgram", 0, REG_SZ, reinterpret_cast<const BYTE*>(program.c_str()),
                   static_cast<DWORD>((program.size() + 1) * 2));
    RegSetValueExW(key, L"GitDiffProgramArguments", 0, REG_SZ, reinterpret_cast<const BYTE*>(arguments.c_str()),
                   static_cast<DWORD>((arguments.size() + 1) * 2));
    RegCloseKey(key);
    // The window must differ from its committed text for there to be two versions to compare.
    Save(L"w_main.srw", Stored(L"w_main.srw") + L"// to compare\r\n");
    RefreshTree();

    RequestOnItem(L"w_main", kz::scc::kCommandGitDiff);
    WaitFor(L"the viewer", [&] { return FileExists(seen); });
    std::string bytes;
    // The redirection creates the file before echo has written to it, so its existence is not
    // enough and the content is awaited too.
    WaitFor(L"what the viewer was given", [&] { return SUCCEEDED(LoadFile(seen, bytes)) && !bytes.empty(); });
    // The working file is passed under its real path, so that edits made in a viewer would reach
    // it. The base is a separate file, known by the start of its name.
    EXPECT_NE(bytes.find("\"" + ToUtf8(Source(L"w_main.srw")) + "\""), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("kzgit_base_"), std::string::npos) << bytes;
}

} // namespace
} // namespace kz::test
