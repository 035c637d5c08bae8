#pragma once

// The server's dialect as the server takes it. The driver and its callers write statements in the dialect of the
// server they were made for; what this server does not take is rewritten here, token by token, so that quoted
// texts, quoted names and comments pass unchanged. Some statements are not for the server at all: they set what the
// client library does (the rows of a result, the database in use) and leave the text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::cl {

struct DialectText {
    std::wstring text;                     // what the server runs; empty when nothing is left for it
    bool procedureCall = false;            // a procedure was called: its results end with a return status
    bool timestampResult = false;          // the row's new timestamp comes back as the parameter result
    std::optional<int> rowLimit;           // "set rowcount n": at most n rows of each result, 0 all
    std::optional<bool> quotedIdentifiers; // "set quoted_identifier on|off"
    std::optional<std::wstring> database;  // "use name": the database to open
    std::vector<std::wstring> markers;     // "@name" parameters, in the order their "?" stand in text
};

// names: the parameter names that the caller binds ("@Parm1"); each of their uses becomes a marker.
// quotedIdentifiers: the connection's setting, under which the names a procedure renames to keep their case.
DialectText TranslateDialect(std::wstring_view batch, const std::vector<std::wstring>& names = {},
                             bool quotedIdentifiers = false);

// A cursor that changes rows reads each row's identity on the server after its own columns: the select with
// ", <table or its alias>.ctid" added to its columns. Empty when the select reads no single table (a join, a
// union, a grouping, distinct rows), whose rows have no one identity.
std::wstring SelectWithRowIdentity(std::wstring_view select);
// An update or delete aimed at the one row of that identity: "where current of <cursor>" becomes that condition,
// another condition is kept beside it.
std::wstring AtRowIdentity(std::wstring_view statement, std::wstring_view identity);

} // namespace kz::cl
