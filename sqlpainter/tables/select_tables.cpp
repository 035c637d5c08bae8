// Select Tables: the connection's tables and views by name, the user's own without their owner; the chosen ones
// open as table windows. The dialog keeps the size the user gave it.

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/values/resources.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

#include <string>
#include <vector>

namespace kz {

namespace {

constexpr UINT kTablesHelpTopic = 186;
constexpr UINT kReady = 150;
// Place reads Width and Height from this section and SelectTablesProc writes them back on
// WM_DESTROY, so both must go on using the same section and value names.
constexpr wchar_t kSizeSection[] = L"Settings\\SQL";
constexpr int kGripSize = 16;

// Lives on PDV_SelectTables' stack for the length of one modal dialog, and the dialog reaches it
// through DWLP_USER. Both dialog procedures use it so that they can share Resized and Layout. The
// dialog that picks the target table leaves tables and grip null, as it lists the statement's own
// tables and creates no grip.
struct TablesState {
    tagPDVContext* context;
    ItemList* tables; // the layer's list, freed when the dialog ends
    // The client area as of the last layout. Layout takes its deltas from this, so it has to be
    // set before the first WM_SIZE that finds a state.
    RECT client;
    HWND grip;
};

// True for an INSERT, for an UPDATE or DELETE unless dbMultiTableDml is set, and for an OData
// source whatever the statement kind. The answer picks the dialog template and also decides which
// list box messages are used, so the two must not be decided separately: LB_SETCURSEL works on
// single-selection lists and LB_SETSEL on multiple-selection ones.
bool OneTableOnly(tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::Insert || ((kind == stmt::Update || kind == stmt::Delete) && !context->dbMultiTableDml)
           || context->odataSource;
}

// Looks at the statement kind alone, unlike OneTableOnly, which also weighs what the connection
// allows.
bool IsDml(const tagPDVContext* context)
{
    const int kind = context->statementKind;
    return kind == stmt::Insert || kind == stmt::Update || kind == stmt::Delete;
}

// Empties the list. An item that carries data is announced to the dialog as it goes, one message for each of
// thousands of tables; with the data cleared first the list lets them go at once.
void EmptyList(HWND list)
{
    for (LRESULT item = 0, count = SendMessageW(list, LB_GETCOUNT, 0, 0); item < count; ++item)
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(item), 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

// Fills the list; answers whether the connection has system tables that Show system tables would list.
bool FillList(HWND dialog, TablesState* state, bool system)
{
    tagPDVContext* context = state->context;
    HWND list = GetDlgItem(dialog, PDV_TABLES_LIST);
    // Redrawing is off while the list is emptied and refilled, so that it isn't painted for each
    // table. Turning it on again doesn't repaint what changed meanwhile, hence the InvalidateRect
    // at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    EmptyList(list);
    bool sawSystem = false;
    int index = 0;
    for (db::tagDBTableInfo* table : PDV_Items<db::tagDBTableInfo>(state->tables)) {
        // Counted before any table is skipped, so the number kept with an item is the table's
        // place in the whole list, starting at 1. With a user table, a hidden system table and
        // another user table, the two shown items carry 1 and 3. OpenChosen hands this number on
        // together with state->tables, so counting only the shown items would point at the wrong
        // table.
        ++index;
        if (table->isSystem) {
            if (!PDV_OffersSystemTable(table, context))
                continue;
            // Set before the system argument is looked at: Reload fills the list without system
            // tables and still needs to know whether the check box has anything to offer.
            sawSystem = true;
            if (!system)
                continue;
        }
        const std::wstring name = PDV_QualifyName(context, table->owner ? table->owner : L"", table->name);
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, AsParam(name.c_str()));
        if (at >= 0)
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), index);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    return sawSystem;
}

// The first table is chosen when the list has one, so that Open takes it at once.
void SelectFirst(HWND dialog, tagPDVContext* context)
{
    HWND list = GetDlgItem(dialog, PDV_TABLES_LIST);
    if (SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0)
        return;
    if (OneTableOnly(context))
        SendMessageW(list, LB_SETCURSEL, 0, 0);
    else
        SendMessageW(list, LB_SETSEL, TRUE, 0);
}

// Drops a list loaded earlier, loads the connection's tables and brings the list box, its
// selection and the check box back to their starting state. A failed load is reported to the user
// and the dialog carries on.
void Reload(HWND dialog, TablesState* state)
{
    tagPDVContext* context = state->context;
    const WaitCursor wait;
    if (state->tables) {
        // The list goes back to the heap of the connection's request, here and on WM_DESTROY. The
        // pointer is cleared each time so that the list can't be freed twice.
        db::shr_DbTableListFree(PDV_Request(context)->heap, state->tables);
        state->tables = nullptr;
    }
    context->systemInfoLoaded = 0;
    db::tagDBRequest* request = PDV_Request(context);
    if (!request || db::shr_DbTableListLoad(&state->tables, request) != 0)
        PDV_ShowDbError(context);
    const bool system = FillList(dialog, state, false);
    // Has to follow FillList, which empties the list box and any selection with it.
    SelectFirst(dialog, context);
    CheckDlgButton(dialog, PDV_TABLES_SYSTEM, BST_UNCHECKED);
    // The check box is shown only if ticking it would add tables, and stays hidden for an OData
    // source.
    ShowWindow(GetDlgItem(dialog, PDV_TABLES_SYSTEM), system && !context->odataSource ? SW_SHOW : SW_HIDE);
}

// Gives the dialog its stored size, if there is one, and puts it over the painter window, below
// the caption and the top of the table area. Each axis that would leave the screen is centred on
// the screen instead.
void Place(HWND dialog, tagPDVContext* context)
{
    RECT dialogRect{};
    GetWindowRect(dialog, &dialogRect);
    int width = dialogRect.right - dialogRect.left;
    int height = dialogRect.bottom - dialogRect.top;
    const int storedWidth = KZ_UtilGetRegInt(context->shellContext, kSizeSection, L"Width", 0);
    const int storedHeight = KZ_UtilGetRegInt(context->shellContext, kSizeSection, L"Height", 0);
    // A missing value reads as 0, so the template's size stands until a size has been stored. Both
    // values must pass, so a stored width is never paired with the template's height.
    if (storedWidth >= 11 && storedHeight >= 11) {
        width = storedWidth;
        height = storedHeight;
    }
    RECT painter{};
    GetWindowRect(context->painterWindow, &painter);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Three quarters of the dialog lie left of the painter's centre, but its left edge stays at
    // least one caption button inside the painter. For a painter from 100 to 1100 and a width of
    // 400, x is 600 - 300 = 300, and the dialog spans 300 to 700.
    int x =
        std::max<int>((painter.left + painter.right) / 2 - width * 3 / 4, painter.left + GetSystemMetrics(SM_CXSIZE));
    if (x < 0 || x + width > screenWidth)
        x = (screenWidth - width) / 2;
    int y = painter.top + GetSystemMetrics(SM_CYCAPTION) + 2 * std::max(context->charUnit, 8) + context->tableTop;
    if (y < 0 || y + height > screenHeight)
        y = (screenHeight - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER);
}

// Moves the controls by the change in client size since the last layout. If the client area grows
// from 300 x 200 to 340 x 230, the list gets 40 wider and 30 higher, the four buttons slide 40 to
// the right and the check box drops by 30.
void Layout(HWND dialog, TablesState* state)
{
    RECT client{};
    GetClientRect(dialog, &client);
    const int dx = client.right - state->client.right;
    const int dy = client.bottom - state->client.bottom;
    if (dx == 0 && dy == 0)
        return;
    const auto move = [&](int id, int moveX, int moveY, int growX, int growY) {
        HWND item = GetDlgItem(dialog, id);
        RECT r{};
        GetWindowRect(item, &r);
        // GetWindowRect answers in screen coordinates, while MoveWindow takes a child's place in
        // its parent's client coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(item, r.left + moveX, r.top + moveY, r.right - r.left + growX, r.bottom - r.top + growY, TRUE);
    };
    move(PDV_TABLES_LIST, 0, 0, dx, dy);
    for (int id : {IDOK, PDV_TABLES_NEW, IDCANCEL, PDV_TABLES_HELP})
        move(id, dx, 0, 0, 0);
    move(PDV_TABLES_SYSTEM, 0, dy, 0, 0);
    if (state->grip) {
        const int grip = kGripSize;
        MoveWindow(state->grip, client.right - grip, client.bottom - grip, grip, grip, TRUE);
    }
    // Without this the next WM_SIZE would apply the same change a second time.
    state->client = client;
    InvalidateRect(dialog, nullptr, TRUE);
}

// Both table dialogs keep a smallest size and lay themselves out as they are sized.
INT_PTR Resized(HWND dialog, UINT message, LPARAM lParam, TablesState* state)
{
    // Windows can send this before WM_INITDIALOG has stored a state, so the smallest size is
    // answered without one. A WM_SIZE that early is ignored.
    if (message == WM_GETMINMAXINFO)
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {250, 150};
    else if (state)
        Layout(dialog, state);
    return TRUE;
}

// Notes the chosen items first, then opens a table window for each. Both Open and a double-click
// come here; closing the dialog is left to the caller.
void OpenChosen(HWND dialog, TablesState* state)
{
    tagPDVContext* context = state->context;
    HWND list = GetDlgItem(dialog, PDV_TABLES_LIST);
    std::vector<int> chosen;
    if (OneTableOnly(context)) {
        const LRESULT current = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (current >= 0)
            chosen.push_back(static_cast<int>(current));
    } else {
        const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
        if (count > 0) {
            chosen.resize(static_cast<size_t>(count));
            SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count), AsParam(chosen.data()));
        }
    }
    const WaitCursor wait;
    // After Undo All the design starts again from the data source's SELECT, and the chosen tables join it.
    if (context->statementKind == stmt::SecondFrom) {
        // The kind is held in the context and in the statement, and the two are changed together.
        context->statementKind = context->statement->kind = stmt::Select;
        PDV_RestartSelect(context);
    }
    for (int item : chosen) {
        const int index = static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
        PDV_OpenTableWindow(ListBoxText(list, item).c_str(), index, context, 1, state->tables);
    }
    // An index of -1 deselects every item of a multiple-selection list. After a double-click that
    // dialog stays open, and a selection left behind would be opened again by the next Open.
    SendMessageW(list, LB_SETSEL, FALSE, -1);
}

