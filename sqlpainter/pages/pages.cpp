// The clause pages, each in a view of its own. The Where and Having pages have a row per criterion
// (criteria_page.cpp), the Sort and Group pages a source list beside the clause's (clause_lists.cpp), the Compute
// page a row per computed column; the Syntax page shows the SQL the design makes.

#include "sqlpainter/pages/pages.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/clause_lists.h"
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/pages/criteria_page.h"
#include "sqlpainter/pages/paste_list.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "support/text.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kz {

namespace {

constexpr wchar_t kPagesClass[] = L"kzsqlpg40";
// The class of the Syntax page's own procedure; the page lives in the pages window, so no window of it is made.
constexpr wchar_t kSyntaxPageClass[] = L"kzsqlsh40";
constexpr int kSyntaxId = 101;
constexpr int kFirstComputeId = 600; // two controls a row: expression, output name
constexpr int kRowHeight = 22;
constexpr int kRowGap = 2;
constexpr int kMargin = 4;
constexpr int kSortPage = page_index::Sort;
constexpr int kWherePage = page_index::Where;
constexpr int kGroupPage = page_index::Group;
constexpr int kHavingPage = page_index::Having;
constexpr int kComputePage = page_index::Compute;
constexpr int kSyntaxPage = page_index::Syntax;
constexpr UINT kClearCommand = 4332;
constexpr UINT kInsertRowCommand = 4266;
constexpr UINT kDeleteRowCommand = 4201;
constexpr wchar_t kValueEditProperty[] = L"KZ.RowValue";
struct PagesState {
    tagPDVContext* context;
    int page; // page_index
    int rows = 0;
    bool filling = false;
    int firstRow = 0;                 // the row shown at the top: the rows scroll with the page
    bool stale = false;               // the model changed while the page was out of sight
    int computeRows = 0;              // rows made
    int computeShown = 0;             // rows shown: a row state for each in the statement's computeRows
    CriteriaRows* criteria = nullptr; // of the Where and Having pages
};

HWND ComputeControl(HWND pages, int row, int part)
{
    return GetDlgItem(pages, kFirstComputeId + 2 * row + part);
}

PagesState* StateOf(HWND window)
{
    return reinterpret_cast<PagesState*>(GetWindowLongPtrW(window, 0));
}

std::wstring Text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The row commands at the end of a row edit's menu: Clear, and the page's own Insert and Delete.
void AppendRowCommands(HMENU menu, UINT insertText, UINT deleteText, bool grayed)
{
    for (const auto& [command, text] :
         {std::pair{kClearCommand, static_cast<UINT>(PDV_TEXT_CLEAR_ROWS)}, std::pair{kInsertRowCommand, insertText},
          std::pair{kDeleteRowCommand, deleteText}})
        AppendMenuW(menu, MF_STRING | (grayed ? MF_GRAYED : 0), command, LoadText(text).c_str());
}

// Shows a row edit's menu at the pointer, or below the edit when the keyboard opened it, and destroys it; the
// command chosen, or 0.
UINT TrackRowMenu(HMENU menu, HWND edit, LPARAM lParam)
{
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (at.x == -1 && at.y == -1) {
        const RECT frame = ScreenRect(edit);
        at = {frame.left, frame.bottom};
    }
    const UINT chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, edit, nullptr);
    DestroyMenu(menu);
    return chosen;
}

int RowCount(const PagesState* state)
{
    return state->computeShown;
}

// How many rows fit under each other in the page.
int RowsInView(HWND pages)
{
    RECT client{};
    GetClientRect(pages, &client);
    return std::max(1, static_cast<int>((client.bottom - 2 * kMargin + kRowGap) / (kRowHeight + kRowGap)));
}

void UpdateRowScrollBar(HWND pages, PagesState* state)
{
    const int rows = RowCount(state);
    const int shown = RowsInView(pages);
    state->firstRow = std::clamp(state->firstRow, 0, std::max(0, rows - shown));
    const SCROLLINFO info{.cbSize = sizeof(SCROLLINFO),
                          .fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                          .nMin = 0,
                          .nMax = std::max(0, rows - 1),
                          .nPage = static_cast<UINT>(shown),
                          .nPos = state->firstRow};
    SetScrollInfo(pages, SB_VERT, &info, TRUE);
}

