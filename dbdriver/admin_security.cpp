// Table Security, Column Security and Commands Security: what groups and users may do with the tables of the
// database in use, and which of them may create objects. The grants the server holds are read per source (the user
// itself, its group, public) and folded into one state per privilege; changes become grant and revoke statements.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <array>

namespace kz::qvj::admin {

using namespace db;
namespace {

using States = std::array<wchar_t, 4>;
// Blank means that no grant or revoke was found. It differs from revoked: a blank lets the next
// source show through, a revoke does not.
constexpr States kBlankStates = {kBlank, kBlank, kBlank, kBlank};

// The order is that of the enum below. One index serves the box, the entry in state->states and
// the enum value, so the lists must change together.
constexpr int kTableBoxes[] = {IDC_QVJ_DELETE, IDC_QVJ_INSERT, IDC_QVJ_SELECT, IDC_QVJ_UPDATE};
// The order is shared with kCommandActions and kCommandPieces: index 1 is the view box, its action
// number and its statement text.
constexpr int kCommandBoxes[] = {IDC_QVJ_CREATE_TABLE, IDC_QVJ_CREATE_VIEW, IDC_QVJ_CREATE_PROCEDURE,
                                 IDC_QVJ_CREATE_RULE};
enum { Delete, Insert, Select, Update };

// Indexed by columnMode, 0 for select and 1 for update. Each text has nine characters, and the
// tenth place holds the terminator.
constexpr wchar_t kColumnModeSuffix[2][10] = {L" - Select", L" - Update"};

// Returns the selected entries in list order, so front() is the topmost one. The list box has to
// allow multiple selection: for a single-selection box LB_GETSELCOUNT gives LB_ERR, which ends
// here as no names.
std::vector<std::wstring> SelectedNames(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_QVJ_NAMES);
    const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    std::vector<std::wstring> names;
    if (count <= 0)
        return names;
    std::vector<int> indexes(static_cast<size_t>(count));
    SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indexes.data()));
    for (int index : indexes)
        names.push_back(ListText(list, index));
    return names;
}

// LB_ERR is negative and is turned into 0, so callers can compare the count directly.
int SelectedCount(HWND dialog)
{
    const LRESULT count = SendDlgItemMessageW(dialog, IDC_QVJ_NAMES, LB_GETSELCOUNT, 0, 0);
    return count > 0 ? static_cast<int>(count) : 0;
}

template <size_t N>
void SetBoxes(HWND dialog, const int (&boxes)[N], UINT state)
{
    for (int box : boxes)
        CheckDlgButton(dialog, box, state);
}

// A name as the statements write it: a user keeps its two leading blanks.
std::wstring Grantee(const std::wstring& entry)
{
    // Only the part after the blanks is quoted. For "  ann" the result is two blanks followed by
    // QuoteName of "ann"; an entry without leading blanks is quoted whole.
    size_t blanks = 0;
    while (blanks < entry.size() && entry[blanks] == L' ')
        ++blanks;
    return entry.substr(0, blanks) + QuoteName(entry.substr(blanks));
}

// A click on a privilege box: one name toggles it, several cycle it through indeterminate, checked and cleared.
UINT ClickBox(HWND dialog, int box, int selected)
{
    // The new state is worked out from the present one and set by hand. This needs boxes that do
    // not change by themselves, since an automatic box would already have moved on when its click
    // arrives. With one name, an indeterminate box becomes checked.
    const UINT now = IsDlgButtonChecked(dialog, box);
    UINT next;
    if (selected == 1)
        next = now == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else
        next = now == BST_INDETERMINATE ? BST_CHECKED : now == BST_CHECKED ? BST_UNCHECKED : BST_INDETERMINATE;
    CheckDlgButton(dialog, box, next);
    return next;
}

// Table Security

struct TableSource {
    // What was found for the user itself, for its group and for public. Table Security fills only
    // the Delete and Insert places, because its Select and Update marks are held per column.
    States user = kBlankStates, group = kBlankStates, everyone = kBlankStates;
};

// Reverses the entry text that InitTableSecurity puts in the list: "sales.orders" is owner "sales"
// and table "orders", while "orders" alone belongs to the request's user. The split is at the
// first dot. Returns null when no table matches.
db::tagDBTableInfo* FindTable(DialogState* state, const std::wstring& entry)
{
    const size_t dot = entry.find(L'.');
    const std::wstring owner = dot == std::wstring::npos ? OrEmpty(state->request->userName) : entry.substr(0, dot);
    const std::wstring name = dot == std::wstring::npos ? entry : entry.substr(dot + 1);
    for (void* item = shr_ListFirst(state->tables); item; item = shr_ListNext(state->tables)) {
        auto* table = static_cast<db::tagDBTableInfo*>(item);
        if (name == table->name && owner == OrEmpty(table->owner))
            return table;
    }
    return nullptr;
}

