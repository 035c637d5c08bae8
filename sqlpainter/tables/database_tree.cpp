// Select Tables over a connection that offers several databases: the databases are the roots of a tree, whose tables
// are read when a root is first expanded; the chosen tables of every database join the statement.

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/signon.h"
#include "kz/devservices/data_sources.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/values/resources.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz {

namespace {

constexpr UINT kTablesHelpTopic = 186;
constexpr UINT kReady = 150;
// Posted by a check box click or the space bar, once the tree has toggled the item.
constexpr UINT kCheckToggled = WM_USER + 100;
constexpr wchar_t kSignOnCaption[] = L"Dadore VAD";

// One root of the tree. `request` and `own` must stay as PDV_DatabaseTables set them, because
// ReleaseLists picks the freeing call and the heap by them.
struct Database {
    std::wstring name;
    HTREEITEM item = nullptr;
    db::tagDBRequest* request = nullptr; // the connection its list came from
    // Table items hold positions in this list, so it has to live as long as they can be opened.
    ItemList* tables = nullptr;
    bool own = false; // listed by the table list load, freed as such
    bool expanded = false;
};

// Lives on the stack of PDV_SelectTablesMultiDb while the dialog runs; the dialog reaches it
// through its DWLP_USER slot. `single` means that one table is chosen by selection, otherwise
// tables are chosen by check boxes.
struct TreeState {
    tagPDVContext* context;
    bool single;
    HWND tree = nullptr;
    HIMAGELIST images = nullptr;
    int databaseImage = 0;
    int tableImage = 0;
    int systemImage = 0;
    std::vector<Database> databases;
};

// The database whose tables the connection names without a database: its current one.
bool IsOwnDatabase(tagPDVContext* context, const std::wstring& name)
{
    return PDV_EqualNoCase(name, PDV_CurrentDatabase(context));
}

void ShowMicro(tagPDVContext* context, UINT text, HMODULE module)
{
    if (context->shellContext)
        _KZ_HelpSetMicro(context->shellContext, module, text, 0);
}

void RemoveChildren(HWND tree, HTREEITEM parent)
{
    // The first child is asked for anew each time, since a deleted item's handle cannot lead to
    // its sibling.
    while (HTREEITEM child = TreeView_GetChild(tree, parent))
        TreeView_DeleteItem(tree, child);
}

// Fills a root from the list already loaded, so it can run again with another system table setting
// without a new query. The caller removes the old children first.
void AddTables(TreeState* state, Database& database)
{
    tagPDVContext* context = state->context;
    const bool system = IsDlgButtonChecked(GetParent(state->tree), PDV_TABLES_SYSTEM) == BST_CHECKED;
    int number = 0;
    for (db::tagDBTableInfo* table : PDV_Items<db::tagDBTableInfo>(database.tables)) {
        // Counted before the filter, so that an item's number remains its position in the list,
        // from 1 on. If the second of three tables is a hidden system table, the two items carry 1
        // and 3, and OpenTable still finds the right entries.
        ++number;
        if (table->isSystem && (!system || !PDV_OffersSystemTable(table, context)))
            continue;
        const std::wstring name = PDV_QualifyName(context, table->owner ? table->owner : L"", table->name);
        TVINSERTSTRUCTW insert{};
        insert.hParent = database.item;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        // The tree copies the text during the insertion, so the local string may go afterwards.
        insert.item.pszText = const_cast<wchar_t*>(name.c_str());
        insert.item.iImage = insert.item.iSelectedImage = table->isSystem ? state->systemImage : state->tableImage;
        insert.item.lParam = number;
        TreeView_InsertItem(state->tree, &insert);
    }
}

// Compares roots alone, so a table item gives null; callers with a table item pass its parent. The
// pointer stays good because the vector does not grow after FillDatabases.
Database* DatabaseOf(TreeState* state, HTREEITEM item)
{
    for (Database& database : state->databases) {
        if (database.item == item)
            return &database;
    }
    return nullptr;
}

void Expand(TreeState* state, Database& database)
{
    if (database.expanded)
        return;
    // Set before the load, so a list that could not be read is not asked for again in this dialog;
    // the root then stays empty.
    database.expanded = true;
    // Takes away the placeholder that FillDatabases put in to make the root expandable.
    RemoveChildren(state->tree, database.item);
    const WaitCursor wait;
    database.tables = PDV_DatabaseTables(database.name.c_str(), state->context, &database.request, &database.own);
    if (state->context->systemInfoLoaded) {
        ShowMicro(state->context, PDV_TEXT_RETRIEVING_SYSTEM, ThisModule());
        ShowMicro(state->context, kReady, nullptr);
    }
    AddTables(state, database);
}

// Sets the dialog a quarter of its width left of the painter's middle, but at least a caption
// button's width inside the painter's left edge. With a painter from 100 to 1100 and a dialog 400
// wide, x is 600 - 300 = 300. An axis on which the dialog would leave the primary screen is
// centred there instead, each axis on its own.
void Place(HWND dialog, tagPDVContext* context)
{
    RECT own{};
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    RECT painter{};
    GetWindowRect(context->painterWindow, &painter);
    int x =
        std::max<int>((painter.left + painter.right) / 2 - width * 3 / 4, painter.left + GetSystemMetrics(SM_CXSIZE));
    if (x < 0 || x + width > GetSystemMetrics(SM_CXSCREEN))
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = painter.top + GetSystemMetrics(SM_CYCAPTION) + 2 * PDV_CharUnit(context) + context->tableTop;
    if (y < 0 || y + height > GetSystemMetrics(SM_CYSCREEN))
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

int AddPicture(HIMAGELIST images, UINT id)
{
    HBITMAP picture =
        static_cast<HBITMAP>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // Magenta pixels become the transparent ones. The image list keeps its own copy, so the bitmap
    // can be deleted right after.
    const int index = ImageList_AddMasked(images, picture, RGB(255, 0, 255));
    DeleteObject(picture);
    return index;
}

void FillDatabases(TreeState* state)
{
    tagPDVContext* context = state->context;
    const std::vector<std::wstring> names = PDV_DataSourceDatabases(context);
    const std::wstring empty = LoadText(PDV_TEXT_TREE_EMPTY);
    HTREEITEM own = nullptr;
    state->databases.reserve(names.size());
    for (const std::wstring& name : names) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        insert.item.pszText = const_cast<wchar_t*>(name.c_str());
        insert.item.iImage = insert.item.iSelectedImage = state->databaseImage;
        // Tells the tree to show an expand button although no table has been read yet.
        insert.item.cChildren = 1;
        Database database;
        database.name = name;
        database.item = TreeView_InsertItem(state->tree, &insert);
        // A database is no choice of its own: it has no check box.
        TreeView_SetItemState(state->tree, database.item, 0, TVIS_STATEIMAGEMASK);
        // A placeholder child gives the root something to expand. Expand replaces it with the
        // tables during the expanding notification, before the children are shown.
        TVINSERTSTRUCTW child{};
        child.hParent = database.item;
        child.hInsertAfter = TVI_LAST;
        child.item.mask = TVIF_TEXT;
        child.item.pszText = const_cast<wchar_t*>(empty.c_str());
        TreeView_InsertItem(state->tree, &child);
        // The first name that matches the current database is selected once all roots stand. Its
        // tables are still read only on expansion.
        if (!own && IsOwnDatabase(context, name))
            own = database.item;
        state->databases.push_back(std::move(database));
    }
    if (own)
        TreeView_SelectItem(state->tree, own);
}

bool IsTableItem(HWND tree, HTREEITEM item)
{
    // Roots have no parent, so any item with one counts as a table.
    return item && TreeView_GetParent(tree, item) != nullptr;
}

bool AnyChecked(TreeState* state)
{
    for (const Database& database : state->databases) {
        for (HTREEITEM item = TreeView_GetChild(state->tree, database.item); item;
             item = TreeView_GetNextSibling(state->tree, item)) {
            // A root that was not expanded holds just its placeholder, which must not count. The
            // check state is compared with 1 because the macro gives -1 for an item without a
            // check box.
            if (database.expanded && TreeView_GetCheckState(state->tree, item) == 1)
                return true;
        }
    }
    return false;
}

void Toggled(HWND dialog, TreeState* state, HTREEITEM item)
{
    if (!item)
        return;
    // The tree's own toggling can give a root a check box image again, so the state image is
    // cleared once more.
    if (!IsTableItem(state->tree, item)) {
        TreeView_SetItemState(state->tree, item, 0, TVIS_STATEIMAGEMASK);
        return;
    }
    const bool checked = TreeView_GetCheckState(state->tree, item) == 1;
    // The toggled item is asked first; the walk over the tree is needed only when it was
    // unchecked, to see whether another choice remains.
    EnableWindow(GetDlgItem(dialog, IDOK), checked || AnyChecked(state));
}

// The table of a database's item, from that database's list, described where the list came from.
void OpenTable(TreeState* state, Database& database, HTREEITEM item)
{
    wchar_t name[512] = {};
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_TEXT;
    data.hItem = item;
    // The tree writes the item's text into this buffer, cut to 511 characters and the terminator.
    // The number in lParam, not the text, gives the table's place in the list.
    data.pszText = name;
    data.cchTextMax = static_cast<int>(std::size(name));
    if (!TreeView_GetItem(state->tree, &data))
        return;
    PDV_OpenTableWindow(name, static_cast<int>(data.lParam), state->context, 1, database.tables, database.name.c_str(),
                        database.request);
}

void OpenChosen(TreeState* state)
{
    tagPDVContext* context = state->context;
    const WaitCursor wait;
    // A second From goes back to being a Select, and the select is restarted before the first
    // chosen table opens, so that the tables join the restarted statement.
    if (context->statementKind == stmt::SecondFrom) {
        context->statementKind = context->statement->kind = stmt::Select;
        PDV_RestartSelect(context);
    }
    // Without check boxes the selected item is the choice. A selected root gives no database here,
    // and nothing is opened.
    if (state->single) {
        HTREEITEM chosen = TreeView_GetSelection(state->tree);
        if (Database* database =
                IsTableItem(state->tree, chosen) ? DatabaseOf(state, TreeView_GetParent(state->tree, chosen)) : nullptr)
            OpenTable(state, *database, chosen);
        return;
    }
    // Tables open in tree order, database by database. Unexpanded roots are passed over, as they
    // have neither a list nor real table items.
    for (Database& database : state->databases) {
        if (!database.expanded)
            continue;
        for (HTREEITEM item = TreeView_GetChild(state->tree, database.item); item;
             item = TreeView_GetNextSibling(state->tree, item)) {
            if (TreeView_GetCheckState(state->tree, item) == 1)
                OpenTable(state, database, item);
        }
    }
}

// Rebuilds the children of the expanded roots for the new setting of the check box. Roots expanded
// later read the box themselves in AddTables.
void ShowSystemTables(HWND dialog, TreeState* state)
{
    tagPDVContext* context = state->context;
    const bool system = IsDlgButtonChecked(dialog, PDV_TABLES_SYSTEM) == BST_CHECKED;
    for (Database& database : state->databases) {
        if (!database.expanded)
            continue;
        RemoveChildren(state->tree, database.item);
        // The flag is raised only after the loop, so on the first pass the message appears for
        // each expanded database.
        if (system && !context->systemInfoLoaded) {
            ShowMicro(context, PDV_TEXT_RETRIEVING_SYSTEM, ThisModule());
            ShowMicro(context, kReady, nullptr);
        }
        AddTables(state, database);
    }
    if (system)
        context->systemInfoLoaded = 1;
    // The new items carry no checks and the old selection may be gone, so there is no choice to
    // accept until the user makes one. This comes after the refill because removing items can
    // change the selection and so the button's state.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    SetFocus(GetDlgItem(dialog, IDOK));
}

// Runs from End and again from WM_DESTROY; a list set to null is skipped the second time. A list
// from the table list load goes back to the heap of its connection, one taken from a describe
// request is freed as a database object.
void ReleaseLists(TreeState* state)
{
    for (Database& database : state->databases) {
        if (!database.tables || !database.request)
            continue;
        if (database.own)
            db::shr_DbTableListFree(database.request->heap, database.tables);
        else
            db::shr_DbObjectFree(database.request, database.tables);
        database.tables = nullptr;
    }
}

// The return value becomes the dialog's message result. Zero for TVN_ITEMEXPANDINGW lets the
// expansion go on.
LRESULT OnNotify(HWND dialog, TreeState* state, NMHDR* header)
{
    if (header->idFrom != PDV_TABLES_TREE)
        return 0;
    switch (header->code) {
    case TVN_ITEMEXPANDINGW: {
        auto* expanding = reinterpret_cast<NMTREEVIEWW*>(header);
        // Collapsing arrives with the same code and needs no work.
        if (expanding->action & TVE_EXPAND) {
            if (Database* database = DatabaseOf(state, expanding->itemNew.hItem))
                Expand(state, *database);
        }
        return 0;
    }
    // With one choice only, OK follows the selection: enabled on a table, disabled on a root.
    case TVN_SELCHANGEDW:
        if (state->single) {
            const auto* changed = reinterpret_cast<NMTREEVIEWW*>(header);
            EnableWindow(GetDlgItem(dialog, IDOK), IsTableItem(state->tree, changed->itemNew.hItem));
        }
        return 0;
    case NM_CLICK: {
        if (state->single)
            return 0;
        TVHITTESTINFO hit{};
        // The notification carries no position, so the cursor's is taken and turned into the
        // tree's client coordinates for the hit test.
        GetCursorPos(&hit.pt);
        ScreenToClient(state->tree, &hit.pt);
        // NM_CLICK arrives before the tree changes the check box. Posting defers Toggled until the
        // new state can be read; a direct call would see the old one.
        if (TreeView_HitTest(state->tree, &hit) && (hit.flags & TVHT_ONITEMSTATEICON))
            PostMessageW(dialog, kCheckToggled, 0, reinterpret_cast<LPARAM>(hit.hItem));
        return 0;
    }
    case TVN_KEYDOWN:
        // Space toggles the selected item after this notification, so the same detour through a
        // posted message is needed.
        if (!state->single && reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_SPACE)
            PostMessageW(dialog, kCheckToggled, 0, reinterpret_cast<LPARAM>(TreeView_GetSelection(state->tree)));
        return 0;
    default: return 0;
    }
}

// The lists go before the dialog ends, so any use of them, as in OpenChosen, has to come earlier.
void End(HWND dialog, TreeState* state, INT_PTR result)
{
    ReleaseLists(state);
    EndDialog(dialog, result);
}

INT_PTR CALLBACK DatabaseTreeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it; the tree and the dialog can get messages before
    // that.
    auto* state = reinterpret_cast<TreeState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<TreeState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const WaitCursor wait;
        state->tree = GetDlgItem(dialog, PDV_TABLES_TREE);
        if (!state->single) {
            // The tree makes its check boxes when the style is set on the window it is.
            const LONG_PTR style = GetWindowLongPtrW(state->tree, GWL_STYLE);
            SetWindowLongPtrW(state->tree, GWL_STYLE, style | TVS_CHECKBOXES);
        }
        Place(dialog, state->context);
        // The flag starts afresh with each dialog, so the message about system tables appears
        // again.
        state->context->systemInfoLoaded = 0;
        state->images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
        state->databaseImage = AddPicture(state->images, PDV_BITMAP_DATABASE);
        state->tableImage = AddPicture(state->images, PDV_BITMAP_TABLE);
        state->systemImage = AddPicture(state->images, PDV_BITMAP_SYSTEM_TABLE);
        TreeView_SetImageList(state->tree, state->images, TVSIL_NORMAL);
        FillDatabases(state);
        SetFocus(state->tree);
        // Nothing is chosen yet. The button is disabled after FillDatabases, whose selection of a
        // root may already have sent a notification.
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        // FALSE keeps the focus that was just set on the tree; TRUE would let the dialog manager
        // move it to its default control.
        return FALSE;
    }
    case WM_NOTIFY:
        if (state)
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnNotify(dialog, state, reinterpret_cast<NMHDR*>(lParam)));
        return TRUE;
    case kCheckToggled:
        if (state)
            Toggled(dialog, state, reinterpret_cast<HTREEITEM>(lParam));
        return TRUE;
    case WM_DESTROY:
        if (state) {
            ReleaseLists(state);
            // A tree does not destroy a normal image list given to it, so the list is detached and
            // then destroyed here.
            TreeView_SetImageList(state->tree, nullptr, TVSIL_NORMAL);
            if (state->images)
                ImageList_Destroy(state->images);
            state->images = nullptr;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case PDV_TABLES_SYSTEM: ShowSystemTables(dialog, state); return TRUE;
        case IDOK:
            // The tables are opened while the tree and its lists still exist; End frees the lists.
            OpenChosen(state);
            End(dialog, state, IDOK);
            return TRUE;
        case IDCANCEL:
            // Cancelling a second From restores the Select kind but leaves the statement as it
            // was, without the restart that OpenChosen does.
            if (state->context->statementKind == stmt::SecondFrom)
                state->context->statementKind = state->context->statement->kind = stmt::Select;
            End(dialog, state, IDCANCEL);
            return TRUE;
        case PDV_TABLES_HELP: KZ_HelpForDialogEx(state->context->shellContext, kTablesHelpTopic); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

} // namespace