void Layout(HWND pages)
{
    PagesState* state = StateOf(pages);
    if (!state)
        return;
    const int page = state->page;
    RECT inside{};
    GetClientRect(pages, &inside);
    InflateRect(&inside, -kMargin, -kMargin);
    const int width = std::max(0, static_cast<int>(inside.right - inside.left));
    const int height = std::max(0, static_cast<int>(inside.bottom - inside.top));
    if (page == kSyntaxPage)
        MoveWindow(GetDlgItem(pages, kSyntaxId), inside.left, inside.top, width, height, TRUE);
    if (page == kSortPage || page == kGroupPage)
        PDV_LayoutClauseLists(pages, page == kSortPage, inside, state->context);
    if (state->criteria)
        PDV_LayoutCriteria(state->criteria, inside);
    if (page != kComputePage)
        return;
    UpdateRowScrollBar(pages, state);
    const auto rowTop = [&](int row) {
        return static_cast<int>(inside.top) + (row - state->firstRow) * (kRowHeight + kRowGap);
    };
    const auto shown = [&](int row) {
        return row >= state->firstRow && rowTop(row) + kRowHeight <= inside.bottom + kMargin;
    };
    // An output name is typed only for a view's computed columns.
    const bool names = state->context->clauseEditFlag != 0;
    const int expression = names ? width * 70 / 100 : width;
    for (int row = 0; row < state->computeRows; ++row) {
        const bool inUse = row < state->computeShown;
        MoveWindow(ComputeControl(pages, row, 0), inside.left, rowTop(row), expression - 2, kRowHeight, TRUE);
        MoveWindow(ComputeControl(pages, row, 1), inside.left + expression, rowTop(row), width - expression - 2,
                   kRowHeight, TRUE);
        ShowWindow(ComputeControl(pages, row, 0), inUse && shown(row) ? SW_SHOW : SW_HIDE);
        ShowWindow(ComputeControl(pages, row, 1), inUse && shown(row) && names ? SW_SHOW : SW_HIDE);
    }
}

void ScrollRowsTo(HWND pages, int first)
{
    PagesState* state = StateOf(pages);
    if (first == state->firstRow)
        return;
    state->firstRow = first;
    Layout(pages);
    InvalidateRect(pages, nullptr, TRUE);
}

void OnVerticalScroll(HWND pages, UINT request)
{
    PagesState* state = StateOf(pages);
    if (!state)
        return;
    const int page = RowsInView(pages);
    int first = state->firstRow;
    switch (request) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = RowCount(state); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{.cbSize = sizeof(SCROLLINFO), .fMask = SIF_TRACKPOS};
        GetScrollInfo(pages, SB_VERT, &info);
        first = info.nTrackPos;
        break;
    }
    default: return;
    }
    ScrollRowsTo(pages, std::clamp(first, 0, std::max(0, RowCount(state) - page)));
}

// A row that gets the focus, by Tab or by a command, comes into sight.
void ShowRow(HWND pages, int row)
{
    PagesState* state = StateOf(pages);
    const int page = RowsInView(pages);
    if (row < state->firstRow)
        ScrollRowsTo(pages, row);
    else if (row >= state->firstRow + page)
        ScrollRowsTo(pages, row - page + 1);
}

void FillSyntax(HWND pages)
{
    tagPDVContext* context = StateOf(pages)->context;
    wchar_t* sql = PDV_BuildSQLText(sql_mode::Lines, context);
    // The text as the host will be handed it: its own form of argument references.
    if (wchar_t* rewritten = PDV_ArgsForHost(sql, context)) {
        shr_MemFree(context->heap, sql);
        sql = rewritten;
    }
    HWND edit = GetDlgItem(pages, kSyntaxId);
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SetWindowTextW(edit, sql ? sql : L"");
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit, nullptr, TRUE);
    // Set while no statement text can be written.
    context->syntaxPageFlag = sql && *sql ? 0 : 1;
    shr_MemFree(context->heap, sql);
}

bool HasClauseLists(const PagesState* state)
{
    return state && (state->page == kSortPage || state->page == kGroupPage);
}

void EditComputeRows(HWND pages, UINT command, int row);
void ComputeRowChanged(HWND pages, int row);
void AppendComputeRow(HWND pages, int part);

