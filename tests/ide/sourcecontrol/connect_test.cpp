// A second developer connects to a workspace on a Git server from the IDE, and works in his own copy of it.

#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/library/source_control_resources.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "tests/harness/sample_workspace.h"
#include "tests/platform/vcsclient/host_git.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// The first developer's workspace on a bare server; the IDE starts without a workspace.
struct Server {
    ScratchFolder origin;
    std::wstring url;
};

Server& TheServer()
{
    static Server* server = [] {
        auto* made = new Server;
        const SampleWorkspace sample(made->origin);
        made->origin.Write(L"ws_objects\\sample.kzl.src\\w_main.srw", "window\r\n");
        made->origin.Write(L"ws_objects\\sample.kzl.src\\sample.kzg", "sample.sra\r\nw_main.srw\r\n");
        std::wstring application;
        kz::Library(sample.LibraryPath(), LibMode::Read).ReadSource(L"sample.sra", application);
        SaveTextFile(made->origin.Path(L"ws_objects\\sample.kzl.src\\sample.sra"), application, Encoding::Utf8);
        const std::wstring root = made->origin.Path();
        Git(root, {"init", "-q"});
        // The library itself stays out: the copy makes it from the object sources.
        Git(root, {"add", "sample.kzw", "sample.kzt", "ws_objects"});
        Git(root, {"-c", "user.name=Ann", "-c", "user.email=ann@example.org", "commit", "-q", "-m", "workspace"});
        made->url = made->origin.Path(L"server.git");
        CreateFolder(made->url);
        Git(made->url, {"init", "-q", "--bare"});
        Git(root, {"push", "-q", vcs::HostUrl(ToUtf8(made->url)), "HEAD:refs/heads/master"});
        return made;
    }();
    return *server;
}

HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde&) {
        ResetSettings();
        TheServer();
        return std::wstring();
    });
}

void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

TEST(ConnectToWorkspace, CloningTheServerOpensTheWorkspaceUnderGit)
{
    HostedIde& ide = TheIde();
    const Server& server = TheServer();
    const std::wstring copy = ide.Folder().Path(L"copy");

    ide.Command(kz::scc::kCommandConnect);
    const Control dialog = WaitForDialog(L"Server URL:");
    EXPECT_TRUE(dialog.Item(IDC_SCC_GIT).IsChecked()) << "Git comes first";
    dialog.Item(IDC_SCC_SVN).Click();
    EXPECT_FALSE(dialog.Item(IDC_SCC_AUTHOR).IsEnabled()) << "Subversion has no author";
    dialog.Item(IDC_SCC_GIT).Click();
    TypeInto(dialog, IDC_SCC_URL, server.url);
    TypeInto(dialog, IDC_SCC_FOLDER, copy);
    TypeInto(dialog, IDC_SCC_NAME, L"bob");
    TypeInto(dialog, IDC_SCC_PASSWORD, L"s3cret pass");
    TypeInto(dialog, IDC_SCC_AUTHOR, L"Bob Example");
    TypeInto(dialog, IDC_SCC_EMAIL, L"bob@example.org");
    SaveScreenshot(L"ConnectToWorkspace.Dialog");
    dialog.WithText(L"OK").Click();

    WaitFor(L"the cloned workspace to open", [&] { return ide.Frame().Text().starts_with(L"sample"); });
    EXPECT_TRUE(FileExists(JoinPath(copy, L"ws_objects\\sample.kzl.src\\w_main.srw")));
    WaitFor(L"the library made from the sources", [&] { return FileExists(JoinPath(copy, L"sample.kzl")); });
    std::wstring source;
    EXPECT_EQ(kz::Library(JoinPath(copy, L"sample.kzl"), LibMode::Read).ReadSource(L"w_main.srw", source),
              LibStatus::Ok);
    EXPECT_EQ(source, L"window\r\n");
    ide.Run([&](tagThis*) {
        EXPECT_EQ(GetSourceControlType(), 2);
        EXPECT_EQ(GetStatus(JoinPath(copy, L"ws_objects\\sample.kzl.src\\w_main.srw").c_str()), 4);
    });
    std::wstring key = JoinPath(copy, L"sample.kzw");
    std::replace(key.begin(), key.end(), L'\\', L'$');
    key = std::wstring(kProductKey) + L"\\Workspace\\" + key + L"\\SourceControlVersion2";
    EXPECT_EQ(RegistryText(key, L"Type"), L"Git");
    EXPECT_EQ(RegistryText(key, L"ServerURL"), server.url);
    EXPECT_EQ(Git(copy, {"config", "user.name"}), "Bob Example\n");

    // The sign-on is kept for the next connect: the password protected for this user, never in the clear.
    const std::wstring stored = std::wstring(kProductKey) + L"\\Workspace\\Git";
    BYTE bytes[4096] = {};
    DWORD size = sizeof bytes, type = 0;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, stored.c_str(), L"pwd", RRF_RT_ANY, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    const std::wstring_view clear = L"s3cret pass";
    const std::string_view protectedBytes(reinterpret_cast<const char*>(bytes), size);
    EXPECT_EQ(protectedBytes.find(std::string_view(reinterpret_cast<const char*>(clear.data()), clear.size() * 2)),
              std::string_view::npos);
    EXPECT_EQ(RegistryText(stored, L"name"), L"YgBvAGIA") << "the user name as Base64 of its UTF-16";
    EXPECT_EQ(RegistryText(key, L"Password"), L"") << "the workspace's settings hold no password";
    SaveScreenshot(L"ConnectToWorkspace.Opened");
}

} // namespace
} // namespace kz::test
