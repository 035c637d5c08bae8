/*
 * Turns the typed rows into computed columns of the statement and takes such columns out again. A
 * computed column stands in both the selection and the computed list, while a row state only
 * points to it. PDV_CommitComputeRows first stores the Changed rows, then removes the columns of
 * the Emptied ones. Removal works on context->currentColumn, which has to be set just before
 * PDV_RemoveSelectedColumn is called.
 */
#include "sqlpainter/pages/computed_columns.h"
#include "sqlpainter/model/aliases.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"

#include <string_view>
#include <utility>

namespace kz {

namespace {

// Leading blanks stay: "  a + b " becomes "  a + b". Text of blanks alone becomes empty, which a
// commit takes as an emptied row.
std::wstring TrimEnd(const std::wstring& text)
{
    const size_t end = text.find_last_not_of(L" \t\r\n");
    return end == std::wstring::npos ? std::wstring() : text.substr(0, end + 1);
}

} // namespace

void PDV_ComputeRowAdd(tagPDVContext* context, tagPDVColumn* column, int state)
{
    if (!context->statement)
        return;
    auto* row = static_cast<tagPDVComputeRow*>(shr_MemAlloc(context->heap, sizeof(tagPDVComputeRow)));
    *row = {.column = column, .state = state, .reserved = 0};
    PDV_ListAppend(&context->statement->computeRows, row, context->heap);
}

void PDV_ComputeRowsFree(tagPDVContext* context)
{
    if (context->statement)
        PDV_FreeList(&context->statement->computeRows, PDV_FreeComputeRow, context);
}

tagPDVComputeRow* PDV_ComputeRowAt(tagPDVContext* context, int row)
{
    if (!context->statement)
        return nullptr;
    // The list counts its items from 1, so row 0 is item 1.
    return static_cast<tagPDVComputeRow*>(PDV_ListItemAt(context->statement->computeRows, row + 1));
}

void PDV_SetComputedAlias(tagPDVColumn* column, tagPDVContext* context, const std::wstring& alias)
{
    context->currentColumn = column;
    // The column is made current even when its alias stays the same and nothing else is done.
    if (column->alias && alias == column->alias)
        return;
    PDV_DropColumnAlias(column, context);
    PDV_NameAdd(&context->statement->columnNames, alias.c_str(), context->heap);
    column->alias = PDV_HeapText(context, alias);
}

tagPDVColumn* PDV_AddComputedColumn(const std::wstring& expression, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // Done before the new column is appended; afterwards, a nested select that had no column would
    // give up the new one.
    PDV_KeepSingleSelection(context);
    tagPDVColumn* column = PDV_NewColumnEntry(nullptr, expression.c_str(), 12, 0, 0, 0, 1, context);
    PDV_ListAppend(&statement->selection, column, context->heap);
    PDV_ListAppend(&statement->computed, column, context->heap);
    return column;
}

void PDV_RemoveSelectedColumn(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // Cleared at once, so that currentColumn does not go on pointing to the column freed below.
    // Row states are not searched here, which is why PDV_CommitComputeRows clears row->column
    // itself.
    tagPDVColumn* column = std::exchange(context->currentColumn, nullptr);
    if (!column || !statement)
        return;
    PDV_ListRemove(statement->selection, column);
    PDV_DestroyColumnBox(column, context);
    // The list goes with its last column, and only then is the command state updated; taking one
    // of two leaves both as they are.
    if (PDV_ListRemove(statement->computed, column) && PDV_ListCount(statement->computed) == 0) {
        PDV_ListDestroy(&statement->computed);
        PDV_UpdateCommandState(1, context);
    }
    PDV_RemoveFromOrder(column, context);
    // A freed column must not stay grouped on either.
    if (PDV_ListRemove(statement->groupBy, column) && PDV_ListCount(statement->groupBy) == 0)
        PDV_ListDestroy(&statement->groupBy);
    // Freed last, once the lists above have let go of it.
    PDV_FreeColumn(column, context);
}

void PDV_KeepSingleSelection(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    if (context->statementKind != stmt::NestedSelect || !statement || PDV_ListCount(statement->selection) == 0)
        return;
    auto* first = static_cast<tagPDVColumn*>(PDV_ListFirst(statement->selection));
    // A computed column belongs to no table and is freed; a table's column is only deselected and
    // its table repainted.
    if (first->flags & column_flag::Computed) {
        context->currentColumn = first;
        PDV_RemoveSelectedColumn(context);
        return;
    }
    PDV_ToggleSelection(first, context);
    if (first->table && first->table->tableWindow)
        InvalidateRect(first->table->tableWindow, nullptr, FALSE);
}

bool PDV_CommitComputeRows(const std::vector<ComputeRowText>& rows, tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // Texts and states are paired by index, so with unequal counts a text could land in another
    // row's column.
    if (!statement || !statement->computeRows || rows.empty()
        || PDV_ListCount(statement->computeRows) != static_cast<int>(rows.size()))
        return false;
    bool changed = false;
    size_t index = 0;
    for (tagPDVComputeRow* row : PDV_Items<tagPDVComputeRow>(statement->computeRows)) {
        const ComputeRowText& text = rows[index++];
        if (row->state != compute_state::Changed)
            continue;
        // Set even for a row that turns out empty and never had a column.
        changed = true;
        const std::wstring expression = TrimEnd(text.expression);
        if (expression.empty()) {
            row->state = compute_state::Emptied;
            continue;
        }
        const std::wstring name = TrimEnd(text.name);
        if (tagPDVColumn* column = row->column) {
            shr_MemFree(context->heap, column->name);
            column->name = PDV_HeapText(context, expression);
            // An empty name leaves an existing column its alias, whereas a new column is assigned
            // one below.
            if (!name.empty())
                PDV_SetComputedAlias(column, context, name);
            context->currentColumn = column;
            PDV_FitColumnBox(column, context);
        } else {
            // The column goes to the end of the computed list whatever its row: typed into row 1
            // above a stored row 2, it comes second, and PDV_ComputeStale then answers true.
            column = PDV_AddComputedColumn(expression, context);
            if (!name.empty())
                PDV_SetComputedAlias(column, context, name);
            else
                PDV_AssignColumnAlias(column, context);
            // Without this link the row's next change would add a second column instead of
            // altering this one.
            row->column = column;
        }
        row->state = compute_state::Applied;
    }
    std::vector<tagPDVComputeRow*> states;
    for (tagPDVComputeRow* row : PDV_Items<tagPDVComputeRow>(statement->computeRows))
        states.push_back(row);
    for (auto at = states.rbegin(); at != states.rend(); ++at) {
        tagPDVComputeRow* row = *at;
        if (row->state != compute_state::Emptied || !row->column)
            continue;
        // The row lets go of the column before it is freed. Its state stays in the list, still
        // matching the grid row, and text typed there later makes a new column.
        context->currentColumn = std::exchange(row->column, nullptr);
        PDV_RemoveSelectedColumn(context);
        changed = true;
    }
    return changed;
}

} // namespace kz