// Finds a connection for a database in three steps: a data source already registered under the
// profile and database, then the given connection if it lists the database, and last a sign-on.
// Getting back the very connection passed in tells PDV_DatabaseTables that tables must be listed
// by the database's name. Null means that there was no shell or database or that the sign-on
// failed.
db::tagDBRequest* PDV_ConnectDatabase(tagThis* shell, const wchar_t* database, db::tagDBRequest* connection)
{
    if (!shell || !database)
        return nullptr;
    if (!connection)
        connection = static_cast<db::tagDBRequest*>(shell->transaction);
    const auto sources = FindService<IKZ_DataSourceService>(shell->services);
    const std::wstring profile = connection && connection->profileName ? connection->profileName : L"";
    if (sources) {
        ComPtr<IKZ_DataSource> known;
        // The key joins profile and database with a colon: profile "Dev" and database "sales" look
        // for "Dev:sales".
        if (sources->FindByKey((profile + L":" + database).c_str(), known.GetAddressOf()) == S_OK && known)
            return static_cast<db::tagDBRequest*>(known->GetConnection());
    }
    // Without a connection of its own, a database that the connection lists itself is reached through it: its
    // statements name that database's tables by the database's name.
    for (const std::wstring& name : PDV_RequestTexts(connection, db::req::DatabaseList)) {
        if (PDV_EqualNoCase(name, database))
            return connection;
    }
    db::tagDBRequest* other = nullptr;
    if (FAILED(db::dts_SignonWithCaption(shell, sources.Get(), kSignOnCaption, shell->hwndFrame, profile.c_str(),
                                         database, &other, 0, 1)))
        return nullptr;
    return other;
}