// Right-clicking a computed expression offers the paste list and the row commands; Down in the last row opens a
// new row under it.
LRESULT CALLBACK ComputeEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kValueEditProperty));
    const int row = (GetDlgCtrlID(edit) - kFirstComputeId) / 2;
    if (message == WM_CONTEXTMENU) {
        HWND pages = GetParent(edit);
        if (PagesState* state = StateOf(pages)) {
            HMENU menu = CreatePopupMenu();
            PDV_AppendPasteItems(menu, nullptr, state->context);
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendRowCommands(menu, PDV_TEXT_INSERT_COMPUTE, PDV_TEXT_DELETE_COMPUTE, false);
            const UINT chosen = TrackRowMenu(menu, edit, lParam);
            if (PDV_RunPasteCommand(chosen, edit, nullptr, state->context))
                ComputeRowChanged(pages, row);
            else if (chosen)
                EditComputeRows(pages, chosen, row);
        }
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_DOWN) {
        HWND pages = GetParent(edit);
        if (PagesState* state = StateOf(pages); state && row == state->computeShown - 1) {
            AppendComputeRow(pages, (GetDlgCtrlID(edit) - kFirstComputeId) % 2);
            return 0;
        }
    }
    if (message == WM_NCDESTROY)
        RemovePropW(edit, kValueEditProperty);
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

// The Compute page: a row per computed column of the statement, or one empty row to type an expression into.
void MakeComputeRow(HWND pages, int row)
{
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int part = 0; part < 2; ++part) {
        HWND control = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                                       WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, pages,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstComputeId + 2 * row + part)),
                                       ThisModule(), nullptr);
        SendMessageW(control, WM_SETFONT, AsParam(font), FALSE);
        SetPropW(control, kValueEditProperty,
                 reinterpret_cast<HANDLE>(
                     SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComputeEditProc))));
    }
}

// The page shows this many rows; the edits of the rows beyond stay made, empty and out of sight.
void SetComputeRowCount(HWND pages, int rows)
{
    PagesState* state = StateOf(pages);
    while (state->computeRows < rows)
        MakeComputeRow(pages, state->computeRows++);
    const bool filling = std::exchange(state->filling, true);
    for (int row = rows; row < state->computeShown; ++row) {
        SetWindowTextW(ComputeControl(pages, row, 0), L"");
        SetWindowTextW(ComputeControl(pages, row, 1), L"");
    }
    state->filling = filling;
    state->computeShown = rows;
    Layout(pages);
}

void FillCompute(HWND pages)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    SetComputeRowCount(pages, std::max(1, PDV_ListCount(context->statement->computed)));
    PDV_ComputeRowsFree(context);
    state->filling = true;
    int row = 0;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->computed)) {
        SetWindowTextW(ComputeControl(pages, row, 0), column->name);
        SetWindowTextW(ComputeControl(pages, row, 1), OrEmpty(column->alias));
        PDV_ComputeRowAdd(context, column, compute_state::Shown);
        ++row;
    }
    if (row == 0) {
        SetWindowTextW(ComputeControl(pages, 0, 0), L"");
        SetWindowTextW(ComputeControl(pages, 0, 1), L"");
        PDV_ComputeRowAdd(context, nullptr, compute_state::Shown);
    }
    state->filling = false;
}

// Commits the rows: what changed goes into the statement, and the pages and the selection list follow.
void StoreCompute(HWND pages)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    std::vector<ComputeRowText> rows;
    for (int row = 0; row < state->computeShown; ++row)
        rows.push_back({Text(ComputeControl(pages, row, 0)), Text(ComputeControl(pages, row, 1))});
    if (!PDV_CommitComputeRows(rows, context))
        return;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

bool ComputePending(const PagesState* state)
{
    for (const tagPDVComputeRow* row : PDV_Items<tagPDVComputeRow>(state->context->statement->computeRows)) {
        if (row->state == compute_state::Changed || (row->state == compute_state::Emptied && row->column))
            return true;
    }
    return false;
}

void ComputeRowChanged(HWND pages, int row)
{
    PagesState* state = StateOf(pages);
    if (tagPDVComputeRow* rowState = PDV_ComputeRowAt(state->context, row)) {
        rowState->state = compute_state::Changed;
        state->context->syntaxModified = 1;
    }
}

// A new empty row after the last one, entered in the same column.
void AppendComputeRow(HWND pages, int part)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    SetComputeRowCount(pages, state->computeShown + 1);
    PDV_ComputeRowAdd(context, nullptr, compute_state::Shown);
    ShowRow(pages, state->computeShown - 1);
    SetFocus(ComputeControl(pages, state->computeShown - 1, part));
}

