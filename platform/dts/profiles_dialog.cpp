#include "platform/dts/profiles_dialog.h"

#include "kz/shell/message_boxes.h"
#include "platform/dts/connections.h"
#include "platform/dts/db_parm.h"
#include "platform/dts/development_connection.h"
#include "platform/dts/profile_setup.h"
#include "platform/dts/profile_store.h"
#include "platform/dts/resource_ids.h"
#include "support/list_view.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz::dts {
namespace {

enum Column { NameColumn, DbmsColumn, ConnectionColumn };

// Where a profile connects to, as far as that may be shown.
std::wstring Destination(const Profile& profile)
{
    const std::wstring connectString = DbParmValue(profile.dbParm, L"ConnectString");
    if (!connectString.empty())
        return ShownConnectString(connectString);
    // A server or database name may hold a connect string, with a password: it is shown without.
    const std::wstring server = ShownConnectString(profile.serverName);
    const std::wstring database = ShownConnectString(profile.database);
    if (server.empty())
        return database;
    return database.empty() ? server : server + L" / " + database;
}

class ProfilesDialog final : public KZDialog {
public:
    ProfilesDialog(tagThis* context, const std::wstring& caption)
        : KZDialog(context, ThisModule(), IDD_PROFILES), m_caption(caption)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInit(); return TRUE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam));
        case WM_NOTIFY: return OnNotify(*FromParam<NMHDR>(lParam));
        default: return FALSE;
        }
    }

private:
    ListView List() const { return ListView(Item(IDC_PROFILE_LIST)); }

    void OnInit()
    {
        ListView_SetExtendedListViewStyle(List(), LVS_EX_FULLROWSELECT);
        const RECT area = ClientRect(List());
        const int width = Width(area) - GetSystemMetrics(SM_CXVSCROLL);
        List().AddColumn(LoadText(IDS_COLUMN_PROFILE), width * 2 / 5);
        List().AddColumn(LoadText(IDS_COLUMN_DBMS), width / 6);
        List().AddColumn(LoadText(IDS_COLUMN_CONNECTION), width - width * 2 / 5 - width / 6);
        Fill(DevelopmentProfileName(m_context).value_or(CurrentProfileName()));
    }

    void Fill(const std::wstring& selected)
    {
        const ListView list = List();
        ListView_DeleteAllItems(list);
        for (const std::wstring& name : ProfileNames()) {
            const auto profile = ReadProfile(name);
            if (!profile)
                continue;
            const int row = list.AddRow(name);
            list.SetText(row, DbmsColumn, profile->dbms);
            list.SetText(row, ConnectionColumn, Destination(*profile));
        }
        for (int row = 0; row < list.Count(); ++row) {
            if (EqualsNoCase(list.Text(row), selected))
                list.Select(row);
        }
        if (list.Selected() < 0 && list.Count() > 0)
            list.Select(0);
        UpdateState();
    }

    std::wstring SelectedName() const
    {
        const int row = List().Selected();
        return row < 0 ? L"" : List().Text(row);
    }

    void UpdateState() const
    {
        const bool chosen = !SelectedName().empty();
        for (const int id : {IDC_PROFILE_CONNECT, IDC_PROFILE_EDIT, IDC_PROFILE_TEST, IDC_PROFILE_DELETE})
            EnableItem(id, chosen);
        const auto connected = DevelopmentProfileName(m_context);
        SetItemText(IDC_PROFILE_STATUS,
                    connected ? FormatText(IDS_CONNECTED_TO, *connected) : LoadText(IDS_NOT_CONNECTED));
    }

    INT_PTR OnCommand(int command)
    {
        switch (command) {
        case IDC_PROFILE_CONNECT: ConnectSelected(); return TRUE;
        case IDC_PROFILE_NEW: MakeProfile(); return TRUE;
        case IDC_PROFILE_EDIT: EditSelected(); return TRUE;
        case IDC_PROFILE_TEST: TestSelected(); return TRUE;
        case IDC_PROFILE_DELETE: DeleteSelected(); return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(m_window, command); return TRUE;
        default: return FALSE;
        }
    }

    INT_PTR OnNotify(const NMHDR& notice)
    {
        if (notice.idFrom != IDC_PROFILE_LIST)
            return FALSE;
        if (notice.code == LVN_ITEMCHANGED)
            UpdateState();
        else if (notice.code == NM_DBLCLK && !SelectedName().empty())
            EditSelected();
        else if (notice.code == LVN_KEYDOWN && FromParam<NMLVKEYDOWN>(AsParam(&notice))->wVKey == VK_DELETE)
            DeleteSelected();
        return FALSE;
    }

    std::optional<Profile> Selected() const
    {
        const std::wstring name = SelectedName();
        auto profile = name.empty() ? std::nullopt : ReadProfile(name);
        if (!name.empty() && !profile)
            ShowMessage(m_context, m_window, MB_ICONERROR, IDS_PROFILE_MISSING, name);
        return profile;
    }

    void ConnectSelected()
    {
        const auto profile = Selected();
        if (profile && ConnectDevelopment(m_context, m_window, m_caption, *profile))
            EndDialog(m_window, IDOK);
        else
            UpdateState();
    }

    void MakeProfile()
    {
        Profile profile;
        profile.dbms = KnownInterfaces().front();
        const std::wstring saved = EditProfile(m_context, m_window, profile, true);
        if (!saved.empty())
            Fill(saved);
    }

    void EditSelected()
    {
        if (const auto profile = Selected()) {
            const std::wstring saved = EditProfile(m_context, m_window, *profile, false);
            if (!saved.empty())
                Fill(saved);
        }
    }

    void TestSelected()
    {
        if (const auto profile = Selected())
            TestProfile(m_context, m_window, *profile);
    }

    void DeleteSelected()
    {
        const std::wstring name = SelectedName();
        if (name.empty() || ShowMessage(m_context, m_window, MB_ICONQUESTION | MB_YESNO, IDS_ASK_DELETE, name) != IDYES)
            return;
        if (DevelopmentProfileName(m_context) == name) {
            if (ShowMessage(m_context, m_window, MB_ICONQUESTION | MB_YESNO, IDS_DISCONNECT_FIRST, name) != IDYES)
                return;
            DisconnectDevelopment(m_context);
        }
        DeleteProfile(name);
        Fill(L"");
    }

    std::wstring m_caption;
};

} // namespace

int ShowProfilesDialog(tagThis* context, HWND owner, const std::wstring& caption)
{
    ProfilesDialog dialog(context, caption);
    dialog.SetOwner(owner);
    return static_cast<int>(dialog.DoModal());
}

} // namespace kz::dts
