#include "kz/runtime/commands.h"
#include "kz/shell/workspace.h"
#include "platform/dts/profile_store.h"
#include "platform/dts/resource_ids.h"
#include "tests/harness/ide.h"
#include "tests/harness/looks.h"
#include "tests/platform/dts/sample_driver_ids.h"
#include "tests/platform/dts/stored_profile.h"

namespace kz::test {
namespace {

// The first start is over, and has left no profile behind.
void StartWithoutProfiles(Ide& ide)
{
    CheckFirstTimeUser(nullptr, L"kz170");
    for (const std::wstring& name : dts::ProfileNames())
        dts::DeleteProfile(name);
    ide.Start();
}

Control OpenProfiles(Ide& ide)
{
    ide.Command(cmd::DatabaseProfile);
    return WaitForDialog(L"Database Profiles");
}

// Types into the control as a person does: clicks it, selects what it holds, types over it.
void TypeInto(const Control& control, const std::wstring& text)
{
    control.Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

TEST(ProfilesDialog, MakesAProfileWhosePasswordIsKeptProtected)
{
    Ide ide;
    StartWithoutProfiles(ide);
    const Control profiles = LookAt(OpenProfiles(ide), L"dts_profiles_empty");
    EXPECT_FALSE(profiles.Item(IDC_PROFILE_EDIT).IsEnabled());
    EXPECT_FALSE(profiles.Item(IDC_PROFILE_DELETE).IsEnabled());

    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup - ODBC");
    LookAtEveryPage(setup, L"dts_profile_setup");
    TypeInto(setup.Item(IDC_SETUP_NAME), L"Server Sales");
    TypeInto(setup.Item(IDC_SETUP_LOGID), L"clerk");
    TypeInto(setup.Item(IDC_SETUP_PASSWORD), L"Quill-7741");
    TypeInto(setup.Item(IDC_SETUP_CONNECT_STRING), L"Driver=PostgreSQL Unicode;Server=127.0.0.1");
    TypeInto(setup.Item(IDC_SETUP_DBPARM), L"Async=1");
    setup.WithText(L"AutoCommit Mode").Click();
    setup.Push(L"OK");

    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).Items(), (std::vector<std::wstring>{L"Server Sales"}));
    EXPECT_EQ(profiles.Item(IDC_PROFILE_LIST).Items(2),
              std::vector<std::wstring>{L"Driver=PostgreSQL Unicode;Server=127.0.0.1"});
    const auto saved = dts::ReadProfile(L"Server Sales");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->logId, L"clerk");
    EXPECT_EQ(saved->logPassword, L"Quill-7741");
    EXPECT_EQ(saved->dbParm, L"ConnectString='Driver=PostgreSQL Unicode;Server=127.0.0.1',Async=1");
    EXPECT_TRUE(saved->autoCommit);
    EXPECT_FALSE(HoldsSecret(StoredProfileBytes(L"Server Sales"), L"Quill-7741"));

    // The password is shown as a password when the profile is changed, and a new name replaces the old one.
    profiles.Item(IDC_PROFILE_EDIT).Click();
    const Control edit = LookAt(WaitForDialog(L"Database Profile Setup - ODBC"), L"dts_profile_setup_edit");
    EXPECT_TRUE(GetWindowLongPtrW(edit.Item(IDC_SETUP_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(edit.Item(IDC_SETUP_PASSWORD).Send(WM_GETTEXTLENGTH), 10);
    TypeInto(edit.Item(IDC_SETUP_NAME), L"Sales");
    edit.Push(L"OK");
    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).Items(), (std::vector<std::wstring>{L"Sales"}));
    EXPECT_FALSE(dts::ProfileExists(L"Server Sales"));
    LookAt(profiles, L"dts_profiles_one");

    profiles.Item(IDC_PROFILE_DELETE).Click();
    LookAt(WaitForDialog(L"Delete the database profile"), L"dts_delete_question");
    AnswerDialog(L"Delete the database profile \"Sales\"?", L"Yes");
    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).Items(), std::vector<std::wstring>{});
    EXPECT_FALSE(dts::ProfileExists(L"Sales"));
    profiles.Push(L"Close");
}

TEST(ProfilesDialog, RefusesANameThatIsNoKeyAndAsksBeforeReplacingAProfile)
{
    Ide ide;
    StartWithoutProfiles(ide);
    dts::WriteProfile(dts::Profile{.name = L"Kept", .dbms = L"ODBC", .database = L"kept.db"});
    const Control profiles = OpenProfiles(ide);
    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup");

    TypeInto(setup.Item(IDC_SETUP_NAME), L"a\\b");
    setup.Push(L"OK");
    LookAt(WaitForDialog(L"without a backslash"), L"dts_bad_name");
    AnswerDialog(L"without a backslash");

    TypeInto(setup.Item(IDC_SETUP_NAME), L"kept");
    TypeInto(setup.Item(IDC_SETUP_DATABASE), L"other.db");
    setup.Push(L"OK");
    LookAt(WaitForDialog(L"exists already"), L"dts_replace_question");
    AnswerDialog(L"exists already", L"No");
    setup.Push(L"Cancel");
    EXPECT_EQ(dts::ReadProfile(L"Kept")->database, L"kept.db");
    profiles.Push(L"Close");
}

