// The clause pages, each in a view of its own. The Where and Having pages have a row per criterion
// (expression, operator, value, connective), which they write into the statement as soon as a row changes; values
// of character and date columns are stored as literals. Sort and Group take the selected columns; the Compute page
// has a row per computed column; the Syntax page shows the SQL the design makes.

#include "sqlpainter/pages/pages.h"
#include "kz/shell/context.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/clause_lists.h"
#include "sqlpainter/pages/computed_columns.h"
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
constexpr int kFirstRowId = 200; // four controls a row: column, operator, value, connective
constexpr int kLeastRows = 6;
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
constexpr UINT kNestedSelectCommand = 4236;
constexpr UINT kClearCommand = 4332;
constexpr UINT kInsertRowCommand = 4266;
constexpr UINT kDeleteRowCommand = 4201;
constexpr UINT kWhereClauseCommand = 2130;
constexpr UINT kHavingClauseCommand = 2134;
constexpr wchar_t kValueEditProperty[] = L"KZ.RowValue";
constexpr const wchar_t* kOperators[] = {L"=",    L"<",        L">",  L"<=",     L">=", L"<>",
                                         L"like", L"not like", L"in", L"not in", L"is", L"is not"};

struct PagesState {
    tagPDVContext* context;
    int page; // page_index
    int rows = 0;
    bool filling = false;
    bool edited = false;   // a row changed since the rows were last stored
    int criteriaPage = -1; // whose criteria the rows hold: the Where or the Having page
    int firstRow = 0;      // the row shown at the top: the rows scroll with the page
    bool stale = false;    // the model changed while the page was out of sight
    int computeRows = 0;   // rows made
    int computeShown = 0;  // rows shown: a row state for each in the statement's computeRows
    // The nested select of each criteria row, or null: the criterion built from the row owns it.
    std::vector<tagPDVStatement*> nested;
    int nestedRow = -1; // the row whose nested select is open in a painter of its own
};

ItemList*& CriteriaList(PagesState* state)
{
    tagPDVStatement* statement = state->context->statement;
    return state->criteriaPage == kHavingPage ? statement->having : statement->where;
}

HWND ComputeControl(HWND pages, int row, int part)
{
    return GetDlgItem(pages, kFirstComputeId + 2 * row + part);
}

PagesState* StateOf(HWND window)
{
    return reinterpret_cast<PagesState*>(GetWindowLongPtrW(window, 0));
}

HWND RowControl(HWND pages, int row, int part)
{
    return GetDlgItem(pages, kFirstRowId + 4 * row + part);
}

std::wstring Text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Once per design change: the rows are emptied of their choices when the design changes. What the row holds stays.
void FillColumnChoices(HWND combo, tagPDVContext* context)
{
    if (SendMessageW(combo, CB_GETCOUNT, 0, 0) > 0)
        return;
    const std::wstring typed = Text(combo);
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
            SendMessageW(combo, CB_ADDSTRING, 0, AsParam(PDV_ColumnRefName(column, context).c_str()));
    }
    SetWindowTextW(combo, typed.c_str());
}

LRESULT CALLBACK ValueEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ColumnEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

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

void MakeRow(HWND pages, int row)
{
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const auto make = [&](const wchar_t* className, DWORD style, int part) {
        HWND control = CreateWindowExW(
            part == 2 ? WS_EX_CLIENTEDGE : 0, className, L"",
            WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VSCROLL * (part != 2) | style, 0, 0, 0, 0, pages,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstRowId + 4 * row + part)), ThisModule(), nullptr);
        SendMessageW(control, WM_SETFONT, AsParam(font), FALSE);
        return control;
    };
    HWND column = make(WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL, 0);
    // The left expression is typed in the drop-down's edit, which gets the same paste and row commands.
    if (HWND typed = FindWindowExW(column, nullptr, WC_EDITW, nullptr))
        SetPropW(typed, kValueEditProperty,
                 reinterpret_cast<HANDLE>(
                     SetWindowLongPtrW(typed, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ColumnEditProc))));
    HWND op = make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1);
    for (const wchar_t* text : kOperators)
        SendMessageW(op, CB_ADDSTRING, 0, AsParam(text));
    HWND value = make(WC_EDITW, ES_AUTOHSCROLL, 2);
    SetPropW(
        value, kValueEditProperty,
        reinterpret_cast<HANDLE>(SetWindowLongPtrW(value, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ValueEditProc))));
    HWND logic = make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 3);
    SendMessageW(logic, CB_ADDSTRING, 0, AsParam(L""));
    SendMessageW(logic, CB_ADDSTRING, 0, AsParam(L"and"));
    SendMessageW(logic, CB_ADDSTRING, 0, AsParam(L"or"));
}

