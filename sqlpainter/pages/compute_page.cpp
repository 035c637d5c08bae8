/*
 * Runs the grid in which a statement's computed columns are typed, pairing each grid row by
 * position with a row state in statement->computeRows. Typing marks the state Changed;
 * PDV_CommitComputeGrid then reads the row texts and hands them to PDV_CommitComputeRows, which
 * alters the statement. Filling, appending and deleting change the grid and the state list
 * together, since a commit does nothing when their counts differ. Commands from the cell menu and
 * from the page both end in EditRows or Paste.
 */
#include "sqlpainter/pages/compute_page.h"

#include "kz/ravelin/control.h"
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/pages/paste_list.h"
#include "sqlpainter/pages/resources.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <vector>

namespace kz {

namespace {

constexpr int kGridId = PDV_COMPUTE_GRID;
// These numbers match the column ids in GridSource and the #1 and #2 of the property strings
// below.
constexpr int kExpression = 1;
constexpr int kName = 2;
// 1.7 inches, about 163 pixels at 96 to the inch.
constexpr int kNameWidth = 1700;
constexpr UINT kClearCommand = PDV_CMD_CLEAR_ROWS;
constexpr UINT kInsertRowCommand = PDV_CMD_INSERT_ROW;
constexpr UINT kDeleteRowCommand = PDV_CMD_DELETE_ROW;

// The object counts in thousandths of an inch, a row 166 high: the expression, and the output name beside it.
std::wstring GridSource()
{
    std::wstring source = L"ravelin(style=grid units=2)\nheader(height=166)\ndetail(height=166)\n"
                          L"table(column=(type=char(32000) name=expression) column=(type=char(256) name=alias))\n";
    source +=
        Format(L"text(band=header name=expression_t text=%s)\n", PDV_SourceText(LoadText(PDV_TEXT_HEADING_COMPUTED)));
    source += Format(L"text(band=header name=alias_t text=%s)\n", PDV_SourceText(LoadText(PDV_TEXT_HEADING_NAME)));
    source += L"column(band=detail id=1 name=expression x=0 width=4000)\n";
    // The name starts at 4000, where the expression ends, so the columns take 5700 until
    // PDV_LayoutComputeGrid fits the expression to the window.
    source += Format(L"column(band=detail id=2 name=alias x=4000 width=%d)\n", kNameWidth);
    return source;
}

HWND Grid(HWND page)
{
    return GetDlgItem(page, kGridId);
}

int CurrentRow(HWND grid)
{
    return static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0));
}

// Grid rows count from 1 and row states from 0, so grid row 3 has state 2. Without this mark a
// commit passes the row over, whatever its text; a row that has no state marks nothing.
void RowChanged(int row, tagPDVContext* context)
{
    if (tagPDVComputeRow* state = PDV_ComputeRowAt(context, row - 1)) {
        state->state = compute_state::Changed;
        context->syntaxModified = 1;
    }
}

// A new empty row after the last one, entered in the same column.
void AppendRow(HWND grid, int column, tagPDVContext* context)
{
    const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
    // The state goes to the end of its list as the row goes to the end of the grid, which keeps
    // their positions equal. Being Shown, the empty row is left alone by a commit until something
    // is typed.
    PDV_ComputeRowAdd(context, nullptr, compute_state::Shown);
    rve_SetCurrentCell(grid, row, std::max(column, kExpression));
}

// Insert Compute appends an empty row at the end; Delete Compute takes this row and its computed column out;
// Clear empties this row, whose computed column goes at the next commit.
void EditRows(HWND page, UINT command, int row, tagPDVContext* context)
{
    HWND grid = Grid(page);
    // Insert Compute appends whatever row is current; it needs only a grid that has rows.
    if (command == kInsertRowCommand && PDV_GridRows(grid) > 0)
        row = std::clamp(row, 1, PDV_GridRows(grid));
    // Tested after the clamp: with 4 rows, Insert Compute at row 0 goes on as row 1 and at row 9
    // as row 4, while Delete Compute and Clear stop here for both.
    if (row <= 0 || row > PDV_GridRows(grid))
        return;
    // Typed text is stored while rows and states still match in number; the commit would refuse it
    // once one of them has gone.
    PDV_CommitComputeGrid(page, context);
    if (command == kInsertRowCommand) {
        AppendRow(grid, static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0)), context);
    } else if (command == kDeleteRowCommand) {
        if (tagPDVComputeRow* gone = PDV_ComputeRowAt(context, row - 1)) {
            PDV_ListRemove(context->statement->computeRows, gone);
            if (gone->column) {
                // PDV_RemoveSelectedColumn takes its column from currentColumn and leaves that
                // null.
                context->currentColumn = gone->column;
                PDV_RemoveSelectedColumn(context);
                context->syntaxModified = 1;
            }
            PDV_FreeComputeRow(gone, context);
        }
        // The grid row follows its state out, which makes the two counts equal again.
        SendMessageW(grid, rvm::DeleteRow, 0, row);
        // The grid is not left without a row. Otherwise the row that moved up becomes current, or
        // the new last one: deleting row 4 of 4 goes to row 3, deleting row 2 of 4 stays on 2.
        if (PDV_GridRows(grid) == 0)
            AppendRow(grid, kExpression, context);
        else
            rve_SetCurrentCell(grid, std::min(row, PDV_GridRows(grid)), kExpression);
    } else if (command == kClearCommand) {
        rve_SetItem(grid, row, kExpression, L"");
        rve_SetItem(grid, row, kName, L"");
        // A row without a computed column keeps its state, as there is nothing for the next commit
        // to take out.
        if (tagPDVComputeRow* state = PDV_ComputeRowAt(context, row - 1); state && state->column)
            state->state = compute_state::Emptied;
        rve_SetCurrentCell(grid, row, kExpression);
    } else {
        return;
    }
    context->designModified = 1;
    PDV_DesignChanged(context);
}

