// Closing the IDE while a source-control command waits for its server ends the command at once, and leaves the
// working copy and the libraries whole.

#include "kz/shared/keys.h"
#include "kz/shell/docking.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"
#include "tests/platform/vcsclient/host_git.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kz::test {
namespace {

// Records a failure with git's error output but does not stop the test. The caller decides: the
// setup wraps it in ASSERT_TRUE, the final checks in EXPECT_TRUE.
bool Git(const std::wstring& folder, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "git");
    const auto result = RunInFolder(folder, std::move(arguments));
    EXPECT_TRUE(result.Succeeded()) << result.errors;
    return result.Succeeded();
}

TEST(CancelAtExit, ClosingTheIdeEndsAPushThatWaitsForItsServer)
{
    Ide ide;
    ResetSettings();
    const SampleWorkspace sample(ide.Folder());
    sample.Write(L"w_main.srw", WindowSource(L"w_main"));
    const std::wstring root = ide.Folder().Path();
    // The object folder as adding the workspace left it.
    std::wstring stored;
    // This text is written to the object folder and committed, and is compared with the library
    // again at the end.
    kz::Library(sample.LibraryPath(), LibMode::Read).ReadSource(L"w_main.srw", stored);
    // Write creates the folders on the way; SaveTextFile then fills the file in the wanted
    // encoding.
    ide.Folder().Write(L"ws_objects\\sample.kzl.src\\w_main.srw", "");
    ASSERT_TRUE(
        SUCCEEDED(SaveTextFile(ide.Folder().Path(L"ws_objects\\sample.kzl.src\\w_main.srw"), stored, Encoding::Utf8)));
    ASSERT_TRUE(Git(root, {"init", "-q"}));
    ASSERT_TRUE(Git(root, {"add", "."}));
    // The identity is passed along, so the commit does not depend on the machine's git
    // configuration.
    ASSERT_TRUE(Git(root, {"-c", "user.name=Ann", "-c", "user.email=ann@example.org", "commit", "-q", "-m", "first"}));

    // A server that takes its time over every push.
    const std::wstring server = ide.Folder().Path(L"server.git");
    CreateFolder(server);
    ASSERT_TRUE(Git(server, {"init", "-q", "--bare"}));
    // Git runs this hook before it accepts a push, and the pushing side waits for it to end.
    ide.Folder().Write(L"server.git\\hooks\\pre-receive", "#!/bin/sh\nsleep 60\n");
    // Git skips a hook that is not executable, and the push would then finish at once.
    ASSERT_TRUE(
        vcs::RunProgram({{"chmod", "+x", vcs::HostPath(ide.Folder().Path(L"server.git\\hooks\\pre-receive"))}, root})
            .Succeeded());

    std::wstring name = ide.Folder().Path(L"sample.kzw");
    // A backslash would separate registry keys, so C:\t\sample.kzw becomes the single key name
    // C:$t$sample.kzw.
    std::replace(name.begin(), name.end(), L'\\', L'$');
    const Key settings = Key::Registry(
        HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\Workspace\\" + name + L"\\SourceControlVersion2", KEY_WRITE);
    // Written after ResetSettings, which empties the product key, and before the IDE starts.
    settings.SetText(L"Type", L"Git");
    settings.SetText(L"ServerURL", server);
    settings.SetText(L"Author", L"Ann");
    settings.SetText(L"email", L"ann@example.org");

    ide.Start(sample.Arguments());
    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    RightClickAt(tree.ItemPoint(tree.Items().front()));
    Press('T');
    SaveScreenshot(L"CancelAtExit.Menu");
    Press('U');
    // The push reaches the server and waits in its hook.
    Sleep(3000);
    const auto closing = std::chrono::steady_clock::now();
    ide.Frame().Post(WM_CLOSE);
    ide.WaitForExit();
    // The hook sleeps for 60 seconds, of which about 3 have passed. An exit that waited for it
    // would take some 57, well over the limit of 20.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(20))
        << "long before the server would have answered";

    EXPECT_TRUE(Git(root, {"fsck", "--no-progress"}));
    // With --quiet the exit code alone tells whether a tracked file differs from the commit.
    EXPECT_TRUE(Git(root, {"diff", "--quiet", "HEAD"})) << "the working copy is as it was";
    std::wstring source;
    EXPECT_EQ(kz::Library(sample.LibraryPath(), LibMode::Read).ReadSource(L"w_main.srw", source), LibStatus::Ok);
    EXPECT_EQ(source, stored);
}

} // namespace
} // namespace kz::test