int RowCount(const PagesState* state)
{
    return state->page == kComputePage ? state->computeShown : state->rows;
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
    if (page != kWherePage && page != kHavingPage && page != kComputePage)
        return;
    UpdateRowScrollBar(pages, state);
    const auto rowTop = [&](int row) {
        return static_cast<int>(inside.top) + (row - state->firstRow) * (kRowHeight + kRowGap);
    };
    const auto shown = [&](int row) {
        return row >= state->firstRow && rowTop(row) + kRowHeight <= inside.bottom + kMargin;
    };
    const int widths[] = {width * 35 / 100, width * 15 / 100, width * 35 / 100, width * 15 / 100};
    for (int row = 0; page != kComputePage && row < state->rows; ++row) {
        int x = inside.left;
        for (int part = 0; part < 4; ++part) {
            HWND control = RowControl(pages, row, part);
            MoveWindow(control, x, rowTop(row), widths[part] - 2, part == 2 ? kRowHeight : 200, TRUE);
            ShowWindow(control, shown(row) ? SW_SHOW : SW_HIDE);
            x += widths[part];
        }
    }
    // An output name is typed only for a view's computed columns.
    const bool names = state->context->clauseEditFlag != 0;
    const int expression = names ? width * 70 / 100 : width;
    for (int row = 0; page == kComputePage && row < state->computeRows; ++row) {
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

void SetComboText(HWND combo, const wchar_t* text)
{
    const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), AsParam(text ? text : L""));
    if (at >= 0)
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    else
        SetWindowTextW(combo, text ? text : L"");
}

void FillWhere(HWND pages, int page)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    state->criteriaPage = page;
    state->edited = false;
    const int count = PDV_ListCount(CriteriaList(state));
    while (state->rows < std::max(kLeastRows, count + 1))
        MakeRow(pages, state->rows++);
    state->nested.assign(static_cast<size_t>(state->rows), nullptr);
    state->filling = true;
    int row = 0;
    // A row's column choices are filled when it is entered or dropped down: filling every row with every column of
    // a wide table at each change of the design took longer than the change.
    for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(CriteriaList(state))) {
        SendMessageW(RowControl(pages, row, 0), CB_RESETCONTENT, 0, 0);
        SetWindowTextW(RowControl(pages, row, 0), criterion->left ? criterion->left : L"");
        SetComboText(RowControl(pages, row, 1),
                     criterion->opText ? criterion->opText : PDV_OperatorText(criterion->op));
        state->nested[static_cast<size_t>(row)] = criterion->nested;
        const std::wstring right =
            criterion->nested ? PDV_NestedSqlText(criterion->nested, context) : OrEmpty(criterion->right);
        SetWindowTextW(RowControl(pages, row, 2), right.c_str());
        SetComboText(RowControl(pages, row, 3), criterion->logicText);
        ++row;
    }
    for (; row < state->rows; ++row) {
        SendMessageW(RowControl(pages, row, 0), CB_RESETCONTENT, 0, 0);
        SetWindowTextW(RowControl(pages, row, 0), L"");
        SendMessageW(RowControl(pages, row, 1), CB_SETCURSEL, 0, 0);
        SetWindowTextW(RowControl(pages, row, 2), L"");
        SendMessageW(RowControl(pages, row, 3), CB_SETCURSEL, 0, 0);
    }
    state->filling = false;
    Layout(pages);
}

std::wstring ComboText(HWND combo)
{
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return Text(combo);
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), AsParam(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    return text;
}

