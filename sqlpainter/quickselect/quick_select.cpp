// Quick Select: one table, or a chain of tables related by their keys, a tick for each column wanted, and a grid of
// sort and selection criteria. OK writes the choice as a KZSELECT text.
//
// The criteria grid is a Ravelin control with a text column for every listed column: its first row takes the sort
// ("ascending" or "descending"), the others criteria; the cells of a row must all hold, any row may. In the
// multi-table mode the tables and columns are Ravelin controls too, and the grid is rebuilt after every change of the
// tables, keeping what was typed for the columns that stay.

#include "kz/sqlpainter/quick_select.h"
#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/site.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/session.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/pages/page_grid.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/quickselect/resources.h"
#include "sqlpainter/syntax/kzselect.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/syntax/texts.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kz {

namespace {

// Runs a modal dialog for choosing tables, columns and criteria, and returns the choice as text.
// KZC_QuickQuery sets up the state, and InitDialog loads the tables and settles on list boxes or
// on generated views. Both modes work on the same QsTable entries, whose column flags and grid
// numbers tie lists, grid and result together. When the tables change, typed criteria are saved by
// catalog column and put into the new grid, so they must be read before the old grid is destroyed.
// On OK, ResultBuilder turns the cells into a statement model, and its WHERE and ORDER parts
// complete the text.
constexpr UINT kReady = 150;
constexpr UINT kHelpTopic = 47;
constexpr int kGridRows = 4;   // the sort row and three rows of criteria
constexpr int kRowHeight = 21; // the rows of a generated grid
constexpr wchar_t kStateProperty[] = L"KZ.QuickSelect";

// A table of the dialog, wrapped around a catalog record that belongs to the state's tableList.
// The chain, `current` and the views refer to these entries by index.
struct QsTable {
    db::tagDBTableInfo* info = nullptr;
    std::wstring owner;
    std::wstring text; // as the lists show it and the result names it: owner.name unless the owner is the user
    // GridColumn, pressedColumn and the callback's tables point at elements of this vector, so it
    // must not be refilled while any of them is in use. Describe fills it once and then leaves it
    // alone.
    std::vector<QuickQueryColumn> columns;
    // Tells that `columns` has been filled. It is separate from info->described, which speaks of
    // the catalog record and may be set before this dialog has looked at the table.
    bool described = false;
    int level = 0;    // multi-table mode: its place in the chain, or the place it would take
    int relation = 0; // 1 referred to by the last table of the chain, 2 referring to it
};

using Criteria = std::array<std::wstring, kGridRows>;

// Owned by KZC_QuickQuery for the length of the dialog; the dialog's window property holds a plain
// pointer to it.
struct QuickSelectState {
    tagThis* shell = nullptr;
    HWND dialog = nullptr;
    QuickQueryCallback* callback = nullptr;
    int group = 0;
    // Nonzero asks for the multi-table mode. InitDialog falls back to 0 when there are fewer than
    // two tables or the views cannot be made, so later code tests this field and not the caller's
    // argument.
    int mode = 0;
    tagPDVContext names{}; // without a statement: the site's names and quoting
    // Borrowed from the shell's transaction and null without one; then no tables are loaded and
    // the lists stay empty.
    db::tagDBRequest* request = nullptr;
    ItemList* tableList = nullptr;
    std::vector<QsTable> tables; // the listable ones, in the catalog's order
    int current = -1;            // single-table mode: the chosen table
    std::vector<int> chain;      // multi-table mode: the selected tables in their order
    HWND grid = nullptr;
    HWND tablesView = nullptr;
    HWND columnsView = nullptr;
    // Keyed by the catalog's column record, because a column's number in the grid can change with
    // each rebuild while the record stays where it is.
    std::map<const db::tagDBColumnInfo*, Criteria> kept; // what was typed, across rebuilds of the grid
    // Stays null unless Finish runs, so cancelling the dialog or pressing OK with nothing chosen
    // both give the caller null.
    wchar_t* result = nullptr;
    // The list boxes' own window procedures, kept while PQ_UtilSubLB stands in for them. They
    // remain null in the multi-table mode, which does not subclass the lists.
    WNDPROC tablesProcedure = nullptr;
    WNDPROC columnsProcedure = nullptr;
    // The list item framed while the right button is down. Releasing the button draws the same
    // rectangle again to remove the frame.
    RECT itemRect{};
    // Multi-table mode: what the last press on a row acted on, for the click notification that follows it.
    int pressedTable = -1;
    QuickQueryColumn* pressedColumn = nullptr;
};

// Null until InitDialog has set the property and again after WM_DESTROY, so both window procedures
// test the answer before using it.
QuickSelectState* StateOf(HWND dialog)
{
    return reinterpret_cast<QuickSelectState*>(GetPropW(dialog, kStateProperty));
}

void Micro(QuickSelectState* state, UINT text)
{
    if (state->shell)
        _KZ_HelpSetMicro(state->shell, ThisModule(), text, micro::Plain);
}

bool Listable(const db::tagDBColumnInfo* column)
{
    // The grid holds texts: columns of binary values take no criteria and make no sense to pick here.
    return column->typeCode != 0 && column->typeCode != db::type::Binary && column->typeCode != db::type::VarBinary
           && column->typeCode != db::type::Image;
}

// Fills the entry's listable columns on the first call and returns at once afterwards. On failure
// `described` stays false, so the next call tries the catalog again.
bool Describe(QuickSelectState* state, QsTable& table)
{
    if (table.described)
        return true;
    // The catalog record may already hold its columns, and then no request to the database is
    // needed.
    if (!table.info->described || !table.info->columnList) {
        if (db::shr_DbTableDescribe(state->request, table.info, db::describe::All) != 0)
            return false;
    }
    table.columns.clear();
    for (db::tagDBColumnInfo* column : PDV_Items<db::tagDBColumnInfo>(static_cast<ItemList*>(table.info->columnList))) {
        if (Listable(column))
            table.columns.push_back({column, FALSE, FALSE, 0});
    }
    table.described = true;
    return true;
}

// The table's comment and its columns' attributes as the catalog keeps them, read once.
void LoadAttributes(QuickSelectState* state, QsTable& table)
{
    if (!state->request || table.info->attributesRead || !Describe(state, table))
        return;
    const WaitCursor wait;
    db::tagDBRequest* request = state->request;
    request->requestCode = db::req::ReadAttributes;
    // The request takes the table record's address through `data`. It is cleared after the call,
    // so that the shared request does not keep a pointer that dies with the table list.
    request->data = reinterpret_cast<intptr_t>(table.info);
    request->errorCode = 0;
    db::shr_DbRequest(request);
    request->data = 0;
}

// The column of the table's column list at a 1-based position.
const db::tagDBColumnInfo* ColumnAt(const db::tagDBTableInfo* table, int position)
{
    // Position 1 is the first column of the full catalog list, including those that Listable
    // leaves out. Position 0 or one past the end gives null.
    int at = 0;
    for (db::tagDBColumnInfo* column : PDV_Items<db::tagDBColumnInfo>(static_cast<ItemList*>(table->columnList))) {
        if (++at == position)
            return column;
    }
    return nullptr;
}

// Names are put between double quotes in the generated texts, where a tilde escapes the next
// character: a"b~c becomes a~"b~~c. Without this a quote in a name would end the string early.
std::wstring Escaped(std::wstring_view text)
{
    std::wstring out;
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'~')
            out += L'~';
        out += c;
    }
    return out;
}

// The grid's columns: every listed column of the tables in order.
struct GridColumn {
    QsTable* table;
    QuickQueryColumn* column;
};

// This order defines the grid's numbering, which MakeGrid assigns as index plus one. With a chain
// of two tables of 3 and 2 listed columns, the second table's first column is number 4. Without a
// chosen table the result is empty.
std::vector<GridColumn> GridColumns(QuickSelectState* state)
{
    std::vector<GridColumn> columns;
    const auto add = [&](QsTable& table) {
        for (QuickQueryColumn& column : table.columns)
            columns.push_back({&table, &column});
    };
    if (state->mode) {
        for (const int index : state->chain)
            add(state->tables[index]);
    } else if (state->current >= 0) {
        add(state->tables[state->current]);
    }
    return columns;
}

void KeepCriteria(QuickSelectState* state)
{
    if (!state->grid)
        return;
    // Text still in the grid's edit field is not yet in its row; without this the cell being typed
    // in would be lost on a rebuild.
    SendMessageW(state->grid, rvm::AcceptText, 0, 0);
    for (const GridColumn& column : GridColumns(state)) {
        // Number 0 marks a column that has not been given a place in a grid so far, so there is
        // nothing to read for it.
        if (!column.column->gridColumn)
            continue;
        Criteria& kept = state->kept[column.column->column];
        for (int row = 0; row < kGridRows; ++row)
            kept[static_cast<size_t>(row)] = PDV_GridText(state->grid, row + 1, column.column->gridColumn);
    }
}

// The placeholder comes back into view to fill the space, and MakeGrid hides it again after
// building a new grid. Calling this without a grid is harmless.
void DestroyGrid(QuickSelectState* state)
{
    if (state->grid) {
        DestroyWindow(state->grid);
        state->grid = nullptr;
    }
    ShowWindow(GetDlgItem(state->dialog, PQ_GRID_PLACE), SW_SHOW);
}

// The name of the grid's column of that number, as the generator gave it.
std::wstring GridColumnName(HWND grid, int number)
{
    // An answer that is null or begins with "?" or "!" is not a name and gives an empty string.
    // The engine allocated the answer, so it is copied before it goes back through rve_FreeString.
    wchar_t* answer = rve_Describe(grid, Format(L"#%d.name", number).c_str());
    std::wstring name = answer && *answer != L'?' && *answer != L'!' ? answer : L"";
    rve_FreeString(answer);
    return name;
}