// Insert Compute appends an empty row at the end; Delete Compute takes this row and its computed column out, the
// rows below moving up; Clear empties this row, whose computed column goes at the next commit.
void EditComputeRows(HWND pages, UINT command, int row)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    if (row < 0 || row >= state->computeShown)
        return;
    StoreCompute(pages);
    if (command == kInsertRowCommand) {
        AppendComputeRow(pages, 0);
    } else if (command == kDeleteRowCommand) {
        tagPDVComputeRow* gone = PDV_ComputeRowAt(context, row);
        state->filling = true;
        for (int r = row; r + 1 < state->computeShown; ++r) {
            for (int part = 0; part < 2; ++part)
                SetWindowTextW(ComputeControl(pages, r, part), Text(ComputeControl(pages, r + 1, part)).c_str());
        }
        state->filling = false;
        if (gone) {
            PDV_ListRemove(context->statement->computeRows, gone);
            if (gone->column) {
                context->currentColumn = gone->column;
                PDV_RemoveSelectedColumn(context);
                context->syntaxModified = 1;
            }
            PDV_FreeComputeRow(gone, context);
        }
        SetComputeRowCount(pages, state->computeShown - 1);
        if (state->computeShown == 0) {
            SetComputeRowCount(pages, 1);
            PDV_ComputeRowAdd(context, nullptr, compute_state::Shown);
        }
        SetFocus(ComputeControl(pages, std::min(row, state->computeShown - 1), 0));
    } else if (command == kClearCommand) {
        state->filling = true;
        SetWindowTextW(ComputeControl(pages, row, 0), L"");
        SetWindowTextW(ComputeControl(pages, row, 1), L"");
        state->filling = false;
        if (tagPDVComputeRow* rowState = PDV_ComputeRowAt(context, row); rowState && rowState->column)
            rowState->state = compute_state::Emptied;
        SetFocus(ComputeControl(pages, row, 0));
    } else {
        return;
    }
    context->designModified = 1;
    PDV_DesignChanged(context);
}

// What the rows of the page being left hold goes into the statement first.
void CommitRows(HWND pages)
{
    PagesState* state = StateOf(pages);
    if (state->criteria && PDV_CriteriaEdited(state->criteria))
        PDV_CommitCriteria(state->criteria);
    if (state->page == kComputePage && ComputePending(state))
        StoreCompute(pages);
}

void FillPage(HWND pages)
{
    PagesState* state = StateOf(pages);
    // What was typed and not yet stored goes into the statement before the rows are filled from it.
    CommitRows(pages);
    state->stale = false;
    switch (state->page) {
    case kSyntaxPage: FillSyntax(pages); break;
    case kSortPage:
    case kGroupPage: PDV_FillClauseLists(pages, state->page == kSortPage, state->context); break;
    case kComputePage: FillCompute(pages); break;
    default: PDV_FillCriteria(state->criteria); break;
    }
    Layout(pages);
}

// Which row of a row page a control belongs to, or -1.
int RowOfControl(const PagesState* state, int id)
{
    if (state->page == kComputePage && id >= kFirstComputeId)
        return (id - kFirstComputeId) / 2;
    return -1;
}

void OnModelChanged(HWND window, PagesState* state)
{
    // The model as it stands now answers the reloads still waiting too.
    MSG waiting{};
    while (PeekMessageW(&waiting, window, kPDVReload, kPDVReload, PM_REMOVE)) {}
    // A page out of sight is filled when it comes forward.
    if (!IsWindowVisible(window)) {
        state->stale = true;
        return;
    }
    const int page = state->page;
    const bool rows = page == kWherePage || page == kHavingPage || page == kComputePage;
    if (!rows || GetFocus() == nullptr || !IsChild(window, GetFocus()))
        FillPage(window);
}

