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

constexpr int kOk = IDOK;

std::string Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    // A folder that is no repository yet must not find the one it lies in.
    const auto result =
        vcs::RunProgram({arguments, folder, {}, {{"GIT_CEILING_DIRECTORIES", vcs::HostPath(FolderOf(folder))}}});
    return result.Succeeded() ? result.output : std::string();
}

std::wstring RegistryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
    return buffer;
}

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

void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

class GitWorkflow : public testing::Test {
protected:
    // As the system tree's menus ask.
    void Request(uint32_t command, const std::wstring& path = L"") const
    {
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
        ide.Run([&](tagThis*) {
            const Control tree = Control(static_cast<HWND>(GetKZTreeview())).OfClass(L"SysTreeView32");
            item = reinterpret_cast<void*>(tree.Send(TVM_GETNEXTITEM, TVGN_ROOT, 0));
        });
        return item;
    }
    void RequestOn(void* item, uint32_t command) const
    {
        ide.Begin([command, item](tagThis* context) { RequestHandle(item, context->services, command); });
    }
    // As a painter saves it; the tree then writes its source file again.
    void Save(const std::wstring& entry, const std::wstring& source) const
    {
        ide.Run([&](tagThis*) {
            kz::Library library(Library(), LibMode::Write);
            ASSERT_EQ(library.WriteSource(entry, source), LibStatus::Ok);
            ASSERT_EQ(library.Commit(), LibStatus::Ok);
        });
    }
    void RefreshTree() const
    {
        ide.Run([](tagThis*) {
            const auto notify = FindExport<int(void*)>(GetModuleHandleW(L"kzlib170.dll"), "KZ_TreeBrowser_OnNotify");
            ASSERT_TRUE(notify);
            notify(GetKZTreeview());
        });
        ide.Settle();
    }
    std::wstring Stored(const std::wstring& entry) const
    {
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
    std::wstring Source(const std::wstring& name) const { return Path(L"ws_objects\\sample.kzl.src\\" + name); }

    HostedIde& ide = TheIde();
};

TEST_F(GitWorkflow, AddingTheWorkspaceMakesOneCommitOfItsObjectSources)
{
    Request(kz::scc::kCommandAddWorkspace);
    const Control provider = WaitForDialog(L"Keep the workspace in:");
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

    WaitFor(L"the first commit", [&] {
        return FolderExists(Path(L".git")) && !Git(Path(L"."), {"log", "--format=%s"}).empty();
    });
    EXPECT_EQ(Git(Path(L"."), {"log", "--format=%s|%an"}), "The first objects|Ann Example\n");
    const std::string tracked = Git(Path(L"."), {"ls-files"});
    for (const char* file :
         {"ws_objects/sample.kzl.src/w_main.srw", "ws_objects/sample.kzl.src/sample.kzg", "sample.kzw", "sample.kzt"})
        EXPECT_NE(tracked.find(file), std::string::npos) << file << " in\n" << tracked;
    EXPECT_EQ(tracked.find("sample.kzl\n"), std::string::npos) << "the library file itself stays out";

    std::wstring key = Path(L"sample.kzw");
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
    const std::wstring helpSource = Stored(L"w_help.srw");
    Save(L"w_main.srw", mainSource);
    Save(L"w_help.srw", helpSource + L"// changed too\r\n");
    RefreshTree();
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 1);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1);
    });
    SaveScreenshot(L"GitWorkflow.Marks");

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitCommit);
    const Control selection = WaitForDialog(L"Tick the files to include.");
    const Control tree = selection.Item(112);
    WaitFor(L"the changed files", [&] { return std::ranges::count(tree.Items(), L"w_help.srw") == 1; });
    EXPECT_EQ(std::ranges::count(tree.Items(), L"sample.kzw"), 0) << "unchanged files are not offered";
    ClickAt(tree.ItemPoint(L"w_help.srw"));
    Press(VK_SPACE);
    TypeInto(selection, 111, L"Main changed");
    SaveScreenshot(L"GitWorkflow.Commit");
    selection.Item(kOk).Click();

    WaitFor(L"the second commit", [&] {
        return Git(Path(L"."), {"log", "--format=%s"}) == "Main changed\nThe first objects\n";
    });
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetStatus(Source(L"w_main.srw").c_str()), 4);
        EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 1) << "the unticked file stays changed";
    });

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitRevert);
    const Control revert = WaitForDialog(L"Tick the files to include.");
    WaitFor(L"the file to revert", [&] { return std::ranges::count(revert.Item(112).Items(), L"w_help.srw") == 1; });
    SaveScreenshot(L"GitWorkflow.Revert");
    revert.Item(kOk).Click();
    WaitFor(L"the reverted library", [&] { return Stored(L"w_help.srw") == helpSource; });
    EXPECT_EQ(Stored(L"w_main.srw"), mainSource);
    ide.Run([&](tagThis*) { EXPECT_EQ(GetStatus(Source(L"w_help.srw").c_str()), 4); });
}

TEST_F(GitWorkflow, PushGoesToTheServerAndPullBringsAnotherDevelopersChange)
{
    const std::wstring server = Path(L"server.git");
    CreateFolder(server);
    ASSERT_TRUE(vcs::RunProgram({{"git", "init", "-q", "--bare"}, server}).Succeeded());

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPush);
    const Control ask = WaitForDialog(L"Server URL:");
    TypeInto(ask, 111, server);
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
    for (std::vector<std::string> step :
         {std::vector<std::string>{"-c", "user.name=Bob", "-c", "user.email=bob@example.org", "commit", "-q", "-am",
                                   "Other"},
          std::vector<std::string>{"push", "-q"}}) {
        step.insert(step.begin(), "git");
        const auto result = vcs::RunProgram({step, other});
        ASSERT_TRUE(result.Succeeded()) << result.errors;
    }

    RequestOn(WorkspaceItem(), kz::scc::kCommandGitPull);
    WaitFor(L"the pulled change in the library", [&] { return Stored(L"w_main.srw") == changed; });
    SaveScreenshot(L"GitWorkflow.Pulled");
}

} // namespace
} // namespace kz::test
