#include "platform/dts/profile_setup.h"

#include "kz/shell/message_boxes.h"
#include "platform/dts/connections.h"
#include "platform/dts/db_parm.h"
#include "platform/dts/driver_pages.h"
#include "platform/dts/login_dialog.h"
#include "platform/dts/resource_ids.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <memory>

namespace kz::dts {
namespace {

constexpr wchar_t kConnectString[] = L"ConnectString";

class ConnectionPage final : public KZDialog {
public:
    ConnectionPage(tagThis* context, Profile& profile, std::wstring originalName, DriverPages& driverPages)
        : KZDialog(context, ThisModule(), IDD_PROFILE_CONNECTION),
          m_profile(profile),
          m_originalName(std::move(originalName)),
          m_driverPages(driverPages)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: return OnCommand(wParam);
        case WM_NOTIFY: return OnNotify(*FromParam<NMHDR>(lParam));
        default: return FALSE;
        }
    }

private:
    void OnInit()
    {
        SetItemText(IDC_SETUP_NAME, m_profile.name);
        for (const std::wstring& dbms : KnownInterfaces())
            SendItem(IDC_SETUP_DBMS, CB_ADDSTRING, 0, AsParam(dbms.c_str()));
        SetItemText(IDC_SETUP_DBMS, m_profile.dbms);
        SetItemText(IDC_SETUP_SERVER, m_profile.serverName);
        SetItemText(IDC_SETUP_LOGID, m_profile.logId);
        SetItemText(IDC_SETUP_PASSWORD, m_profile.logPassword);
        SetItemText(IDC_SETUP_DATABASE, m_profile.database);
        SetItemText(IDC_SETUP_CONNECT_STRING, DbParmValue(m_profile.dbParm, kConnectString));
        SetItemText(IDC_SETUP_DBPARM, WithoutDbParmValue(m_profile.dbParm, kConnectString));
        SetChecked(IDC_SETUP_AUTOCOMMIT, m_profile.autoCommit);
        SetChecked(IDC_SETUP_PROMPT, m_profile.prompt);
    }

    INT_PTR OnCommand(WPARAM wParam)
    {
        if (LOWORD(wParam) == IDC_SETUP_DBMS && (HIWORD(wParam) == CBN_SELENDOK || HIWORD(wParam) == CBN_KILLFOCUS)) {
            // The text is the chosen item's only after the notice.
            PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(IDC_SETUP_DBMS, kInterfaceChosen), 0);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_SETUP_DBMS && HIWORD(wParam) == kInterfaceChosen) {
            SwitchInterface();
            return TRUE;
        }
        if (LOWORD(wParam) != IDC_SETUP_TEST)
            return FALSE;
        Profile tried = m_profile;
        Read(tried);
        TestProfile(m_context, m_window, tried);
        return TRUE;
    }

    void SwitchInterface()
    {
        Profile current = m_profile;
        Read(current);
        if (Trim(current.dbms).empty())
            return;
        const HWND sheet = GetParent(m_window);
        PropSheet_SetTitle(sheet, 0, FormatText(IDS_SETUP_CAPTION, current.dbms).c_str());
        m_driverPages.SwitchInterface(sheet, current);
    }

    INT_PTR OnNotify(const NMHDR& notice)
    {
        switch (notice.code) {
        case PSN_KILLACTIVE: return Reply(!Validate());
        case PSN_APPLY: Read(m_profile); return Reply(PSNRET_NOERROR);
        default: return FALSE;
        }
    }

    bool Validate() const
    {
        const std::wstring name(Trim(ItemText(IDC_SETUP_NAME)));
        if (!IsValidProfileName(name)) {
            ShowMessage(m_context, m_window, MB_ICONERROR, IDS_BAD_NAME);
            FocusItem(IDC_SETUP_NAME);
            return false;
        }
        if (!EqualsNoCase(name, m_originalName) && ProfileExists(name)
            && ShowMessage(m_context, m_window, MB_ICONQUESTION | MB_YESNO, IDS_ASK_REPLACE, name) != IDYES) {
            FocusItem(IDC_SETUP_NAME);
            return false;
        }
        return true;
    }

    void Read(Profile& profile) const
    {
        profile.name = Trim(ItemText(IDC_SETUP_NAME));
        profile.dbms = Trim(ItemText(IDC_SETUP_DBMS));
        profile.serverName = ItemText(IDC_SETUP_SERVER);
        profile.logId = ItemText(IDC_SETUP_LOGID);
        profile.logPassword = ItemText(IDC_SETUP_PASSWORD);
        profile.database = ItemText(IDC_SETUP_DATABASE);
        // The connect string comes first, where a reader looks for it.
        const std::wstring connect =
            WithDbParmValue(L"", kConnectString, std::wstring(Trim(ItemText(IDC_SETUP_CONNECT_STRING))));
        const std::wstring others = WithoutDbParmValue(ItemText(IDC_SETUP_DBPARM), kConnectString);
        profile.dbParm = connect + (connect.empty() || others.empty() ? L"" : L",") + others;
        profile.autoCommit = IsChecked(IDC_SETUP_AUTOCOMMIT);
        profile.prompt = IsChecked(IDC_SETUP_PROMPT);
    }

    // A notification code of this page's own.
    static constexpr WORD kInterfaceChosen = 0x7F01;

    Profile& m_profile;
    std::wstring m_originalName;
    DriverPages& m_driverPages;
};

} // namespace