LRESULT CALLBACK PagesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PagesState* state = StateOf(window);
    if (HasClauseLists(state)) {
        LRESULT result = 0;
        if (PDV_ClauseListsMessage(window, state->page == kSortPage, message, wParam, lParam, state->context, &result))
            return result;
    }
    if (state && state->criteria && PDV_CriteriaMessage(state->criteria, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_SIZE: Layout(window); return 0;
    case WM_VSCROLL: OnVerticalScroll(window, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL:
        if (state && (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL)) {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            for (int i = 0; i < std::abs(notches) * 3; ++i)
                OnVerticalScroll(window, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        if (state)
            state->context->activePage = window;
        break;
    case WM_SETCURSOR:
        // A wait that a dialog of the painter left showing ends once the mouse is over the criteria.
        if (state && (state->page == kWherePage || state->page == kHavingPage))
            PDV_RestoreCursor(state->context);
        break;
    case WM_NOTIFY: return 0;
    case WM_COMMAND: {
        if (!state)
            return 0;
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == CBN_SETFOCUS) {
            state->context->activePage = window;
            if (const int row = RowOfControl(state, id); row >= 0)
                ShowRow(window, row);
        }
        if (state->filling)
            return 0;
        if (id >= kFirstComputeId) {
            if (code == EN_CHANGE)
                ComputeRowChanged(window, (id - kFirstComputeId) / 2);
            else if (code == EN_KILLFOCUS && ComputePending(state))
                StoreCompute(window);
            return 0;
        }
        return 0;
    }
    case kPDVReload:
        if (state)
            OnModelChanged(window, state);
        return 0;
    case kPDVCommitEdit:
        if (state)
            CommitRows(window);
        return 0;
    case kPDVNestedReturned:
        if (state && state->criteria)
            PDV_CriteriaNestedReturned(state->criteria, reinterpret_cast<tagPDVStatement*>(lParam));
        return 0;
    case WM_DESTROY:
        if (state) {
            if (state->page == kComputePage)
                PDV_ComputeRowsFree(state->context);
            PDV_DestroyCriteriaPage(std::exchange(state->criteria, nullptr));
            if (HWND* field = PDV_PageField(state->context, state->page); field && *field == window)
                *field = nullptr;
            if (state->context->activePage == window)
                state->context->activePage = nullptr;
        }
        break;
    case WM_NCDESTROY: delete state; break;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeControl(HWND pages, DWORD exStyle, const wchar_t* className, DWORD style, int id, HFONT font)
{
    HWND control = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                                   pages, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
    SendMessageW(control, WM_SETFONT, AsParam(font), FALSE);
    return control;
}

} // namespace

void PDV_RegisterPageClasses(HINSTANCE module)
{
    const WNDCLASSW pages{.lpfnWndProc = PagesProcedure,
                          .cbWndExtra = sizeof(void*),
                          .hInstance = module,
                          .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                          .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                          .lpszClassName = kPagesClass};
    RegisterClassW(&pages);
    const WNDCLASSW syntax{.lpfnWndProc = PagesProcedure,
                           .cbWndExtra = sizeof(void*),
                           .hInstance = module,
                           .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                           .hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                           .lpszClassName = kSyntaxPageClass};
    RegisterClassW(&syntax);
}

void PDV_UnregisterPageClasses(HINSTANCE module)
{
    UnregisterClassW(kPagesClass, module);
    UnregisterClassW(kSyntaxPageClass, module);
}

HWND* PDV_PageField(tagPDVContext* context, int index)
{
    switch (index) {
    case kSortPage: return &context->sortPage;
    case kWherePage: return &context->wherePage;
    case kGroupPage: return &context->groupPage;
    case kHavingPage: return &context->havingPage;
    case kComputePage: return &context->computePage;
    case kSyntaxPage: return &context->syntaxPage;
    default: return nullptr;
    }
}

HWND PDV_CreatePage(tagPDVContext* context, int index, HWND parent)
{
    if (index < kSortPage || index > kSyntaxPage)
        return nullptr;
    const bool rows = index == kComputePage;
    HWND pages = CreateWindowExW(0, kPagesClass, L"",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (rows ? WS_VSCROLL : 0), 0,
                                 0, 0, 0, parent, nullptr, ThisModule(), nullptr);
    if (!pages)
        return nullptr;
    auto* state = new PagesState{.context = context, .page = index};
    SetWindowLongPtrW(pages, 0, reinterpret_cast<LONG_PTR>(state));
    if (index == kWherePage || index == kHavingPage)
        state->criteria = PDV_CreateCriteriaPage(pages, index == kHavingPage, context);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (index == kSyntaxPage)
        MakeControl(pages, WS_EX_CLIENTEDGE, WC_EDITW, WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY, kSyntaxId,
                    context->tableFont ? context->tableFont : font);
    if (index == kSortPage || index == kGroupPage)
        PDV_CreateClauseLists(pages, index == kSortPage, context);
    *PDV_PageField(context, index) = pages;
    context->activePage = pages;
    FillPage(pages);
    return pages;
}

void PDV_PageShown(HWND page)
{
    if (PagesState* state = StateOf(page); state && state->stale)
        FillPage(page);
}

void PDV_RefreshPages(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            SendMessageW(page, kPDVReload, 0, 0);
    }
    if (context->pageWindow)
        SendMessageW(context->pageWindow, kPDVReload, 0, 0);
}

void PDV_PostPagesChanged(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            PostMessageW(page, kPDVReload, 0, 0);
    }
    if (context->pageWindow)
        PostMessageW(context->pageWindow, kPDVReload, 0, 0);
}

void PDV_CommitPages(tagPDVContext* context)
{
    for (int index = kSortPage; index <= kSyntaxPage; ++index) {
        if (HWND page = *PDV_PageField(context, index))
            SendMessageW(page, kPDVCommitEdit, 0, 0);
    }
}

} // namespace kz