// Request 9 for the table's columns, on the dialog's request; the caller's fields are given back.
void LoadColumns(DialogState* state, db::tagDBTableInfo* table, const std::wstring& entry)
{
    tagDBRequest* request = state->request;
    // Both texts are copied before the fields are set anew, so that the old values are still there
    // to put back at the end.
    const std::wstring statement = OrEmpty(request->statementText), owner = OrEmpty(request->ownerName);
    const int code = request->requestCode;
    const intptr_t data = request->data, argument = request->argument;
    shr_DbSetText(request, &request->statementText, entry.c_str());
    shr_DbSetText(request, &request->ownerName, OrEmpty(table->owner));
    request->data = reinterpret_cast<intptr_t>(table);
    request->argument = 0;
    request->requestCode = db::req::Columns;
    // Cleared first, so that a read which delivers nothing leaves columnList null and LoadTable
    // asks again at the next change to this table.
    request->result = 0;
    ReadColumns(request);
    table->columnList = reinterpret_cast<void*>(request->result);
    // The list now hangs on the table; clearing the result keeps it from also standing as the
    // answer of the dialog's request.
    request->result = 0;
    request->requestCode = code;
    request->data = data;
    request->argument = argument;
    shr_DbSetText(request, &request->statementText, statement.c_str());
    shr_DbSetText(request, &request->ownerName, owner.c_str());
}

// Blank and revoked look the same here: only a granted state checks its box.
void ShowTableStates(HWND dialog, const DialogState* state)
{
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(dialog, kTableBoxes[i], state->states[i] == kGranted ? BST_CHECKED : BST_UNCHECKED);
}

// Fills state->states and the column marks for one name on the selected table, which must not be
// null. The rows are first sorted by source, then folded: the user's own mark wins, then the
// group's, then public's. With nothing for the user, a revoke for the group and a grant for
// public, the result is revoked.
bool ReadTablePrivileges(HWND dialog, DialogState* state, const std::wstring& name)
{
    db::tagDBTableInfo* table = state->selectedTable;
    tagDBRequest* request = state->request;
    // Null when the entry is a group or public. The name then stands in the group's place and the
    // user's source is ignored in the folding.
    const UserEntry* user = UserOfEntry(state, name);
    const std::wstring userName = user ? user->user : std::wstring();
    const std::wstring group = user ? user->group : name;
    if (user && userName == OrEmpty(table->owner)) {
        // The owner holds everything.
        for (int i = 0; i < 4; ++i)
            state->states[i] = kGranted;
        for (ColumnPrivilege& column : state->columns) {
            column.userSelect = column.groupSelect = column.publicSelect = column.currentSelect = kGranted;
            column.userUpdate = column.groupUpdate = column.publicUpdate = column.currentUpdate = kGranted;
        }
        return true;
    }
    TableSource source;
    // Each column keeps its name and loses the marks of the previous grantee, which would
    // otherwise shine through where the server has no row.
    for (ColumnPrivilege& column : state->columns)
        column = ColumnPrivilege{column.column};
    // The server's system procedure, called with the table as input character data of at most 61 bytes.
    ProcedureArgument object;
    object.text = QuoteOwnerName(OrEmpty(table->owner), table->name);
    object.width = 61;
    Rows rows(6);
    // Cleared so that an error shown below stems from this read and not from an earlier call.
    request->errorCode = 0;
    request->messageText[0] = 0;
    const bool read = EnsureCatalog(request) && CallProcedure(request, L"sp_helprotect", {object}, rows);
    if (read)
        for (const std::vector<std::wstring>& row : rows.values) {
            const std::wstring& grantee = row[1];
            const std::wstring& type = row[2];
            const std::wstring& action = row[3];
            const std::wstring& columnName = row[5];
            // The procedure reports on the whole table, so rows for other users and groups are
            // passed over here.
            if (grantee != name && grantee != userName && grantee != group && !IsPublic(grantee))
                continue;
            // 0 is the user itself, 1 the group and 2 public. The user is tested first, and public
            // is told apart before the rest falls to the group.
            const int slot = user && EqualsNoCase(grantee, userName) ? 0 : IsPublic(grantee) ? 2 : 1;
            const wchar_t mark = EqualsNoCase(type, L"Grant") ? kGranted : kRevoked;
            States& states = slot == 0 ? source.user : slot == 2 ? source.everyone : source.group;
            // Delete and Insert hold for the table as a whole, so they go into the source's states
            // and the column name in the row plays no part.
            if (EqualsNoCase(action, L"Delete") || EqualsNoCase(action, L"Insert")) {
                states[EqualsNoCase(action, L"Delete") ? Delete : Insert] = mark;
                continue;
            }
            const bool select = EqualsNoCase(action, L"Select");
            if (!select && !EqualsNoCase(action, L"Update"))
                continue;
            // A row for "All" marks every column, any other row only the column it names. Where
            // two rows of one source hit the same column, the later one stands.
            for (ColumnPrivilege& column : state->columns) {
                if (!EqualsNoCase(columnName, L"All") && column.column != columnName)
                    continue;
                wchar_t& target = select ? (slot == 0   ? column.userSelect
                                            : slot == 2 ? column.publicSelect
                                                        : column.groupSelect)
                                         : (slot == 0   ? column.userUpdate
                                            : slot == 2 ? column.publicUpdate
                                                        : column.groupUpdate);
                target = mark;
            }
        }
    if (!read) {
        ShowAdminError(dialog, request);
        return false;
    }
    // For public itself the group's place must hold public's marks, since its rows were filed
    // under public and nothing under the group.
    const bool everyone = IsPublic(name);
    for (int i : {Delete, Insert})
        if (everyone || source.group[i] == kBlank)
            source.group[i] = source.everyone[i];
    States effective = kBlankStates;
    // Only Delete and Insert are settled here; Select and Update come out of the columns below.
    for (int i : {Delete, Insert})
        effective[i] = user && source.user[i] != kBlank ? source.user[i] : source.group[i];
    for (ColumnPrivilege& column : state->columns) {
        if (everyone || column.groupSelect == kBlank)
            column.groupSelect = column.publicSelect;
        if (everyone || column.groupUpdate == kBlank)
            column.groupUpdate = column.publicUpdate;
        // The same folding for each column: user blank, group blank and public granted gives
        // granted.
        column.currentSelect = user && column.userSelect != kBlank ? column.userSelect : column.groupSelect;
        column.currentUpdate = user && column.userUpdate != kBlank ? column.userUpdate : column.groupUpdate;
        // The state as read. ApplyTable compares the current marks with these to see whether
        // select or update changed at all.
        column.loadedSelect = column.currentSelect;
        column.loadedUpdate = column.currentUpdate;
        // One granted column is enough to check the box for the table. With columns a granted and
        // b revoked, Select shows as checked.
        if (column.currentSelect == kGranted)
            effective[Select] = kGranted;
        if (column.currentUpdate == kGranted)
            effective[Update] = kGranted;
    }
    std::copy(effective.begin(), effective.end(), state->states);
    return true;
}