std::vector<std::wstring> KnownInterfaces()
{
    return {L"ODBC"};
}

bool TestProfile(tagThis* context, HWND owner, Profile profile)
{
    if (NeedsLogin(profile) && !AskLogin(context, owner, L"", profile))
        return false;
    const Attempt attempt = [&] {
        const WaitCursor wait;
        return Connect(context, profile);
    }();
    if (!attempt.connection) {
        ShowMessage(context, owner, MB_ICONERROR, IDS_CONNECT_FAILED, profile.name, attempt.message);
        return false;
    }
    Disconnect(attempt.connection);
    ShowMessage(context, owner, MB_ICONINFORMATION, IDS_TEST_SUCCEEDED, profile.name);
    return true;
}

// The pages' tabs stay in one row, which scrolls when an interface brings more pages than the sheet is wide; the
// page shown first moves up to the row's height.
int CALLBACK OneTabRow(HWND sheet, UINT message, LPARAM)
{
    if (message != PSCB_INITIALIZED)
        return 0;
    const HWND tabs = PropSheet_GetTabControl(sheet);
    SetWindowLongPtrW(tabs, GWL_STYLE, GetWindowLongPtrW(tabs, GWL_STYLE) & ~static_cast<LONG_PTR>(TCS_MULTILINE));
    if (const HWND page = PropSheet_GetCurrentPageHwnd(sheet)) {
        RECT area{};
        GetClientRect(tabs, &area);
        TabCtrl_AdjustRect(tabs, FALSE, &area);
        MapWindowPoints(tabs, sheet, reinterpret_cast<POINT*>(&area), 2);
        SetWindowPos(page, nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

std::wstring EditProfile(tagThis* context, HWND owner, const Profile& profile, bool isNew)
{
    Profile edited = profile;
    const std::wstring originalName = isNew ? L"" : profile.name;
    DriverPages driverPages(context, edited);
    ConnectionPage connection(context, edited, originalName, driverPages);
    std::vector<PROPSHEETPAGEW> pages = {connection.AsPropertyPage()};
    driverPages.AddPages(pages);

    const std::wstring caption = FormatText(IDS_SETUP_CAPTION, profile.dbms.empty() ? L"ODBC" : profile.dbms);
    if (ShowPropertySheet(owner, caption, pages, PSH_NOAPPLYNOW, 0, OneTabRow) <= 0)
        return L"";
    driverPages.Apply(edited);
    if (FAILED(WriteProfile(edited))) {
        ShowMessage(context, owner, MB_ICONERROR, IDS_CANNOT_PROTECT);
        return L"";
    }
    if (!originalName.empty() && !EqualsNoCase(originalName, edited.name)) {
        const bool wasCurrent = EqualsNoCase(CurrentProfileName(), originalName);
        DeleteProfile(originalName);
        if (wasCurrent)
            SetCurrentProfileName(edited.name);
    }
    return edited.name;
}

} // namespace kz::dts