INT_PTR CALLBACK SelectTablesProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<TablesState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<TablesState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // Taken while the controls still stand where the template put them. Place may resize the
        // dialog further down, and the WM_SIZE from that measures its change against this.
        GetClientRect(dialog, &state->client);
        const int grip = kGripSize;
        state->grip =
            CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                            state->client.right - grip, state->client.bottom - grip, grip, grip, dialog, nullptr,
                            ThisModule(), nullptr);
        Reload(dialog, state);
        // Open starts enabled where one table is chosen; where several may be, once the user chooses.
        EnableWindow(GetDlgItem(dialog, IDOK), OneTableOnly(state->context));
        EnableWindow(GetDlgItem(dialog, PDV_TABLES_NEW), FALSE);
        // Comes after the grip is created and the client area noted, since a changed size runs
        // Layout at once.
        Place(dialog, state->context);
        SetFocus(GetDlgItem(dialog, PDV_TABLES_LIST));
        // FALSE keeps the focus just set on the list; TRUE would let the dialog manager choose a
        // control.
        return FALSE;
    }
    case WM_GETMINMAXINFO:
    case WM_SIZE: return Resized(dialog, message, lParam, state);
    case WM_DESTROY: {
        // The child windows still exist during WM_DESTROY, so the list can be emptied here.
        EmptyList(GetDlgItem(dialog, PDV_TABLES_LIST));
        RECT r{};
        GetWindowRect(dialog, &r);
        if (state) {
            // The outer window size is stored, which is what Place passes to SetWindowPos. It is
            // stored however the dialog ends, Cancel included.
            KZ_UtilPutRegStr(state->context->shellContext, kSizeSection, L"Width",
                             std::to_wstring(r.right - r.left).c_str());
            KZ_UtilPutRegStr(state->context->shellContext, kSizeSection, L"Height",
                             std::to_wstring(r.bottom - r.top).c_str());
        }
        if (state && state->tables) {
            db::shr_DbTableListFree(PDV_Request(state->context)->heap, state->tables);
            state->tables = nullptr;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case PDV_TABLES_LIST:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                const bool any = OneTableOnly(state->context)
                                     ? SendDlgItemMessageW(dialog, PDV_TABLES_LIST, LB_GETCURSEL, 0, 0) >= 0
                                     : SendDlgItemMessageW(dialog, PDV_TABLES_LIST, LB_GETSELCOUNT, 0, 0) > 0;
                EnableWindow(GetDlgItem(dialog, IDOK), any);
            } else if (HIWORD(wParam) == LBN_DBLCLK) {
                // A double-click opens the table at once. Where one table is allowed the dialog
                // then closes as with Open; otherwise it stays for more.
                OpenChosen(dialog, state);
                if (OneTableOnly(state->context)) {
                    EndDialog(dialog, IDOK);
                } else {
                    // OpenChosen has cleared the selection, and a list box sends no LBN_SELCHANGE
                    // for a change made by message, so Open is disabled by hand.
                    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
                    SetFocus(GetDlgItem(dialog, IDCANCEL));
                }
            }
            return TRUE;
        case PDV_TABLES_SYSTEM: {
            const bool system = IsDlgButtonChecked(dialog, PDV_TABLES_SYSTEM) == BST_CHECKED;
            if (system && !state->context->systemInfoLoaded) {
                _KZ_HelpSetMicro(state->context->shellContext, ThisModule(), PDV_TEXT_RETRIEVING_SYSTEM, 0);
                state->context->systemInfoLoaded = 1;
                _KZ_HelpSetMicro(state->context->shellContext, nullptr, kReady, 0);
            }
            FillList(dialog, state, system);
            if (IsDml(state->context))
                EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
            SetFocus(GetDlgItem(dialog, IDOK));
            return TRUE;
        }
        case IDOK:
            OpenChosen(dialog, state);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            // Cancel after Undo All returns to an ordinary SELECT but, unlike OpenChosen, doesn't
            // call PDV_RestartSelect.
            if (state->context->statementKind == stmt::SecondFrom)
                state->context->statementKind = state->context->statement->kind = stmt::Select;
            EndDialog(dialog, 0);
            return TRUE;
        case PDV_TABLES_HELP: KZ_HelpForDialogEx(state->context->shellContext, kTablesHelpTopic); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// What an INSERT, UPDATE or DELETE asks for once it has its target: its values, or the rows it deletes.
void PostNextStep(tagPDVContext* context)
{
    context->syntaxModified = 1;
    const UINT next = context->statementKind == stmt::Delete ? PDV_CMD_DEFINE_WHERE : PDV_CMD_COLUMN_VALUES;
    // The next step's micro-help shows while it opens.
    if (context->shellContext && context->shellContext->hwndFrame)
        PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, next, 0);
    // Posted rather than sent: ChooseFirstTableProc calls this while its dialog is still closing,
    // and the next step should open after that.
    if (context->painterWindow)
        PostMessageW(context->painterWindow, WM_COMMAND, next, 0);
}