// A paste command puts its text into the expression being edited, which the row then takes.
bool Paste(HWND page, UINT command, HWND edit, int row, tagPDVContext* context)
{
    // False tells the caller that nothing was pasted, so ShowCellMenu goes on to try the command
    // as a row command.
    if (!edit || !PDV_RunPasteCommand(command, edit, nullptr, context))
        return false;
    SetFocus(edit);
    SendMessageW(Grid(page), rvm::AcceptText, 0, 0);
    RowChanged(row, context);
    return true;
}

// The menu of an expression: the paste lists and the row commands.
void ShowCellMenu(HWND page, tagPDVContext* context)
{
    HWND grid = Grid(page);
    int row = 0;
    int column = 0;
    rve_GetCellAtPointer(grid, &row, &column);
    // Beside the rows or over the output name there is no menu.
    if (row <= 0 || column != kExpression)
        return;
    rve_SetCurrentCell(grid, row, column);
    // Asked for only after the clicked cell is current, so that the paste goes into that cell's
    // edit window.
    HWND edit = reinterpret_cast<HWND>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
    context->pasteTarget = edit;
    HMENU menu = PDV_ExpressionMenu(nullptr, context);
    PDV_AppendMessagingItem(menu, context);
    const UINT chosen = PDV_TrackRowMenu(menu, page, PDV_TEXT_INSERT_COMPUTE, PDV_TEXT_DELETE_COMPUTE, false);
    rve_SetCursorForHitTest(grid, HTCLIENT, 0);
    // A choice of 0 means that the menu was closed without one, and no row is touched.
    if (!Paste(page, chosen, edit, row, context) && chosen) {
        EditRows(page, chosen, row, context);
    }
}

} // namespace

HWND PDV_CreateComputeGrid(HWND page, tagPDVContext*)
{
    return PDV_CreatePageGrid(page, kGridId, GridSource());
}

// Builds rows and states anew from statement->computed, so changes not yet committed are dropped.
// The statement must exist. Each state starts as Shown because its row already says what the
// statement holds.
void PDV_FillComputeGrid(HWND page, tagPDVContext* context)
{
    HWND grid = Grid(page);
    SendMessageW(grid, WM_SETREDRAW, FALSE, 0);
    SendMessageW(grid, rvm::Reset, 0, 0);
    PDV_ComputeRowsFree(context);
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(context->statement->computed)) {
        const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
        rve_SetItem(grid, row, kExpression, column->name);
        rve_SetItem(grid, row, kName, OrEmpty(column->alias));
        PDV_ComputeRowAdd(context, column, compute_state::Shown);
    }
    // A statement without computed columns gets one empty row whose state has no column; the first
    // commit with text in it makes the column.
    if (PDV_GridRows(grid) == 0) {
        SendMessageW(grid, rvm::InsertRow, 0, 0);
        PDV_ComputeRowAdd(context, nullptr, compute_state::Shown);
    }
    rve_SetColumnRows(grid, kExpression, 1, PDV_GridRows(grid), 0, L" ");
    SendMessageW(grid, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(grid, nullptr, TRUE);
}

