#pragma once

// The SQL text of the current statement, in the painter's fixed layout: clause keywords line up, list items go one
// to a line under a nine-blank indent, every line ends in two blanks and a line break. Names are quoted by the
// database site.

#include "kz/sqlpainter/context.h"

#include <string>

namespace kz {

namespace sql_mode {
constexpr int Lines = 0;
// Each line end becomes blanks up to the next multiple of 120 columns, for callers that condense the text.
constexpr int Padded = 1;
} // namespace sql_mode

// A heap text, or null without a statement, or for a statement with neither tables nor a procedure call unless it
// is a SELECT or a query.
wchar_t* PDV_BuildSQLText(int mode, tagPDVContext* context);
// A nested select's SQL, condensed to one line, as its criterion row shows it.
std::wstring PDV_NestedSqlText(tagPDVStatement* nested, tagPDVContext* context);

// A value of an INSERT or UPDATE as SQL: quoted for character and date columns unless it is null, a host variable,
// a function call or already quoted.
std::wstring PDV_SqlValue(tagPDVContext* context, const tagPDVColumn* column, std::wstring_view value, bool update);

bool PDV_IsFunctionCall(tagPDVContext* context, const wchar_t* text);

// The SELECT of a column's distinct values, as the paste list shows them: the bare column of its table, in the
// table's own database when that is not the connection's.
std::wstring PDV_DistinctValuesSql(const tagPDVColumn* column, tagPDVContext* context);

} // namespace kz