// Lists the statement's tables, keeps each one's position from 1 as item data and selects the
// first. In a list that sorts, "orders" goes in at item 0 and "customers" then pushes it to 1, so
// the first table is found again by its data.
void FillChosenTables(HWND dialog, tagPDVContext* context)
{
    HWND list = GetDlgItem(dialog, PDV_TABLES_LIST);
    int position = 0;
    LRESULT first = LB_ERR;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, AsParam(table->name));
        if (at < 0)
            continue;
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), ++position);
        if (position == 1)
            first = at;
    }
    // Items after the first one's place moved down as they came in.
    for (LRESULT item = 0, count = SendMessageW(list, LB_GETCOUNT, 0, 0); item < count; ++item) {
        if (SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0) == 1)
            first = item;
    }
    // With no items first is still LB_ERR, which is -1 and leaves nothing selected.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
}

// The table chosen goes first: it is the one the statement changes. Answers whether it moved.
bool MoveChosenFirst(HWND dialog, tagPDVContext* context)
{
    HWND list = GetDlgItem(dialog, PDV_TABLES_LIST);
    const LRESULT current = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (current < 0)
        return false;
    const int position = static_cast<int>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(current), 0));
    tagPDVStatement* statement = context->statement;
    auto* table = static_cast<tagPDVTable*>(PDV_ListItemAt(statement->tables, position));
    // Position 1 already is the target, so nothing moves and the painter isn't asked to arrange
    // its tables.
    if (!table || position <= 1)
        return false;
    // Unlinked before it is inserted again, so the table is never in the list twice.
    PDV_ListRemove(statement->tables, table);
    PDV_ListInsertFirst(&statement->tables, table, context->heap);
    if (context->painterWindow)
        PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_ARRANGE_TABLES, 0);
    return true;
}

