// Maintain Groups and Maintain Users, with their Create Group, Create User and Change Group dialogs: the groups
// and users of one database at a time.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/shared/memory.h"
#include "support/text.h"

namespace kz::qvj::admin {

using namespace db;
namespace {

// Limits what is typed as a group or user name. A login name that NewUserCommand puts into the
// field by program is not cut by it.
constexpr int kTypedNameLimit = 17;

// The row's position is not returned. NewGroup and AddUser need it to select the new row, so they
// send LB_ADDSTRING themselves.
void Add(HWND list, const std::wstring& text)
{
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FillDatabases(HWND dialog, DialogState* state)
{
    std::vector<std::wstring> names;
    // A failure is shown and the list stays empty; the dialog remains open and can only be closed
    // by the user.
    if (!DatabaseNames(state->request, &names)) {
        ShowAdminError(dialog, state->request);
        return;
    }
    HWND list = GetDlgItem(dialog, IDC_QVJ_DATABASE_NAMES);
    for (const std::wstring& name : names)
        Add(list, name);
}

// Fills the list with the groups of the database in use; false when they could not be read (shown).
bool FillGroups(HWND dialog, DialogState* state, HWND list)
{
    // The list is filled with drawing turned off, to avoid flicker. Drawing has to be turned on
    // again on every path, so a failed read is reported only at the end, after the names that did
    // arrive have been added.
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    std::vector<std::wstring> groups;
    bool read;
    {
        WaitCursor wait;
        read = GroupNames(state->request, &groups);
    }
    for (const std::wstring& group : groups)
        Add(list, group);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    if (!read)
        ShowAdminError(dialog, state->request);
    return read;
}

bool LoadUsers(HWND dialog, DialogState* state, bool skipOwn)
{
    // selectedUser is an index into users, so the two are reset together; an old index would point
    // at another user or past the end. After a failed read no user is selected either.
    state->users.clear();
    state->selectedUser = -1;
    bool read;
    {
        WaitCursor wait;
        read = ReadUsers(state->request, skipOwn, &state->users);
    }
    if (!read)
        ShowAdminError(dialog, state->request);
    return read;
}

// Switches to the database picked; a failure is shown.
bool UseDatabaseShown(HWND dialog, DialogState* state)
{
    bool used;
    {
        WaitCursor wait;
        used = UseDatabase(state->request, state->database);
    }
    if (!used)
        ShowAdminError(dialog, state->request);
    return used;
}

// Both dialogs go back to the request's own database when they close.
void Close(HWND dialog, DialogState* state)
{
    // Comes before EndDialog, so that the code that opened the dialog gets the request back in its
    // own database and not in the one last picked here.
    UseOwnDatabase(state->request);
    EndDialog(dialog, 0);
}

// Maintain Groups

void GroupDatabaseChanged(HWND dialog, DialogState* state)
{
    state->database = SelectedText(dialog, IDC_QVJ_DATABASE_NAMES);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_NEW_GROUP), TRUE);
    // The switch has to come first, because the groups and users below are read from the database
    // in use.
    if (!UseDatabaseShown(dialog, state)) {
        EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP), FALSE);
        return;
    }
    FillGroups(dialog, state, GetDlgItem(dialog, IDC_QVJ_GROUPS));
    SendDlgItemMessageW(dialog, IDC_QVJ_NAMES, LB_RESETCONTENT, 0, 0);
    // The users are read once for each database picked. GroupChanged then filters this list for a
    // group's members without asking the server again.
    LoadUsers(dialog, state, true);
    // Refilling the list has dropped its selection, so there is no group to delete until one is
    // picked.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP), FALSE);
}

void GroupChanged(HWND dialog, DialogState* state)
{
    state->groupName = SelectedText(dialog, IDC_QVJ_GROUPS);
    HWND members = GetDlgItem(dialog, IDC_QVJ_NAMES);
    SendMessageW(members, WM_SETREDRAW, FALSE, 0);
    SendMessageW(members, LB_RESETCONTENT, 0, 0);
    int count = 0;
    // The members are the loaded users whose group has exactly the selected name; their number
    // decides below whether the group may be deleted.
    for (const UserEntry& user : state->users)
        if (user.group == state->groupName) {
            Add(members, user.user);
            ++count;
        }
    SendMessageW(members, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(members, nullptr, TRUE);
    // Only an empty group other than public can be deleted. A group with one member leaves the
    // button disabled, and so does having no group selected.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP),
                 !state->groupName.empty() && !IsPublic(state->groupName) && count == 0);
}

