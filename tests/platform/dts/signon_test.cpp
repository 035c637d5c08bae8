// Connecting through profiles, against the sample database and the PostgreSQL server that ./kz starts.

#include "kz/runtime/commands.h"
#include "platform/dts/profile_store.h"
#include "platform/dts/resource_ids.h"
#include "shell/tools/recent_lists.h"
#include "support/file.h"
#include "support/key.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/db_session.h"
#include "tests/harness/looks.h"
#include "tests/harness/sample_workspace.h"
#include "tests/platform/dts/stored_profile.h"

#include <shlobj.h>

namespace kz::test {
namespace {

constexpr wchar_t kDemo[] = L"CVX Demo DB V170";
constexpr wchar_t kProduct[] = L"Tamsley Korvane";

std::wstring UserFolder()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return JoinPath(folder, L"Orlwick\\Korvane 17.0");
}

// As on a machine where the product never ran: no mark of a first run.
void MakeFirstStart()
{
    const std::wstring marker = JoinPath(UserFolder(), L"InitFDCC.ini");
    SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(marker.c_str());
}

// The PostgreSQL cluster's port and password, from the data sources that ./kz wrote for the checkout.
struct Server {
    std::wstring port;
    std::wstring password;
};

Server TheServer()
{
    std::string text;
    if (const std::wstring sources = CheckoutDataSources(); sources.empty() || FAILED(LoadFile(sources, text)))
        Fail(L"The checkout's data sources are missing: run the tests through ./kz test.");
    Server server;
    bool inServerSection = false;
    for (const std::wstring& line : SplitLines(FromUtf8(text))) {
        if (line.starts_with(L"["))
            inServerSection = line == L"[KZ PostgreSQL]";
        else if (inServerSection && line.starts_with(L"Port="))
            server.port = line.substr(5);
        else if (inServerSection && line.starts_with(L"Password="))
            server.password = line.substr(9);
    }
    return server;
}

// Types into the control as a person does: clicks it, selects what it holds, types over it.
void TypeInto(const Control& control, const std::wstring& text)
{
    control.Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

Control OpenProfiles(const Ide& ide)
{
    ide.Command(cmd::DatabaseProfile);
    return WaitForDialog(L"Database Profiles");
}

// The entries of the workspace's recent connections, newest first.
std::vector<std::wstring> RecentConnections()
{
    std::vector<std::wstring> entries;
    const Key workspaces = Key::Registry(HKEY_CURRENT_USER, JoinPath(kProductKey, L"Workspace"), KEY_READ);
    for (const std::wstring& name : workspaces.KeyNames()) {
        const Key list = workspaces.Open(name).Open(L"Connection\\MRUList");
        for (const wchar_t slot : list.Text(L"MRUList").value_or(L""))
            entries.push_back(list.Text(std::wstring(1, slot)).value_or(L""));
    }
    return entries;
}

// The File menu with its Recent Connections submenu open, as the user sees it.
void LookAtRecentConnections(const Ide& ide, const std::wstring& name)
{
    Press('F', {VK_MENU});
    Press('T');
    ide.Settle();
    SaveScreenshot(name);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
}

TEST(SignOn, TheFirstStartsProfileConnectsTheSampleDatabaseAndTheFrameNamesTheConnection)
{
    Ide ide;
    MakeFirstStart();
    const SampleWorkspace workspace(ide.Folder());
    ide.Start(workspace.Arguments());
    // The profile reaches the machine's demo data source; the user's folder holds no database of its own.
    ASSERT_TRUE(dts::ProfileExists(kDemo));
    EXPECT_FALSE(FileExists(JoinPath(UserFolder(), L"cvxdemo170.db")));
    EXPECT_TRUE(RecentConnections().empty());

    const Control profiles = OpenProfiles(ide);
    ClickAt(profiles.Item(IDC_PROFILE_LIST).ItemPoint(kDemo));
    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).SelectedItem(), kDemo);
    profiles.Item(IDC_PROFILE_CONNECT).Click();
    EXPECT_BECOMES(ide.Frame().Text(), std::wstring(L"sample - ODBC [") + kDemo + L"]  - " + kProduct);
    const std::vector<std::wstring> recent = RecentConnections();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_NE(recent[0].find(L"CVX"), std::wstring::npos) << recent[0];
    LookAtRecentConnections(ide, L"dts_recent_connections");