void ApplyTable(HWND dialog, DialogState* state);

// Brings the dialog in line with the selected table and the first selected name. With applyFirst,
// pending changes are written for the table shown so far before the state moves on to the new one.
void LoadTable(HWND dialog, DialogState* state, bool applyFirst)
{
    const std::vector<std::wstring> names = SelectedNames(dialog);
    const std::wstring entry = SelectedText(dialog, IDC_QVJ_TABLES);
    // Without a name or a table there are no columns to open. The remembered table text is emptied
    // so that the next selection counts as a change.
    if (names.empty() || entry.empty()) {
        EnableWindow(GetDlgItem(dialog, IDC_QVJ_UPDATE_COLUMNS), FALSE);
        EnableWindow(GetDlgItem(dialog, IDC_QVJ_SELECT_COLUMNS), FALSE);
        state->tableText.clear();
        return;
    }
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_UPDATE_COLUMNS), TRUE);
    EnableWindow(GetDlgItem(dialog, IDC_QVJ_SELECT_COLUMNS), TRUE);
    const std::wstring& name = names.front();
    // The same pair is already shown. Reading it again would throw away marks the user has set but
    // not yet applied.
    if (entry == state->tableText && name == state->granteeName)
        return;
    WaitCursor wait;
    // This must come before selectedTable, the states and the columns are replaced below, because
    // ApplyTable builds its statements from them.
    if (applyFirst)
        ApplyTable(dialog, state);
    const bool tableChanged = entry != state->tableText;
    state->tableText = entry;
    state->granteeName = name;
    // A table's columns are fetched once and kept on the table, so coming back to it costs no
    // second read. A change of name alone keeps the table found before.
    if (tableChanged) {
        state->selectedTable = FindTable(state, entry);
        if (state->selectedTable && !state->selectedTable->columnList)
            LoadColumns(state, state->selectedTable, entry);
    }
    // Old marks go before anything is read, so that several names or a failed read leave blanks
    // and not the marks of the previous name.
    for (wchar_t& mark : state->states)
        mark = kBlank;
    state->columns.clear();
    if (db::tagDBTableInfo* table = state->selectedTable) {
        auto* columns = static_cast<ItemList*>(table->columnList);
        for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns))
            state->columns.push_back({static_cast<db::tagDBColumnInfo*>(item)->name});
    }
    // Privileges are read for a single name only, as several names may hold different ones; their
    // states then stay blank.
    if (names.size() == 1 && state->selectedTable && ReadTablePrivileges(dialog, state, name))
        ShowTableStates(dialog, state);
}

