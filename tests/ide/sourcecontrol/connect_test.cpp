// A second developer connects to a workspace on a Git server from the IDE, and works in his own copy of it.

#include "kz/compiler/compiler.h"
#include "kz/runtime/commands.h"
#include "kz/shared/keys.h"
#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "platform/library/source_control_resources.h"
#include "support/file.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/sample_workspace.h"
#include "tests/platform/vcsclient/host_git.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <optional>

namespace kz::test {
namespace {

// A data object, as the painters store one.
constexpr wchar_t kStaff[] = L"ravelin(style=grid)\ndetail(height=20)\n"
                             L"table(column=(type=long name=id dbname=\"staff.id\") select=\"SELECT id FROM staff\")\n"
                             L"column(band=detail id=1 name=id x=0 width=40)";

// The first developer's workspace on a bare server; the IDE starts without a workspace. Its library holds an
// application, a window, a data object and a query, compiled; the server has their sources, and one more window that
// does not compile.
struct Server {
    ScratchFolder origin;
    std::wstring library;
    std::wstring url;
};

Server& TheServer()
{
    static Server* server = [] {
        auto* made = new Server;
        const SampleWorkspace sample(made->origin);
        made->library = sample.LibraryPath();
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"d_staff.srd", kStaff);
        sample.Write(L"q_staff.srq", L"SELECT id FROM staff");
        sample.Build();
        EXPECT_TRUE(cmp_RavelinCompile(nullptr, made->library.c_str(), L"d_staff.rvo"));
        // The object sources as the library's decomposition leaves them.
        std::string list;
        const kz::Library library(made->library, LibMode::Read);
        for (const auto& entry : library.Entries()) {
            std::wstring source;
            if (!ExtensionOf(entry.name).starts_with(L".sr") || library.ReadSource(entry.name, source) != LibStatus::Ok)
                continue;
            made->origin.Write(L"ws_objects\\sample.kzl.src\\" + entry.name, ToUtf8(source));
            list += ToUtf8(entry.name) + "\r\n";
        }
        made->origin.Write(L"ws_objects\\sample.kzl.src\\w_broken.srw", "window\r\n");
        made->origin.Write(L"ws_objects\\sample.kzl.src\\sample.kzg", list + "w_broken.srw\r\n");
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

std::vector<std::wstring> Output(const HostedIde& ide)
{
    std::vector<std::wstring> lines;
    for (const Control& list : ide.Frame().Item(dock::Output).AllOfClass(WC_LISTBOXW))
        for (auto& line : list.Items())
            lines.push_back(std::move(line));
    return lines;
}

bool OutputHas(const HostedIde& ide, const std::wstring& line)
{
    return std::ranges::count(Output(ide), line) != 0;
}

std::wstring WaitForItemWith(const Control& tree, const std::wstring& part)
{
    std::wstring found;
    WaitFor(L"an item with " + part, [&] {
        return std::ranges::any_of(tree.Items(),
                                   [&](const std::wstring& item) { return (found = item).find(part) != part.npos; });
    });
    return found;
}

void TypeInto(const Control& dialog, int id, const std::wstring& text)
{
    dialog.Item(id).Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

TEST(ConnectToWorkspace, CloningTheServerOpensTheWorkspaceUnderGitWithItsObjectsCompiled)
{
    HostedIde& ide = TheIde();
    const Server& server = TheServer();
    const std::wstring copy = ide.Folder().Path(L"copy");

    // A sign-on kept in the earlier form, the password as Base64 text like the other values, opens the dialog filled
    // in: the record is read only whole, so the password was read too.
    const Key earlier = Key::Registry(HKEY_CURRENT_USER, std::wstring(kProductKey) + L"\\Workspace\\Git", KEY_WRITE);
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"name", L"QQBuAG4A"},                // Ann
        {L"pwd", L"bwBsAGQAIABwAGEAcwBzAA=="}, // old pass
        {L"url", L"aAB0AHQAcABzADoALwAvAGUAeABhAG0AcABsAGUALgBvAHIAZwAvAG8AbABkAC4AZwBpAHQA"},
        {L"rep", L"bwBsAGQA"},
        {L"author", L"QQBuAG4AIABPAGwAZAA="},
        {L"email", L"YQBuAG4AQABvAGwAZAAuAGUAeABhAG0AcABsAGUA"}};
    for (const auto& [name, value] : values)
        ASSERT_TRUE(SUCCEEDED(earlier.SetText(name, value)));

    ide.Command(kz::scc::kCommandConnect);
    const Control dialog = WaitForDialog(L"Server URL:");
    EXPECT_TRUE(dialog.Item(IDC_SCC_GIT).IsChecked()) << "Git comes first";
    EXPECT_EQ(dialog.Item(IDC_SCC_URL).Text(), L"https://example.org/old.git");
    EXPECT_EQ(dialog.Item(IDC_SCC_NAME).Text(), L"Ann");
    EXPECT_EQ(dialog.Item(IDC_SCC_AUTHOR).Text(), L"Ann Old");
    EXPECT_EQ(dialog.Item(IDC_SCC_EMAIL).Text(), L"ann@old.example");
    EXPECT_EQ(dialog.Item(IDC_SCC_PASSWORD).Text(), L"") << "a password is never shown";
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
    WaitFor(L"the connect to end", [&] { return OutputHas(ide, L"Connecting to workspace completed."); });

    // The copy's library holds each compiled object of the original, as large, and dated. The window that does not
    // compile keeps its source, and its library is named.
    const kz::Library original(server.library, LibMode::Read);
    const kz::Library copied(JoinPath(copy, L"sample.kzl"), LibMode::Read);
    const auto entries = copied.Entries();
    const auto entryOf = [&](const std::wstring& name) {
        const auto found = std::ranges::find(entries, name, &LibraryEntry::name);
        return found == entries.end() ? std::optional<LibraryEntry>() : *found;
    };
    std::vector<std::wstring> compiled;
    for (const auto& entry : original.Entries())
        if (const std::wstring extension = ExtensionOf(entry.name); !extension.starts_with(L".sr")) {
            compiled.push_back(entry.name);
            const auto made = entryOf(entry.name);
            ASSERT_TRUE(made) << ToUtf8(entry.name);
            EXPECT_EQ(made->size, entry.size) << ToUtf8(entry.name);
            EXPECT_NE(made->time, 0u) << ToUtf8(entry.name);
        }
    EXPECT_EQ(compiled.size(), 3u) << "the application, the window and the data object";
    std::wstring source;
    EXPECT_EQ(copied.ReadSource(L"w_broken.srw", source), LibStatus::Ok);
    EXPECT_EQ(source, L"window\r\n");
    EXPECT_FALSE(entryOf(L"w_broken.win"));
    for (const std::wstring& line : {L"Import file: " + JoinPath(copy, L"sample.kzl") + L"(w_broken.srw) fail",
                                     L"Failed to compile KZL: " + JoinPath(copy, L"ws_objects\\sample.kzl.src")})
        EXPECT_TRUE(OutputHas(ide, line)) << ToUtf8(line) << " in\n" << ToUtf8(Join(Output(ide), L"\n"));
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

    // With a workspace open the command is grey, and sent all the same it opens nothing: the Toolbars dialog asked
    // for after it comes up alone.
    ide.Command(kz::scc::kCommandConnect);
    ide.Command(cmd::Toolbars);
    const Control toolbars = WaitForDialog(L"Select Toolbar:");
    for (const Control& window : TopLevelWindows())
        EXPECT_EQ(window.AllText().find(L"Server URL:"), std::wstring::npos);
    toolbars.Push(L"Close");

    // The copy's directory prints the sections of the original's, each object with the date and size of its
    // compiled form.
    const Control tree = ide.Frame().Item(dock::SystemTree).OfClass(WC_TREEVIEWW);
    PrintedPages printer;
    RightClickAt(tree.ItemPoint(WaitForItemWith(tree, L"sample.kzl")));
    Press('P');
    const std::wstring job = printer.WaitForJob();
    ASSERT_FALSE(job.empty()) << PrintedPages::QueuedJobs();
    const std::string pages = Joined(PrintedPages::PageTexts(job));
    for (const char* section : {"Application entries.", "Ravelin entries.", "Window entries.", "Query entries."})
        EXPECT_NE(pages.find(section), std::string::npos) << section << " in " << pages;
    for (const auto& entry : original.Entries())
        if (!ExtensionOf(entry.name).starts_with(L".sr")) {
            EXPECT_NE(pages.find("(" + std::to_string(entry.size) + ")"), std::string::npos)
                << ToUtf8(entry.name) << " in " << pages;
        }
}

} // namespace
} // namespace kz::test
