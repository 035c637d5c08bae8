#include "sqlpainter/pages/criteria_page.h"

#include "kz/database/types.h"
#include "kz/ravelin/control.h"
#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/pages/paste_list.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "sqlpainter/unions/unions.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <vector>

namespace kz {

namespace {

constexpr int kGridId = PDV_CRITERIA_GRID;
constexpr int kLeft = 1;
constexpr int kOperator = 2;
constexpr int kRight = 3;
constexpr int kLogic = 4;
constexpr int kNested = 5;
// In thousandths of an inch, as the whole object.
constexpr int kOperatorWidth = 750;
constexpr int kLogicWidth = 580;
constexpr int kExpressionWidth = 2000;
constexpr UINT kNestedSelectCommand = PDV_CMD_NESTED_SELECT;
constexpr UINT kClearCommand = PDV_CMD_CLEAR_ROWS;
constexpr UINT kInsertRowCommand = PDV_CMD_INSERT_ROW;
constexpr UINT kDeleteRowCommand = PDV_CMD_DELETE_ROW;
constexpr UINT kWhereClauseCommand = PDV_CMD_DEFINE_WHERE;
constexpr UINT kHavingClauseCommand = PDV_CMD_DEFINE_HAVING;
constexpr const wchar_t* kOperators[] = {L"=",    L"<",        L">",  L"<=",     L">=", L"<>",
                                         L"like", L"not like", L"in", L"not in", L"is", L"is not"};

std::wstring GridSource()
{
    std::wstring operators;
    for (const wchar_t* op : kOperators)
        operators += (operators.empty() ? L"" : L"/") + std::wstring(op);
    std::wstring source = L"ravelin(style=grid units=2)\nheader(height=166)\ndetail(height=166)\n"
                          L"table(column=(type=char(32000) name=expression1) column=(type=char(16) name=operator) "
                          L"column=(type=char(32000) name=expression2) column=(type=char(3) name=logic) "
                          L"column=(type=long name=nested))\n";
    const std::pair<const wchar_t*, UINT> headings[] = {{L"expression1", PDV_TEXT_HEADING_COLUMN},
                                                        {L"operator", PDV_TEXT_HEADING_OPERATOR},
                                                        {L"expression2", PDV_TEXT_HEADING_VALUE},
                                                        {L"logic", PDV_TEXT_HEADING_LOGICAL}};
    for (const auto& [name, text] : headings)
        source += Format(L"text(band=header name=%s_t text=%s)\n", name, PDV_SourceText(LoadText(text)));
    source += Format(L"column(band=detail id=1 name=expression1 x=0 width=%d ddlb.limit=0)\n", kExpressionWidth);
    source += Format(L"column(band=detail id=2 name=operator x=%d width=%d ddlb.limit=0 values=%s)\n", kExpressionWidth,
                     kOperatorWidth, PDV_SourceText(operators));
    source += Format(L"column(band=detail id=3 name=expression2 x=%d width=%d)\n", kExpressionWidth + kOperatorWidth,
                     kExpressionWidth);
    source += Format(L"column(band=detail id=4 name=logic x=%d width=%d ddlb.limit=0 values=\"And/Or\")\n",
                     2 * kExpressionWidth + kOperatorWidth, kLogicWidth);
    source += L"column(band=detail id=5 name=nested x=9000 width=1 visible=0)\n";
    return source;
}

// Whether a typed value is a plain value that Autoquote makes a literal: another column, a parenthesised list or
// expression and a subquery are written as they stand, and so is any other expression. A word that holds an
// apostrophe is no expression for that: it is quoted whole. Only the values of character columns, long texts among
// them, are quoted, and a date's that starts with a digit, which would otherwise be read as arithmetic; every other
// column's value is written as typed.
bool TakesQuotes(const std::wstring& value, const tagPDVColumn* column, tagPDVContext* context)
{
    if (!context->autoQuote || value.front() == L'(' || PDV_StartsNoCase(value, L"select ")
        || PDV_FindTableColumn(value.c_str(), context))
        return false;
    const int type = column->dataType;
    if (type == db::rt::Date || type == db::rt::Time || type == db::rt::DateTime)
        return true;
    if (type != db::rt::Char && type != db::rt::String && type != db::rt::Text)
        return false;
    bool openQuoteOnly = false;
    return !PDV_IsExpression(value, context->hostPrefix, &openQuoteOnly)
           || (openQuoteOnly && value.front() != L'\'' && value.front() != L'"');
}

} // namespace

struct CriteriaRows {
    HWND page;
    bool having;
    tagPDVContext* context;
    HWND grid = nullptr;
    bool edited = false;
    bool defaulting = false; // the row defaults change cells, which must not call them again
    bool committing = false; // the commit takes the typed text first, which must not commit again
    bool checking = false;   // so does the check of a nested select's text
    // The nested selects of the rows, by the number in their fifth column; the criteria made of the rows own them.
    std::map<int, tagPDVStatement*> nested;
    int lastId = 0;
    std::vector<const void*> shown; // the criteria the rows were last filled from or stored as
    int nestedRow = 0;              // the row whose nested select is open in a painter of its own

