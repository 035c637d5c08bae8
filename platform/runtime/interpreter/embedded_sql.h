#pragma once

// Runs the SQL statements of scripts on their transaction objects, through the database layer.

#include "platform/runtime/model/code.h"
#include "platform/runtime/model/object.h"

#include <span>

namespace kz::db {
struct tagDBRequest;
}

namespace kz::vm::sql {

// Sets the transaction's SQLCode, SQLNRows, SQLDBCode and SQLErrText. A statement that fetches leaves the row in
// `row` and answers whether one came; the others answer false.
bool Run(Object& transaction, const SqlStatement& statement, std::span<Value> inputs, std::vector<Value>& row);

// The transaction record of a connected transaction object, which other objects may take to reach its database; null
// while it is not connected.
db::tagDBRequest* ConnectionOf(const Object& transaction);
// Makes a transaction object that is not connected, or uses a lent connection, use a connection that stays its owner's;
// disconnecting it only gives the connection back. A null connection gives back a lent one. False when the object is
// no transaction, has connected itself, or no connection is given.
bool Lend(Object& transaction, db::tagDBRequest* connection);

} // namespace kz::vm::sql