    // The dialog tells which profile is connected.
    const Control again = OpenProfiles(ide);
    EXPECT_EQ(again.Item(IDC_PROFILE_STATUS).Text(), std::wstring(L"Connected with the profile ") + kDemo + L".");
    again.Push(L"Close");
    ASSERT_EQ(ide.Exit(), 0u);

    // The next start is not connected until the recent connection is chosen.
    ide.Start(workspace.Arguments());
    EXPECT_BECOMES(ide.Frame().Text(), std::wstring(L"sample - ") + kProduct);
    ide.Command(tools::RecentListOf(tools::RecentKind::Connections).firstCommand);
    EXPECT_BECOMES(ide.Frame().Text(), std::wstring(L"sample - ODBC [") + kDemo + L"]  - " + kProduct);
}

// A profile named with a shown name and a connection's name, such as "Sample ODBC", gives every connection of that
// name its shown name in the caption.
TEST(SignOn, AProfileNamedAfterAConnectionGivesTheCaptionItsName)
{
    Ide ide;
    MakeFirstStart();
    ASSERT_HRESULT_SUCCEEDED(dts::WriteProfile({.name = L"Sample ODBC", .dbms = L"ODBC"}));
    const SampleWorkspace workspace(ide.Folder());
    ide.Start(workspace.Arguments());
    ASSERT_TRUE(dts::ProfileExists(kDemo));

    const Control profiles = OpenProfiles(ide);
    ClickAt(profiles.Item(IDC_PROFILE_LIST).ItemPoint(kDemo));
    profiles.Item(IDC_PROFILE_CONNECT).Click();
    EXPECT_BECOMES(ide.Frame().Text(), std::wstring(L"sample - Sample [") + kDemo + L"]  - " + kProduct);
}

TEST(SignOn, AServerProfileMadeInTheDialogConnectsAndAWrongPasswordGetsTheServersAnswer)
{
    const Server server = TheServer();
    ASSERT_FALSE(server.port.empty());
    Ide ide;
    ide.Start();
    const Control profiles = OpenProfiles(ide);
    profiles.Item(IDC_PROFILE_NEW).Click();
    Control setup = WaitForDialog(L"Database Profile Setup - ODBC");
    TypeInto(setup.Item(IDC_SETUP_NAME), L"Demo Server");
    TypeInto(setup.Item(IDC_SETUP_LOGID), L"kz");
    TypeInto(setup.Item(IDC_SETUP_PASSWORD), L"not-" + server.password);
    TypeInto(setup.Item(IDC_SETUP_CONNECT_STRING),
             L"Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=" + server.port + L";Database=kzdemo");
    setup.Push(L"Test Connection");
    const std::wstring refused = AnswerDialog(L"The connection with the profile Demo Server failed");
    EXPECT_NE(refused.find(L"password authentication failed"), std::wstring::npos) << refused;
    EXPECT_EQ(refused.find(server.password), std::wstring::npos);

    TypeInto(setup.Item(IDC_SETUP_PASSWORD), server.password);
    setup.Push(L"Test Connection");
    AnswerDialog(L"The connection with the profile Demo Server succeeded.");
    setup.Push(L"OK");
    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).Items(), std::vector<std::wstring>{L"Demo Server"});
    EXPECT_FALSE(HoldsSecret(StoredProfileBytes(L"Demo Server"), server.password));

    profiles.Item(IDC_PROFILE_CONNECT).Click();
    EXPECT_BECOMES(ide.Frame().Text(), std::wstring(L"ODBC [Demo Server]  - ") + kProduct);
    EXPECT_EQ(dts::CurrentProfileName(), L"Demo Server");
}

} // namespace
} // namespace kz::test