void NewGroup(HWND dialog, DialogState* state)
{
    // The child dialog gets no parameter. CreateGroup leaves the new name in the shared state's
    // groupName, where it is read below, but only after IDOK.
    if (RunDialog(IDD_QVJ_NEW_GROUP, dialog, Qvc7_NewGroupBoxProc, 0) != IDOK)
        return;
    HWND list = GetDlgItem(dialog, IDC_QVJ_GROUPS);
    // The list box returns the row where the name went, which need not be the last one if the list
    // is sorted.
    const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state->groupName.c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Selecting by program sends no LBN_SELCHANGE, so GroupChanged does not run. What it would do
    // is done here: a new group has no members, so its list is empty and it can be deleted.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP), TRUE);
    SendDlgItemMessageW(dialog, IDC_QVJ_NAMES, LB_RESETCONTENT, 0, 0);
}

void DeleteGroup(HWND dialog, DialogState* state)
{
    HWND list = GetDlgItem(dialog, IDC_QVJ_GROUPS);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return;
    bool done;
    {
        WaitCursor wait;
        // The name comes from the selected row itself. The row is removed only after the server
        // has dropped the group, so a refusal leaves the list as it was.
        done = Execute(state->request, L"sp_dropgroup " + QuoteName(ListText(list, static_cast<int>(index))));
    }
    if (!done) {
        ShowAdminError(dialog, state->request);
        return;
    }
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP), FALSE);
}

void InitGroups(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    // Both buttons wait for a database: New Group is enabled when one is picked, Delete Group only
    // once a suitable group is selected or created.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_GROUP), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_NEW_GROUP), FALSE);
    InitDefault(dialog);
    FillDatabases(dialog, state);
    LoadUsers(dialog, state, true);
}

// Maintain Users

void UserDatabaseChanged(HWND dialog, DialogState* state)
{
    state->database = SelectedText(dialog, IDC_QVJ_DATABASE_NAMES);
    SetDlgItemTextW(dialog, IDC_QVJ_GROUP_NAME, L"");
    // The users are read only if the switch succeeded. If either step fails, all three buttons are
    // disabled, as there is no valid user list to work on.
    if (!UseDatabaseShown(dialog, state) || !LoadUsers(dialog, state, false)) {
        for (int id : {IDC_QVJ_ADD_USER, IDC_QVJ_DELETE_USER, IDC_QVJ_CHANGE_GROUP})
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        return;
    }
    HWND names = GetDlgItem(dialog, IDC_QVJ_NAMES);
    SendMessageW(names, LB_RESETCONTENT, 0, 0);
    for (const UserEntry& user : state->users)
        Add(names, user.user);
    // Adding needs only a database. Deleting and changing the group need a selected user, and
    // refilling the list has just dropped the selection.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_ADD_USER), TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_USER), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_CHANGE_GROUP), FALSE);
}

void SelectUser(HWND dialog, DialogState* state, const std::wstring& name)
{
    state->selectedUser = -1;
    // The user is looked up by name because a row's number in the list box need not be its index
    // in users. For a name that is not found the index stays -1, the group is shown empty and both
    // buttons are disabled.
    for (size_t i = 0; i < state->users.size(); ++i)
        if (state->users[i].user == name)
            state->selectedUser = static_cast<int>(i);
    const bool found = state->selectedUser >= 0;
    SetDlgItemTextW(dialog, IDC_QVJ_GROUP_NAME, found ? state->users[state->selectedUser].group.c_str() : L"");
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_CHANGE_GROUP), found);
    // dbo and guest cannot be deleted from here, though their group can be changed.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_USER), found && name != L"dbo" && name != L"guest");
}