// Brings the grid in line with the columns' selected flags, in one batch of statements. In the
// single-table mode a selected column named "city" gives city.visible=1 and city_t.visible=1; the
// multi-table mode addresses the column by number and its heading by name.
void WriteVisibility(QuickSelectState* state)
{
    bool any = false;
    std::wstring statements;
    for (const GridColumn& column : GridColumns(state)) {
        if (!column.column->gridColumn)
            continue;
        const wchar_t* shown = column.column->selected ? L"1" : L"0";
        any = any || column.column->selected;
        // The column and its heading, the text object named after the grid's column with "_t".
        const std::wstring name = state->grid ? GridColumnName(state->grid, column.column->gridColumn) : L"";
        // Without a name the heading cannot be addressed, so just the column itself is switched,
        // by its number.
        if (name.empty())
            statements += Format(L"#%d.visible=%s\t", column.column->gridColumn, shown);
        else if (state->mode)
            statements +=
                Format(L"#%d.visible=%s\t%s_t.visible=%s\t", column.column->gridColumn, shown, name.c_str(), shown);
        else
            statements += Format(L"%s.visible=%s\t%s_t.visible=%s\t", name.c_str(), shown, name.c_str(), shown);
    }
    if (state->grid && !statements.empty())
        PDV_GridModify(state->grid, statements);
    // OK and the grid are usable as long as at least one column with a grid number is selected.
    // This is also what first enables the grid, which is created disabled.
    EnableWindow(GetDlgItem(state->dialog, IDOK), any);
    if (state->grid) {
        EnableWindow(state->grid, any);
        InvalidateRect(state->grid, nullptr, TRUE);
    }
}

// The query description of the grid: the chosen table and its listed columns, or the chain's tables and theirs.
std::wstring GridDescription(QuickSelectState* state, const std::vector<GridColumn>& columns)
{
    std::wstring text;
    if (state->mode) {
        text = LoadText(PQ_TEXT_KZSELECT);
        for (const int index : state->chain)
            text += LoadText(PQ_TEXT_TABLE) + Escaped(state->tables[index].text) + LoadText(PQ_TEXT_TABLE_END);
        // Columns are written as table.column here, since two tables of the chain may have columns
        // of the same name.
        for (const GridColumn& column : columns)
            text += LoadText(PQ_TEXT_COLUMN) + Escaped(column.table->text + L"." + column.column->column->name)
                    + LoadText(PQ_TEXT_COLUMN_END);
    } else {
        // Needs at least one column; MakeGrid returns before calling this when there is none.
        text = FormatText(PQ_TEXT_SINGLE_TABLE, Escaped(columns.front().table->text));
        for (const GridColumn& column : columns)
            text += FormatText(PQ_TEXT_SINGLE_COLUMN, Escaped(column.table->text),
                               Escaped(std::wstring(column.column->column->name)));
    }
    return text + LoadText(PQ_TEXT_END);
}

// A statement that the grid refuses is shown with what the engine found wrong, then the statement itself.
void ModifyOrSay(QuickSelectState* state, const std::wstring& statements)
{
    const std::wstring error = PDV_GridModify(state->grid, statements);
    if (error.empty())
        return;
    MessageBoxW(state->dialog, error.c_str(), LoadText(PQ_TEXT_MODIFY_ERROR).c_str(), MB_OK | MB_ICONWARNING);
    MessageBoxW(state->dialog, statements.c_str(), LoadText(PQ_TEXT_MODIFY_SYNTAX).c_str(), MB_OK | MB_ICONWARNING);
}

