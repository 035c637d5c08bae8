// The server database interface's pages in the database profile dialog of the environment.

#include "dbdriver/resource_ids.h"
#include "kz/runtime/commands.h"
#include "kz/shell/workspace.h"
#include "platform/dts/profile_store.h"
#include "platform/dts/resource_ids.h"
#include "support/text.h"
#include "tests/harness/ide.h"
#include "tests/harness/looks.h"

namespace kz::test {
namespace {

// The click gives the control the focus and Ctrl+A selects what it holds, so the typed text
// replaces the old value instead of joining it. A field on a tab page is typed into after that
// page has been selected.
void TypeInto(const Control& control, const std::wstring& text)
{
    control.Click();
    Press('A', {VK_CONTROL});
    Type(text);
}

TEST(QvjProfilePages, EditTheInterfacesParametersWithTheirOwnControls)
{
    Ide ide;
    CheckFirstTimeUser(nullptr, L"kz170");
    // ReadProfile on Server is later taken as the sign that OK has saved, so a profile of that
    // name left by an earlier run has to go first.
    for (const std::wstring& name : dts::ProfileNames())
        dts::DeleteProfile(name);
    ide.Start();
    ide.Command(cmd::DatabaseProfile);
    const Control profiles = WaitForDialog(L"Database Profiles");
    profiles.Item(IDC_PROFILE_NEW).Click();
    const Control setup = WaitForDialog(L"Database Profile Setup");
    TypeInto(setup.Item(IDC_SETUP_NAME), L"Server");
    // The tab character at the end leaves the DBMS field, and the title with QVJ in it is waited
    // for before the tabs are counted.
    TypeInto(setup.Item(IDC_SETUP_DBMS), L"QVJ\t");
    EXPECT_BECOMES(setup.Text(), L"Database Profile Setup - QVJ");
    const Control tabs = setup.OfClass(WC_TABCONTROLW);
    // Two pages named Connection and the eight named in the loop below make ten.
    EXPECT_BECOMES(tabs.Items().size(), 10u);
    // All the tabs in one row, which scrolls.
    EXPECT_EQ(tabs.Send(TCM_GETROWCOUNT), 1);
    // The environment's own Connection page comes first; the interface's pages follow it, its own Connection page
    // first. Its tab bears the same name, and stands between the first and Regional Settings.
    const POINT first = tabs.ItemPoint(L"Connection"), third = tabs.ItemPoint(L"Regional Settings");
    // A choice by name could not tell the two Connection tabs apart, so the click goes midway
    // between the neighbours: with points at x 40 and 200 it lands at 120. The index checked next
    // counts from 0, so 1 is the second tab.
    ClickAt({(first.x + third.x) / 2, first.y});
    EXPECT_BECOMES(tabs.Send(TCM_GETCURSEL), 1);
    EXPECT_TRUE(IsWindowVisible(setup.Item(IDC_QVJ_CONNECTION_PROFILE)));
    LookAt(setup, L"qvj_profile_Connection");
    for (const wchar_t* page : {L"Syntax", L"Network", L"Security", L"Directory Services", L"Corvex",
                                L"Regional Settings", L"System", L"Transaction"}) {
        tabs.Select(page);
        EXPECT_BECOMES(tabs.SelectedItem(), page);
        LookAt(setup, std::wstring(L"qvj_profile_") + ReplaceAll(page, L" ", L"_"));
    }

    tabs.Select(L"Transaction");
    const Control cursorType = setup.Item(IDC_QVJ_TRANSACTION_CURSORTYPE);
    EXPECT_EQ(cursorType.SelectedItem(), L"Cursor Non Scrollable");
    cursorType.Select(L"Cursor Scrollable InSensitive");
    tabs.Select(L"Syntax");
    setup.Item(IDC_QVJ_SYNTAX_OJSYNTAX).Select(L"KZ");
    tabs.Select(L"Security");
    TypeInto(setup.Item(IDC_QVJ_SECURITY_SEC_SESS_TIMEOUT), L"30");
    TypeInto(setup.Item(IDC_QVJ_SECURITY_SEC_CRED_TIMEOUT), L"none");
    tabs.Select(L"System");
    // The box starts ticked, so the click further down clears it, and the stored criteria then
    // list TABLE and SYSTEM TABLE without views.
    EXPECT_TRUE(setup.Item(IDC_QVJ_SYSTEM_INCLUDE_VIEWS).IsChecked());
    TypeInto(setup.Item(IDC_QVJ_SYSTEM_TABLE_NAME), L"t%");
    TypeInto(setup.Item(IDC_QVJ_SYSTEM_TABLE_OWNER), L"dbo");
    setup.Item(IDC_QVJ_SYSTEM_INCLUDE_VIEWS).Click();
    tabs.Select(L"Corvex");
    EXPECT_FALSE(setup.Item(IDC_QVJ_CORVEX_CACHE_NAME).IsEnabled());
    setup.Item(IDC_QVJ_CORVEX_GETCONNECTIONOPTION).Select(L"OCZ_CM_WAIT");
    setup.Push(L"OK");

    // Reading the optional below is valid once the store holds the profile, so the test waits for
    // that rather than for the dialog to close.
    WaitFor(L"the profile saved", [] { return dts::ReadProfile(L"Server").has_value(); });
    // A number is stored in one pair of quotes, '30', while none gets quotes of its own that are
    // doubled inside the outer pair: '''none'''.
    const std::wstring parameters = dts::ReadProfile(L"Server")->dbParm;
    for (const wchar_t* stored :
         {L"CursorType='ScrollInsensitive'", L"OJSyntax='KZ'", L"Sec_Sess_Timeout='30'", L"Sec_Cred_Timeout='''none'''",
          L"GetConnectionOption='OCZ_CM_WAIT'", L"TableCriteria='t%,dbo,\"''''TABLE'''', ''''SYSTEM TABLE''''\"'"})
        EXPECT_NE(parameters.find(stored), std::wstring::npos) << stored << " in " << parameters;
    // Defaults are not stored.
    EXPECT_EQ(parameters.find(L"ReleaseConnectionOption"), std::wstring::npos) << parameters;

    // Opened again, the stored table criteria show as they were chosen.
    profiles.Item(IDC_PROFILE_LIST).Select(L"Server");
    profiles.Item(IDC_PROFILE_EDIT).Click();
    const Control again = WaitForDialog(L"Database Profile Setup");
    again.OfClass(WC_TABCONTROLW).Select(L"System");
    EXPECT_EQ(again.Item(IDC_QVJ_SYSTEM_TABLE_NAME).Text(), L"t%");
    EXPECT_EQ(again.Item(IDC_QVJ_SYSTEM_TABLE_OWNER).Text(), L"dbo");
    EXPECT_TRUE(again.Item(IDC_QVJ_SYSTEM_INCLUDE_TABLES).IsChecked());
    EXPECT_FALSE(again.Item(IDC_QVJ_SYSTEM_INCLUDE_VIEWS).IsChecked());
    EXPECT_TRUE(again.Item(IDC_QVJ_SYSTEM_INCLUDE_SYSTEM).IsChecked());
    again.Push(L"Cancel");
    profiles.Push(L"Close");
}

} // namespace
} // namespace kz::test