void AddUser(HWND dialog, DialogState* state)
{
    // CreateUser has appended the new user to the shared list and made it the selected one before
    // it ends with IDOK, so its name can be taken from there.
    if (RunDialog(IDD_QVJ_NEW_USER, dialog, Qvc7_NewUserBoxProc, 0) != IDOK || state->selectedUser < 0)
        return;
    const std::wstring name = state->users[state->selectedUser].user;
    HWND names = GetDlgItem(dialog, IDC_QVJ_NAMES);
    const LRESULT at = SendMessageW(names, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(names, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Setting the selection by program sends no notification, so the group shown and the buttons
    // are brought up to date by this call.
    SelectUser(dialog, state, name);
}

void DeleteUser(HWND dialog, DialogState* state)
{
    if (state->selectedUser < 0)
        return;
    bool done;
    {
        WaitCursor wait;
        done = Execute(state->request, L"sp_dropuser " + QuoteName(state->users[state->selectedUser].user));
    }
    if (!done) {
        ShowAdminError(dialog, state->request);
        return;
    }
    HWND names = GetDlgItem(dialog, IDC_QVJ_NAMES);
    // The row and the entry are removed by separate indexes, since their orders can differ. With
    // users b, a and a sorted list a, b, deleting b removes row 1 of the list but entry 0 of
    // users.
    SendMessageW(names, LB_DELETESTRING, static_cast<WPARAM>(SendMessageW(names, LB_GETCURSEL, 0, 0)), 0);
    state->users.erase(state->users.begin() + state->selectedUser);
    // Erasing moves the later entries down by one, so the old index would now mean the next user.
    state->selectedUser = -1;
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_DELETE_USER), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_CHANGE_GROUP), FALSE);
}

void InitUsers(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    for (int id : {IDC_QVJ_ADD_USER, IDC_QVJ_DELETE_USER, IDC_QVJ_CHANGE_GROUP})
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    // The buttons are disabled before this point and no users are loaded yet; UserDatabaseChanged
    // does both jobs once a database is picked.
    InitDefault(dialog);
    FillDatabases(dialog, state);
}

// Create Group

void InitNewGroup(HWND dialog, DialogState* state)
{
    // The database was picked in the parent dialog; the child reads it from the state they share
    // and only shows it.
    SetDlgItemTextW(dialog, IDC_QVJ_DATABASE_NAME, state->database.c_str());
    SendDlgItemMessageW(dialog, IDC_QVJ_GROUP_NAME, EM_LIMITTEXT, kTypedNameLimit, 0);
}

void CreateGroup(HWND dialog, DialogState* state)
{
    // The name is left in the shared state for NewGroup, which adds it to its list. If the server
    // refuses it, the error is shown and the dialog stays open, so the name can be corrected.
    state->groupName = ItemText(dialog, IDC_QVJ_GROUP_NAME);
    bool done;
    {
        WaitCursor wait;
        done = Execute(state->request, L"sp_addgroup " + QuoteName(state->groupName));
    }
    if (!done)
        ShowAdminError(dialog, state->request);
    else
        EndDialog(dialog, IDOK);
}

// Create User

void InitNewUser(HWND dialog, DialogState* state)
{
    HWND logins = GetDlgItem(dialog, IDC_QVJ_LOGINS);
    {
        WaitCursor wait;
        // Offers the logins that have no user in this database yet. master is named in full, while
        // sysusers without a database name means the database in use, so the switch made by the
        // parent dialog decides the result.
        const bool read = ListQuery(
            state->request,
            L"select m.name from master.dbo.syslogins m where m.suid not in  (select sysusers.suid from sysusers) ", 1,
            [logins](const std::vector<std::wstring>& row) { Add(logins, row[0]); });
        if (!read)
            ShowAdminError(dialog, state->request);
    }
    HWND groups = GetDlgItem(dialog, IDC_QVJ_GROUPS);
    FillGroups(dialog, state, groups);
    // public is preselected as the usual choice. If the list lacks it nothing is selected, and
    // CreateUser then uses public all the same.
    const LRESULT at =
        SendMessageW(groups, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"public"));
    if (at != LB_ERR)
        SendMessageW(groups, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendDlgItemMessageW(dialog, IDC_QVJ_USER_NAME, EM_LIMITTEXT, kTypedNameLimit, 0);
    // Disabled until a login is chosen, since NewUserCommand fills it with the login's name.
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_USER_NAME), FALSE);
    SetDlgItemTextW(dialog, IDC_QVJ_DATABASE_NAME, state->database.c_str());
}