// Whether a typed value is a plain value that Autoquote makes a literal: another column, a parenthesised list or
// expression and a subquery are written as they stand.
bool TakesQuotes(const std::wstring& value, tagPDVContext* context)
{
    return context->autoQuote && value.front() != L'(' && !PDV_StartsNoCase(value, L"select ")
           && !PDV_FindTableColumn(value.c_str(), context);
}

// The rows become the statement's criteria; a value of a character or date column is stored as a literal.
void StoreWhere(HWND pages)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    state->edited = false;
    if (state->criteriaPage < 0)
        return;
    ItemList*& list = CriteriaList(state);
    // The rows keep their nested selects while the criteria are made again from them.
    for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(list))
        criterion->nested = nullptr;
    PDV_FreeList(&list, PDV_FreeCriterion, context);
    state->nested.resize(static_cast<size_t>(state->rows), nullptr);
    for (int row = 0; row < state->rows; ++row) {
        const std::wstring left(PDV_Trim(Text(RowControl(pages, row, 0))));
        std::wstring right(PDV_Trim(Text(RowControl(pages, row, 2))));
        // A nested select typed over is a value again: the statement goes, and nothing refers to it.
        tagPDVStatement*& nested = state->nested[static_cast<size_t>(row)];
        if (nested && (right != PDV_NestedSqlText(nested, context) || (left.empty() && right.empty()))) {
            PDV_ReleaseStatement(nested, context);
            nested = nullptr;
        }
        if (left.empty() && !nested)
            continue;
        const std::wstring op = ComboText(RowControl(pages, row, 1));
        if (const tagPDVColumn* column = PDV_FindTableColumn(left.c_str(), context);
            column && !right.empty() && !nested && TakesQuotes(right, context))
            right = PDV_SqlValue(context, column, right, false);
        tagPDVCriterion* criterion = PDV_NewCriterion(context);
        criterion->nested = nested;
        criterion->left = PDV_HeapText(context, left);
        criterion->opText = PDV_HeapText(context, op.empty() ? L"=" : op);
        criterion->op = PDV_OperatorCode(op.empty() ? L"=" : op);
        criterion->right = right.empty() ? nullptr : PDV_HeapText(context, right);
        const std::wstring logic = ComboText(RowControl(pages, row, 3));
        if (!logic.empty())
            criterion->logicText = PDV_HeapText(context, logic);
        criterion->logic = logic.empty() ? logic::And : PDV_LogicCode(logic);
        PDV_ListAppend(&list, criterion, context->heap);
    }
    // The last criterion has no connective.
    if (auto* last = static_cast<tagPDVCriterion*>(PDV_ListLast(list)); last && last->logicText) {
        shr_MemFree(context->heap, last->logicText);
        last->logicText = nullptr;
        last->logic = logic::And;
    }
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

// The row's right expression becomes a select of its own, painted in a nested select painter.
void OpenNestedSelect(HWND pages, int row)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    if (context->childPainter || row < 0 || row >= state->rows)
        return;
    StoreWhere(pages);
    state->nestedRow = row;
    // The statement comes back to this page.
    context->activePage = pages;
    context->clauseCommand = state->criteriaPage == kHavingPage ? kHavingClauseCommand : kWhereClauseCommand;
    context->pendingStatement = state->nested[static_cast<size_t>(row)];
    context->hostListFlag = 1;
    const std::wstring left(PDV_Trim(Text(RowControl(pages, row, 0))));
    const std::wstring op = ComboText(RowControl(pages, row, 1));
    tagPDVCriterion named{};
    named.left = const_cast<wchar_t*>(left.c_str());
    named.opText = const_cast<wchar_t*>(op.c_str());
    if (!PDV_OpenChildPainter(stmt::NestedSelect, 0, &named, context)) {
        context->hostListFlag = 0;
        context->pendingStatement = nullptr;
        state->nestedRow = -1;
    }
}

