// Signing on: the sign-on and database dialogs of a connect with prompting, the password dialog, and the commands
// that the administration adds to the host's menu.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/connection_cache.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/shared/memory.h"
#include "support/text.h"

namespace kz::qvj::admin {

using namespace db;
namespace {

// The limit holds for typing only. Text set by the program is not cut by EM_LIMITTEXT, so a longer
// value filled in by InitSignOn stays whole.
constexpr int kEditLimit = 129;

// Neither the state nor its sign-on record nor the record's caption has to be there; any of them
// missing gives an empty title. An empty string is used because a null title would make
// MessageBoxW show its own default.
std::wstring Caption(const DialogState* state)
{
    return state && state->signOn && state->signOn->caption ? state->signOn->caption : L"";
}

// Null leaves the control as it is, while an empty string would clear it. Setting an edit's text
// this way also raises EN_CHANGE, which is how filled fields reach EnableOkForSignOn.
void SetItem(HWND dialog, int id, const wchar_t* text)
{
    if (text)
        SetDlgItemTextW(dialog, id, text);
}

// The password does not count, as a login may have none. Server "S1" with login "joe" enables OK;
// either of them empty disables it.
void EnableOkForSignOn(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthW(GetDlgItem(dialog, IDC_QVJ_SERVER)) > 0
                                               && GetWindowTextLengthW(GetDlgItem(dialog, IDC_QVJ_LOGIN_ID)) > 0);
}

void InitSignOn(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    // The request carries the address of the sign-on record in its data field. It may be null, and
    // then nothing is filled in.
    state->signOn = reinterpret_cast<tagDBSignOnRecord*>(request->data);
    for (int id : {IDC_QVJ_SERVER, IDC_QVJ_LOGIN_ID, IDC_QVJ_PASSWORD, IDC_QVJ_APPLICATION, IDC_QVJ_HOST})
        SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kEditLimit, 0);
    const tagDBSignOnRecord* signOn = state->signOn;
    if (signOn) {
        const tagDBRequest* earlier = signOn->earlierRequest;
        // Values are offered when there is no earlier request, when the earlier one was for the
        // same DBMS (compared without case), or when the mode is Prefill. Otherwise they would
        // belong to another kind of server, and the fields are left alone.
        if (!earlier || EqualsNoCase(earlier->dbmsName, request->dbmsName) || signOn->mode == signon_mode::Prefill) {
            SetItem(dialog, IDC_QVJ_SERVER, signOn->serverName);
            SetItem(dialog, IDC_QVJ_LOGIN_ID, signOn->logId);
            SetItem(dialog, IDC_QVJ_PASSWORD, signOn->logPass);
            // The request's own connection record comes first, even if its names are null: the
            // fallback to the earlier request looks at whether there is a record, not at what it
            // holds.
            const tagDBConnection* record = request->connection;
            if (!record && earlier)
                record = earlier->connection;
            if (record) {
                SetItem(dialog, IDC_QVJ_APPLICATION, record->appName);
                SetItem(dialog, IDC_QVJ_HOST, record->hostName);
            }
        }
    }
    // OK follows the edits' changes: fields filled here have set it, and with empty ones it stays enabled, so that
    // OK says which of the two is missing.
    SetFocus(GetDlgItem(dialog, IDC_QVJ_SERVER));
    InitDefault(dialog);
}

// The typed application or host name: kept in the connection record and set as the connection's parameter.
void TakeName(HWND dialog, tagDBRequest* request, int id, wchar_t* tagDBConnection::*field, const wchar_t* keyword)
{
    const std::wstring value = ItemText(dialog, id);
    if (request->connection) {
        // A reference to the field itself, so that the new text replaces the pointer in the
        // record. The old text is freed to the request's heap and the new one comes from it, so a
        // name put into these fields elsewhere must come from that heap too.
        wchar_t*& text = request->connection->*field;
        if (text)
            shr_MemFree(request->heap, text);
        text = shr_StrDup(request->heap, value.c_str());
    }
    // The parameter value is put in single quotes, so the typed name billing is set as 'billing',
    // while an empty field sets an empty value without quotes. The joined string is a temporary
    // that lives until the call returns.
    shr_DbParmSet(request, keyword, value.empty() ? L"" : (L"'" + value + L"'").c_str());
}