    ItemList*& Criteria() const { return having ? context->statement->having : context->statement->where; }
    std::vector<const void*> CriteriaNow() const
    {
        std::vector<const void*> now;
        for (const tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(Criteria()))
            now.push_back(criterion);
        return now;
    }
    int Rows() const { return PDV_GridRows(grid); }
    std::wstring Cell(int row, int column) const { return PDV_GridText(grid, row, column); }
    void Set(int row, int column, const std::wstring& text) const { rve_SetItem(grid, row, column, text.c_str()); }

    tagPDVStatement* NestedOf(int row) const
    {
        double id = 0;
        if (rve_GetItemValue(grid, row, kNested, &id) != 0 || id <= 0)
            return nullptr;
        const auto found = nested.find(static_cast<int>(id));
        return found == nested.end() ? nullptr : found->second;
    }
    void SetNested(int row, tagPDVStatement* statement)
    {
        int id = 0;
        if (statement) {
            id = ++lastId;
            nested[id] = statement;
        }
        rve_SetItemNumber(grid, row, kNested, id);
    }
    // The row's nested select goes, with nothing left naming it.
    void ReleaseNested(int row)
    {
        tagPDVStatement* gone = NestedOf(row);
        if (!gone)
            return;
        for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(Criteria())) {
            if (criterion->nested == gone)
                criterion->nested = nullptr;
        }
        std::erase_if(nested, [&](const auto& entry) { return entry.second == gone; });
        rve_SetItemNumber(grid, row, kNested, 0);
        PDV_ReleaseStatement(gone, context);
    }
    // The row a nested select goes back to follows the rows inserted and deleted above it; deleted itself, it has
    // none to go back to.
    void RowInserted(int row)
    {
        if (nestedRow > 0 && row <= nestedRow)
            ++nestedRow;
    }
    void RowDeleted(int row)
    {
        if (nestedRow == row)
            nestedRow = 0;
        else if (nestedRow > row)
            --nestedRow;
    }
    int InsertRow(int before) const
    {
        return static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, before > Rows() ? 0 : before));
    }
};

