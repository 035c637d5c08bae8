#pragma once

// The Compute page's model side: computed columns made, renamed and removed, and the row states through which the
// page's rows become them. Nothing here needs the page's window.

#include "kz/sqlpainter/context.h"

#include <string>
#include <vector>

namespace kz {

// Appends a row state for a row without a computed column yet.
void PDV_ComputeRowAdd(tagPDVContext* context, tagPDVColumn* column, int state);
// Frees every row state and the list.
void PDV_ComputeRowsFree(tagPDVContext* context);
// The row state of a row, from 0; null beyond the last.
tagPDVComputeRow* PDV_ComputeRowAt(tagPDVContext* context, int row);
// The alias becomes the column's output name, registered in the statement's names.
void PDV_SetComputedAlias(tagPDVColumn* column, tagPDVContext* context, const std::wstring& alias);
// A new computed column at the end of the selection; a nested select's single column makes way for it.
tagPDVColumn* PDV_AddComputedColumn(const std::wstring& expression, tagPDVContext* context);
// Takes currentColumn out of the statement and frees it.
void PDV_RemoveSelectedColumn(tagPDVContext* context);
// A nested select has one selected column: the first gives way before another is added.
void PDV_KeepSingleSelection(tagPDVContext* context);

struct ComputeRowText {
    std::wstring expression;
    std::wstring name; // the output name, typed only for a view
};

// The rows changed since the last commit become computed columns, and those emptied take theirs out. Nothing happens
// unless there is a row state for each row. Answers whether the statement changed.
bool PDV_CommitComputeRows(const std::vector<ComputeRowText>& rows, tagPDVContext* context);

} // namespace kz