// A login chosen names the user after it.
INT_PTR NewUserCommand(HWND dialog, DialogState*, WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_QVJ_LOGINS)
        return 0;
    if (HIWORD(wParam) == LBN_SELCHANGE) {
        HWND name = GetDlgItem(dialog, IDC_QVJ_USER_NAME);
        // Enabled before the focus is set, because a disabled window cannot take the keyboard
        // focus.
        EnableWindow(name, TRUE);
        SetFocus(name);
        SetWindowTextW(name, SelectedText(dialog, IDC_QVJ_LOGINS).c_str());
        // Selects the whole text, so that typing replaces the suggested name.
        SendMessageW(name, EM_SETSEL, 0, -1);
    }
    return 1;
}

void CreateUser(HWND dialog, DialogState* state)
{
    const std::wstring login = SelectedText(dialog, IDC_QVJ_LOGINS);
    std::wstring group = SelectedText(dialog, IDC_QVJ_GROUPS);
    const std::wstring user = ItemText(dialog, IDC_QVJ_USER_NAME);
    // Without a login or a user name nothing is sent, and the dialog stays open.
    if (login.empty() || user.empty())
        return;
    if (group.empty())
        group = L"public";
    std::wstring statement = L"sp_adduser " + QuoteName(login) + L", " + QuoteName(user);
    // A user added without a group belongs to public, so that group is left out. Login joe as user
    // joe in public gives two arguments; in the group sales, that name follows as the third.
    if (!IsPublic(group))
        statement += L", " + QuoteName(group);
    bool done;
    {
        WaitCursor wait;
        done = Execute(state->request, statement);
    }
    if (!done) {
        ShowAdminError(dialog, state->request);
        return;
    }
    // The entry is added here instead of reading all the users again. AddUser relies on its index
    // being the selected one, and it is done only after the server has accepted the user.
    state->users.push_back({user, group, login});
    state->selectedUser = static_cast<int>(state->users.size()) - 1;
    EndDialog(dialog, IDOK);
}

// Change Group

void InitChangeGroup(HWND dialog, DialogState* state)
{
    // OK stays disabled until another group is picked, and also when no user is selected.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    if (state->selectedUser < 0)
        return;
    const UserEntry& user = state->users[state->selectedUser];
    HWND groups = GetDlgItem(dialog, IDC_QVJ_GROUPS);
    FillGroups(dialog, state, groups);
    const LRESULT own =
        SendMessageW(groups, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(user.group.c_str()));
    // The user's present group is taken out of the list, so that every row left is a real change.
    if (own != LB_ERR)
        SendMessageW(groups, LB_DELETESTRING, static_cast<WPARAM>(own), 0);
    SetDlgItemTextW(dialog, IDC_QVJ_DATABASE_NAME, state->database.c_str());
    SetDlgItemTextW(dialog, IDC_QVJ_USER_NAME, user.user.c_str());
    SetDlgItemTextW(dialog, IDC_QVJ_GROUP_NAME, user.group.c_str());
}

INT_PTR ChangeGroupCommand(HWND dialog, DialogState*, WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_QVJ_GROUPS)
        return 0;
    // The only work here is to enable OK at the first pick; the group itself is read from the list
    // when OK is pressed.
    if (HIWORD(wParam) == LBN_SELCHANGE)
        EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
    return 1;
}

void ChangeGroup(HWND dialog, DialogState* state)
{
    const std::wstring group = SelectedText(dialog, IDC_QVJ_GROUPS);
    if (group.empty() || state->selectedUser < 0)
        return;
    // A reference, so that the new group can be stored in the shared entry below. Nothing in
    // between adds or removes users, which could make it invalid.
    UserEntry& user = state->users[state->selectedUser];
    // public is a reserved word in Transact-SQL, so it goes into the statement in double quotes;
    // other groups are quoted as names.
    const std::wstring statement =
        L"sp_changegroup " + (IsPublic(group) ? DoubleQuoted(group) : QuoteName(group)) + L", " + QuoteName(user.user);
    bool done;
    {
        WaitCursor wait;
        done = Execute(state->request, statement);
    }
    if (!done) {
        ShowAdminError(dialog, state->request);
        return;
    }
    // Changed only after the server has agreed. The parent dialog shows the group from this entry
    // when the dialog returns IDOK.
    user.group = group;
    EndDialog(dialog, IDOK);
}

} // namespace
} // namespace kz::qvj::admin

