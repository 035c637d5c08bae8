#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ravelin/data/update_plan.h"
#include "platform/ravelin/object/generate.h"

namespace kz {
namespace db {
struct tagDBRequest;
} // namespace db

namespace ravelin {

// The SELECT of an object with its ":name" references made parameters, and their values in order. Nothing, with
// the name in *missing, when the text names an argument that is not defined.
struct BoundSelect {
    std::wstring sql;
    std::vector<UpdateParameter> parameters;
};
std::optional<BoundSelect> BindArguments(std::wstring_view select, const std::vector<GeneratedArgument>& arguments,
                                         const std::vector<std::wstring>& values, std::wstring* missing);
// The arguments that the object's table declares.
std::vector<GeneratedArgument> ArgumentsOf(const RavelinObject& object);

// What is typed in query mode: rows of texts by column id - 1. A text may begin with an operator (= <> < > <= >=
// or "like"); without one it is compared for equality.
using QueryCriteria = std::vector<std::vector<std::wstring>>;
// The SELECT restricted by the criteria: the conditions of a row are joined by AND, the rows by OR, and every value
// is a parameter of its column's type. Nothing, with what was wrong, when a value does not suit its column.
std::optional<BoundSelect> AddCriteria(BoundSelect bound, const RavelinObject& object, const QueryCriteria& criteria,
                                       std::wstring* error);

// Runs the object's SELECT through the connected transaction and appends its rows; what went wrong, or empty.
std::wstring RetrieveRows(db::tagDBRequest* transaction, const RavelinObject& object,
                          const std::vector<std::wstring>& arguments, RowBuffers& rows,
                          const QueryCriteria& criteria = {});

struct WriteOutcome {
    std::wstring error; // empty when every statement was written and committed
    uint64_t row = 0;   // the row whose statement failed
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
};
// Runs the statements in one transaction: all are committed, or on the first failure all are rolled back. A delete
// or update that meets no row is a failure: the row was changed since it was retrieved.
WriteOutcome WriteRows(db::tagDBRequest* transaction, const std::vector<UpdateStatement>& statements);

// What the database says of a SELECT's result, with keys and updatable columns for the one table it reads when
// that table has a primary key among the result. updateTable is set then.
std::optional<std::vector<ResultColumn>> DescribeSelect(db::tagDBRequest* transaction, std::wstring_view select,
                                                        std::wstring* updateTable, std::wstring* error);

} // namespace ravelin
} // namespace kz
