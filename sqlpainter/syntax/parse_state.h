#pragma once

// The state of one parse of statement text, and the clause passes that share it.

#include "kz/sqlpainter/context.h"

#include <string>
#include <vector>

namespace kz {

struct tagPDVParseState {
    tagPDVContext* painter = nullptr;
    db::tagDBRequest* request = nullptr;
    std::wstring text;         // the statement, line breaks as blanks; clause passes cut it
    std::wstring preparedText; // what the database checks
    ItemList* fromItems = nullptr;
    ItemList* selectItems = nullptr;
    ItemList* groupItems = nullptr;
    ItemList* orderItems = nullptr;
    std::wstring firstTable;
    // The ON conditions of inner joins in the FROM clause, which the scanner leaves in the text.
    std::vector<std::wstring> innerJoinConditions;
    // Those of outer joins, which the model holds only as one comparison of two columns each.
    std::vector<std::wstring> outerJoinConditions;
    int offerGraphic = 0;

    tagPDVParseState() = default;
    tagPDVParseState(const tagPDVParseState&) = delete;
    ~tagPDVParseState();
};

// 0 on success; 3 when the scanner refused the text, any other value for a failed clause.
int PDV_ParseWhere(tagPDVParseState& state);
int PDV_ParseHaving(tagPDVParseState& state);

} // namespace kz

namespace kz {

// Where a literal, quoted name or comment that starts at i ends; i when none starts there.
size_t PDV_SkipQuoted(std::wstring_view text, size_t i);
// The column that owner.table.column names among the current statement's tables; an empty table searches them all.
tagPDVColumn* PDV_FindColumnRef(tagPDVParseState& state, std::wstring_view owner, std::wstring_view table,
                                std::wstring_view column);
// Reads an ORDER BY list of the text into the current statement; false when an item does not resolve.
bool PDV_OrderByPass(tagPDVParseState& state);

} // namespace kz