// Turns the difference between the loaded state and the dialog into grant and revoke statements
// and runs them for every name selected at this moment. Delete and Insert are judged by their
// boxes, select and update by the column marks.
void ApplyTable(HWND dialog, DialogState* state)
{
    if (!state->dirty)
        return;
    state->dirty = false;
    const std::vector<std::wstring> names = SelectedNames(dialog);
    db::tagDBTableInfo* table = state->selectedTable;
    if (names.empty() || !table)
        return;
    tagDBRequest* request = state->request;
    UINT boxes[4];
    for (int i = 0; i < 4; ++i)
        boxes[i] = IsDlgButtonChecked(dialog, kTableBoxes[i]);
    WaitCursor wait;
    const std::wstring owner = OrEmpty(table->owner);
    bool actAsOwner = false;
    request->errorCode = 0;
    // A dbo working on someone else's table acts as that table's owner while the statements run.
    // The setuser without a name further down ends this.
    if (request->userName && std::wstring(request->userName) == L"dbo" && owner != request->userName) {
        actAsOwner = true;
        Execute(request, L"setuser " + DoubleQuoted(owner));
    }
    const std::wstring object = QuoteOwnerName(owner, table->name);
    std::vector<std::wstring> statements;
    const auto grantOf = [&](int i) { return state->states[i] != kGranted && boxes[i] == BST_CHECKED; };
    const auto revokeOf = [&](int i) { return state->states[i] == kGranted && boxes[i] != BST_CHECKED; };
    // Gives "delete , insert " for both, or the one word with a trailing blank; the statement text
    // relies on that blank before "on".
    const auto pieces = [](bool del, bool ins) {
        std::wstring text;
        if (del)
            text += ins ? L"delete , " : L"delete ";
        if (ins)
            text += L"insert ";
        return text;
    };
    // Index 0 is select, 1 is update. If a went from revoked to granted and b stayed revoked,
    // changed is true and both all-flags are false, which leads to column lists. If every column
    // is granted, allGranted alone stays true and no list is needed.
    bool changed[2] = {}, allGranted[2] = {true, true}, allRevoked[2] = {true, true};
    for (const ColumnPrivilege& column : state->columns) {
        const wchar_t now[2] = {column.currentSelect, column.currentUpdate};
        const wchar_t loaded[2] = {column.loadedSelect, column.loadedUpdate};
        for (int p = 0; p < 2; ++p) {
            changed[p] = changed[p] || now[p] != loaded[p];
            allGranted[p] = allGranted[p] && now[p] == kGranted;
            allRevoked[p] = allRevoked[p] && now[p] == kRevoked;
        }
    }
    // Writes the columns with one mark, as in "(a, b) " apart from the quoting, and cuts off the
    // last comma and blank. At least one column must carry the mark, or there is no comma to cut;
    // the calls below ask for a list only when the columns are neither all granted nor all
    // revoked.
    const auto columnList = [&](int p, wchar_t mark) {
        std::wstring text = L"(";
        for (const ColumnPrivilege& column : state->columns)
            if ((p == 0 ? column.currentSelect : column.currentUpdate) == mark)
                text += QuoteName(column.column) + L", ";
        text.resize(text.size() - 2);
        return text + L") ";
    };
    for (const std::wstring& entry : names) {
        const std::wstring who = Grantee(entry);
        if (grantOf(Delete) || grantOf(Insert))
            statements.push_back(L"grant " + pieces(grantOf(Delete), grantOf(Insert)) + L"on " + object + L" to "
                                 + who);
        if (revokeOf(Delete) || revokeOf(Insert))
            statements.push_back(L"revoke " + pieces(revokeOf(Delete), revokeOf(Insert)) + L"on " + object + L" from "
                                 + who);
        for (int p = 0; p < 2; ++p) {
            if (!changed[p] || state->columns.empty())
                continue;
            const wchar_t* verb = p == 0 ? L"select " : L"update ";
            // The revoke goes before the grant. With a granted and b revoked, this gives a revoke
            // on b and then a grant on a. If all columns are revoked, one revoke without a list
            // covers the table and no grant follows.
            if (!allGranted[p])
                statements.push_back(L"revoke " + std::wstring(verb) + L"on " + object + L" "
                                     + (allRevoked[p] ? L"" : columnList(p, kRevoked)) + L" from " + who);
            if (!allRevoked[p])
                statements.push_back(L"grant " + std::wstring(verb) + L"on " + object + L" "
                                     + (allGranted[p] ? L"" : columnList(p, kGranted)) + L" to " + who);
        }
    }
    // If taking on the owner's role failed, none of the statements is run. Otherwise they run in
    // order up to the first failure; those before it stay in force.
    if (!request->errorCode)
        for (const std::wstring& statement : statements)
            if (!Execute(request, statement))
                break;
    // The first failure is the one reported; acting as oneself again must not hide it.
    wchar_t message[db::kMessageLength];
    const int code = request->errorCode;
    wcscpy_s(message, request->messageText);
    if (actAsOwner)
        Execute(request, L"setuser");
    if (code) {
        request->errorCode = code;
        wcscpy_s(request->messageText, message);
    }
    if (request->errorCode)
        ShowAdminError(dialog, request);
}

