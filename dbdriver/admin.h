#pragma once

// What the administration dialogs and requests share: the state of an open dialog, the lists they read from the
// server and the statements they run.

#include "dbdriver/driver.h"
#include "kz/dbdriver/administration.h"
#include "kz/dbdriver/exports.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kz::qvj::admin {

// A privilege as loaded or shown: blank (nothing recorded), granted or revoked.
constexpr wchar_t kBlank = L' ';
constexpr wchar_t kGranted = L'G';
constexpr wchar_t kRevoked = L'R';

struct LoginEntry {
    std::wstring name;
    std::wstring password; // typed in these dialogs; empty for logins read from the server
};

struct UserEntry {
    std::wstring user;
    std::wstring group;
    std::wstring login;
};

// One column of the table in the table security dialog: what its grants give, per source.
struct ColumnPrivilege {
    std::wstring column;
    wchar_t userSelect = kBlank, userUpdate = kBlank;
    wchar_t groupSelect = kBlank, groupUpdate = kBlank;
    wchar_t publicSelect = kBlank, publicUpdate = kBlank;
    wchar_t currentSelect = kBlank, currentUpdate = kBlank;
    wchar_t loadedSelect = kBlank, loadedUpdate = kBlank;
};

struct DialogState {
    HWND window = nullptr;
    tagDBRequest* request = nullptr;
    bool dirty = false;
    std::wstring tableText;   // the table entry last loaded
    std::wstring groupName;   // the group selected or just created
    std::wstring database;    // the database picked
    std::wstring granteeName; // the name whose privileges were last loaded
    int previousSelection = 0;
    ItemList* tables = nullptr; // tagDBTableInfo of request 7
    db::tagDBTableInfo* selectedTable = nullptr;
    tagDBSignOnRecord* signOn = nullptr;
    std::vector<LoginEntry> logins;
    bool loginsLoaded = false;
    int selectedLogin = -1;
    std::vector<UserEntry> users;
    int selectedUser = -1;
    std::vector<ColumnPrivilege> columns;
    int columnMode = 0; // 0 Select, 1 Update
    wchar_t states[4] = {kBlank, kBlank, kBlank, kBlank};
};

DialogState* CreateState(tagDBRequest* request, HWND window);
DialogState* FindState(HWND window);
void DestroyState(HWND window);

// The frame of a dialog that owns a state: init sets it up on WM_INITDIALOG, whose answer is initAnswer; command
// answers WM_COMMAND (1 when it knew the control); WM_NCDESTROY destroys the state.
using DialogInit = void (*)(HWND dialog, tagDBRequest* request);
using DialogCommand = INT_PTR (*)(HWND dialog, DialogState* state, WPARAM wParam);
INT_PTR StateDialogFrame(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DialogInit init, INT_PTR initAnswer,
                         DialogCommand command);

// The frame of a child dialog that works on its owner's state: init sets it up; OK is enabled exactly while the edit
// filledEdit holds a text (none: 0); ok handles OK; Cancel ends with 0; command answers the other controls.
struct ChildDialog {
    void (*init)(HWND dialog, DialogState* state);
    int filledEdit;
    void (*ok)(HWND dialog, DialogState* state);
    INT_PTR (*command)(HWND dialog, DialogState* state, WPARAM wParam);
};
INT_PTR ChildDialogFrame(HWND dialog, UINT message, WPARAM wParam, const ChildDialog& child);

// Enables OK exactly when the edit holds a text.
void EnableOkWhenFilled(HWND dialog, int edit);

// Centres the dialog over its owner.
void InitDefault(HWND dialog);
int RunDialog(int templateId, HWND owner, DLGPROC procedure, LPARAM parameter);

std::wstring LoadText(UINT id);
std::wstring ItemText(HWND dialog, int id);
std::wstring ListText(HWND list, int index);
std::wstring SelectedText(HWND dialog, int listId);
void ShowError(HWND owner, const tagDBRequest* request, const std::wstring& caption);
void ShowAdminError(HWND owner, const tagDBRequest* request);

class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

// The rows of a query, each column a text; false when it failed, with the failure in the request.
using RowSink = std::function<void(const std::vector<std::wstring>& values)>;
bool ListQuery(tagDBRequest* request, const std::wstring& text, int columns, const RowSink& onRow);

// Runs a statement; true when the request holds no error afterwards.
bool Execute(tagDBRequest* request, const std::wstring& text, bool withTrace = true);
// "use" the database, unless the connection holds its port; true when it did not fail.
bool UseDatabase(tagDBRequest* request, const std::wstring& database);
// Back to the request's own database.
void UseOwnDatabase(tagDBRequest* request);

// The first failure stands; switching back to the request's database does not clear it.
void UseOwnDatabaseKeepingError(tagDBRequest* request);

bool DatabaseNames(tagDBRequest* request, std::vector<std::wstring>* names);
// The users and groups of a database, read in it; the connection is back in the request's database afterwards.
bool UsersOf(tagDBRequest* request, const std::wstring& database, std::vector<UserEntry>* users);
bool GroupsOf(tagDBRequest* request, const std::wstring& database, std::vector<std::wstring>* groups);
// The server's logins.
bool LoginNames(tagDBRequest* request, std::vector<std::wstring>* logins);
bool GroupNames(tagDBRequest* request, std::vector<std::wstring>* groups);
// The users of the database in use; without the database owner and the request's own user when skipOwn.
bool ReadUsers(tagDBRequest* request, bool skipOwn, std::vector<UserEntry>* users);

// Fills the names list of the permission dialogs: each group followed by its users, indented by two blanks.
void FillGrantees(DialogState* state, HWND list);
// The user entry of a names list entry that is a user, or null.
const UserEntry* UserOfEntry(const DialogState* state, const std::wstring& entry);

// The dialogs that others run.
int DatabaseDialog(tagDBRequest* request, const tagDBSignOnRecord* signOn);
int ChangePasswordDialog(tagDBRequest* request, HWND owner, LoginEntry* login);

// Requests.
void ConnectWithPrompt(tagDBRequest* request);
void AdminMenu(tagDBRequest* request);
void ChangeOwnPassword(tagDBRequest* request);
void TableSecurity(tagDBRequest* request);
void CommandsSecurity(tagDBRequest* request);
void UserObjects(tagDBRequest* request);
void GroupObjects(tagDBRequest* request);
void LoginObjects(tagDBRequest* request);
void DropUserObject(tagDBRequest* request);
void DropGroupObject(tagDBRequest* request);
void DropLoginObject(tagDBRequest* request);
void CreateObjectEditor(tagDBRequest* request);

bool IsPublic(std::wstring_view name);
// A text in double quotes, inner ones doubled, as the server takes a name or a literal argument of a procedure.
std::wstring DoubleQuoted(std::wstring_view text);
void CopyName(wchar_t (&target)[kAdminNameLength], std::wstring_view text);

} // namespace kz::qvj::admin