// The nested select painter's statement takes the place of the row's.
void NestedSelectReturned(HWND pages, tagPDVStatement* statement)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    const int row = std::exchange(state->nestedRow, -1);
    context->hostListFlag = 0;
    if (!statement)
        return;
    if (row < 0 || row >= state->rows) {
        PDV_ReleaseStatement(statement, context);
        return;
    }
    tagPDVStatement* old = std::exchange(state->nested[static_cast<size_t>(row)], statement);
    state->filling = true;
    SetWindowTextW(RowControl(pages, row, 2), PDV_NestedSqlText(statement, context).c_str());
    state->filling = false;
    StoreWhere(pages);
    // The criterion of the row named the old statement until now; the new one has taken its place.
    if (old)
        PDV_ReleaseStatement(old, context);
}

// A row's four texts, moved from one row to another as rows are inserted and deleted.
struct RowTexts {
    std::wstring column;
    std::wstring op;
    std::wstring value;
    std::wstring logic;
};

RowTexts ReadRow(HWND pages, int row)
{
    return {Text(RowControl(pages, row, 0)), ComboText(RowControl(pages, row, 1)), Text(RowControl(pages, row, 2)),
            ComboText(RowControl(pages, row, 3))};
}

void WriteRow(HWND pages, int row, const RowTexts& texts)
{
    SetWindowTextW(RowControl(pages, row, 0), texts.column.c_str());
    SetComboText(RowControl(pages, row, 1), texts.op.empty() ? L"=" : texts.op.c_str());
    SetWindowTextW(RowControl(pages, row, 2), texts.value.c_str());
    SetComboText(RowControl(pages, row, 3), texts.logic.c_str());
}

// Insert Clause puts an empty row before this one; Delete Clause takes this one out; Clear empties them all.
void EditRows(HWND pages, UINT command, int row)
{
    PagesState* state = StateOf(pages);
    tagPDVContext* context = state->context;
    std::vector<RowTexts> rows;
    for (int r = 0; r < state->rows; ++r)
        rows.push_back(ReadRow(pages, r));
    state->nested.resize(static_cast<size_t>(state->rows), nullptr);
    const auto at = static_cast<size_t>(row);
    switch (command) {
    case kInsertRowCommand:
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), RowTexts{});
        state->nested.insert(state->nested.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
        if (!rows.back().column.empty() || !rows.back().value.empty() || state->nested.back())
            MakeRow(pages, state->rows++);
        break;
    case kDeleteRowCommand:
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
        rows.emplace_back();
        if (tagPDVStatement* gone = state->nested[at]) {
            // Its criterion goes with the next store; the statement goes now, with nothing left naming it.
            for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(CriteriaList(state))) {
                if (criterion->nested == gone)
                    criterion->nested = nullptr;
            }
            PDV_ReleaseStatement(gone, context);
        }
        state->nested.erase(state->nested.begin() + static_cast<std::ptrdiff_t>(at));
        state->nested.push_back(nullptr);
        break;
    case kClearCommand:
        for (RowTexts& texts : rows)
            texts = {};
        break;
    default: return;
    }
    state->filling = true;
    for (int r = 0; r < state->rows; ++r)
        WriteRow(pages, r, r < std::ssize(rows) ? rows[static_cast<size_t>(r)] : RowTexts{});
    state->filling = false;
    state->nested.resize(static_cast<size_t>(state->rows), nullptr);
    Layout(pages);
    if (command == kInsertRowCommand) {
        // An empty row is no criterion yet: it is filled in place, and stored when it is left.
        state->edited = true;
        SetFocus(RowControl(pages, row, 0));
        return;
    }
    StoreWhere(pages);
}

// Right-clicking a row's left expression offers the paste list and the row commands.
LRESULT CALLBACK ColumnEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kValueEditProperty));
    if (message == WM_CONTEXTMENU) {
        HWND combo = GetParent(edit);
        HWND pages = GetParent(combo);
        if (PagesState* state = StateOf(pages)) {
            const bool open = state->context->childPainter != nullptr;
            const int row = (GetDlgCtrlID(combo) - kFirstRowId) / 4;
            HMENU menu = CreatePopupMenu();
            PDV_AppendPasteItems(menu, nullptr, state->context);
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendRowCommands(menu, PDV_TEXT_INSERT_CLAUSE, PDV_TEXT_DELETE_CLAUSE, open);
            const UINT chosen = TrackRowMenu(menu, edit, lParam);
            if (PDV_RunPasteCommand(chosen, edit, nullptr, state->context))
                state->edited = true;
            else if (chosen)
                EditRows(pages, chosen, row);
        }
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemovePropW(edit, kValueEditProperty);
    return CallWindowProcW(previous, edit, message, wParam, lParam);
}