// Borrows the dialog's request to list the tables, and gives back its code and statement text
// afterwards. The list stays in state->tables, where FindTable looks up the entries.
void InitTableSecurity(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    SetFocus(GetDlgItem(dialog, IDOK));
    {
        WaitCursor wait;
        const int code = request->requestCode;
        const std::wstring statement = OrEmpty(request->statementText);
        request->requestCode = db::req::ListTables;
        request->result = 0;
        ListTables(request);
        state->tables = reinterpret_cast<ItemList*>(request->result);
        request->result = 0;
        request->requestCode = code;
        shr_DbSetText(request, &request->statementText, statement.c_str());
        HWND list = GetDlgItem(dialog, IDC_QVJ_TABLES);
        for (void* item = shr_ListFirst(state->tables); item; item = shr_ListNext(state->tables)) {
            const auto* table = static_cast<db::tagDBTableInfo*>(item);
            // System tables are left out of the list box but remain in state->tables.
            if (table->isSystem)
                continue;
            // Tables of the request's own user go without a prefix, others as owner, dot and name.
            // FindTable takes the text apart by the same rule, so the two must change together.
            const std::wstring owner = OrEmpty(table->owner);
            const std::wstring entry =
                owner == OrEmpty(request->userName) ? std::wstring(table->name) : owner + L"." + table->name;
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
        // An error from listing the tables is dropped here and not carried into the dialog.
        request->errorCode = 0;
        request->messageText[0] = 0;
    }
    // Until a name is selected there is nobody to show privileges for; TableNamesChanged enables
    // the table list.
    for (int id : {IDC_QVJ_UPDATE_COLUMNS, IDC_QVJ_SELECT_COLUMNS, IDC_QVJ_TABLES})
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    FillGrantees(state, GetDlgItem(dialog, IDC_QVJ_NAMES));
    SetBoxes(dialog, kTableBoxes, BST_INDETERMINATE);
    InitDefault(dialog);
}

void TableNamesChanged(HWND dialog, DialogState* state)
{
    const int selected = SelectedCount(dialog);
    const int previous = state->previousSelection;
    // With the name emptied, LoadTable cannot take its early return, so the privileges are read
    // again even if the table is the same.
    state->granteeName.clear();
    if (selected == 1) {
        if (previous == 0)
            EnableWindow(GetDlgItem(dialog, IDC_QVJ_TABLES), TRUE);
        // Nothing is applied first: the selection has already changed, and ApplyTable would write
        // the marks for the newly selected name.
        LoadTable(dialog, state, false);
    } else if (selected == 0) {
        SetBoxes(dialog, kTableBoxes, BST_INDETERMINATE);
        state->dirty = false;
        // The table selection is taken away as well, so going on starts with a name and then a
        // table.
        SendDlgItemMessageW(dialog, IDC_QVJ_TABLES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        for (int id : {IDC_QVJ_UPDATE_COLUMNS, IDC_QVJ_SELECT_COLUMNS, IDC_QVJ_TABLES})
            EnableWindow(GetDlgItem(dialog, id), FALSE);
        state->tableText.clear();
    } else if (selected == 2 && previous == 1) {
        // Only the step from one name to two wipes the marks, since they belonged to the first
        // name. Further names keep what has been set for the selection so far.
        SetBoxes(dialog, kTableBoxes, BST_INDETERMINATE);
        state->dirty = false;
        // The columns keep their names and become blank. Current and loaded marks are then equal,
        // so select and update count as unchanged until they are set.
        for (ColumnPrivilege& column : state->columns)
            column = ColumnPrivilege{column.column};
        for (wchar_t& mark : state->states)
            mark = kBlank;
    }
    state->previousSelection = selected;
}

void TableChanged(HWND dialog, DialogState* state)
{
    if (state->previousSelection == 1) {
        LoadTable(dialog, state, true);
    } else if (state->previousSelection > 1) {
        // The order matters: the changes for the old table are written while the boxes still show
        // them, and only then are the boxes reset and the new table loaded.
        ApplyTable(dialog, state);
        SetBoxes(dialog, kTableBoxes, BST_INDETERMINATE);
        LoadTable(dialog, state, false);
    }
}

void TableBoxClicked(HWND dialog, DialogState* state, int index)
{
    const int selected = SelectedCount(dialog);
    // A click without a name or without a table has nothing to act on and leaves the box as it
    // was.
    if (selected == 0 || SelectedText(dialog, IDC_QVJ_TABLES).empty())
        return;
    state->dirty = true;
    const UINT now = ClickBox(dialog, kTableBoxes[index], selected);
    // Delete and Insert have no column marks; ApplyTable reads their boxes directly.
    if ((index != Select && index != Update) || now == BST_INDETERMINATE)
        return;
    const wchar_t mark = now == BST_CHECKED ? kGranted : kRevoked;
    // One click sets all columns alike, so ApplyTable writes a single statement for the whole
    // table, without a column list. The loaded marks stay, as they are what the change is measured
    // against.
    for (ColumnPrivilege& column : state->columns) {
        if (index == Select)
            column.currentSelect = column.userSelect = column.groupSelect = column.publicSelect = mark;
        else
            column.currentUpdate = column.userUpdate = column.groupUpdate = column.publicUpdate = mark;
    }
}

void ColumnsDialog(HWND dialog, DialogState* state, int mode)
{
    // The column dialog gets no parameter. It finds this state through its owner window and reads
    // there which privilege it is for.
    state->columnMode = mode;
    // The column dialog writes its marks only on OK, so after anything else there is nothing to
    // carry over.
    if (RunDialog(IDD_QVJ_COLUMN_SECURITY, dialog, Qvc8_ColumnBoxProc, 0) != IDOK)
        return;
    bool any = false;
    // The same rule as after reading from the server: one granted column checks the table's box.
    for (const ColumnPrivilege& column : state->columns)
        any = any || (mode == 0 ? column.currentSelect : column.currentUpdate) == kGranted;
    CheckDlgButton(dialog, mode == 0 ? IDC_QVJ_SELECT : IDC_QVJ_UPDATE, any ? BST_CHECKED : BST_UNCHECKED);
    state->dirty = true;
}

// Commands Security

constexpr int kCommandActions[] = {198, 207, 222, 236};

// Asks the server for the id behind a user or group name. The id is set to 0 first and stays so if
// no row arrives; _wtoi also gives 0 for text that does not begin with a number.
bool RoleId(tagDBRequest* request, const std::wstring& name, int* id)
{
    *id = 0;
    return ListQuery(request, L"select user_id(" + QuoteText(name) + L")", 1,
                     [id](const std::vector<std::wstring>& row) { *id = _wtoi(row[0].c_str()); });
}

void LoadCommands(HWND dialog, DialogState* state)
{
    const std::vector<std::wstring> names = SelectedNames(dialog);
    // Only a single name is read, and not again if it is already shown. Callers that want a fresh
    // read must empty granteeName first.
    if (names.size() != 1 || names.front() == state->granteeName)
        return;
    WaitCursor wait;
    const std::wstring& name = names.front();
    state->granteeName = name;
    for (wchar_t& mark : state->states)
        mark = kBlank;
    tagDBRequest* request = state->request;
    const UserEntry* user = UserOfEntry(state, name);
    const std::wstring group = user ? user->group : name;
    int groupId = 0, userId = 0;
    bool ok = true;
    // Public needs no lookup: uid 0 is always part of the query below.
    if (!IsPublic(group))
        ok = RoleId(request, group, &groupId);
    if (ok && user)
        ok = RoleId(request, user->user, &userId);
    TableSource source;
    if (ok) {
        // The condition grows with the ids at hand. For a user with id 7 in a group with id 5 it
        // asks for uid 0, 5 or 7; for public alone only uid 0 remains.
        std::wstring text = L"select uid, action, protecttype from dbo.sysprotects where  action > 197 and (uid = 0 ";
        if (groupId)
            text += L" or uid = " + std::to_wstring(groupId) + L" ";
        if (user)
            text += L" or uid = " + std::to_wstring(userId) + L" ";
        text += L") ";
        ok = ListQuery(request, text, 3, [&](const std::vector<std::wstring>& row) {
            const int uid = _wtoi(row[0].c_str()), action = _wtoi(row[1].c_str()), type = _wtoi(row[2].c_str());
            // Finds the box that belongs to the action; rows with an action that is not in the
            // list change nothing.
            for (int i = 0; i < 4; ++i) {
                if (kCommandActions[i] != action)
                    continue;
                const wchar_t mark = type == 0 || type == 1 ? kGranted : kRevoked;
                // The user's own id is tested first. What is neither the user's nor 0 can only be
                // the group's, as the query asked for no other ids.
                if (user && uid == userId)
                    source.user[i] = mark;
                else if (uid != 0)
                    source.group[i] = mark;
                else
                    source.everyone[i] = mark;
            }
        });
    }
    if (!ok) {
        ShowAdminError(dialog, request);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The same folding as for tables: public fills in where the group has no mark, and the
        // user's own mark goes before both. Here the result is also shown in the boxes at once.
        if (IsPublic(name) || source.group[i] == kBlank)
            source.group[i] = source.everyone[i];
        state->states[i] = user && source.user[i] != kBlank ? source.user[i] : source.group[i];
        CheckDlgButton(dialog, kCommandBoxes[i], state->states[i] == kGranted ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Each piece ends in a blank, and ApplyCommands joins them with a comma: the first two give
// "create table , create view ".
constexpr const wchar_t* kCommandPieces[] = {L"create table ", L"create view ", L"create procedure ", L"create rule "};

void ApplyCommands(HWND dialog, DialogState* state)
{
    if (!state->dirty)
        return;
    state->dirty = false;
    const std::vector<std::wstring> names = SelectedNames(dialog);
    if (names.empty())
        return;
    tagDBRequest* request = state->request;
    WaitCursor wait;
    std::wstring granted, revoked;
    // One pass collects all grants and all revokes, so each name needs at most one statement of
    // either kind. A box that agrees with the loaded state adds nothing.
    for (int i = 0; i < 4; ++i) {
        const UINT box = IsDlgButtonChecked(dialog, kCommandBoxes[i]);
        if (state->states[i] != kGranted && box == BST_CHECKED)
            granted += (granted.empty() ? L"" : L", ") + std::wstring(kCommandPieces[i]);
        if (state->states[i] == kGranted && box != BST_CHECKED)
            revoked += (revoked.empty() ? L"" : L", ") + std::wstring(kCommandPieces[i]);
    }
    request->errorCode = 0;
    bool ok = true;
    // After the first failure ok stays false and the remaining names are skipped. The revokes
    // start only when all grants went through.
    if (!granted.empty())
        for (const std::wstring& entry : names)
            if (ok)
                ok = Execute(request, L"grant " + granted + L" to " + Grantee(entry));
    if (ok && !revoked.empty())
        for (const std::wstring& entry : names)
            if (ok)
                ok = Execute(request, L"revoke " + revoked + L" from " + Grantee(entry));
    if (!ok)
        ShowAdminError(dialog, request);
    // Read again what the server now holds.
    state->granteeName.clear();
    // This works only because granteeName has just been emptied; otherwise LoadCommands would
    // return at once. For several names there is no common state to show.
    if (names.size() == 1)
        LoadCommands(dialog, state);
}

void CommandNamesChanged(HWND dialog, DialogState* state)
{
    const int selected = SelectedCount(dialog);
    const int previous = state->previousSelection;
    if (selected == 1) {
        // Emptied so that the name is read afresh even if it was the last one shown.
        state->granteeName.clear();
        LoadCommands(dialog, state);
    } else if (selected == 0 || (selected == 2 && previous == 1)) {
        // As with tables, the step from one name to two forgets the first name's marks and pending
        // change. Adding a third keeps the boxes as they are.
        if (selected == 2)
            for (wchar_t& mark : state->states)
                mark = kBlank;
        state->dirty = false;
        SetBoxes(dialog, kCommandBoxes, BST_INDETERMINATE);
    }
    state->previousSelection = selected;
    // For one name the value LoadCommands has set is kept; otherwise there is no name on show, and
    // the next single one is read.
    state->granteeName = selected == 1 ? state->granteeName : std::wstring();
}

void InitCommands(HWND dialog, tagDBRequest* request)
{
    DialogState* state = CreateState(request, dialog);
    SetFocus(GetDlgItem(dialog, IDOK));
    FillGrantees(state, GetDlgItem(dialog, IDC_QVJ_NAMES));
    // Nothing is read yet: the boxes stay indeterminate until CommandNamesChanged sees a selected
    // name.
    SetBoxes(dialog, kCommandBoxes, BST_INDETERMINATE);
    InitDefault(dialog);
}

} // namespace

void TableSecurity(tagDBRequest* request)
{
    // request->data is the owner window. The request itself travels as the dialog parameter, and
    // the dialog's state is created around it.
    RunDialog(IDD_QVJ_TABLE_SECURITY, reinterpret_cast<HWND>(request->data), Qvc8_SecurityBoxProc,
              reinterpret_cast<LPARAM>(request));
}

void CommandsSecurity(tagDBRequest* request)
{
    RunDialog(IDD_QVJ_COMMANDS_SECURITY, reinterpret_cast<HWND>(request->data), Qvc9_CommandBoxProc,
              reinterpret_cast<LPARAM>(request));
}

} // namespace kz::qvj::admin

using namespace kz;
using namespace kz::qvj;
using namespace kz::qvj::admin;

namespace {
// OK applies what the dialog changed, and closes it unless the server refused a change.
void ApplyAndClose(HWND dialog, DialogState* state, void (*apply)(HWND, DialogState*))
{
    // The apply functions return at once when nothing is pending and then leave errorCode alone.
    // An old code would keep the dialog open for no reason.
    state->request->errorCode = 0;
    apply(dialog, state);
    if (!state->request->errorCode)
        EndDialog(dialog, IDOK);
}

INT_PTR Qvc8_SecurityBoxProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    const bool changed = HIWORD(wParam) == LBN_SELCHANGE;
    // The boxes are looked up by position, because TableBoxClicked needs the index. Other
    // notifications from a box count as handled but change nothing.
    for (int i = 0; i < 4; ++i)
        if (id == kTableBoxes[i]) {
            if (HIWORD(wParam) == BN_CLICKED)
                TableBoxClicked(dialog, state, i);
            return 1;
        }
    switch (id) {
    case IDC_QVJ_NAMES:
        if (changed)
            TableNamesChanged(dialog, state);
        return 1;
    case IDC_QVJ_TABLES:
        if (changed)
            TableChanged(dialog, state);
        return 1;
    case IDC_QVJ_SELECT_COLUMNS: ColumnsDialog(dialog, state, 0); return 1;
    case IDC_QVJ_UPDATE_COLUMNS: ColumnsDialog(dialog, state, 1); return 1;
    case IDOK: ApplyAndClose(dialog, state, ApplyTable); return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    default: return 0;
    }
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc8_SecurityBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitTableSecurity, 0, Qvc8_SecurityBoxProcCommand);
}

extern "C" INT_PTR CALLBACK Qvc8_ColumnBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // The owner is the Table Security dialog, whose state is shared here. Until it can be found,
    // messages go to the default handling.
    DialogState* state = FindState(GetWindow(dialog, GW_OWNER));
    if (!state)
        return 0;
    HWND list = GetDlgItem(dialog, IDC_QVJ_COLUMN_LIST);
    switch (message) {
    case WM_INITDIALOG: {
        if (const db::tagDBTableInfo* table = state->selectedTable) {
            SetDlgItemTextW(dialog, IDC_QVJ_USER_NAME, OrEmpty(table->owner));
            SetDlgItemTextW(dialog, IDC_QVJ_TABLE_NAME, table->name);
        }
        const int length = GetWindowTextLengthW(dialog);
        // One place more than the length, because GetWindowTextW also writes the terminator; the
        // resize below takes it off again before the suffix is added.
        std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(dialog, caption.data(), length + 1);
        caption.resize(static_cast<size_t>(length));
        SetWindowTextW(dialog, (caption + kColumnModeSuffix[state->columnMode ? 1 : 0]).c_str());
        for (const ColumnPrivilege& column : state->columns) {
            // The position returned is used for the selection at once. In a sorted list it need
            // not equal the column's place in state->columns.
            const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(column.column.c_str()));
            const wchar_t mark = state->columnMode ? column.currentUpdate : column.currentSelect;
            SendMessageW(list, LB_SETSEL, mark == kGranted, at);
        }
        // Selecting entries can scroll the list, so it is set back to the top at the end.
        SendMessageW(list, LB_SETTOPINDEX, 0, 0);
        InitDefault(dialog);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Entries are matched to columns by name, as their order may differ. Each match
            // becomes granted or revoked and never stays blank, which the column lists in
            // ApplyTable rely on. Only the current mark of the chosen mode changes.
            const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; ++i) {
                const std::wstring name = ListText(list, i);
                const bool chosen = SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
                for (ColumnPrivilege& column : state->columns)
                    if (column.column == name)
                        (state->columnMode ? column.currentUpdate : column.currentSelect) =
                            chosen ? kGranted : kRevoked;
            }
            EndDialog(dialog, IDOK);
            return 1;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // Any value but IDOK tells ColumnsDialog to leave the box and the pending flag alone.
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default: return 0;
    }
}

namespace {
INT_PTR Qvc9_CommandBoxProcCommand(HWND dialog, DialogState* state, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    for (int box : kCommandBoxes)
        if (id == box) {
            const int selected = SelectedCount(dialog);
            // Without a selected name a click is taken but changes neither the box nor the pending
            // flag.
            if (HIWORD(wParam) == BN_CLICKED && selected > 0) {
                state->dirty = true;
                ClickBox(dialog, box, selected);
            }
            return 1;
        }
    switch (id) {
    case IDC_QVJ_NAMES:
        if (HIWORD(wParam) == LBN_SELCHANGE)
            CommandNamesChanged(dialog, state);
        return 1;
    // Applies the changes and keeps the dialog open, whereas OK closes it if no error is left in
    // the request.
    case IDC_QVJ_APPLY: ApplyCommands(dialog, state); return 1;
    case IDOK: ApplyAndClose(dialog, state, ApplyCommands); return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    default: return 0;
    }
}
} // namespace

extern "C" INT_PTR CALLBACK Qvc9_CommandBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateDialogFrame(dialog, message, wParam, lParam, InitCommands, 0, Qvc9_CommandBoxProcCommand);
}