namespace {

void MarkChanged(CriteriaRows* rows)
{
    rows->edited = true;
    rows->context->designModified = 1;
    PDV_MarkQueryTitle(rows->context);
}

void Commit(CriteriaRows* rows)
{
    PDV_CommitCriteria(rows);
}

// The nearest earlier row with an expression; 0 when there is none.
int PreviousCriterionRow(const CriteriaRows* rows, int row)
{
    for (int earlier = row - 1; earlier >= 1; --earlier) {
        if (!rows->Cell(earlier, kLeft).empty() || !rows->Cell(earlier, kRight).empty())
            return earlier;
    }
    return 0;
}

// For a host that hands its SQL over as text, a statement typed as the value becomes the row's nested select; the
// row keeps the text as typed. Text that does not read as a statement stays a value.
void AdoptTypedSelect(CriteriaRows* rows, int row)
{
    tagPDVContext* context = rows->context;
    if (!context->shellContext || !context->shellContext->InMode(mode::EclipseHosted) || rows->NestedOf(row))
        return;
    const std::wstring text(PDV_Trim(rows->Cell(row, kRight)));
    if (text.empty())
        return;
    tagPDVStatement* kept = std::exchange(context->statement, nullptr);
    const int reading = std::exchange(context->readingSyntax, 1);
    wchar_t* message = PDV_ParseSQL(text.c_str(), context, 0);
    tagPDVStatement* nested = std::exchange(context->statement, kept);
    context->readingSyntax = reading;
    if (!message && nested) {
        nested->kind = stmt::NestedSelect;
        rows->SetNested(row, nested);
        return;
    }
    shr_MemFree(context->heap, message);
    PDV_ReleaseStatement(nested, context);
}

std::wstring Condensed(std::wstring_view text)
{
    std::wstring copy(text);
    PDV_UtilityCondenseSyntax(copy.data(), TRUE);
    copy.resize(std::wcslen(copy.c_str()));
    return std::wstring(PDV_Trim(copy));
}

// A nested select whose text has been typed over is a value again: the statement goes.
void CheckNestedText(CriteriaRows* rows, int row)
{
    if (rows->checking)
        return;
    const ScopedValue guard(rows->checking, true);
    if (tagPDVStatement* statement = rows->NestedOf(row)) {
        SendMessageW(rows->grid, rvm::AcceptText, 0, 0);
        if (Condensed(rows->Cell(row, kRight)) != Condensed(PDV_NestedSqlText(statement, rows->context)))
            rows->ReleaseNested(row);
    }
    AdoptTypedSelect(rows, row);
}

// After a cell's value changed: a new row's operator, the connectives between rows, and a fresh row after the last.
void RowDefaults(CriteriaRows* rows, int row, int column)
{
    if (rows->defaulting || row <= 0)
        return;
    const ScopedValue guard(rows->defaulting, true);
    MarkChanged(rows);
    const bool last = row == rows->Rows();
    if (column == kLeft) {
        if (rows->Cell(row, kOperator).empty())
            rows->Set(row, kOperator, L"=");
        if (const int previous = PreviousCriterionRow(rows, row); previous && rows->Cell(previous, kLogic).empty())
            rows->Set(previous, kLogic, L"And");
    } else if (column == kRight) {
        CheckNestedText(rows, row);
        if (last) {
            rows->Set(row, kLogic, L"And");
            rows->InsertRow(0);
        }
    } else if (column == kLogic && last) {
        rows->InsertRow(0);
    }
    rve_SetColumnRows(rows->grid, kLeft, 1, rows->Rows(), 0, L" ");
}

void FillColumnValues(CriteriaRows* rows)
{
    rve_ClearValues(rows->grid, kLeft);
    int index = 0;
    for (tagPDVTable* table : PDV_Items<tagPDVTable>(rows->context->statement->tables)) {
        for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns))
            rve_SetValue(rows->grid, kLeft, ++index, PDV_QualifiedColumnName(column, rows->context).c_str());
    }
}

void OpenNestedSelect(CriteriaRows* rows, int row)
{
    tagPDVContext* context = rows->context;
    if (context->childPainter || row <= 0 || row > rows->Rows())
        return;
    MarkChanged(rows);
    Commit(rows);
    rows->nestedRow = row;
    // The statement comes back to this page.
    context->activePage = rows->page;
    context->clauseCommand = rows->having ? kHavingClauseCommand : kWhereClauseCommand;
    context->pendingStatement = rows->NestedOf(row);
    context->hostListFlag = 1;
    const std::wstring left(PDV_Trim(rows->Cell(row, kLeft)));
    const std::wstring op = rows->Cell(row, kOperator);
    tagPDVCriterion named{};
    named.left = const_cast<wchar_t*>(left.c_str());
    named.opText = const_cast<wchar_t*>(op.c_str());
    if (!PDV_OpenChildPainter(stmt::NestedSelect, 0, &named, context)) {
        context->hostListFlag = 0;
        context->pendingStatement = nullptr;
        rows->nestedRow = 0;
    }
}