// Answers the list together with the connection it came from and how it must be freed. Both
// outputs are cleared first and set only on success, so after a failure ReleaseLists finds nothing
// to free.
ItemList* PDV_DatabaseTables(const wchar_t* database, tagPDVContext* context, db::tagDBRequest** source, bool* own)
{
    *source = nullptr;
    *own = false;
    db::tagDBRequest* connection = PDV_Request(context);
    if (!connection || !database)
        return nullptr;
    ItemList* tables = nullptr;
    // The current database needs no other connection and no qualifying name; the ordinary list
    // load serves it.
    if (IsOwnDatabase(context, database)) {
        if (db::shr_DbTableListLoad(&tables, connection) != 0)
            return nullptr;
        *source = connection;
        *own = true;
        return tables;
    }
    db::tagDBRequest* request = PDV_ConnectDatabase(context->shellContext, database, connection);
    if (!request)
        return nullptr;
    if (request != connection) {
        // A connection of that database of its own: its tables as it names them.
        if (db::shr_DbTableListLoad(&tables, request) != 0)
            return nullptr;
        *source = request;
        *own = true;
        return tables;
    }
    // The connection's statements name the tables of that database by its name, where others put the owner.
    wchar_t* statementText = connection->statementText;
    // The request borrows these two fields of a shared connection. They are put back before the
    // result is looked at, so a failure restores them too; otherwise ownerName would go on
    // pointing into a local string.
    wchar_t* ownerName = connection->ownerName;
    const std::wstring owner(database);
    // The pattern that matches any table name.
    connection->statementText = const_cast<wchar_t*>(L"%");
    connection->ownerName = const_cast<wchar_t*>(owner.c_str());
    connection->requestCode = db::req::ListTablesByName;
    const int failed = db::shr_DbDescribeRequest(connection);
    connection->statementText = statementText;
    connection->ownerName = ownerName;
    if (failed != 0)
        return nullptr;
    tables = reinterpret_cast<ItemList*>(connection->result);
    // The list now belongs to the caller. Clearing the field keeps the connection from holding on
    // to a list that will be freed elsewhere.
    connection->result = 0;
    *source = connection;
    return tables;
}