// Makes the criteria grid for the listed columns of the chosen tables, with what was typed for them before.
void MakeGrid(QuickSelectState* state)
{
    // The old grid goes even when no new one follows. After a failure further down, state->grid is
    // therefore null and the placeholder is visible, which ChooseTable relies on to notice it.
    DestroyGrid(state);
    std::vector<GridColumn> columns = GridColumns(state);
    if (columns.empty())
        return;
    // The engine generates the grid for the description of the listed columns, in the criteria grid's style.
    std::wstring style;
    // The style is stored in pieces under consecutive text ids and joined in that order, so the
    // ids from first to last must stay without gaps.
    for (TextId piece = PQ_TEXT_GRID_STYLE_FIRST; piece <= PQ_TEXT_GRID_STYLE_LAST; ++piece)
        style += LoadText(piece);
    wchar_t error[512] = {};
    Heap* heap = state->shell ? state->shell->heap : nullptr;
    wchar_t* source = rve_SyntaxFromSelect(heap, state->request, GridDescription(state, columns).c_str(), nullptr, 0,
                                           style.c_str(), error, static_cast<int>(std::size(error)));
    // The engine explains a refusal in `error`, which is shown to the user; the dialog stays open
    // without a grid.
    if (!source) {
        MessageBoxW(state->dialog, error, WindowText(state->dialog).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    RavelinObject* object = rve_ObjectCreate(source, error, static_cast<int>(std::size(error)));
    // The source text has served its purpose whether or not an object came out of it, so it is
    // freed before the check.
    rve_FreeSyntax(heap, source);
    if (!object) {
        MessageBoxW(state->dialog, error, WindowText(state->dialog).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    if (state->shell && state->shell->session) {
        int count = 0;
        if (const wchar_t** libraries = vm_LibListGet(state->shell->session, &count)) {
            rve_ObjectSetLibList(object, libraries, count);
            vm_MemFree(state->shell->session, libraries);
        }
    }
    HWND place = GetDlgItem(state->dialog, PQ_GRID_PLACE);
    const RECT at = RectInParent(place);
    // Created invisible and disabled so that nothing half built is seen or typed into. It is shown
    // at the end, and WriteVisibility enables it if a column is selected.
    state->grid =
        rve_CreateControl(kRavelinControlClass, 0,
                          WS_CHILD | WS_DISABLED | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | rvs::LiveScroll,
                          at.left, at.top, Width(at), Height(at), state->dialog, PQ_GRID, ThisModule(), object);
    // Without a control to hold it the object still has to be destroyed here; once the control
    // exists, this code no longer frees the object.
    if (!state->grid) {
        rve_ObjectDestroy(object);
        return;
    }
    // Inserting the grid behind the placeholder in the window order gives it the placeholder's
    // turn when the user moves with Tab.
    SetWindowPos(state->grid, place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (state->request)
        rve_SetTransaction(state->grid, state->request);
    // In query mode the rows are criteria, typed as texts whatever the column's type; the first is the sort row.
    ModifyOrSay(state, L"ravelin.querymode=yes\travelin.querysort=name\travelin.selected.mouse=no");
    // Rows the grid already has count towards the four, so just the missing ones are inserted.
    while (PDV_GridRows(state->grid) < kGridRows)
        SendMessageW(state->grid, rvm::InsertRow, 0, 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        // The generated columns follow the order of the description, which follows GridColumns.
        // From here on this number is how the column is addressed in the grid.
        columns[i].column->gridColumn = static_cast<int>(i + 1);
        const auto kept = state->kept.find(columns[i].column->column);
        if (kept == state->kept.end())
            continue;
        for (int row = 0; row < kGridRows; ++row) {
            // Empty texts are not written back, so a cell that held nothing stays as the grid
            // created it.
            if (!kept->second[static_cast<size_t>(row)].empty())
                rve_SetItem(state->grid, row + 1, static_cast<int>(i + 1),
                            kept->second[static_cast<size_t>(row)].c_str());
        }
    }
    // The one table's columns start hidden; the visibility then shows the chosen ones.
    if (!state->mode) {
        std::wstring hidden;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (const std::wstring name = GridColumnName(state->grid, static_cast<int>(i + 1)); !name.empty())
                hidden += name + L".visible=0\t";
        }
        if (!hidden.empty())
            ModifyOrSay(state, hidden);
    }
    ShowWindow(place, SW_HIDE);
    ShowWindow(state->grid, SW_SHOW);
    // Comes after the numbering above, because it skips columns without a number and asks the new
    // grid for their names.
    WriteVisibility(state);
}

void ShowComment(QuickSelectState* state, const std::wstring& text)
{
    SetDlgItemTextW(state->dialog, PQ_COMMENT, text.c_str());
}

// Null and an empty text both count as no comment. Choosing a table passes false, which just
// clears the field; a click on a row in the multi-table mode passes true and gets a sentence
// saying there is none.
void ShowTableComment(QuickSelectState* state, const QsTable& table, bool sayNone)
{
    const wchar_t* comment = table.info->comment;
    if (comment && *comment)
        ShowComment(state, comment);
    else
        ShowComment(state, sayNone ? FormatText(PQ_TEXT_NO_TABLE_COMMENT, table.text) : L"");
}

void ShowColumnComment(QuickSelectState* state, const QuickQueryColumn& column, bool sayNone)
{
    const wchar_t* comment = column.column->comment;
    if (comment && *comment)
        ShowComment(state, comment);
    else
        ShowComment(state, sayNone ? FormatText(PQ_TEXT_NO_COLUMN_COMMENT, std::wstring(column.column->name)) : L"");
}

// ---- Single-table mode

void ChooseTable(QuickSelectState* state)
{
    HWND dialog = state->dialog;
    HWND list = GetDlgItem(dialog, PQ_TABLES_LIST);
    HWND columns = GetDlgItem(dialog, PQ_COLUMNS_LIST);
    const WaitCursor wait;
    // Has to run before `current` changes, because it walks the columns of the current table to
    // read the old grid.
    KeepCriteria(state);
    // Without a selection this is negative, the name stays empty and no table matches, so
    // `current` remains -1.
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::wstring chosen = at >= 0 ? ListBoxText(list, static_cast<int>(at)) : L"";
    state->current = -1;
    Micro(state, PQ_TEXT_LOADING_COLUMNS);
    SendMessageW(columns, LB_RESETCONTENT, 0, 0);
    // Stays off until WriteVisibility finds a selected column again.
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    for (size_t i = 0; i < state->tables.size(); ++i) {
        if (state->tables[i].text == chosen) {
            state->current = static_cast<int>(i);
            break;
        }
    }
    if (state->current >= 0) {
        QsTable& table = state->tables[static_cast<size_t>(state->current)];
        LoadAttributes(state, table);
        // LoadAttributes does not report whether it could describe the table, so the question is
        // repeated here. If it succeeded there, this call returns at once.
        if (!Describe(state, table)) {
            PDV_ContextConnectSite(&state->names);
            state->current = -1;
        } else {
            for (QuickQueryColumn& column : table.columns) {
                // Going back to a table starts with no column selected, although the criteria
                // typed for it earlier return from `kept`.
                column.selected = FALSE;
                SendMessageW(columns, LB_ADDSTRING, 0, AsParam(column.column->name));
            }
            FitListBoxWidth(columns);
            ShowTableComment(state, table, false);
        }
    }
    // With `current` at -1 there are no columns, and this does no more than remove the old grid.
    MakeGrid(state);
    Micro(state, kReady);
    if (state->current < 0 || !state->grid) {
        SendMessageW(columns, LB_RESETCONTENT, 0, 0);
        // The table was found but no grid could be made, for example because it has no listable
        // columns. Its row is unselected, so that picking it again counts as a change.
        if (state->current >= 0)
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EnableWindow(GetDlgItem(dialog, PQ_ADD_ALL), FALSE);
        return;
    }
    EnableWindow(GetDlgItem(dialog, PQ_ADD_ALL), TRUE);
}

void ColumnsChanged(QuickSelectState* state)
{
    if (state->current < 0)
        return;
    HWND columns = GetDlgItem(state->dialog, PQ_COLUMNS_LIST);
    QsTable& table = state->tables[static_cast<size_t>(state->current)];
    // The list box holds the listed columns in their order, so entry i is column i.
    for (size_t i = 0; i < table.columns.size(); ++i)
        table.columns[i].selected = SendMessageW(columns, LB_GETSEL, i, 0) > 0;
    WriteVisibility(state);
    // The caret is on the entry the user touched last, so its comment is shown even when that
    // click took the column out of the selection.
    const LRESULT caret = SendMessageW(columns, LB_GETCARETINDEX, 0, 0);
    if (caret >= 0 && static_cast<size_t>(caret) < table.columns.size())
        ShowColumnComment(state, table.columns[static_cast<size_t>(caret)], false);
}

void SelectAllListed(QuickSelectState* state)
{
    HWND columns = GetDlgItem(state->dialog, PQ_COLUMNS_LIST);
    SendMessageW(columns, WM_SETREDRAW, FALSE, 0);
    // Index -1 applies the selection to all entries. LB_SETSEL sends no LBN_SELCHANGE to the
    // dialog, so ColumnsChanged is called by hand below. Redrawing is off meanwhile to avoid a
    // repaint for every entry.
    SendMessageW(columns, LB_SETSEL, TRUE, -1);
    SendMessageW(columns, WM_SETREDRAW, TRUE, 0);
    ColumnsChanged(state);
    InvalidateRect(columns, nullptr, TRUE);
    SendMessageW(columns, LB_SETTOPINDEX, 0, 0);
}

// ---- Multi-table mode

std::wstring ViewSource(bool tables)
{
    // The code addresses these fields by their place: 1 owner, 2 name, 3 level as text, 4 level as
    // number, 5 selected, 6 shown, 7 the one-based table index, 8 relation. Adding or moving one
    // means changing FillTableView, TableOfRow and RefreshTableRows too.
    if (tables)
        return L"ravelin(style=grid)\nheader(height=0)\ndetail(height=18)\n"
               L"table(column=(type=char(128) name=owner) column=(type=char(260) name=name) column=(type=char(8) "
               L"name=level) column=(type=long name=ilevel) column=(type=long name=selected) column=(type=long "
               L"name=shown) column=(type=long name=tableid) column=(type=long name=relation))\n"
               L"column(band=detail id=2 name=name width=176 edit.displayonly=yes)\n";
    // Here 1 is the column's name, 2 and 3 its table and owner, 4 its one-based place in the
    // table's columns, 5 the one-based table index and 6 the length. WriteColumnRows fills them,
    // and ColumnOfRow reads 4 and 5.
    return L"ravelin(style=grid)\nheader(height=0)\ndetail(height=18)\n"
           L"table(column=(type=char(128) name=colname) column=(type=char(260) name=tabname) column=(type=char(128) "
           L"name=owner) column=(type=long name=colid) column=(type=long name=tableid) column=(type=long "
           L"name=extra))\n"
           L"column(band=detail id=1 name=show width=106 edit.displayonly=yes)\n"
           L"column(band=detail id=2 name=tabname width=70 edit.displayonly=yes)\n";
}

// Puts a view exactly where a list box of the dialog stands. The list box is hidden and not
// destroyed, so that InitDialog can show it again if the other view fails. Null means nothing was
// created and the list box is still visible.
HWND MakeView(QuickSelectState* state, UINT placeId, UINT id, bool tables)
{
    HWND place = GetDlgItem(state->dialog, placeId);
    const RECT at = RectInParent(place);
    RavelinObject* object = rve_ObjectCreate(ViewSource(tables).c_str(), nullptr, 0);
    if (!object)
        return nullptr;
    HWND view = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
                                  at.left, at.top, Width(at), Height(at), state->dialog, id, ThisModule(), object);
    if (!view) {
        rve_ObjectDestroy(object);
        return nullptr;
    }
    SetWindowPos(view, place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(place, SW_HIDE);
    return view;
}

// Sorting and filtering move the rows, so a row number says nothing about the table; field 7 does.
// A value of 3 means state->tables[2]. A failed read or an index out of range gives -1.
int TableOfRow(QuickSelectState* state, int row)
{
    double value = 0;
    if (rve_GetItemValue(state->tablesView, row, 7, &value) != 0)
        return -1;
    const int index = static_cast<int>(value) - 1;
    return index >= 0 && index < static_cast<int>(state->tables.size()) ? index : -1;
}

void FillTableView(QuickSelectState* state)
{
    HWND view = state->tablesView;
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, rvm::Reset, 0, 0);
    const std::wstring user = PDV_CurrentUser(&state->names);
    for (size_t i = 0; i < state->tables.size(); ++i) {
        const QsTable& table = state->tables[i];
        // The engine answers the number of the new row; 0 or less means none was made, and the
        // table is left out of the view.
        const int row = static_cast<int>(SendMessageW(view, rvm::InsertRow, 0, 0));
        if (row <= 0)
            continue;
        rve_SetItem(view, row, 1, table.owner == user ? L"" : table.owner.c_str());
        rve_SetItem(view, row, 2, table.info->name);
        rve_SetItem(view, row, 3, L"0");
        for (const int column : {4, 5, 8})
            rve_SetItemNumber(view, row, column, 0);
        rve_SetItemNumber(view, row, 6, 1);
        // Stored from 1 upwards, so that a 0 read from an unset field becomes index -1 and is
        // recognised as no table.
        rve_SetItemNumber(view, row, 7, static_cast<double>(i + 1));
    }
    PDV_GridModify(view, L"ravelin.table.sort=\"name A\"");
    SendMessageW(view, rvm::Sort, 0, 0);
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

// The table's neighbours by its keys: the tables it refers to, and those that refer to it.
void MarkNeighbours(QuickSelectState* state)
{
    // Marks from the previous chain are cleared first. Tables in the chain keep their level, while
    // the others go back to 0, which hides them once a table is selected.
    for (QsTable& table : state->tables) {
        table.relation = 0;
        if (std::ranges::count(state->chain, static_cast<int>(&table - state->tables.data())) == 0)
            table.level = 0;
    }
    if (state->chain.empty())
        return;
    // Just the end of the chain matters, because JoinItems links each table to the one directly
    // before it.
    QsTable& last = state->tables[static_cast<size_t>(state->chain.back())];
    // With two tables chosen a neighbour gets level 3, the place it would take if it were picked
    // next.
    const int next = static_cast<int>(state->chain.size()) + 1;
    // An owner missing on either side counts as a match. The first relation given stands, so a
    // table linked in both directions keeps 2, as the referring tables are marked before the
    // referred-to ones.
    const auto mark = [&](const std::wstring& owner, const std::wstring& name, int relation) {
        for (QsTable& table : state->tables) {
            if (std::ranges::count(state->chain, static_cast<int>(&table - state->tables.data())) > 0)
                continue;
            if (PDV_EqualNames(&state->names, table.info->name, name)
                && (owner.empty() || table.owner.empty() || PDV_EqualNames(&state->names, table.owner, owner))) {
                table.level = next;
                if (!table.relation)
                    table.relation = relation;
            }
        }
    };
    if (ItemList* referring = db::shr_DbTableReferencing(state->request, last.info)) {
        for (db::tagDBForeignKeyInfo* key : PDV_Items<db::tagDBForeignKeyInfo>(referring)) {
            const std::wstring name = key->referencingTable ? key->referencingTable
                                      : key->table          ? key->table->name
                                                            : L"";
            mark(key->owner, name, 2);
        }
    }
    for (db::tagDBForeignKeyInfo* key :
         PDV_Items<db::tagDBForeignKeyInfo>(static_cast<ItemList*>(last.info->foreignKeys)))
        mark(key->referencedOwner, key->referencedTable, 1);
}

void WriteColumnRows(QuickSelectState* state)
{
    HWND view = state->columnsView;
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    SendMessageW(view, rvm::Reset, 0, 0);
    // With a single table the table name and owner are left empty, since there is nothing to tell
    // apart.
    const bool several = state->chain.size() > 1;
    const std::wstring user = PDV_CurrentUser(&state->names);
    bool any = false;
    for (const int index : state->chain) {
        QsTable& table = state->tables[static_cast<size_t>(index)];
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const QuickQueryColumn& column = table.columns[i];
            const int row = static_cast<int>(SendMessageW(view, rvm::InsertRow, 0, 0));
            if (row <= 0)
                continue;
            rve_SetItem(view, row, 1, column.column->name);
            rve_SetItem(view, row, 2, several ? table.info->name : L"");
            rve_SetItem(view, row, 3, several && table.owner != user ? table.owner.c_str() : L"");
            // The first listed column of the table at index 2 is stored as 1 here and 3 in the
            // next field; ColumnOfRow subtracts one from both to find it again.
            rve_SetItemNumber(view, row, 4, static_cast<double>(i + 1));
            rve_SetItemNumber(view, row, 5, static_cast<double>(index + 1));
            rve_SetItemNumber(view, row, 6, column.column->length);
            if (column.selected) {
                // The view was emptied above and lost its highlighting, so it is restored from the
                // columns' own flags, which are the record of what is chosen.
                SendMessageW(view, rvm::SelectRow, 1, row);
                any = true;
            }
        }
    }
    // The table of each column is shown once there are two to tell apart.
    PDV_GridModify(view, several ? L"tabname.visible=1" : L"tabname.visible=0");
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
    EnableWindow(GetDlgItem(state->dialog, IDOK), any);
    EnableWindow(GetDlgItem(state->dialog, PQ_ADD_ALL), !state->chain.empty());
}

// Finds the column through the two indexes stored in the row, checking both against their vectors.
// The pointer leads into the table's columns, so changes made through it reach the grid and the
// result.
QuickQueryColumn* ColumnOfRow(QuickSelectState* state, int row)
{
    double table = 0;
    double column = 0;
    if (rve_GetItemValue(state->columnsView, row, 5, &table) != 0
        || rve_GetItemValue(state->columnsView, row, 4, &column) != 0)
        return nullptr;
    const int index = static_cast<int>(table) - 1;
    if (index < 0 || index >= static_cast<int>(state->tables.size()))
        return nullptr;
    std::vector<QuickQueryColumn>& columns = state->tables[static_cast<size_t>(index)].columns;
    const int at = static_cast<int>(column) - 1;
    return at >= 0 && at < static_cast<int>(columns.size()) ? &columns[static_cast<size_t>(at)] : nullptr;
}

void RefreshTableRows(QuickSelectState* state)
{
    HWND view = state->tablesView;
    SendMessageW(view, WM_SETREDRAW, FALSE, 0);
    // Every row comes back before the chain decides which are shown.
    SendMessageW(view, rvm::SetFilter, 0, AsParam(L""));
    SendMessageW(view, rvm::Filter, 0, 0);
    const int selected = static_cast<int>(state->chain.size());
    const int rows = static_cast<int>(SendMessageW(view, rvm::GetRowCount, 0, 0));
    for (int row = 1; row <= rows; ++row) {
        const int index = TableOfRow(state, row);
        if (index < 0)
            continue;
        const QsTable& table = state->tables[static_cast<size_t>(index)];
        const auto place = std::ranges::find(state->chain, index);
        const bool inChain = place != state->chain.end();
        // In a chain of tables 4 and 1, table 1 stands at offset 1 and gets level 2. A table
        // outside takes what MarkNeighbours gave it: 3 when it is linked to table 1, otherwise 0.
        const int level = inChain ? static_cast<int>(place - state->chain.begin()) + 1 : table.level;
        // With nothing selected all tables are offered. With two selected, a neighbour at level 3
        // stays and an unrelated table at level 0 disappears.
        const bool shown = inChain || selected == 0 || level > selected;
        rve_SetItem(view, row, 3, std::to_wstring(level).c_str());
        rve_SetItemNumber(view, row, 4, level);
        rve_SetItemNumber(view, row, 5, inChain ? 1 : 0);
        rve_SetItemNumber(view, row, 6, shown ? 1 : 0);
        rve_SetItemNumber(view, row, 8, inChain ? 0 : table.relation);
    }
    // Field 6 now holds the decision made above, and the filter drops the rows where it is 0.
    SendMessageW(view, rvm::SetFilter, 0, AsParam(L"#6 > 0"));
    SendMessageW(view, rvm::Filter, 0, 0);
    // The numeric level comes first, which puts the chain on top in its order and the possible
    // next tables below it by name.
    PDV_GridModify(view, L"ravelin.table.sort=\"ilevel A, name A\"");
    SendMessageW(view, rvm::Sort, 0, 0);
    const int shownRows = static_cast<int>(SendMessageW(view, rvm::GetRowCount, 0, 0));
    // Filtering and sorting have given the rows new numbers, so the highlighting is set anew from
    // the table each row stands for.
    for (int row = 1; row <= shownRows; ++row) {
        const int index = TableOfRow(state, row);
        SendMessageW(view, rvm::SelectRow, std::ranges::count(state->chain, index) > 0 ? 1 : 0, row);
    }
    SendMessageW(view, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(view, nullptr, TRUE);
}

// The numbers of the grid's shown columns in the order in which they stand, at most 24 characters a number.
std::vector<int> GridOrder(HWND grid)
{
    std::vector<int> order;
    wchar_t* answer = grid ? rve_Describe(grid, L"ravelin.table.gridcolumns") : nullptr;
    for (const std::wstring& piece : Split(answer ? answer : L"", L'\t')) {
        // Pieces that are not numbers, or not above 0, are passed over. Without a grid the text is
        // empty and so is the result.
        if (const std::optional<int> number = ParseInt(piece.substr(0, 24)); number && *number > 0)
            order.push_back(*number);
    }
    rve_FreeString(answer);
    return order;
}

// The rebuilt grid keeps the order in which the columns stood: positions 1, 2, ... take "#n.x='p0'" for the kept
// numbers first, then for the lowest numbers not among them; the last column keeps its generated place.
void WriteColumnOrder(QuickSelectState* state, const std::vector<int>& kept)
{
    // With four columns and a kept order of 3, 1 the sequence becomes 3, 1, 2, 4. The statements
    // then are #3.x='10', #1.x='20' and #2.x='30', and column 4 is left alone.
    const int count = static_cast<int>(GridColumns(state).size());
    std::vector<int> sequence;
    for (const int number : kept) {
        // Numbers from the old grid that the new one does not reach are dropped, as after a table
        // left the chain; so are repeated ones.
        if (number <= count && std::ranges::count(sequence, number) == 0)
            sequence.push_back(number);
    }
    for (int number = 1; number <= count; ++number) {
        if (std::ranges::count(sequence, number) == 0)
            sequence.push_back(number);
    }
    std::wstring statements;
    for (int position = 1; position < count; ++position)
        statements += Format(L"#%d.x='%d0'\t", sequence[static_cast<size_t>(position - 1)], position);
    if (!statements.empty())
        PDV_GridModify(state->grid, statements);
}

// The typed criteria and the column order are both read from the old grid, so these two steps must
// stay ahead of MakeGrid, which destroys it.
void RebuildColumnsAndGrid(QuickSelectState* state)
{
    const WaitCursor wait;
    KeepCriteria(state);
    // The order of the columns shown, kept while tables stay chosen.
    const std::vector<int> order = state->chain.empty() ? std::vector<int>{} : GridOrder(state->grid);
    for (const int index : state->chain)
        Describe(state, state->tables[static_cast<size_t>(index)]);
    WriteColumnRows(state);
    if (state->chain.empty()) {
        DestroyGrid(state);
        // With the last table gone the typed criteria are forgotten as well, and a new chain
        // starts without them.
        state->kept.clear();
        return;
    }
    MakeGrid(state);
    if (state->grid && !order.empty())
        WriteColumnOrder(state, order);
}

void PressTable(QuickSelectState* state)
{
    const int row = static_cast<int>(SendMessageW(state->tablesView, rvm::GetClickedRow, 0, 0));
    if (row < 1)
        return;
    const WaitCursor wait;
    Micro(state, PQ_TEXT_ACCESSING);
    // Looked up before RefreshTableRows sorts the view again, after which the clicked row number
    // may belong to another table.
    const int index = TableOfRow(state, row);
    if (index >= 0) {
        QsTable& table = state->tables[static_cast<size_t>(index)];
        const auto place = std::ranges::find(state->chain, index);
        state->pressedTable = index;
        if (place == state->chain.end()) {
            LoadAttributes(state, table);
            // A table that cannot be described does not join the chain; the view is merely
            // refreshed.
            if (Describe(state, table)) {
                for (QuickQueryColumn& column : table.columns)
                    column.selected = FALSE;
                state->chain.push_back(index);
                ShowTableComment(state, table, false);
            }
        } else {
            // The table and every one chosen after it leave the chain.
            for (auto it = place; it != state->chain.end(); ++it) {
                // With A, B and C chosen, pressing B takes out B and C. The columns of both lose
                // their selection and their saved criteria, while those of A are untouched.
                for (QuickQueryColumn& column : state->tables[static_cast<size_t>(*it)].columns) {
                    column.selected = FALSE;
                    state->kept.erase(column.column);
                }
            }
            // Done after the loop, which still reads the table indexes from this part of the
            // chain.
            state->chain.erase(place, state->chain.end());
            ShowComment(state, L"");
        }
    }
    // The levels and relations set here are what RefreshTableRows reads to decide which tables to
    // show, so it has to come first.
    MarkNeighbours(state);
    RebuildColumnsAndGrid(state);
    RefreshTableRows(state);
    Micro(state, kReady);
}

void PressColumn(QuickSelectState* state)
{
    const int row = static_cast<int>(SendMessageW(state->columnsView, rvm::GetClickedRow, 0, 0));
    if (row < 1)
        return;
    QuickQueryColumn* column = ColumnOfRow(state, row);
    if (!column)
        return;
    state->pressedColumn = column;
    // The grid is not rebuilt: it already holds all listed columns of the chain, and
    // WriteVisibility merely shows or hides this one. What was typed for a hidden column stays in
    // its cells but does not enter the result, since ShownColumns takes selected columns.
    column->selected = !column->selected;
    SendMessageW(state->columnsView, rvm::SelectRow, column->selected ? 1 : 0, row);
    WriteVisibility(state);
    if (column->selected)
        ShowColumnComment(state, *column, false);
    else
        ShowComment(state, L"");
}

// A click on a row of either view shows the comment of the table or column under the pointer, or says it has none.
// The press that came before it may have moved the rows: then the row it acted on is the one clicked.
void ClickedRow(QuickSelectState* state, bool tables)
{
    ShowComment(state, L"");
    HWND view = tables ? state->tablesView : state->columnsView;
    // Taken and cleared in one step, so that a press serves one click and a later click goes by
    // the pointer.
    const int pressedTable = std::exchange(state->pressedTable, -1);
    QuickQueryColumn* pressedColumn = std::exchange(state->pressedColumn, nullptr);
    wchar_t answer[300] = L"";
    rve_GetObjectAtPointer(view, answer, static_cast<int>(std::size(answer)));
    // The engine answers with an object's name, a tab and the row, so "name", a tab and "5" means
    // row 5. An answer without a tab is not on a row and gives 0.
    const wchar_t* tab = std::wcschr(answer, L'\t');
    const int row = tab ? static_cast<int>(std::wcstol(tab + 1, nullptr, 10)) : 0;
    if (tables) {
        const int index = pressedTable >= 0 ? pressedTable : row > 0 ? TableOfRow(state, row) : -1;
        if (index < 0)
            return;
        QsTable& table = state->tables[static_cast<size_t>(index)];
        LoadAttributes(state, table);
        ShowTableComment(state, table, true);
        return;
    }
    if (QuickQueryColumn* column = pressedColumn ? pressedColumn : row > 0 ? ColumnOfRow(state, row) : nullptr)
        ShowColumnComment(state, *column, true);
}

void SelectAllColumns(QuickSelectState* state)
{
    const int rows = static_cast<int>(SendMessageW(state->columnsView, rvm::GetRowCount, 0, 0));
    for (int row = 1; row <= rows; ++row) {
        // Columns already selected are left as they are, and the grid is brought up to date once
        // after the loop.
        if (QuickQueryColumn* column = ColumnOfRow(state, row); column && !column->selected) {
            column->selected = TRUE;
            SendMessageW(state->columnsView, rvm::SelectRow, 1, row);
        }
    }
    WriteVisibility(state);
}

// ---- The result

// "table" or "owner.table", and "table.column", as KZSELECT names them.
std::wstring ColumnName(const QsTable& table, const QuickQueryColumn& column)
{
    return table.text + L"." + column.column->name;
}

// A criterion cut in two by ReadCondition: the operator in lower case, with "!=" turned into "<>",
// and the operand as it was typed.
struct Condition {
    std::wstring op;
    std::wstring value;
};

// A typed criterion: an operator and its operand, or a value that the column must equal.
Condition ReadCondition(std::wstring_view text)
{
    // "is not " has to stand before "is ", or "is not null" would be read as "is" with the operand
    // "not null". The blank or bracket at the end of a word keeps a value such as "india" from
    // being taken for "in".
    static const wchar_t* const kWords[] = {L"not between ", L"between ", L"not like ", L"like ",   L"not in ",
                                            L"in ",          L"is not ",  L"is ",       L"not in(", L"in("};
    for (const wchar_t* word : kWords) {
        if (PDV_StartsNoCase(text, word)) {
            std::wstring op(PDV_Trim(PDV_Lower(word)));
            if (!op.empty() && op.back() == L'(')
                op.pop_back();
            // The bracket belongs to the operand. For "in(1,2)" the word "in(" counts as 2
            // characters, which leaves "in" and "(1,2)".
            const size_t length = std::wcslen(word) - (word[std::wcslen(word) - 1] == L'(' ? 1 : 0);
            return {op, std::wstring(PDV_Trim(text.substr(length)))};
        }
    }
    // Operators of two characters are tried first; otherwise "<=5" would become "<" with the
    // operand "=5".
    for (const wchar_t* op : {L"<>", L"!=", L"<=", L">=", L"=", L"<", L">"}) {
        if (text.starts_with(op)) {
            const std::wstring word = std::wcscmp(op, L"!=") == 0 ? L"<>" : op;
            return {word, std::wstring(PDV_Trim(text.substr(std::wcslen(op))))};
        }
    }
    // A plain value such as "Smith" is compared for equality.
    return {L"=", std::wstring(text)};
}

// The types whose criteria must pass SuitsNumber; cells of other columns are not checked for their
// kind of value.
bool IsNumberType(int type)
{
    switch (type) {
    case db::rt::Double:
    case db::rt::Decimal:
    case db::rt::Long:
    case db::rt::Integer:
    case db::rt::Byte:
    case db::rt::Money:
    case db::rt::UnsignedInteger:
    case db::rt::UnsignedLong:
    case db::rt::Real:
    case db::rt::LongLong:
    case db::rt::UnsignedLongLong: return true;
    default: return false;
    }
}

// Whether an operand may stand where a numeric column's value goes: a number, null, or a retrieval argument. A
// list ("in") and a range ("between") hold such operands.
bool SuitsNumber(std::wstring_view operand, const std::wstring& op, wchar_t hostPrefix)
{
    const auto single = [hostPrefix](std::wstring_view text) {
        text = PDV_Trim(text);
        if (text.empty())
            return false;
        // With ":" as the prefix, ":id" passes as an argument, while a ":" alone goes on to the
        // number test and fails there.
        if (PDV_EqualNoCase(text, L"null") || (text.front() == hostPrefix && text.size() > 1))
            return true;
        const std::wstring copy(text);
        wchar_t* end = nullptr;
        std::wcstod(copy.c_str(), &end);
        // The whole text has to be used up: "12.5" passes, "12x" leaves an "x" and fails. A letter
        // in front is refused because wcstod also accepts words such as "inf" and "nan".
        return end && end != copy.c_str() && *end == 0 && !iswalpha(copy.front());
    };
    // These operators do not take a number to compare with, so their operand is accepted as typed.
    if (op == L"is" || op == L"is not" || op == L"like" || op == L"not like")
        return true;
    // Covers "in" and "not in". The brackets are optional, and the pieces between commas are
    // tested one by one: "(1, 2)" passes, "(1,)" fails on its empty last piece.
    if (op.ends_with(L"in")) {
        std::wstring_view list = PDV_Trim(operand);
        if (list.size() >= 2 && list.front() == L'(' && list.back() == L')')
            list = list.substr(1, list.size() - 2);
        for (size_t start = 0;;) {
            const size_t comma = list.find(L',', start);
            if (!single(list.substr(start, comma == std::wstring_view::npos ? list.npos : comma - start)))
                return false;
            if (comma == std::wstring_view::npos)
                return true;
            start = comma + 1;
        }
    }
    if (op.ends_with(L"between")) {
        // For "1 and 5" the separator is found at 1, so the ends are "1" and, from position 6,
        // "5". The position comes from a lower-case copy but is used on the operand itself, which
        // works as long as both have the same length.
        const size_t and_ = PDV_Lower(operand).find(L" and ");
        return and_ != std::wstring::npos && single(operand.substr(0, and_)) && single(operand.substr(and_ + 5));
    }
    return single(operand);
}

// Holds a statement model of its own, used to let the KZSELECT writer produce the criteria text.
// The tables must be added before Criteria runs, because that looks its columns up in the map
// AddTable fills.
struct ResultBuilder {
    QuickSelectState* state;
    tagPDVContext model{};
    // From a catalog column to the model's column made for it. Criteria looks up with [], so a
    // column that was not added reads as null and is tested for that.
    std::map<const db::tagDBColumnInfo*, tagPDVColumn*> columns;

    explicit ResultBuilder(QuickSelectState* s) : state(s)
    {
        PDV_ContextInit(&model, s->shell);
        PDV_ContextConnectSite(&model);
        model.conversionOnly = 1;
        model.readingSyntax = 1;
        model.statementKind = stmt::Select;
        model.statement = PDV_NewStatement(stmt::Select, &model);
    }
    // Frees the model on all ways out of the two result functions, also when Criteria refuses; the
    // text it gave is a copy and stays valid.
    ~ResultBuilder() { PDV_ContextFree(&model); }

    // Adds the table to the model and pairs its listed columns with the model's by exact name, as
    // both come from the same catalog record.
    void AddTable(QsTable& table)
    {
        tagPDVTable* added = PDV_TableFromDesc(&model, table.info);
        PDV_ListAppend(&model.statement->tables, added, model.heap);
        for (QuickQueryColumn& column : table.columns) {
            for (tagPDVColumn* made : PDV_Items<tagPDVColumn>(added->columns)) {
                if (std::wcscmp(made->name, column.column->name) == 0) {
                    columns[column.column] = made;
                    break;
                }
            }
        }
    }

    // The WHERE and ORDER items of the grid's rows, as the KZSELECT writer gives them. False, with nothing kept,
    // for a sort that names no order.
    bool Criteria(const std::vector<GridColumn>& shown, std::wstring* text)
    {
        const std::wstring ascending = LoadText(PQ_TEXT_SORT_ASCENDING);
        const std::wstring descending = LoadText(PQ_TEXT_SORT_DESCENDING);
        for (const GridColumn& column : shown) {
            const std::wstring sort(PDV_Trim(PDV_GridText(state->grid, 1, column.column->gridColumn)));
            if (sort.empty())
                continue;
            tagPDVColumn* made = columns[column.column->column];
            // Any beginning of the word will do, so "a" or "desc" is enough when the texts are
            // "ascending" and "descending". Text that fits neither, or both, leaves `up` equal to
            // `down` and is refused.
            const bool up = PDV_StartsNoCase(ascending, sort) || PDV_EqualNoCase(sort, L"asc");
            const bool down = PDV_StartsNoCase(descending, sort) || PDV_EqualNoCase(sort, L"desc");
            if (!made || up == down)
                return false;
            made->sortOrder = up ? sort_order::Ascending : sort_order::Descending;
            // Columns arrive in the order they stand on the screen, so the leftmost sorted column
            // becomes the first sort key.
            PDV_ListAppend(&model.statement->orderBy, made, model.heap);
        }
        std::vector<std::vector<tagPDVCriterion*>> rows;
        for (int row = 2; row <= kGridRows; ++row) {
            std::vector<tagPDVCriterion*> items;
            for (const GridColumn& column : shown) {
                const std::wstring cell(PDV_Trim(PDV_GridText(state->grid, row, column.column->gridColumn)));
                tagPDVColumn* made = columns[column.column->column];
                if (cell.empty() || !made)
                    continue;
                Condition condition = ReadCondition(cell);
                // What a numeric column cannot compare with is refused here, as the grid of a typed column would.
                if (condition.value.empty()
                    || (IsNumberType(made->dataType) && !SuitsNumber(condition.value, condition.op, model.hostPrefix)))
                    return false;
                // Operands of in, is and between hold lists, keywords or two values, so they keep
                // their typed form. Others go through PDV_SqlValue as one value of the column.
                const bool plain = condition.op != L"in" && condition.op != L"not in" && condition.op != L"is"
                                   && condition.op != L"is not" && condition.op.find(L"between") == std::wstring::npos;
                if (plain)
                    condition.value = PDV_SqlValue(&model, made, condition.value, false);
                else if (condition.op.ends_with(L"in") && condition.value.front() != L'(')
                    condition.value = L"(" + condition.value + L")";
                tagPDVCriterion* criterion = PDV_NewCriterion(&model);
                criterion->left = PDV_HeapText(&model, PDV_ColumnRefName(made, &model));
                criterion->opText = PDV_HeapText(&model, condition.op);
                criterion->op = PDV_OperatorCode(condition.op);
                criterion->right = PDV_HeapText(&model, condition.value);
                items.push_back(criterion);
            }
            if (!items.empty())
                rows.push_back(std::move(items));
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            std::vector<tagPDVCriterion*>& items = rows[r];
            // Brackets are needed only where "and" meets "or". Rows holding a=1, b=2 and c=3, the
            // first two in one row, give "(a = 1 and b = 2) or c = 3"; a single row, or a row with
            // one criterion, stays bare.
            if (rows.size() > 1 && items.size() > 1) {
                Wrap(&items.front()->left, L"(", true);
                Wrap(&items.back()->right, L")", false);
            }
            for (size_t i = 0; i < items.size(); ++i) {
                const bool lastOfRow = i + 1 == items.size();
                // The connecting word stands on the criterion before the gap: "and" inside a row,
                // "or" at its end. The very last criterion has nothing after it and gets none.
                if (!(lastOfRow && r + 1 == rows.size())) {
                    items[i]->logicText = PDV_HeapText(&model, lastOfRow ? L"or" : L"and");
                    items[i]->logic = lastOfRow ? logic::Or : logic::And;
                }
                PDV_ListAppend(&model.statement->where, items[i], model.heap);
            }
        }
        wchar_t* written = PDV_WriteKZSelect(&model, 0);
        *text = written ? written : L"";
        // The writer's text came from the model's heap and has been copied into `text`, so it can
        // go back now.
        shr_MemFree(model.heap, written);
        return true;
    }

    void Wrap(wchar_t** text, const wchar_t* bracket, bool before)
    {
        // The new text is built before the old one is freed, because it is made from it.
        const std::wstring wrapped = before ? bracket + std::wstring(*text) : std::wstring(*text) + bracket;
        shr_MemFree(model.heap, *text);
        *text = PDV_HeapText(&model, wrapped);
    }
};

// The grid's columns that are shown, in their order on the screen.
std::vector<GridColumn> ShownColumns(QuickSelectState* state)
{
    std::vector<GridColumn> shown;
    const std::vector<GridColumn> columns = GridColumns(state);
    // The user can drag columns in the grid, so its own order is followed; hidden columns are
    // dropped by their selected flag.
    for (const int number : GridOrder(state->grid)) {
        for (const GridColumn& column : columns) {
            if (column.column->gridColumn == number && column.column->selected)
                shown.push_back(column);
        }
    }
    // A grid that reports no order falls back to the generated one. Without a grid the result
    // stays empty.
    if (!shown.empty() || !state->grid)
        return shown;
    for (const GridColumn& column : columns) {
        if (column.column->selected && column.column->gridColumn)
            shown.push_back(column);
    }
    return shown;
}

// The callers treat the answers alike: Yes adds the columns in question, No goes on without them,
// and Cancel returns to the dialog.
int Ask(QuickSelectState* state, UINT text)
{
    return MessageBoxW(state->dialog, LoadText(text).c_str(), WindowText(state->dialog).c_str(),
                       MB_YESNOCANCEL | MB_ICONQUESTION);
}

// Takes over the text still being edited. An answer of -1 means the grid refused it, and OK must
// then not go on; without a grid there is nothing to refuse.
bool GridAccepts(QuickSelectState* state)
{
    return !state->grid || SendMessageW(state->grid, rvm::AcceptText, 0, 0) != -1;
}

void InvalidCriteria(QuickSelectState* state)
{
    MessageBoxW(state->dialog, LoadText(PQ_TEXT_INVALID_CRITERIA).c_str(), WindowText(state->dialog).c_str(),
                MB_OK | MB_ICONSTOP);
    if (state->grid)
        SetFocus(state->grid);
}

// The text is copied to the shell's heap, since it has to outlive the dialog and its state.
void Finish(QuickSelectState* state, const std::wstring& text)
{
    state->result = shr_StrDup(state->shell ? state->shell->heap : nullptr, text.c_str());
}

// Single-table mode. 1 ends the dialog, 0 keeps it open.
int BuildListResult(QuickSelectState* state)
{
    if (!GridAccepts(state))
        return 0;
    const WaitCursor wait;
    if (state->group == 0)
        Micro(state, PQ_TEXT_CREATING_FORM);
    if (state->current < 0)
        return 0;
    QsTable& table = state->tables[static_cast<size_t>(state->current)];
    HWND list = GetDlgItem(state->dialog, PQ_COLUMNS_LIST);
    // OK with no column selected ends the dialog, but leaves the result null.
    if (SendMessageW(list, LB_GETSELCOUNT, 0, 0) <= 0)
        return 1;
    if (state->callback) {
        BOOL missing = FALSE;
        int count = 0;
        int positions[db::kKeyColumns] = {};
        // The callback judges by the list box's selection and answers with positions in the
        // table's full column list.
        const int answer =
            state->callback->CheckKeySelection(list, &missing, &count, positions, table.info, table.owner.c_str(),
                                               static_cast<ItemList*>(table.info->columnList), state->request);
        if (answer == 0 && missing) {
            const int choice = Ask(state, PQ_TEXT_KEYS_MISSING);
            if (choice == IDCANCEL)
                return 0;
            // Positions count the table's columns; the list box shows only some, so they are matched by name.
            for (int i = 0; choice == IDYES && i < std::min(count, db::kKeyColumns); ++i) {
                // If the table's first column is binary and so not listed, position 3 is entry 1
                // of the list box. ColumnAt finds the catalog record, and the search below turns
                // it into that entry.
                if (const db::tagDBColumnInfo* key = ColumnAt(table.info, positions[i])) {
                    for (size_t at = 0; at < table.columns.size(); ++at) {
                        if (table.columns[at].column == key)
                            SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(at));
                    }
                }
            }
            // Selecting entries from code sends no notification, so the flags and the grid are
            // brought into line with the list box here.
            ColumnsChanged(state);
        }
    }
    // Looked at after the key question, so key columns added there are not asked about a second
    // time.
    bool required = false;
    for (size_t at = 0; at < table.columns.size(); ++at)
        required = required || (table.columns[at].column->nulls == db::nulls::NotNull && !table.columns[at].selected);
    if (required) {
        const int choice = Ask(state, PQ_TEXT_REQUIRED_MISSING);
        if (choice == IDCANCEL)
            return 0;
        for (size_t at = 0; choice == IDYES && at < table.columns.size(); ++at) {
            if (table.columns[at].column->nulls == db::nulls::NotNull)
                SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(at));
        }
        ColumnsChanged(state);
    }
    // Read after both questions, so that columns the user agreed to add are part of the result.
    const std::vector<GridColumn> shown = ShownColumns(state);
    ResultBuilder builder(state);
    builder.AddTable(table);
    std::wstring criteria;
    if (!builder.Criteria(shown, &criteria)) {
        // Nothing has been stored in the state yet, so the user can correct the cell and press OK
        // again.
        InvalidCriteria(state);
        return 0;
    }
    std::wstring text = Format(LoadText(PQ_TEXT_SINGLE_TABLE).c_str(), Escaped(table.text).c_str());
    for (const GridColumn& column : shown)
        text += Format(LoadText(PQ_TEXT_SINGLE_COLUMN).c_str(), Escaped(table.text).c_str(),
                       Escaped(column.column->column->name).c_str());
    // The writer returns a whole KZSELECT; its tables and columns are replaced by the text built
    // here, and just the tail is used.
    const size_t order = FindNoCase(criteria, L"ORDER(");
    const size_t where = FindNoCase(criteria, L"WHERE(");
    // WHERE stands inside the outer brackets, so the tail from there brings the closing bracket
    // and any ORDER with it. ORDER stands outside, so if it comes alone the bracket must be closed
    // first, and with neither it is closed by itself.
    if (where != std::wstring::npos && (order == std::wstring::npos || where < order))
        text += L" " + criteria.substr(where);
    else if (order != std::wstring::npos)
        text += L") " + criteria.substr(order);
    else
        text += L")";
    Finish(state, text);
    return 1;
}

// The join items between two neighbours of the chain, by the first foreign key that links them.
std::wstring JoinItems(const QsTable& earlier, const QsTable& later, tagPDVContext* names)
{
    // The first foreign key of `from` that names `to`. An owner missing on either side counts as a
    // match. The target must have a primary key, because `referenced` may fall back on its
    // columns.
    const auto linking = [names](const QsTable& from, const QsTable& to) -> db::tagDBForeignKeyInfo* {
        if (!to.info->primaryKey)
            return nullptr;
        for (db::tagDBForeignKeyInfo* key :
             PDV_Items<db::tagDBForeignKeyInfo>(static_cast<ItemList*>(from.info->foreignKeys))) {
            if (PDV_EqualNames(names, key->referencedTable, to.info->name)
                && (!key->referencedOwner[0] || to.owner.empty()
                    || PDV_EqualNames(names, key->referencedOwner, to.owner)))
                return key;
        }
        return nullptr;
    };
    const auto quoted = [](const QsTable& table, const db::tagDBColumnInfo* column) {
        return L"\"" + Escaped(table.text + L"." + column->name) + L"\"";
    };
    std::wstring text;
    const auto write = [&](const QsTable& left, const db::tagDBColumnInfo* leftColumn, const QsTable& right,
                           const db::tagDBColumnInfo* rightColumn) {
        text += LoadText(PQ_TEXT_JOIN) + LoadText(PQ_TEXT_JOIN_LEFT) + quoted(left, leftColumn)
                + LoadText(PQ_TEXT_JOIN_OP) + LoadText(PQ_TEXT_JOIN_EQUAL) + LoadText(PQ_TEXT_JOIN_RIGHT)
                + quoted(right, rightColumn) + LoadText(PQ_TEXT_JOIN_END);
    };
    // The referred-to side of a key: its key column at the position, by the key's own names when it has them.
    const auto referenced = [](const QsTable& table, const db::tagDBForeignKeyInfo* key, int k) {
        // A key need not refer to the primary key, so the column names it gives are tried first;
        // the primary key's column at the same place serves when there are none or no column fits.
        if (key->referencedColumns && key->referencedColumns[k]) {
            for (db::tagDBColumnInfo* column :
                 PDV_Items<db::tagDBColumnInfo>(static_cast<ItemList*>(table.info->columnList))) {
                if (EqualsNoCase(column->name, key->referencedColumns[k]))
                    return static_cast<const db::tagDBColumnInfo*>(column);
            }
        }
        return ColumnAt(table.info, table.info->primaryKey->columns[k]);
    };
    // A key in the later table is preferred, and the other direction is tried if there is none.
    // The earlier table stands on the left in both cases: customer then orders gives "customer.id"
    // = "orders.customer_id".
    if (db::tagDBForeignKeyInfo* key = linking(later, earlier)) {
        // Column numbers start at 1, so a 0 ends the list even before keyCount is reached; the
        // fixed array size is the upper limit.
        for (int k = 0; k < std::min<int>(key->keyCount, db::kForeignKeyColumns) && key->columns[k]; ++k) {
            const db::tagDBColumnInfo* left = referenced(earlier, key, k);
            const db::tagDBColumnInfo* right = ColumnAt(later.info, key->columns[k]);
            if (left && right)
                write(earlier, left, later, right);
        }
    } else if (db::tagDBForeignKeyInfo* back = linking(earlier, later)) {
        for (int k = 0; k < std::min<int>(back->keyCount, db::kForeignKeyColumns) && back->columns[k]; ++k) {
            const db::tagDBColumnInfo* left = ColumnAt(earlier.info, back->columns[k]);
            const db::tagDBColumnInfo* right = referenced(later, back, k);
            if (left && right)
                write(earlier, left, later, right);
        }
    }
    return text;
}

// The entries point into the state's own owners and columns and copy nothing. Marks the callback
// sets on a column are therefore seen here, and the array is good just while those vectors stay
// unchanged.
std::vector<QuickQueryTable> CallbackTables(QuickSelectState* state)
{
    std::vector<QuickQueryTable> tables;
    for (const int index : state->chain) {
        QsTable& table = state->tables[static_cast<size_t>(index)];
        tables.push_back(
            {table.info, table.owner.c_str(), table.columns.data(), static_cast<int>(table.columns.size())});
    }
    return tables;
}

// Multi-table mode. 1 ends the dialog, 0 keeps it open.
int BuildTreeResult(QuickSelectState* state)
{
    if (!GridAccepts(state))
        return 0;
    const WaitCursor wait;
    if (state->group == 0)
        Micro(state, PQ_TEXT_CREATING_FORM);
    RavelinQueryRules rules{};
    // The library is used if it is already loaded, and loaded otherwise. If the library, the
    // function or its answer is missing, the rules stay zero and no limit applies.
    if (HMODULE painter =
            GetModuleHandleW(L"kzrvp170.dll") ? GetModuleHandleW(L"kzrvp170.dll") : LoadLibraryW(L"kzrvp170.dll")) {
        auto* read = reinterpret_cast<decltype(&rvp_GetPainterOptions)>(
            reinterpret_cast<void*>(GetProcAddress(painter, "rvp_GetPainterOptions")));
        if (!read || !read(state->shell, &rules))
            rules = {};
    }
    const int count = static_cast<int>(state->chain.size());
    // A maximum of 0 means no limit. With a maximum of 3, a chain of 4 is refused and the dialog
    // stays open so that a table can be taken out.
    if (rules.limitTables && rules.maxTables && count > rules.maxTables) {
        MessageBoxW(state->dialog, FormatText(PQ_TEXT_JOIN_LIMIT, static_cast<int>(rules.maxTables), count).c_str(),
                    WindowText(state->dialog).c_str(), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // OK with an empty chain closes the dialog without a result.
    if (count == 0)
        return 1;
    if (state->callback) {
        std::vector<QuickQueryTable> tables = CallbackTables(state);
        BOOL missing = FALSE;
        state->callback->CheckKeyColumns(&missing, tables.data(), count, state->request);
        if (missing) {
            const int choice = Ask(state, PQ_TEXT_KEYS_MISSING);
            if (choice == IDCANCEL)
                return 0;
            for (const int index : state->chain) {
                // Answering No leaves the selection as it was; Yes adds the columns the callback
                // marked as keys. Columns already selected stay so in both cases.
                for (QuickQueryColumn& column : state->tables[static_cast<size_t>(index)].columns)
                    column.selected = column.selected || (choice == IDYES && column.keyColumn);
            }
        }
        missing = FALSE;
        // `tables` points at the live columns, so this check already sees the key columns selected
        // a moment ago.
        state->callback->CheckRequiredColumns(&missing, tables.data(), count);
        if (missing) {
            const int choice = Ask(state, PQ_TEXT_REQUIRED_MISSING);
            if (choice == IDCANCEL)
                return 0;
            for (const int index : state->chain) {
                for (QuickQueryColumn& column : state->tables[static_cast<size_t>(index)].columns)
                    column.selected =
                        column.selected || (choice == IDYES && column.column->nulls == db::nulls::NotNull);
            }
        }
        // The questions changed the flags directly, so the column view and the grid are redrawn
        // from them before the result is read.
        WriteColumnRows(state);
        WriteVisibility(state);
    }
    const std::vector<GridColumn> shown = ShownColumns(state);
    if (shown.empty())
        return 1;
    ResultBuilder builder(state);
    // Goes in chain order, the same order as the table entries and joins in the text below.
    for (const int index : state->chain)
        builder.AddTable(state->tables[static_cast<size_t>(index)]);
    std::wstring criteria;
    if (!builder.Criteria(shown, &criteria)) {
        InvalidCriteria(state);
        return 0;
    }
    std::wstring text = LoadText(PQ_TEXT_KZSELECT);
    for (const int index : state->chain)
        text += LoadText(PQ_TEXT_TABLE) + Escaped(state->tables[static_cast<size_t>(index)].text)
                + LoadText(PQ_TEXT_TABLE_END);
    for (const GridColumn& column : shown)
        text += LoadText(PQ_TEXT_COLUMN) + Escaped(ColumnName(*column.table, *column.column))
                + LoadText(PQ_TEXT_COLUMN_END);
    // Links neighbours pairwise, so a chain of three gives joins for 1 with 2 and for 2 with 3,
    // and a single table gives none.
    for (size_t i = 1; i < state->chain.size(); ++i)
        text += JoinItems(state->tables[static_cast<size_t>(state->chain[i - 1])],
                          state->tables[static_cast<size_t>(state->chain[i])], &state->names);
    // The tail is taken as in BuildListResult: from WHERE it closes the outer bracket itself,
    // before a lone ORDER the bracket is added, and with neither the closing text ends it.
    const size_t where = FindNoCase(criteria, L"WHERE(");
    const size_t order = FindNoCase(criteria, L"ORDER(");
    if (where != std::wstring::npos)
        text += criteria.substr(where);
    else if (order != std::wstring::npos)
        text += L")" + criteria.substr(order);
    else
        text += LoadText(PQ_TEXT_END);
    Finish(state, text);
    return 1;
}

// ---- The dialog

void PlaceRowLabels(HWND dialog)
{
    const RECT grid = RectInParent(GetDlgItem(dialog, PQ_GRID_PLACE));
    for (int row = 0; row < kGridRows; ++row) {
        HWND label = GetDlgItem(dialog, PQ_ROW_LABEL_FIRST + row);
        const RECT at = RectInParent(label);
        // Centres the label on its row, below a border of 1 and a heading of 20. With the grid at
        // 100 and a label 13 high, the first label goes to 125 and the second to 146.
        const int top = grid.top + 1 + 20 + row * kRowHeight + (kRowHeight - Height(at)) / 2;
        SetWindowPos(label, nullptr, at.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void InitDialog(HWND dialog, QuickSelectState* state)
{
    state->dialog = dialog;
    // Set before the other steps, because they can send messages whose handlers look for the
    // state.
    SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
    KZ_UtilDlgBoxCenter(state->shell, dialog);
    PlaceRowLabels(dialog);
    if (state->callback)
        state->callback->OnInitDialog(dialog);
    if (state->request) {
        const WaitCursor wait;
        Micro(state, PQ_TEXT_LOADING_TABLES);
        // A failed load leaves no list; the dialog still opens, with nothing to choose from.
        if (db::shr_DbTableListLoad(&state->tableList, state->request) != 0)
            state->tableList = nullptr;
        Micro(state, kReady);
    }
    const std::wstring user = PDV_CurrentUser(&state->names);
    for (db::tagDBTableInfo* table : PDV_Items<db::tagDBTableInfo>(state->tableList)) {
        if (table->isSystem)
            continue;
        QsTable entry;
        entry.info = table;
        entry.owner = table->owner ? table->owner : L"";
        entry.text = PDV_QualifyName(&state->names, entry.owner, table->name);
        // The vector is not added to or reordered after this loop, which lets `current`, the chain
        // and the views' rows hold plain indexes into it.
        state->tables.push_back(std::move(entry));
    }
    // With fewer than two tables there is nothing to relate, so the simple lists are used whatever
    // the caller asked for.
    if (state->tables.size() < 2)
        state->mode = 0;
    if (state->mode) {
        state->tablesView = MakeView(state, PQ_TABLES_LIST, PQ_TABLES_VIEW, true);
        state->columnsView = MakeView(state, PQ_COLUMNS_LIST, PQ_COLUMNS_VIEW, false);
        if (!state->tablesView || !state->columnsView) {
            // Both views are needed, so one without the other is destroyed and the dialog goes
            // back to its list boxes.
            for (HWND* view : {&state->tablesView, &state->columnsView}) {
                if (*view)
                    DestroyWindow(*view);
                *view = nullptr;
            }
            state->mode = 0;
            ShowWindow(GetDlgItem(dialog, PQ_TABLES_LIST), SW_SHOW);
            ShowWindow(GetDlgItem(dialog, PQ_COLUMNS_LIST), SW_SHOW);
        }
    }
    if (state->mode) {
        // The names take the weight of the dialog's own font; the tables are set in by their level.
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDOK, WM_GETFONT, 0, 0)), sizeof font, &font);
        // A weight of 0 means unspecified, as it also is when the button has no font set, and
        // normal is used.
        const long weight = font.lfWeight ? font.lfWeight : FW_NORMAL;
        PDV_GridModify(state->tablesView, Format(L"name.x=\"24~tlevel * 24\" name.FONT.WEIGHT=%ld", weight));
        PDV_GridModify(state->columnsView, Format(L"show.FONT.WEIGHT=%ld", weight));
        // The rows have to exist before RefreshTableRows can set their levels, filter and
        // highlighting.
        FillTableView(state);
        RefreshTableRows(state);
    } else {
        HWND list = GetDlgItem(dialog, PQ_TABLES_LIST);
        for (const QsTable& table : state->tables)
            SendMessageW(list, LB_ADDSTRING, 0, AsParam(table.text.c_str()));
        FitListBoxWidth(list);
        // PQ_UtilSubLB passes messages on to the procedure saved here, and EndQuickSelect puts it
        // back.
        state->tablesProcedure =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PQ_UtilSubLB)));
        state->columnsProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            GetDlgItem(dialog, PQ_COLUMNS_LIST), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PQ_UtilSubLB)));
    }
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