// Insert Clause puts an empty row before this one; Delete Clause takes it out, leaving one empty row when it was the
// only one; Clear empties it.
void EditRows(CriteriaRows* rows, UINT command, int row)
{
    if (row <= 0 || row > rows->Rows())
        return;
    HWND grid = rows->grid;
    const int column = std::max(static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0)), kLeft);
    if (command == kInsertRowCommand) {
        const int inserted = rows->InsertRow(row);
        rve_SetCurrentCell(grid, inserted, column);
        rows->RowInserted(inserted);
        MarkChanged(rows);
        return;
    }
    if (command != kDeleteRowCommand && command != kClearCommand)
        return;
    const bool wasLast = row == rows->Rows();
    rows->ReleaseNested(row);
    SendMessageW(grid, rvm::DeleteRow, 0, row);
    rows->RowDeleted(row);
    if (command == kClearCommand || rows->Rows() == 0)
        rows->RowInserted(row);
    if (command == kClearCommand || rows->Rows() == 0)
        rve_SetCurrentCell(grid, rows->InsertRow(row), kLeft);
    else if (wasLast)
        rows->Set(rows->Rows(), kLogic, L"");
    rve_SetColumnRows(grid, kLeft, 1, rows->Rows(), 0, L" ");
    MarkChanged(rows);
    Commit(rows);
}

// A paste command puts its text into the expression being edited, which the row then takes.
bool Paste(CriteriaRows* rows, UINT command, HWND edit, const tagPDVColumn* named)
{
    if (!edit || !PDV_RunPasteCommand(command, edit, named, rows->context))
        return false;
    SetFocus(edit);
    SendMessageW(rows->grid, rvm::AcceptText, 0, 0);
    MarkChanged(rows);
    Commit(rows);
    return true;
}

// The menu of an expression cell: the paste lists, a nested select for a value, and the row commands.
void ShowCellMenu(CriteriaRows* rows)
{
    tagPDVContext* context = rows->context;
    HWND grid = rows->grid;
    int row = 0;
    int column = 0;
    rve_GetCellAtPointer(grid, &row, &column);
    if (row <= 0 || (column != kLeft && column != kRight))
        return;
    rve_SetCurrentCell(grid, row, column);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
    context->pasteTarget = edit;
    const tagPDVColumn* named =
        column == kRight ? PDV_FindTableColumn(std::wstring(PDV_Trim(rows->Cell(row, kLeft))).c_str(), context)
                         : nullptr;
    HMENU menu = PDV_ExpressionMenu(named, context);
    // While a row's nested select is being painted, another is offered only where the designer's host paints
    // several at once.
    const bool nestedOpen = context->hostListFlag != 0;
    if (column == kRight
        && (!nestedOpen || (context->shellContext && context->shellContext->InMode(mode::DesignerPlugin)))) {
        if (!nestedOpen)
            CheckNestedText(rows, row);
        // A painter of another kind (a union's) open from this one leaves no room for a nested one.
        AppendMenuW(menu, MF_STRING | (context->childPainter ? MF_GRAYED : 0), kNestedSelectCommand,
                    LoadText(PDV_TEXT_NESTED_SELECT_ITEM).c_str());
    }
    PDV_AppendMessagingItem(menu, context);
    const UINT chosen = PDV_TrackRowMenu(menu, rows->page, PDV_TEXT_INSERT_CLAUSE, PDV_TEXT_DELETE_CLAUSE, false);
    rve_SetCursorForHitTest(grid, HTCLIENT, 0);
    if (chosen == kNestedSelectCommand) {
        OpenNestedSelect(rows, row);
    } else if (!Paste(rows, chosen, edit, named) && chosen) {
        EditRows(rows, chosen, row);
    }
}

// The row commands and the paste commands also come as commands of their own to the page, for its current row (and
// for its current expression, the left one when another column is current).
bool RunPageCommand(CriteriaRows* rows, UINT command)
{
    HWND grid = rows->grid;
    const int row = static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0));
    if (row <= 0)
        return false;
    if (command == kInsertRowCommand || command == kDeleteRowCommand || command == kClearCommand) {
        EditRows(rows, command, row);
        return true;
    }
    if (!PDV_IsPasteCommand(command))
        return false;
    const int current = static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0));
    const int column = current == kRight ? kRight : kLeft;
    rve_SetCurrentCell(grid, row, column);
    tagPDVContext* context = rows->context;
    context->pasteTarget = reinterpret_cast<HWND>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
    const tagPDVColumn* named =
        column == kRight ? PDV_FindTableColumn(std::wstring(PDV_Trim(rows->Cell(row, kLeft))).c_str(), context)
                         : nullptr;
    Paste(rows, command, context->pasteTarget, named);
    return true;
}

} // namespace