void PDV_ComputePageLoad(HWND page, tagPDVContext* context)
{
    context->activePage = page;
    HWND grid = Grid(page);
    SendMessageW(grid, WM_SETREDRAW, FALSE, 0);
    // An output name is typed only for a view's computed columns.
    const std::wstring names = context->clauseEditFlag ? L"#2.visible=1" : L"#2.visible=0";
    const std::wstring error = PDV_GridModify(grid, names);
    if (!error.empty())
        MessageBoxW(page, names.c_str(), error.c_str(), MB_OK | MB_SYSTEMMODAL);
    PDV_FillComputeGrid(page, context);
    SendMessageW(grid, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(grid, nullptr, TRUE);
}

void PDV_LayoutComputeGrid(HWND page, const RECT& inside, tagPDVContext* context)
{
    HWND grid = Grid(page);
    MoveWindow(grid, inside.left, inside.top, std::max(1, static_cast<int>(inside.right - inside.left)),
               std::max(1, static_cast<int>(inside.bottom - inside.top)), TRUE);
    // The expression takes the width that the output name leaves.
    const long name = context->clauseEditFlag ? std::max(PDV_GridNumber(grid, L"#2.WIDTH", 1), 1) : 1;
    const WindowDC dc(grid);
    const int perInch = dc && GetDeviceCaps(dc, LOGPIXELSX) > 0 ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    // Pixels become thousandths of an inch: 960 pixels at 96 to the inch are 10000, which beside a
    // name of 1700 leaves the expression 8300. Measured after MoveWindow, so it is the new size
    // that counts. A client area no wider than the name leaves the expression's width as it was.
    const long client = MulDiv(Width(ClientRect(grid)), 1000, perInch);
    if (client > name)
        PDV_GridModify(grid, Format(L"#1.width = '%lu'", static_cast<unsigned long>(client - name)));
}

// Compares the column pointers in order, not their texts: a renamed column is not stale, but one
// added, removed or moved is. Rows without a column are left out, so an empty row at the end does
// not count as a difference.
bool PDV_ComputeStale(HWND page, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (!statement || PDV_ListCount(statement->computeRows) != PDV_GridRows(Grid(page)))
        return true;
    std::vector<const tagPDVColumn*> shown;
    for (const tagPDVComputeRow* row : PDV_Items<tagPDVComputeRow>(statement->computeRows)) {
        if (row->column)
            shown.push_back(row->column);
    }
    std::vector<const tagPDVColumn*> computed;
    for (const tagPDVColumn* column : PDV_Items<tagPDVColumn>(statement->computed))
        computed.push_back(column);
    return shown != computed;
}

bool PDV_ComputePending(tagPDVContext* context)
{
    for (const tagPDVComputeRow* row : PDV_Items<tagPDVComputeRow>(context->statement->computeRows)) {
        // An emptied row whose column is already gone, or that had none, has nothing left to
        // store.
        if (row->state == compute_state::Changed || (row->state == compute_state::Emptied && row->column))
            return true;
    }
    return false;
}

void PDV_CommitComputeGrid(HWND page, tagPDVContext* context)
{
    HWND grid = Grid(page);
    // The text still in the edit window must reach its cell first, or the loop below would read
    // the old one.
    SendMessageW(grid, rvm::AcceptText, 0, 0);
    std::vector<ComputeRowText> rows;
    for (int row = 1; row <= PDV_GridRows(grid); ++row)
        rows.push_back({PDV_GridText(grid, row, kExpression), PDV_GridText(grid, row, kName)});
    // A second commit straight after the first finds no row to store and ends here, so the design
    // is not reported as changed again.
    if (!PDV_CommitComputeRows(rows, context))
        return;
    context->syntaxModified = 1;
    PDV_DesignChanged(context);
}

bool PDV_ComputeGridMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam, tagPDVContext* context)
{
    if (message != WM_COMMAND)
        return false;
    HWND grid = Grid(page);
    // The row commands also come as commands of their own to the page, for its current row.
    if (const UINT command = LOWORD(wParam);
        lParam == 0 && (command == kInsertRowCommand || command == kDeleteRowCommand || command == kClearCommand)) {
        // An lParam of 0 marks a menu or accelerator command; a control's notification carries its
        // window there.
        EditRows(page, command, CurrentRow(grid), context);
        return true;
    }
    // So do the paste commands, for the expression of the current row.
    if (const int row = CurrentRow(grid); lParam == 0 && row > 0 && PDV_IsPasteCommand(LOWORD(wParam))) {
        // The cell is made current before its edit window is asked for, so a command given while
        // the name is current still pastes into the expression.
        rve_SetCurrentCell(grid, row, kExpression);
        context->pasteTarget = reinterpret_cast<HWND>(SendMessageW(grid, rvm::GetEditWindow, 0, 0));
        if (Paste(page, LOWORD(wParam), context->pasteTarget, row, context))
            return true;
    }
    if (LOWORD(wParam) != kGridId)
        return false;
    switch (HIWORD(wParam)) {
    case rvn::EditChanged: RowChanged(CurrentRow(grid), context); break;
    case rvn::ItemChanged:
        // Marked before the commit, which reads only rows that are Changed. EditChanged above only
        // marks, so a column is not rewritten at each keystroke.
        RowChanged(CurrentRow(grid), context);
        PDV_CommitComputeGrid(page, context);
        break;
    case rvn::FurtherRow: AppendRow(grid, static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0)), context); break;
    case rvn::GotFocus:
    case rvn::Clicked: context->activePage = page; break;
    case rvn::RightClicked: ShowCellMenu(page, context); break;
    default: break;
    }
    return true;
}

} // namespace kz