// Right-clicking a row's value offers to make it a nested select, and the row commands.
LRESULT CALLBACK ValueEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(edit, kValueEditProperty));
    if (message == WM_CONTEXTMENU) {
        HWND pages = GetParent(edit);
        PagesState* state = StateOf(pages);
        if (state) {
            const bool open = state->context->childPainter != nullptr;
            const int row = (GetDlgCtrlID(edit) - kFirstRowId) / 4;
            const tagPDVColumn* column =
                PDV_FindTableColumn(std::wstring(PDV_Trim(Text(RowControl(pages, row, 0)))).c_str(), state->context);
            HMENU menu = CreatePopupMenu();
            PDV_AppendPasteItems(menu, column, state->context);
            AppendMenuW(menu, MF_STRING | (open ? MF_GRAYED : 0), kNestedSelectCommand,
                        LoadText(PDV_TEXT_NESTED_SELECT_ITEM).c_str());
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendRowCommands(menu, PDV_TEXT_INSERT_CLAUSE, PDV_TEXT_DELETE_CLAUSE, open);
            const UINT chosen = TrackRowMenu(menu, edit, lParam);
            if (chosen == kNestedSelectCommand) {
                OpenNestedSelect(pages, row);
            } else if (PDV_RunPasteCommand(chosen, edit, column, state->context)) {
                state->edited = true;
            } else if (chosen) {
                EditRows(pages, chosen, row);
            }
        }
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemovePropW(edit, kValueEditProperty);
    return CallWindowProcW(previous, edit, message, wParam, lParam);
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
    if (state->edited)
        StoreWhere(pages);
    if (state->page == kComputePage && ComputePending(state))
        StoreCompute(pages);
}

void FillPage(HWND pages)
{
    PagesState* state = StateOf(pages);
    state->stale = false;
    switch (state->page) {
    case kSyntaxPage: FillSyntax(pages); break;
    case kSortPage:
    case kGroupPage: PDV_FillClauseLists(pages, state->page == kSortPage, state->context); break;
    case kComputePage: FillCompute(pages); break;
    default: FillWhere(pages, state->page); break;
    }
    Layout(pages);
}

// Which row of a row page a control belongs to, or -1.
int RowOfControl(const PagesState* state, int id)
{
    if (state->page == kComputePage && id >= kFirstComputeId)
        return (id - kFirstComputeId) / 2;
    if ((state->page == kWherePage || state->page == kHavingPage) && id >= kFirstRowId && id < kFirstComputeId)
        return (id - kFirstRowId) / 4;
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
        if (id >= kFirstRowId && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == EN_CHANGE))
            state->edited = true;
        if (id >= kFirstRowId && state->edited
            && (code == CBN_SELCHANGE || code == EN_KILLFOCUS || code == CBN_KILLFOCUS))
            StoreWhere(window);
        if (id >= kFirstRowId && (code == CBN_DROPDOWN || code == CBN_SETFOCUS) && (id - kFirstRowId) % 4 == 0)
            FillColumnChoices(reinterpret_cast<HWND>(lParam), state->context);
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
        if (state)
            NestedSelectReturned(window, reinterpret_cast<tagPDVStatement*>(lParam));
        return 0;
    case WM_DESTROY:
        if (state) {
            if (state->page == kComputePage)
                PDV_ComputeRowsFree(state->context);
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
    const bool rows = index == kWherePage || index == kHavingPage || index == kComputePage;
    HWND pages = CreateWindowExW(0, kPagesClass, L"",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (rows ? WS_VSCROLL : 0), 0,
                                 0, 0, 0, parent, nullptr, ThisModule(), nullptr);
    if (!pages)
        return nullptr;
    auto* state = new PagesState{.context = context, .page = index};
    if (index == kWherePage || index == kHavingPage)
        state->criteriaPage = index;
    SetWindowLongPtrW(pages, 0, reinterpret_cast<LONG_PTR>(state));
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