CriteriaRows* PDV_CreateCriteriaPage(HWND page, bool having, tagPDVContext* context)
{
    auto* rows = new CriteriaRows{.page = page, .having = having, .context = context};
    // The page's template holds the grid's place, named by the presentation object it shows; the grid takes it.
    HWND place = GetDlgItem(page, kGridId);
    const std::wstring object = place ? WindowText(place) : std::wstring();
    const RECT at = place ? RectInParent(place) : RECT{};
    if (place)
        DestroyWindow(place);
    rows->grid = PDV_CreatePageGrid(page, kGridId, GridSource());
    if (rows->grid) {
        SetWindowTextW(rows->grid, object.c_str());
        MoveWindow(rows->grid, at.left, at.top, Width(at), Height(at), FALSE);
    }
    return rows;
}

void PDV_DestroyCriteriaPage(CriteriaRows* rows)
{
    delete rows;
}

void PDV_FillCriteria(CriteriaRows* rows)
{
    HWND grid = rows->grid;
    tagPDVContext* context = rows->context;
    SendMessageW(grid, WM_SETREDRAW, FALSE, 0);
    SendMessageW(grid, rvm::Reset, 0, 0);
    rows->nested.clear();
    rows->edited = false;
    for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(rows->Criteria())) {
        const int row = rows->InsertRow(0);
        rows->Set(row, kLeft, OrEmpty(criterion->left));
        rows->Set(row, kOperator, criterion->opText ? criterion->opText : OrEmpty(PDV_OperatorText(criterion->op)));
        rows->Set(row, kLogic, OrEmpty(criterion->logicText));
        rows->SetNested(row, criterion->nested);
        rows->Set(row, kRight,
                  criterion->nested ? PDV_NestedSqlText(criterion->nested, context) : OrEmpty(criterion->right));
    }
    if (rows->Rows() == 0)
        rows->InsertRow(0);
    rve_SetColumnRows(grid, kLeft, 1, rows->Rows(), 0, L" ");
    FillColumnValues(rows);
    rows->shown = rows->CriteriaNow();
    SendMessageW(grid, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(grid, nullptr, TRUE);
}

bool PDV_CriteriaStale(const CriteriaRows* rows)
{
    return rows->CriteriaNow() != rows->shown;
}

void PDV_CriteriaTablesChanged(CriteriaRows* rows, bool removed)
{
    if (removed && PDV_ListCount(rows->context->statement->where) == 0) {
        // What was typed and not yet stored goes into the statement before the rows are filled from it.
        if (rows->edited)
            PDV_CommitCriteria(rows);
        PDV_FillCriteria(rows);
        return;
    }
    SendMessageW(rows->grid, WM_SETREDRAW, FALSE, 0);
    FillColumnValues(rows);
    SendMessageW(rows->grid, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(rows->grid, nullptr, TRUE);
}

void PDV_LayoutCriteria(CriteriaRows* rows, const RECT& inside)
{
    HWND grid = rows->grid;
    MoveWindow(grid, inside.left, inside.top, std::max(1, static_cast<int>(inside.right - inside.left)),
               std::max(1, static_cast<int>(inside.bottom - inside.top)), TRUE);
    // The two expressions share what the operator and the connective leave, in the object's thousandths of an inch.
    const WindowDC dc(grid);
    const int perInch = dc && GetDeviceCaps(dc, LOGPIXELSX) > 0 ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    const long operatorWidth = std::max(PDV_GridNumber(grid, L"#2.WIDTH", 1), 1);
    const long logicWidth = std::max(PDV_GridNumber(grid, L"#4.WIDTH", 1), 1);
    const long client = MulDiv(Width(ClientRect(grid)), 1000, perInch);
    const long frame = MulDiv(13 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL), 1000, perInch);
    const long expression =
        operatorWidth + logicWidth < client ? std::max((client - frame - operatorWidth - logicWidth) / 2, 1L) : 1;
    PDV_GridModify(grid, Format(L"#1.width = '%lu' #3.width = '%lu'", static_cast<unsigned long>(expression),
                                static_cast<unsigned long>(expression)));
}