// The list boxes get their own procedures back before the dialog ends, so they no longer depend on
// the state while being destroyed. In the multi-table mode there is nothing saved and this step
// does nothing.
void EndQuickSelect(HWND dialog, QuickSelectState* state, INT_PTR code)
{
    for (HWND list : {GetDlgItem(dialog, PQ_TABLES_LIST), GetDlgItem(dialog, PQ_COLUMNS_LIST)}) {
        const WNDPROC previous =
            list == GetDlgItem(dialog, PQ_TABLES_LIST) ? state->tablesProcedure : state->columnsProcedure;
        if (previous)
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    state->tablesProcedure = nullptr;
    state->columnsProcedure = nullptr;
    EndDialog(dialog, code);
}

void Command(HWND dialog, QuickSelectState* state, UINT id, UINT code)
{
    switch (id) {
    case PQ_TABLES_LIST:
        if (code == LBN_SELCHANGE)
            ChooseTable(state);
        break;
    case PQ_COLUMNS_LIST:
        if (code == LBN_SELCHANGE)
            ColumnsChanged(state);
        break;
    case PQ_TABLES_VIEW:
    case PQ_COLUMNS_VIEW:
        // The press changes the selection and the grid; the click that follows it merely shows a
        // comment. The two must stay separate, as the press may already have moved the rows.
        if (code == rvn::RowPressed && id == PQ_TABLES_VIEW)
            PressTable(state);
        else if (code == rvn::RowPressed)
            PressColumn(state);
        else if (code == rvn::Clicked)
            ClickedRow(state, id == PQ_TABLES_VIEW);
        break;
    case PQ_GRID:
        // The grid reports a typed value it will not take, and the user is sent back to it with a
        // message.
        if (code == rvn::ItemError) {
            InvalidCriteria(state);
            rve_SetCursorForHitTest(state->grid, HTCLIENT, 1);
        }
        break;
    case PQ_ADD_ALL:
        if (state->mode)
            SelectAllColumns(state);
        else
            SelectAllListed(state);
        break;
    case PQ_HELP: KZ_HelpForDialogEx(state->shell, kHelpTopic); break;
    case IDOK:
        // An answer of 0 from either function keeps the dialog open for a correction.
        if (state->mode ? BuildTreeResult(state) : BuildListResult(state)) {
            Micro(state, kReady);
            EndQuickSelect(dialog, state, IDOK);
        }
        break;
    case IDCANCEL: EndQuickSelect(dialog, state, IDCANCEL); break;
    default: break;
    }
}

} // namespace