TEST(ProfilesDialog, AProfileWithoutAPasswordAsksForTheLogInAndReportsAFailedConnect)
{
    Ide ide;
    StartWithoutProfiles(ide);
    dts::WriteProfile(dts::Profile{.name = L"Nowhere",
                                   .dbms = L"ODBC",
                                   .logId = L"clerk",
                                   .dbParm = L"ConnectString='Driver=No Such Driver;Database=x'"});
    const Control profiles = OpenProfiles(ide);
    profiles.Item(IDC_PROFILE_LIST).Select(L"Nowhere");
    profiles.Item(IDC_PROFILE_CONNECT).Click();

    const Control login = LookAt(WaitForDialog(L"Database Login"), L"dts_login");
    EXPECT_EQ(login.Item(IDC_LOGIN_PROFILE).Text(), L"Nowhere");
    EXPECT_EQ(login.Item(IDC_LOGIN_ID).Text(), L"clerk");
    EXPECT_TRUE(GetWindowLongPtrW(login.Item(IDC_LOGIN_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(FocusedControl(), login.Item(IDC_LOGIN_PASSWORD));
    Type(L"wrong\n");

    LookAt(WaitForDialog(L"The connection with the profile Nowhere failed"), L"dts_connect_failed");
    const std::wstring said = AnswerDialog(L"The connection with the profile Nowhere failed");
    EXPECT_FALSE(said.find(L"wrong") != std::wstring::npos) << said;
    EXPECT_EQ(profiles.Item(IDC_PROFILE_STATUS).Text(), L"Not connected.");
    // The password typed for one attempt is not kept.
    EXPECT_EQ(dts::ReadProfile(L"Nowhere")->logPassword, L"");
    profiles.Push(L"Close");
}

TEST(ProfilesDialog, AnInterfaceWithPagesOfItsOwnEditsItsParameters)
{
    Ide ide;
    StartWithoutProfiles(ide);
    const Control profiles = OpenProfiles(ide);
    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup - ODBC");
    EXPECT_EQ(setup.OfClass(WC_TABCONTROLW).Items(), std::vector<std::wstring>{L"Connection"});
    TypeInto(setup.Item(IDC_SETUP_NAME), L"Sample");
    TypeInto(setup.Item(IDC_SETUP_DBMS), L"Tst\t");
    EXPECT_BECOMES(setup.Text(), L"Database Profile Setup - Tst");
    EXPECT_BECOMES(setup.OfClass(WC_TABCONTROLW).Items(), (std::vector<std::wstring>{L"Connection", L"Network"}));
    LookAtEveryPage(setup, L"dts_driver_pages");

    setup.OfClass(WC_TABCONTROLW).Select(L"Network");
    const Control packetSize = setup.Item(kPacketSize);
    EXPECT_EQ(packetSize.Text(), L"512");
    EXPECT_TRUE(setup.Item(kKeepAlive).IsChecked());
    EXPECT_EQ(setup.Item(kLock).SelectedItem(), L"Read Committed");
    EXPECT_EQ(setup.Item(kAppName).Text(), L"Korvane");
    TypeInto(packetSize, L"1024");
    setup.Item(kKeepAlive).Click();
    setup.Item(kLock).Select(L"Serializable");
    setup.Push(L"OK");

    EXPECT_BECOMES(profiles.Item(IDC_PROFILE_LIST).Items(), std::vector<std::wstring>{L"Sample"});
    auto saved = dts::ReadProfile(L"Sample");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dbms, L"Tst");
    EXPECT_EQ(saved->lock, L"3");
    EXPECT_EQ(saved->dbParm, L"PacketSize='1024',KeepAlive='0',AppName='Korvane'");

    // What is changed back to the driver's default is no longer stored.
    profiles.Item(IDC_PROFILE_EDIT).Click();
    const Control edit = WaitForDialog(L"Database Profile Setup - Tst");
    edit.OfClass(WC_TABCONTROLW).Select(L"Network");
    EXPECT_EQ(edit.Item(kPacketSize).Text(), L"1024");
    EXPECT_FALSE(edit.Item(kKeepAlive).IsChecked());
    EXPECT_EQ(edit.Item(kLock).SelectedItem(), L"Serializable");
    TypeInto(edit.Item(kPacketSize), L"512");
    edit.Item(kLock).Select(L"Read Committed");
    edit.Push(L"OK");
    WaitFor(L"the profile saved", [] { return dts::ReadProfile(L"Sample")->lock.empty(); });
    saved = dts::ReadProfile(L"Sample");
    EXPECT_EQ(saved->dbParm, L"KeepAlive='0',AppName='Korvane'");
    profiles.Push(L"Close");
}

} // namespace
} // namespace kz::test