bool PDV_CriteriaEdited(const CriteriaRows* rows)
{
    return rows->edited;
}

void PDV_CommitCriteria(CriteriaRows* rows)
{
    tagPDVContext* context = rows->context;
    HWND grid = rows->grid;
    if (rows->committing)
        return;
    const ScopedValue committing(rows->committing, true);
    SendMessageW(grid, rvm::AcceptText, 0, 0);
    rows->edited = false;
    ItemList*& list = rows->Criteria();
    // The rows keep their nested selects while the criteria are made again from them.
    for (tagPDVCriterion* criterion : PDV_Items<tagPDVCriterion>(list))
        criterion->nested = nullptr;
    PDV_FreeList(&list, PDV_FreeCriterion, context);
    const int count = rows->Rows();
    for (int row = 1; row <= count; ++row) {
        const std::wstring left(PDV_Trim(rows->Cell(row, kLeft)));
        std::wstring right(PDV_Trim(rows->Cell(row, kRight)));
        // Emptied, a row lets its nested select go.
        if (left.empty() && right.empty())
            rows->ReleaseNested(row);
        tagPDVStatement* nested = rows->NestedOf(row);
        const std::wstring op(PDV_Trim(rows->Cell(row, kOperator)));
        if (op.empty() || (left.empty() && right.empty() && !nested))
            continue;
        if (const tagPDVColumn* column = PDV_FindTableColumn(left.c_str(), context);
            column && !right.empty() && !nested && TakesQuotes(right, column, context))
            right = PDV_SqlValue(context, column, right, false);
        tagPDVCriterion* criterion = PDV_NewCriterion(context);
        criterion->nested = nested;
        criterion->left = PDV_HeapText(context, left);
        criterion->opText = PDV_HeapText(context, op);
        criterion->op = PDV_OperatorCode(op);
        criterion->right = right.empty() ? nullptr : PDV_HeapText(context, right);
        const std::wstring logic(PDV_Trim(rows->Cell(row, kLogic)));
        if (!logic.empty() && row < count)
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
    rows->shown = rows->CriteriaNow();
    PDV_DesignChanged(context);
}

HWND PDV_NestedSelectPage(const tagPDVContext* context)
{
    return context->clauseCommand == kHavingClauseCommand ? context->havingPage : context->wherePage;
}

void PDV_CriteriaNestedReturned(CriteriaRows* rows, tagPDVStatement* statement)
{
    tagPDVContext* context = rows->context;
    const int row = std::exchange(rows->nestedRow, 0);
    context->hostListFlag = 0;
    if (!statement)
        return;
    if (row <= 0 || row > rows->Rows()) {
        PDV_ReleaseStatement(statement, context);
        return;
    }
    tagPDVStatement* old = rows->NestedOf(row);
    rows->SetNested(row, statement);
    rows->Set(row, kRight, PDV_NestedSqlText(statement, context));
    if (old)
        std::erase_if(rows->nested, [&](const auto& entry) { return entry.second == old; });
    Commit(rows);
    // The criterion of the row named the old statement until now; the new one has taken its place.
    if (old)
        PDV_ReleaseStatement(old, context);
}

bool PDV_CriteriaMessage(CriteriaRows* rows, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return false;
    if (LOWORD(wParam) != kGridId)
        return lParam == 0 && RunPageCommand(rows, LOWORD(wParam));
    HWND grid = rows->grid;
    switch (HIWORD(wParam)) {
    case rvn::EditChanged: rows->edited = true; break;
    case rvn::ItemChanged: {
        const auto row = static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0));
        const auto column = static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0));
        if (rows->defaulting || rows->committing)
            break;
        RowDefaults(rows, row, column);
        Commit(rows);
        break;
    }
    case rvn::GotFocus:
    case rvn::Clicked: rows->context->activePage = rows->page; break;
    case rvn::RightClicked: ShowCellMenu(rows); break;
    default: break;
    }
    return true;
}

} // namespace kz