// Select Table over the statement's own tables: which of them the UPDATE or DELETE changes.
INT_PTR CALLBACK ChooseFirstTableProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<TablesState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<TablesState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        GetClientRect(dialog, &state->client);
        tagPDVContext* context = state->context;
        SetWindowTextW(dialog, LoadText(context->statementKind == stmt::Update ? PDV_TEXT_CHOOSE_UPDATE_TABLE
                                                                               : PDV_TEXT_CHOOSE_DELETE_TABLE)
                                   .c_str());
        CheckDlgButton(dialog, PDV_TABLES_SYSTEM, BST_UNCHECKED);
        // The single-table template is shared with SelectTablesProc; the controls that have no
        // part in this choice are disabled as well as hidden.
        for (int id : {PDV_TABLES_SYSTEM, PDV_TABLES_NEW, PDV_TABLES_HELP, IDCANCEL}) {
            EnableWindow(GetDlgItem(dialog, id), FALSE);
            ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        }
        SetDlgItemTextW(dialog, IDOK, L"OK");
        EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
        FillChosenTables(dialog, context);
        SetFocus(GetDlgItem(dialog, PDV_TABLES_LIST));
        return FALSE;
    }
    case WM_GETMINMAXINFO:
    case WM_SIZE: return Resized(dialog, message, lParam, state);
    case WM_COMMAND: {
        const bool chosen =
            LOWORD(wParam) == IDOK || (LOWORD(wParam) == PDV_TABLES_LIST && HIWORD(wParam) == LBN_DBLCLK);
        // Without Cancel, closing the dialog keeps the tables as they are.
        if (!chosen && LOWORD(wParam) != IDCANCEL)
            return FALSE;
        // MoveChosenFirst reads the list box before the dialog ends. The next step follows whether
        // or not a table moved.
        EndDialog(dialog, chosen && MoveChosenFirst(dialog, state->context) ? IDOK : 0);
        PostNextStep(state->context);
        return TRUE;
    }
    default: return FALSE;
    }
}

} // namespace

