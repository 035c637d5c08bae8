#pragma once

// The client library's connections and commands over ODBC.

#include "kz/clientlib/client_library.h"
#include "platform/clientlib/context.h"
#include "platform/clientlib/sql_dialect.h"

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>
#include <vector>

namespace kz::cl {

struct Connection {
    Context* context = nullptr;
    SQLHDBC handle = SQL_NULL_HDBC;
    bool open = false;
    std::wstring server;
    std::wstring userName;
    std::wstring password;
    std::wstring appName;
    std::wstring hostName;
    std::wstring database;          // asked for before connect; after it, the one in use
    ClientHandler client = nullptr; // null: the context's
    ServerHandler server_ = nullptr;
    bool ownClient = false;
    bool ownServer = false;
    void* userData = nullptr;
    Locale* locale = nullptr; // connection locale, or null for the context's
    int32_t textLimit = 32768;
    int32_t keepAlive = 1;
    int32_t rowLimit = 0;           // "set rowcount"
    bool quotedIdentifiers = false; // "set quoted_identifier on": a name that is not quoted keeps its case too
    int32_t noExecution = 0;
    int32_t formatsOnly = 0;
    int32_t showPlan = 0;
    int32_t getDataKinds = -1; // SQL_GETDATA_EXTENSIONS of the data source, asked once
    bool Describing() const { return noExecution || formatsOnly; }
    std::vector<Command*> commands;

    bool Utf8() const { return IsUtf8(locale ? *locale : context->locale); }
};

struct BoundColumn {
    bool bound = false;
    DataFormat format{};
    void* buffer = nullptr;
    int32_t* copied = nullptr;
    int16_t* indicator = nullptr;
    std::vector<uint8_t> value; // the fetched value's bytes, kept from row to row
};

// A column that the data source writes at each fetch, in the ODBC type that ReadValue would read it as.
struct FetchedColumn {
    SQLSMALLINT cType = 0;
    DataFormat source{};       // the value's form for the conversion; its length is the fetch's for a text
    std::vector<uint8_t> room; // what the data source writes
    SQLLEN length = 0;
    union {
        DateTimeValue date;
        NumericValue number;
    } value{}; // a date or a decimal in the client's form
};

struct Parameter {
    DataFormat format{};
    std::vector<uint8_t> value; // ct_param: the value copied at the call
    bool null = false;
    bool deferred = false; // ct_setparam: read from the places below at ct_send
    void* data = nullptr;
    int32_t* length = nullptr;
    int16_t* indicator = nullptr;
};

// The parameters' values as ODBC takes them: texts in UTF-16, binaries as bytes. They live until the command ends.
struct BoundParameter {
    std::wstring text;
    std::vector<uint8_t> bytes;
    SQLLEN indicator = 0;
};

struct ResultColumn {
    std::wstring name;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    int32_t type = type::Char;
};

enum class Stage {
    Idle,       // nothing sent
    Start,      // sent: the next ct_results reads the first result
    Rows,       // a row result is current
    Succeeded,  // a result without rows is current; Done follows
    Done,       // Done of a result was given; the next result follows
    Status,     // the return status is current
    StatusDone, // its Done was given
    Failed,     // the command failed; the end follows
    End,
};

struct Command {
    Connection* connection = nullptr;
    SQLHSTMT handle = SQL_NULL_HSTMT;
    int32_t type = 0;
    std::wstring text;
    DialectText dialect;
    std::vector<Parameter> parameters;
    Stage stage = Stage::Idle;
    int32_t currentType = 0;
    bool rowsAreCursor = false;
    bool rowsAreParams = false; // a procedure call's row that carries its output parameters
    bool preparedOnly = false;  // sent while describing: the statement runs when its rows are first fetched
    std::shared_ptr<std::vector<BoundParameter>> boundValues; // what a prepared statement's markers point at
    std::vector<ResultColumn> columns;
    std::vector<BoundColumn> binds;
    // The first columns of the row, up to the first that is not bound or not of a bounded size, are written by the
    // data source at each fetch; the others are read one by one. Planned at the result's first fetch.
    std::vector<FetchedColumn> fetched;
    bool fetchPlanned = false;
    int64_t rowsFetched = 0;
    SQLLEN rowCount = -1;
    bool rowsEnded = false;
    int32_t returnStatus = 0;
    bool statusFetched = false;
    // cursor
    std::wstring cursorName;
    std::wstring cursorText;
    int32_t cursorOption = 0;
    bool cursorDeclared = false;
    // A cursor that changes rows reads each row's identity in a column after its own (1-based; 0 for none).
    bool identityWanted = false;
    size_t identityColumn = 0;
    std::wstring rowIdentity; // of the row fetched as identityRow
    int64_t identityRow = -1;
    // An update or delete of the cursor's current row: its parameters, its sending and its results are the
    // command's until its results end; the cursor's rows stay where they are meanwhile.
    std::unique_ptr<Command> change;
    // long values of the current row, read by ct_get_data
    int32_t dataItem = 0;
    std::vector<uint8_t> dataValue;
    size_t dataOffset = 0;
    bool dataLoaded = false;
    bool dataNull = false;
    // send data
    IoDescriptor io{};
    std::vector<uint8_t> sendBuffer;
};

// Messages to the installed handlers.
void ClientMessageTo(Connection* connection, Context* context, int32_t number, int32_t severity,
                     const std::wstring& text);
// The diagnostics of an ODBC handle as server or client messages.
// Diagnostics of a call that succeeded with information are never errors.
void ReportDiagnostics(Connection* connection, SQLSMALLINT handleType, SQLHANDLE handle, bool onlyInformation = false);

// Opens the ODBC connection for server and database; false with messages sent.
bool OpenDataSource(Connection* connection, const std::wstring& database);
void CloseDataSource(Connection* connection);

// Runs what the command holds; the results are read by ct_results.
RetCode SendCommand(Command* command);
RetCode NextResult(Command* command, int32_t* resultType);
RetCode FetchRow(Command* command, int32_t* rowsRead);
RetCode GetLongData(Command* command, int32_t item, void* buffer, int32_t length, int32_t* outLength);
void DropStatement(Command* command);
RetCode CancelCommand(Command* command, int32_t type);
// Readies the change of the cursor's current row: type cursor_op::Update with the statement, or cursor_op::Delete
// of the row from the table. The change runs when the command is sent.
RetCode BeginRowChange(Command* command, int32_t type, const std::wstring& table, const std::wstring& statement);
int32_t TypeOfColumn(const ResultColumn& column);

} // namespace kz::cl
