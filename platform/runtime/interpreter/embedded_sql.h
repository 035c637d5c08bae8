#pragma once

// Runs the SQL statements of scripts on their transaction objects, through the database layer.

#include "platform/runtime/model/code.h"
#include "platform/runtime/model/object.h"

#include <span>

namespace kz::vm::sql {

// Sets the transaction's SQLCode, SQLNRows, SQLDBCode and SQLErrText. A statement that fetches leaves the row in
// `row` and answers whether one came; the others answer false.
bool Run(Object& transaction, const SqlStatement& statement, std::span<Value> inputs, std::vector<Value>& row);

} // namespace kz::vm::sql
