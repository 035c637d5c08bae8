// Maintain Logins and Create Login: the server's logins, made, dropped and given new passwords.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "support/text.h"

namespace kz::qvj::admin {

using namespace db;
namespace {

constexpr int kTypedNameLimit = 17;

void EnableLoginActions(HWND dialog, bool selected, const std::wstring& name = {})
{
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_CHANGE_PASSWORD), selected);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_LOGIN), selected && name != L"sa" && name != L"probe");
}

void InitLogins(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    EnableLoginActions(dialog, false);
    HWND list = GetDlgItem(dialog, IDC_QVJ_LOGINS);
    {
        WaitCursor wait;
        const bool read =
            ListQuery(request, L"select name from master.dbo.syslogins ", 1, [&](const std::vector<std::wstring>& row) {
                state->loginsLoaded = true;
                state->logins.push_back({row[0], {}});
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row[0].c_str()));
            });
        if (!read)
            ShowAdminError(dialog, request);
    }
    InitDefault(dialog);
}

int FindLogin(const DialogState* state, const std::wstring& name)
{
    for (size_t i = 0; i < state->logins.size(); ++i)
        if (state->logins[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void DeleteLogin(HWND dialog, DialogState* state)
{
    if (state->selectedLogin < 0)
        return;
    tagDBRequest* request = state->request;
    bool done;
    {
        WaitCursor wait;
        done = Execute(request, L"sp_droplogin " + QuoteName(state->logins[state->selectedLogin].name));
    }
    if (!done) {
        ShowAdminError(dialog, request);
        return;
    }
    state->logins.erase(state->logins.begin() + state->selectedLogin);
    state->selectedLogin = -1;
    HWND list = GetDlgItem(dialog, IDC_QVJ_LOGINS);
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(SendMessageW(list, LB_GETCURSEL, 0, 0)), 0);
    EnableLoginActions(dialog, false);
}

void NewLogin(HWND dialog, DialogState* state)
{
    if (RunDialog(IDD_QVJ_NEW_LOGIN, dialog, Qvc5_NewLoginBoxProc, 0) != IDOK || state->selectedLogin < 0)
        return;
    const std::wstring& name = state->logins[state->selectedLogin].name;
    HWND list = GetDlgItem(dialog, IDC_QVJ_LOGINS);
    const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    EnableLoginActions(dialog, true, name);
}

void CreateLogin(HWND dialog, DialogState* state)
{
    tagDBRequest* request = state->request;
    std::wstring password = ItemText(dialog, IDC_QVJ_PASSWORD).substr(0, 61);
    std::wstring again = ItemText(dialog, IDC_QVJ_CONFIRM).substr(0, 61);
    const bool same = password == again;
    std::fill(again.begin(), again.end(), L'\0');
    if (!same) {
        std::fill(password.begin(), password.end(), L'\0');
        MessageBoxW(dialog, LoadText(IDS_QVJ_PASSWORDS_DIFFER).c_str(), LoadText(IDS_QVJ_ADMIN_CAPTION).c_str(),
                    MB_OK | MB_ICONERROR);
        SetDlgItemTextW(dialog, IDC_QVJ_PASSWORD, L"");
        SetDlgItemTextW(dialog, IDC_QVJ_CONFIRM, L"");
        SetFocus(GetDlgItem(dialog, IDC_QVJ_PASSWORD));
        return;
    }
    LoginEntry login{ItemText(dialog, IDC_QVJ_LOGIN_ID), password};
    std::wstring statement = L"sp_addlogin " + QuoteName(login.name);
    if (!password.empty())
        statement += L", " + QuoteText(password);
    std::fill(password.begin(), password.end(), L'\0');
    bool done;
    {
        WaitCursor wait;
        done = Execute(request, statement, false);
    }
    std::fill(statement.begin(), statement.end(), L'\0');
    if (!done) {
        std::fill(login.password.begin(), login.password.end(), L'\0');
        ShowAdminError(dialog, request);
        return;
    }
    state->logins.push_back(std::move(login));
    state->selectedLogin = static_cast<int>(state->logins.size()) - 1;
    EndDialog(dialog, IDOK);
}

} // namespace
} // namespace kz::qvj::admin

using namespace kz;
using namespace kz::qvj;
using namespace kz::qvj::admin;

namespace {
INT_PTR Qvc5_LoginBoxProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_QVJ_LOGINS:
        if (HIWORD(wParam) == LBN_SELCHANGE) {
            const std::wstring name = SelectedText(dialog, IDC_QVJ_LOGINS);
            state->selectedLogin = FindLogin(state, name);
            EnableLoginActions(dialog, state->selectedLogin >= 0, name);
        }
        return 1;
    case IDC_QVJ_NEW_LOGIN: NewLogin(dialog, state); return 1;
    case IDC_QVJ_DELETE_LOGIN: DeleteLogin(dialog, state); return 1;
    case IDC_QVJ_CHANGE_PASSWORD:
        if (state->selectedLogin >= 0)
            ChangePasswordDialog(state->request, dialog, &state->logins[state->selectedLogin]);
        return 1;
    case IDCANCEL: EndDialog(dialog, 0); return 1;
    default: return 0;
    }
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc5_LoginBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitLogins, 1, Qvc5_LoginBoxProcCommand);
}

extern "C" INT_PTR CALLBACK Qvc5_NewLoginBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static const ChildDialog child{[](HWND dialog, DialogState*) {
                                       SendDlgItemMessageW(dialog, IDC_QVJ_LOGIN_ID, EM_LIMITTEXT, kTypedNameLimit, 0);
                                       SendDlgItemMessageW(dialog, IDC_QVJ_PASSWORD, EM_LIMITTEXT, kTypedNameLimit, 0);
                                   },
                                   IDC_QVJ_LOGIN_ID, CreateLogin, nullptr};
    return ChildDialogFrame(dialog, message, wParam, child);
}