KZ_API INT_PTR CALLBACK PQ_DlgDBProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        InitDialog(dialog, FromParam<QuickSelectState>(lParam));
        return TRUE;
    }
    QuickSelectState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_COMMAND: Command(dialog, state, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    // Later messages then find no state and are left to the default handling.
    case WM_DESTROY: RemovePropW(dialog, kStateProperty); break;
    default: break;
    }
    return FALSE;
}

// The list boxes show the comment of the table or column under the pointer while the right button is down.
KZ_API LRESULT CALLBACK PQ_UtilSubLB(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(window);
    QuickSelectState* state = StateOf(dialog);
    const bool tables = GetDlgCtrlID(window) == PQ_TABLES_LIST;
    const WNDPROC previous = state ? (tables ? state->tablesProcedure : state->columnsProcedure) : nullptr;
    // A missing state or saved procedure means there is nothing to pass the message on to, so the
    // system's default takes it.
    if (!previous)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_RBUTTONDOWN) {
        // The low word of the answer is the entry nearest to the point, the high word is 0 when
        // the point lies in the client area. A hit outside is not used.
        const LRESULT hit = SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
        const int item = LOWORD(hit);
        if (HIWORD(hit) == 0 && item >= 0) {
            std::wstring text;
            const std::wstring name = ListBoxText(window, item);
            if (tables) {
                for (QsTable& table : state->tables) {
                    if (table.text == name) {
                        // Comments are read from the database the first time one is wanted, since
                        // loading the table list did not request them.
                        LoadAttributes(state, table);
                        text = table.info->comment && *table.info->comment ? table.info->comment
                                                                           : LoadText(PQ_TEXT_TABLE_HAS_NONE);
                    }
                }
            } else if (state->current >= 0) {
                const QsTable& table = state->tables[static_cast<size_t>(state->current)];
                // Entry i of the list is column i of the table, as ChooseTable added them in that
                // order.
                if (static_cast<size_t>(item) < table.columns.size()) {
                    const wchar_t* comment = table.columns[static_cast<size_t>(item)].column->comment;
                    text = comment && *comment ? comment : LoadText(PQ_TEXT_COLUMN_HAS_NONE);
                }
            }
            // The rectangle is kept in the state because DrawFocusRect inverts pixels: drawing the
            // same one again on release removes the frame.
            SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(item), AsParam(&state->itemRect));
            if (HDC dc = GetDC(window)) {
                DrawFocusRect(dc, &state->itemRect);
                ReleaseDC(window, dc);
            }
            // With the capture set, the release of the button reaches this window even if the
            // pointer has left it, so the frame is sure to be removed.
            SetCapture(window);
            ShowComment(state, text);
        }
    } else if (message == WM_RBUTTONUP && GetCapture() == window) {
        if (HDC dc = GetDC(window)) {
            DrawFocusRect(dc, &state->itemRect);
            ReleaseDC(window, dc);
        }
        ReleaseCapture();
    }
    // The list box still gets the message, whether or not it was handled above.
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

// Runs the dialog and returns the KZSELECT text, or null when the user cancels or nothing was
// chosen. The text comes from the context's heap and passes to the caller. The context and the
// callback may be null.
KZ_API wchar_t* KZC_QuickQuery(tagThis* context, HWND owner, QuickQueryCallback* callback, int group, int mode)
{
    auto state = std::make_unique<QuickSelectState>();
    state->shell = context;
    state->callback = callback;
    state->group = group;
    state->mode = mode;
    PDV_ContextInit(&state->names, context);
    PDV_ContextConnectSite(&state->names);
    state->request = context ? static_cast<db::tagDBRequest*>(context->transaction) : nullptr;
    shr_DialogBoxParam(ThisModule(), PQ_DIALOG, owner, &PQ_DlgDBProc, AsParam(state.get()));
    if (owner)
        InvalidateRect(owner, nullptr, TRUE);
    // Freed after the dialog has ended, because the QsTable entries point into this list until
    // then; the result is a copy and does not depend on it.
    if (state->tableList && state->request)
        db::shr_DbTableListFree(state->request->heap, state->tableList);
    PDV_ContextFree(&state->names);
    return state->result;
}

} // namespace kz