// Runs the dialog and then the follow-up that suits the statement's kind. The tables themselves
// are added by the dialog before it closes.
void PDV_SelectTablesMultiDb(tagPDVContext* context)
{
    // Taken before the dialog, which may change the context's kind from SecondFrom to Select; the
    // tests below mean the kind it was opened with.
    const int kind = context->statementKind;
    // An Insert takes one table. Update and Delete do as well, unless the database allows several
    // tables in such statements.
    const bool single =
        kind == stmt::Insert || ((kind == stmt::Update || kind == stmt::Delete) && !context->dbMultiTableDml);
    TreeState state{context, single};
    const UINT dialog = single ? PDV_DIALOG_DATABASE_TABLE : PDV_DIALOG_DATABASE_TABLES;
    const INT_PTR result = PDV_RunDialog(context->painterWindow, dialog, 0, DatabaseTreeProc, context, AsParam(&state));
    if (context->painterWindow)
        RedrawWindow(context->painterWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Posted after a cancel as well, since that can change the statement's kind too.
    PDV_PostPagesChanged(context);
    if (result != IDOK)
        return;
    // OK alone does not prove that a table was added, so the list is checked before the values are
    // asked for.
    if ((kind == stmt::Insert || kind == stmt::Update) && PDV_ListCount(context->statement->tables) > 0) {
        context->syntaxModified = 1;
        // The values come next, announced in the micro-help as the menu would.
        if (context->shellContext)
            PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, PDV_CMD_COLUMN_VALUES, 0);
        if (context->painterWindow)
            PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_COLUMN_VALUES, 0);
    }
    // Marks the title of a query as modified once; later calls find the flag set and leave the
    // title alone.
    if (kind == stmt::Query && context->titleModified != 1) {
        context->titleModified = 1;
        PDV_Retitle(context);
    }
}

} // namespace kz