using namespace kz;
using namespace kz::qvj;
using namespace kz::qvj::admin;

namespace {
INT_PTR Qvc7_GroupBoxProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    // The high word is the notification code, which matters only for the list boxes here. Their
    // other notifications count as handled too, but nothing is done for them.
    const bool changed = HIWORD(wParam) == LBN_SELCHANGE;
    switch (LOWORD(wParam)) {
    case IDC_QVJ_DATABASE_NAMES:
        if (changed)
            GroupDatabaseChanged(dialog, state);
        return 1;
    case IDC_QVJ_GROUPS:
        if (changed)
            GroupChanged(dialog, state);
        return 1;
    case IDC_QVJ_NAMES:
        // The members are only shown.
        if (changed)
            SendDlgItemMessageW(dialog, IDC_QVJ_NAMES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        return 1;
    case IDC_QVJ_NEW_GROUP: NewGroup(dialog, state); return 1;
    case IDC_QVJ_DELETE_GROUP: DeleteGroup(dialog, state); return 1;
    case IDCANCEL: Close(dialog, state); return 1;
    default: return 0;
    }
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc7_GroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitGroups, 1, Qvc7_GroupBoxProcCommand);
}

extern "C" INT_PTR CALLBACK Qvc7_NewGroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Static, as it holds only functions and a control id and nothing of a single dialog; what the
    // dialog works on is in the state shared with its parent. The null means that there are no
    // further commands to handle.
    static const ChildDialog child{InitNewGroup, IDC_QVJ_GROUP_NAME, CreateGroup, nullptr};
    return ChildDialogFrame(dialog, message, wParam, child);
}

namespace {
INT_PTR Qvc7_UserBoxProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    const bool changed = HIWORD(wParam) == LBN_SELCHANGE;
    switch (LOWORD(wParam)) {
    case IDC_QVJ_DATABASE_NAMES:
        if (changed)
            UserDatabaseChanged(dialog, state);
        return 1;
    case IDC_QVJ_NAMES:
        if (changed)
            SelectUser(dialog, state, SelectedText(dialog, IDC_QVJ_NAMES));
        return 1;
    case IDC_QVJ_ADD_USER: AddUser(dialog, state); return 1;
    case IDC_QVJ_DELETE_USER: DeleteUser(dialog, state); return 1;
    case IDC_QVJ_CHANGE_GROUP:
        // ChangeGroup has stored the new group in the selected user's entry. Only the text has to
        // follow; the selection and the buttons stay as they are.
        if (RunDialog(IDD_QVJ_CHANGE_GROUP, dialog, Qvc7_ChangeGroupBoxProc, 0) == IDOK && state->selectedUser >= 0)
            SetDlgItemTextW(dialog, IDC_QVJ_GROUP_NAME, state->users[state->selectedUser].group.c_str());
        return 1;
    case IDCANCEL: Close(dialog, state); return 1;
    default: return 0;
    }
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc7_UserBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitUsers, 1, Qvc7_UserBoxProcCommand);
}

extern "C" INT_PTR CALLBACK Qvc7_NewUserBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // NewUserCommand handles the list of logins in addition to OK, so that choosing a login fills
    // in the user name.
    static const ChildDialog child{InitNewUser, IDC_QVJ_USER_NAME, CreateUser, NewUserCommand};
    return ChildDialogFrame(dialog, message, wParam, child);
}

extern "C" INT_PTR CALLBACK Qvc7_ChangeGroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static const ChildDialog child{InitChangeGroup, 0, ChangeGroup, ChangeGroupCommand};
    return ChildDialogFrame(dialog, message, wParam, child);
}