// An internal table is offered only where dbCap105 is set, any other one always. FillList asks
// this for system tables only.
bool PDV_OffersSystemTable(const db::tagDBTableInfo* table, const tagPDVContext* context)
{
    return !table->isInternal || context->dbCap105;
}

// Runs the dialog, tells the pages about the result and, for an INSERT, UPDATE or DELETE, leads on
// to the next step. A connection with several databases has its own dialog and takes none of this
// path.
void PDV_SelectTables(tagPDVContext* context)
{
    if (context->multiDatabase) {
        PDV_SelectTablesMultiDb(context);
        return;
    }
    tagPDVStatement* statement = context->statement;
    const int kind = context->statementKind;
    const bool updates = kind == stmt::Update || kind == stmt::Delete;
    // Where an UPDATE or DELETE may name several tables, its user says which is the target once they are chosen.
    if (updates && context->dbMultiTableDml && PDV_ListCount(statement->tables) == 0)
        statement->flags |= stmt_flag::ChooseFirstTable;
    TablesState state{context, nullptr, {}, nullptr};
    const UINT dialog = OneTableOnly(context) ? PDV_DIALOG_SELECT_TABLE : PDV_DIALOG_SELECT_TABLES;
    const INT_PTR answer = PDV_RunDialog(context->painterWindow, dialog, 0, SelectTablesProc, context, AsParam(&state));
    if (context->painterWindow)
        RedrawWindow(context->painterWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Sent after Cancel too, because double-clicks may have opened tables before it.
    PDV_PostPagesMessage(PDV_MSG_TABLES_ADDED, context);
    PDV_PostPagesChanged(context);
    if (answer != IDOK || context->odataSource)
        return;
    const int tables = PDV_ListCount(statement->tables);
    if (statement->flags & stmt_flag::ChooseFirstTable) {
        // Cleared even when a single table was chosen, so the question doesn't carry over to a
        // later call.
        statement->flags &= ~stmt_flag::ChooseFirstTable;
        if (tables > 1) {
            TablesState chosen{context, nullptr, {}, nullptr};
            PDV_RunDialog(context->painterWindow, PDV_DIALOG_SELECT_TABLE, 0, ChooseFirstTableProc, context,
                          AsParam(&chosen));
            PDV_PostPagesChanged(context);
            // ChooseFirstTableProc has already posted the next step; going on from here could only
            // risk posting it twice.
            return;
        }
    }
    // An UPDATE or DELETE goes on by itself only with exactly one table; with none, or with
    // several and no question pending, it waits for the user. An INSERT goes on after Open
    // whatever the count.
    if (kind == stmt::Insert || (updates && tables == 1))
        PostNextStep(context);
}

} // namespace kz