// Checks the fields, moves them into the request and connects. Each failure returns without ending
// the dialog, so the user can correct the fields and press OK again; only a successful connect
// closes it with IDOK.
void SignOnOk(HWND dialog, DialogState* state)
{
    tagDBRequest* request = state->request;
    const std::wstring caption = Caption(state);
    const std::wstring server = ItemText(dialog, IDC_QVJ_SERVER);
    if (server.empty()) {
        MessageBoxW(dialog, LoadText(IDS_QVJ_INVALID_SERVER).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    const std::wstring login = ItemText(dialog, IDC_QVJ_LOGIN_ID);
    if (login.empty()) {
        MessageBoxW(dialog, LoadText(IDS_QVJ_INVALID_LOGIN_ID).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // Not const, because its characters are overwritten as soon as the request has been given the
    // password.
    std::wstring password = ItemText(dialog, IDC_QVJ_PASSWORD);
    shr_DbSetText(request, &request->serverName, server.c_str());
    shr_DbSetText(request, &request->logId, login.c_str());
    shr_DbSetText(request, &request->logPass, password.c_str());
    std::fill(password.begin(), password.end(), L'\0');
    // TakeName stores a name only in an existing record, so the record has to be made before the
    // two calls below.
    if (!request->connection)
        CreateConnectionRecord(request);
    TakeName(dialog, request, IDC_QVJ_APPLICATION, &tagDBConnection::appName, L"appname");
    TakeName(dialog, request, IDC_QVJ_HOST, &tagDBConnection::hostName, L"host");
    // A failed attempt leaves its code in the request while the dialog stays open. Without this
    // reset the test after Connect could report the earlier failure again.
    request->errorCode = 0;
    // The data field holds the address of the sign-on record. It is put back after Connect and
    // before the error test, so that both outcomes leave the request as the dialog found it.
    const intptr_t signOn = request->data;
    {
        // The inner block ends the wait cursor before a message box can appear.
        WaitCursor wait;
        Connect(request);
    }
    request->data = signOn;
    if (request->errorCode) {
        MessageBoxW(dialog, request->messageText, caption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(dialog, IDOK);
}

// The attribute tables after a change of database: a failure is shown, and the tables are left alone from then on.
void CheckAttributeTables(HWND owner, tagDBRequest* request, const std::wstring& caption)
{
    // Once the flag is set the tables are not tried again for this request, so the two messages
    // below do not come back with each change of database.
    if (request->attributeTablesMissing)
        return;
    request->errorCode = 0;
    EnsureAttributeTables(request);
    if (!request->errorCode)
        return;
    // Two messages in a row: first the request's own error text, under a title cut to 40
    // characters, then what it means for the user, under the sign-on caption.
    MessageBoxW(owner, request->messageText, LoadText(IDS_QVJ_EXTEND_CATALOG).substr(0, 40).c_str(),
                MB_OK | MB_ICONERROR);
    MessageBoxW(owner, LoadText(IDS_QVJ_CATALOG_UNAVAILABLE).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    request->attributeTablesMissing = 1;
    // Missing attribute tables do not undo the change of database. The code must be cleared, since
    // ConnectWithPrompt takes any code left after the database dialog for a failed dialog and
    // would disconnect.
    request->errorCode = 0;
    request->messageText[0] = 0;
}

void InitDatabaseDialog(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    state->signOn = reinterpret_cast<tagDBSignOnRecord*>(request->data);
    std::vector<std::wstring> names;
    // Without the names there is nothing to choose from. Ending the dialog while it is being
    // initialized closes it before it is shown, and the result 0 together with the code tells
    // ConnectWithPrompt that it failed.
    if (!DatabaseNames(request, &names)) {
        request->errorCode = error::Failed;
        EndDialog(dialog, 0);
        return;
    }
    HWND list = GetDlgItem(dialog, IDC_QVJ_DATABASES);
    for (const std::wstring& name : names)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    bool selected = false;
    // The request's current database is preselected if the list has it. The search runs over the
    // whole list (-1) and ignores case, so a request naming SALES finds sales.
    if (request->databaseName && *request->databaseName) {
        const LRESULT found = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(request->databaseName));
        if (found != LB_ERR) {
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            selected = true;
        }
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the button has to be set here. Later picks by the
    // user enable it in Qvc5_DatabaseProcCommand.
    EnableWindow(GetDlgItem(dialog, IDOK), selected);
    InitDefault(dialog);
}

// Runs for OK and for a double click in the list. A failed switch is shown and leaves the dialog
// open for another choice.
void DatabaseOk(HWND dialog, DialogState* state)
{
    tagDBRequest* request = state->request;
    const std::wstring name = SelectedText(dialog, IDC_QVJ_DATABASES);
    if (name.empty())
        return;
    const std::wstring caption = Caption(state);
    {
        WaitCursor wait;
        // The switch takes only the request, so the name chosen has to be in databaseName before
        // the call.
        shr_DbSetText(request, &request->databaseName, name.c_str());
        request->errorCode = 0;
        qvj::UseDatabase(request);
        if (!request->errorCode) {
            // Done only after a successful switch, and before EnsureCatalog, so that what was kept
            // for the former database is given up first. A failure of EnsureCatalog is shown below
            // just like a failed switch.
            ForgetCatalog(request->connection);
            EnsureCatalog(request);
        }
    }
    if (request->errorCode) {
        MessageBoxW(dialog, request->messageText, caption.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    CheckAttributeTables(dialog, request, caption);
    EndDialog(dialog, IDOK);
}

// What the password dialog works on. It owns neither pointer and lives on the stack of
// ChangePasswordDialog, which is enough because that function waits until the dialog has ended.
struct PasswordDialogParm {
    tagDBRequest* request;
    LoginEntry* login;
};

// Names the window property that holds the PasswordDialogParm pointer. Both ways of closing the
// dialog remove it, and a message that finds no property is left unhandled.
constexpr wchar_t kPasswordProperty[] = L"QVCPW";

void PasswordOk(HWND dialog, PasswordDialogParm* parm)
{
    tagDBRequest* request = parm->request;
    const std::wstring caption = LoadText(IDS_QVJ_PASSWORD_ERROR);
    std::wstring password = ItemText(dialog, IDC_QVJ_PASSWORD).substr(0, 61);
    std::wstring confirmed = ItemText(dialog, IDC_QVJ_CONFIRM).substr(0, 61);
    // Nothing is sent to the server when the two entries differ; both are emptied, so that the
    // user types the pair again.
    if (password != confirmed) {
        MessageBoxW(dialog, LoadText(IDS_QVJ_PASSWORDS_DIFFER).c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        SetDlgItemTextW(dialog, IDC_QVJ_PASSWORD, L"");
        SetDlgItemTextW(dialog, IDC_QVJ_CONFIRM, L"");
        SetFocus(GetDlgItem(dialog, IDC_QVJ_PASSWORD));
        return;
    }
    // Passwords go into the statement as texts and never into the trace.
    std::wstring statement = L"sp_password ";
    // The first argument of sp_password is the password of whoever is signed on, even when another
    // login's password is changed. An empty password is passed as the word null, not as an empty
    // text: with none before, the statement begins sp_password null, followed by the new password
    // and the login name.
    statement += request->logPass && *request->logPass ? QuoteText(request->logPass) : L"null";
    statement += L", ";
    statement += password.empty() ? L"null " : L" " + QuoteText(password);
    statement += L", " + QuoteText(parm->login->name) + L" ";
    bool done;
    {
        WaitCursor wait;
        done = Execute(request, statement, false);
    }
    std::fill(statement.begin(), statement.end(), L'\0');
    std::fill(confirmed.begin(), confirmed.end(), L'\0');
    if (!done) {
        // The dialog stays open, whatever the password typed.
        MessageBoxW(dialog, request->messageText, caption.c_str(), MB_OK | MB_ICONERROR);
        std::fill(password.begin(), password.end(), L'\0');
        return;
    }
    // A connection kept for the old password must not serve a caller who still gives it.
    db::shr_CmDropLogin(parm->login->name.c_str(), nullptr, kConnectionKind);
    // The request keeps its password for later use, among others as the first argument of the next
    // sp_password. It takes the new one only when the login changed is its own; the names are
    // compared with case.
    if (request->logId && parm->login->name == request->logId)
        shr_DbSetText(request, &request->logPass, password.c_str());
    // A login entry keeps at most 30 characters, the same cut that ChangePasswordDialog makes for
    // its own entry.
    parm->login->password = password.substr(0, 30);
    std::fill(password.begin(), password.end(), L'\0');
    // EndDialog only marks the dialog for closing. The window exists until the dialog procedure
    // returns, so the property can still be removed and the message box can still have it as
    // owner.
    EndDialog(dialog, IDOK);
    RemovePropW(dialog, kPasswordProperty);
    MessageBoxW(dialog, LoadText(IDS_QVJ_PASSWORD_CHANGED_TEXT).c_str(), LoadText(IDS_QVJ_PASSWORD_CHANGED).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

} // namespace

// The record passed here supplies only the owner window. InitDatabaseDialog takes its record from
// request->data, so that field must still hold the record's address at this call.
int DatabaseDialog(tagDBRequest* request, const tagDBSignOnRecord* signOn)
{
    return RunDialog(IDD_QVJ_DATABASE, signOn ? signOn->owner : nullptr, Qvc5_DatabaseProc,
                     reinterpret_cast<LPARAM>(request));
}

int ChangePasswordDialog(tagDBRequest* request, HWND owner, LoginEntry* login)
{
    // Stands in when the caller has no login entry: the request's own login is changed. The entry
    // is gone on return, and PasswordOk passes the new password on through request->logPass.
    LoginEntry own;
    if (!login) {
        own.name = std::wstring(OrEmpty(request->logId)).substr(0, 30);
        own.password = std::wstring(OrEmpty(request->logPass)).substr(0, 30);
        login = &own;
    }
    PasswordDialogParm parm{request, login};
    const int ended =
        RunDialog(IDD_QVJ_CHANGE_PASSWORD, owner, Qvc5_ChangePasswordBoxProc, reinterpret_cast<LPARAM>(&parm));
    // Has an effect only when the local entry was used; with a caller's entry this password is
    // empty.
    std::fill(own.password.begin(), own.password.end(), L'\0');
    return ended;
}

// Request 67.
void ConnectWithPrompt(tagDBRequest* request)
{
    if (!request->connection && !CreateConnectionRecord(request))
        return;
    if (request->errorCode)
        return;
    auto* signOn = reinterpret_cast<tagDBSignOnRecord*>(request->data);
    const bool prefill = signOn && signOn->mode == signon_mode::Prefill;
    HWND owner = signOn ? signOn->owner : nullptr;
    const std::wstring caption = signOn && signOn->caption ? signOn->caption : L"";
    const intptr_t data = request->data;
    // The sign-on dialog is skipped only if login, server and password are all there and the mode
    // is not Prefill. An empty password therefore brings up the dialog, even with the other two
    // given.
    if (request->logId && *request->logId && request->serverName && *request->serverName && request->logPass
        && *request->logPass && !prefill) {
        Connect(request);
    } else {
        const int ended = RunDialog(IDD_QVJ_SIGN_ON, owner, Qvc5_LoginProc, reinterpret_cast<LPARAM>(request));
        // Cancel has set the code already. This covers a dialog that ended with 0 or less and left
        // none, which must not pass for a connection.
        if (ended <= 0 && !request->errorCode)
            request->errorCode = error::Failed;
    }
    request->data = data;
    if (request->errorCode)
        return;
    tagDBConnection* record = request->connection;
    // The dialog counts as failed by either sign: a result of 0 or less, or a code left in the
    // request.
    const auto dialogFailed = [&](int ended) { return ended <= 0 || request->errorCode != 0; };
    // A database already named is used without asking. If that fails, the error is shown and
    // cleared and the user gets the database dialog instead; with Prefill, or without a name, the
    // dialog comes at once.
    if (request->databaseName && *request->databaseName && !prefill) {
        qvj::UseDatabase(request);
        if (request->errorCode) {
            MessageBoxW(owner, request->messageText, caption.c_str(), MB_OK | MB_ICONERROR);
            request->errorCode = 0;
            request->messageText[0] = 0;
            if (dialogFailed(DatabaseDialog(request, signOn))) {
                // Kept over Disconnect, which works on the same request. If the dialog left no
                // code, the request still ends with Failed.
                const int code = request->errorCode;
                Disconnect(request);
                request->errorCode = code ? code : error::Failed;
            }
            request->data = data;
            return;
        }
        ForgetCatalog(record);
        EnsureCatalog(request);
        // Trouble with the catalog does not fail the connect: the database is in use by now, so
        // code and text are dropped.
        request->errorCode = 0;
        request->messageText[0] = 0;
        CheckAttributeTables(owner, request, caption);
    } else if (dialogFailed(DatabaseDialog(request, signOn))) {
        request->data = data;
        // With porthold set, leaving the database dialog is no failure: the connection stays open
        // and the request ends without an error. Otherwise the connection is closed and the
        // request fails with an empty message.
        if (record && record->porthold) {
            request->errorCode = 0;
            request->messageText[0] = 0;
            return;
        }
        Disconnect(request);
        request->errorCode = error::Failed;
        request->messageText[0] = 0;
        return;
    }
    request->data = data;
    if (request->errorCode || !request->connection || request->connection->porthold)
        return;
    // Which of the product's catalog procedures the server has.
    static constexpr std::pair<const wchar_t*, int32_t> kProcedures[] = {
        {L"sp_kz170column", 0x1},    {L"sp_kz170pkcheck", 0x2},   {L"sp_kz170fktable", 0x4},
        {L"sp_kz170procdesc", 0x10}, {L"sp_kz170proclist", 0x20}, {L"sp_kz170text", 0x40},
        {L"sp_kz170table", 0x80},    {L"sp_kz170index", 0x100},   {L"sp_kz170triggerlist", 0x200},
        {L"sp_kz170temptab", 0x400}};
    // A copy of the pointer for the callback; the table needs no capture because it is static. The
    // bits of the procedures found are added to the mask: sp_kz170column and sp_kz170fktable
    // together give 0x1 | 0x4 = 0x5. Names that match the pattern but are not in the table are
    // ignored.
    tagDBConnection* connection = request->connection;
    ListQuery(request, L"select name from olwsystemprocs.dbo.sysobjects where name like 'sp_kz170%'", 1,
              [connection](const std::vector<std::wstring>& row) {
                  for (const auto& [name, bit] : kProcedures)
                      if (row[0] == name)
                          connection->catalogProcMask |= bit;
              });
}

// Request 72.
void AdminMenu(tagDBRequest* request)
{
    // The host passes the menu handle in the argument field; without one there is nothing to add
    // to.
    HMENU menu = reinterpret_cast<HMENU>(request->argument);
    if (!menu)
        return;
    const bool dbo = request->userName && EqualsNoCase(request->userName, L"dbo");
    std::vector<UINT> commands;
    if (dbo)
        commands = {admin_command::MaintainLogins, admin_command::MaintainGroups,   admin_command::MaintainUsers,
                    admin_command::TableSecurity,  admin_command::CommandsSecurity, admin_command::ChangePassword};
    else
        commands = {admin_command::TableSecurity, admin_command::ChangePassword};
    // Each command goes in at position 0, above the one before, so the menu shows them in reverse:
    // for dbo, ChangePassword comes first and MaintainLogins last. The command number is also the
    // id of its text.
    for (UINT command : commands)
        InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, command, LoadText(command).substr(0, 200).c_str());
}

// Request 336: the password of the request's own login.
void ChangeOwnPassword(tagDBRequest* request)
{
    // For this request the data field is the owner window, not a sign-on record as in
    // ConnectWithPrompt.
    ChangePasswordDialog(request, reinterpret_cast<HWND>(request->data), nullptr);
}

} // namespace kz::qvj::admin

using namespace kz;
using namespace kz::qvj;
using namespace kz::qvj::admin;

namespace {
INT_PTR Qvc5_LoginProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if ((id == IDC_QVJ_SERVER || id == IDC_QVJ_LOGIN_ID || id == IDC_QVJ_PASSWORD) && HIWORD(wParam) == EN_CHANGE) {
        EnableOkForSignOn(dialog);
        return 1;
    }
    if (id == IDOK) {
        SignOnOk(dialog, state);
        return 1;
    }
    if (id == IDCANCEL) {
        // Cancelling gives the caller the code Failed with an empty text, so the message of an
        // earlier failed attempt does not remain in the request.
        state->request->messageText[0] = 0;
        state->request->errorCode = db::error::Failed;
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc5_LoginProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitSignOn, 1, Qvc5_LoginProcCommand);
}

namespace {
INT_PTR Qvc5_DatabaseProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if (id == IDC_QVJ_DATABASES) {
        // Any pick by the user is a valid choice, so OK is enabled and stays so.
        if (HIWORD(wParam) == LBN_SELCHANGE)
            EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
        else if (HIWORD(wParam) == LBN_DBLCLK)
            DatabaseOk(dialog, state);
        return 1;
    }
    if (id == IDOK) {
        DatabaseOk(dialog, state);
        return 1;
    }
    if (id == IDCANCEL) {
        state->request->errorCode = db::error::Failed;
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc5_DatabaseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitDatabaseDialog, 1, Qvc5_DatabaseProcCommand);
}

extern "C" INT_PTR CALLBACK Qvc5_ChangePasswordBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* parm = reinterpret_cast<PasswordDialogParm*>(lParam);
        // Only WM_INITDIALOG brings the pointer in lParam. The property keeps it for the commands
        // that follow.
        SetPropW(dialog, kPasswordProperty, reinterpret_cast<HANDLE>(parm));
        SetDlgItemTextW(dialog, IDC_QVJ_LOGIN_ID, parm->login->name.c_str());
        InitDefault(dialog);
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG, or after the property was removed, find null here
    // and go to the default handling.
    auto* parm = static_cast<PasswordDialogParm*>(GetPropW(dialog, kPasswordProperty));
    if (!parm || message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case IDOK: PasswordOk(dialog, parm); return 1;
    case IDCANCEL:
        EndDialog(dialog, 0);
        RemovePropW(dialog, kPasswordProperty);
        return 1;
    default: return 0;
    }
}
