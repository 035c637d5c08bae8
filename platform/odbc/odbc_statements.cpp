// Statements: immediate execution, prepared statements with parameters, result description and fetching.

#include "platform/odbc/odbc_connection.h"

#include "kz/database/sql_scanner.h"
#include "kz/shared/memory.h"
#include "support/collections.h"
#include "support/text.h"

#include <cstring>

namespace kz::odbc {
namespace {

using namespace db;

// Statements that answer rows: those are prepared and described, never run by Prepare.
bool IsQuery(const wchar_t* text)
{
    // Text that starts with none of these goes straight to ExecuteImmediate from Prepare, unless
    // the request asks for a description. A procedure call is on the list because it may answer
    // rows.
    for (const wchar_t* keyword : {L"select", L"with", L"exec", L"execute", L"call", L"values", L"show", L"pragma"}) {
        if (shr_SqlBeginsWith(text, keyword))
            return true;
    }
    return false;
}

// Releases the blocks that FetchWhole allocated for the current row. The columns' data buffers
// hold bare pointers to them, so a caller must be done with the row's long values before this
// runs: on the next fetch, on running again, on cancelling and on dropping the statement.
void FreeWholeValues(tagDBRequest* request, Connection* connection)
{
    for (void* block : connection->wholeValues)
        shr_MemFree(request->heap, block);
    connection->wholeValues.clear();
}

// Brings the connection back to having no statement, and may be called when there is none. The
// `written` and `rowCount` fields are left alone, since they outlive the statement.
void DropStatement(tagDBRequest* request, Connection* connection)
{
    FreeWholeValues(request, connection);
    // The driver holds the addresses of the staging buffers and indicators until the handle is
    // freed, so the handle goes before the bindings are cleared below.
    if (connection->statement != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, connection->statement);
    connection->statement = SQL_NULL_HSTMT;
    connection->prepared = connection->executed = connection->hasResult = connection->bound = false;
    connection->bindings.clear();
    connection->boundColumns.clear();
    connection->boundList = nullptr;
    request->pendingState = pending::None;
}

// On success the connection has a fresh handle with all flags down; on failure it has none, and
// RequireStatement will refuse later calls.
bool NewStatement(tagDBRequest* request, Connection* connection)
{
    DropStatement(request, connection);
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->dbc, &connection->statement)))
        return true;
    connection->statement = SQL_NULL_HSTMT;
    // No statement handle exists to ask, so the diagnostics are read from the connection's handle.
    FailFrom(request, SQL_HANDLE_DBC, connection->dbc);
    return false;
}

// After an execution: a result to read, or the rows it changed.
void AfterExecute(tagDBRequest* request, Connection* connection)
{
    // FetchNext and DescribeResult look at this flag to avoid running the statement twice, and
    // EndReadingTransaction uses it with `hasResult` to tell that a result is open.
    connection->executed = true;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(connection->statement, &columns);
    connection->hasResult = columns > 0;
    connection->rowCount = 0;
    // A statement with no result columns counts as a change. Setting `written` keeps
    // EndReadingTransaction from committing it on its own.
    if (connection->hasResult) {
        request->pendingState = pending::Rows;
    } else {
        SQLRowCount(connection->statement, &connection->rowCount);
        connection->written = true;
    }
}

// Runs the connection's statement with whatever parameters are bound. SQL_NO_DATA is a success
// here: ODBC returns it for an update or delete that matched no row.
bool Execute(tagDBRequest* request, Connection* connection)
{
    const SQLRETURN result = SQLExecute(connection->statement);
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
        FailFrom(request, SQL_HANDLE_STMT, connection->statement);
        connection->written = true; // a failed change may have changed part of the data
        return false;
    }
    AfterExecute(request, connection);
    return true;
}

// Some drivers prepare only when a statement runs; the check asks the database to plan the statement instead,
// which it never runs.
bool CheckByPlan(tagDBRequest* request, Connection* connection, const wchar_t* text)
{
    if (!connection->sqlite)
        return true;
    // A handle of its own keeps the connection's prepared statement untouched, and it is freed on
    // return. The text becomes, for instance, "EXPLAIN delete from t", and is prepared without
    // being executed.
    Statement plan(connection);
    const std::wstring explain = std::wstring(L"EXPLAIN ") + text;
    if (!SQL_SUCCEEDED(SQLPrepareW(plan.handle(), Sql(explain.c_str()), SQL_NTS))) {
        FailFrom(request, SQL_HANDLE_STMT, plan.handle());
        return false;
    }
    return true;
}

bool IsBinaryCode(int typeCode)
{
    return typeCode == type::Binary || typeCode == type::VarBinary || typeCode == type::Image
           || typeCode == type::JavaObject;
}

// Chooses how a column travels from the driver: the C type to ask for and the size of the staging
// buffer. Deliver reads the staging bytes by the same runtime type, so a change to a case here
// needs the matching change there.
Binding BindingFor(const tagDBColumnInfo* column)
{
    Binding binding;
    switch (column->runtimeType) {
    case rt::Char:
    case rt::String:
        binding.cType = SQL_C_WCHAR;
        // Room for the declared characters and a terminator, doubled. With a length of 20 and a
        // two-byte wchar_t this is 21 * 2 * 2 = 84 bytes; Deliver cuts the value to the column's
        // own size.
        binding.staging.resize((column->length + 1) * sizeof(wchar_t) * 2);
        break;
    case rt::Text:
    case rt::Blob:
        // Long values have no useful upper size, so they get no staging buffer; FetchWhole reads
        // them in parts.
        binding.fetchWhole = true;
        // A Text column may still carry a binary type code. It is then read as raw bytes, which
        // also tells FetchWhole that its parts have no terminator.
        binding.binary = IsBinaryCode(column->typeCode) || column->runtimeType == rt::Blob;
        binding.cType = binding.binary ? SQL_C_BINARY : SQL_C_WCHAR;
        break;
    case rt::Integer: binding.cType = SQL_C_SSHORT; break;
    case rt::UnsignedInteger: binding.cType = SQL_C_USHORT; break;
    case rt::Long: binding.cType = SQL_C_SLONG; break;
    case rt::UnsignedLong: binding.cType = SQL_C_ULONG; break;
    case rt::LongLong: binding.cType = SQL_C_SBIGINT; break;
    case rt::UnsignedLongLong: binding.cType = SQL_C_UBIGINT; break;
    case rt::Real: binding.cType = SQL_C_FLOAT; break;
    case rt::Double: binding.cType = SQL_C_DOUBLE; break;
    case rt::Byte: binding.cType = SQL_C_UTINYINT; break;
    case rt::Boolean: binding.cType = SQL_C_BIT; break;
    case rt::Decimal:
    case rt::Money:
        // A decimal's text is digits, a sign and a point, which every code page writes alike: read narrow, it saves
        // the driver a wide copy of each value.
        binding.cType = SQL_C_CHAR;
        // The same size as the `text` array into which Deliver widens these characters.
        binding.staging.resize(96);
        break;
    case rt::Date: binding.cType = SQL_C_TYPE_DATE; break;
    case rt::Time: binding.cType = SQL_C_TYPE_TIME; break;
    default: binding.cType = SQL_C_TYPE_TIMESTAMP; break;
    }
    // The fixed-size types share one buffer size, large enough for the biggest of them, the
    // timestamp structure.
    if (binding.staging.empty() && !binding.fetchWhole)
        binding.staging.resize(sizeof(SQL_TIMESTAMP_STRUCT) + 8);
    return binding;
}

// Reads one long value by repeated SQLGetData calls and leaves a pointer to it, not the bytes, in
// the column's data buffer. The block belongs to `wholeValues`. Must be called after SQLFetch and
// in ascending column order.
bool FetchWhole(tagDBRequest* request, Connection* connection, SQLUSMALLINT number, Binding& binding,
                tagDBColumnInfo* column)
{
    std::vector<unsigned char> bytes;
    unsigned char part[8192];
    bool null = false;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result =
            SQLGetData(connection->statement, number, binding.cType, part, sizeof part, &indicator);
        if (result == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(result)) {
            FailFrom(request, SQL_HANDLE_STMT, connection->statement);
            return false;
        }
        if (indicator == SQL_NULL_DATA) {
            null = true;
            break;
        }
        // A text part ends with a terminator that is not part of the value.
        const size_t room = binding.binary ? sizeof part : sizeof part - sizeof(wchar_t);
        // The indicator tells what was left before this call, or SQL_NO_TOTAL, so it is capped at
        // what the part can hold. A binary value of 20000 bytes reports 20000, 11808 and 3616, and
        // adds 8192, 8192 and 3616.
        const size_t got = indicator == SQL_NO_TOTAL || size_t(indicator) > room ? room : size_t(indicator);
        bytes.insert(bytes.end(), part, part + got);
        // SQL_SUCCESS_WITH_INFO means that the part was truncated and more follows; plain success
        // ends the value.
        if (result != SQL_SUCCESS_WITH_INFO)
            break;
    }
    *column->indicator = null ? kNullIndicator : int32_t(bytes.size());
    // Stays null for a database null, so the data buffer then receives a null pointer. An empty
    // value gets a real block holding just a terminator, which keeps the two apart.
    void* block = nullptr;
    if (!null) {
        block = shr_MemAlloc(request->heap, bytes.size() + sizeof(wchar_t));
        if (!block) {
            Fail(request, L"There is not enough memory for the value of " + std::wstring(column->name) + L".");
            return false;
        }
        // An empty value has no bytes to copy, only its terminator.
        if (!bytes.empty())
            std::memcpy(block, bytes.data(), bytes.size());
        std::memset(static_cast<unsigned char*>(block) + bytes.size(), 0, sizeof(wchar_t));
        // From here the connection owns the block, and FreeWholeValues returns it to the heap.
        connection->wholeValues.push_back(block);
    }
    std::memcpy(column->dataBuffer, &block, sizeof block);
    return true;
}

// Converts one staged value into the runtime's form in the column's data buffer and sets the
// column's indicator to its byte count. For a null the data buffer is not touched, so readers must
// look at the indicator first.
void Deliver(tagDBRequest* request, const Binding& binding, tagDBColumnInfo* column)
{
    if (binding.indicator == SQL_NULL_DATA) {
        *column->indicator = kNullIndicator;
        return;
    }
    const unsigned char* from = binding.staging.data();
    auto* to = static_cast<unsigned char*>(column->dataBuffer);
    switch (column->runtimeType) {
    case rt::Char:
    case rt::String: {
        const size_t room = size_t(shr_DbValueBytes(column)) - sizeof(wchar_t);
        // A negative indicator here means an unknown length, and one above `room` a value longer
        // than the column; both give a full buffer. With room for 20 bytes, an indicator of 30
        // copies 20, and one of 12 copies 12.
        size_t bytes = binding.indicator < 0 ? room : std::min(size_t(binding.indicator), room);
        // Drops a trailing partial character, so that the terminator's index below falls right
        // after the last whole one.
        bytes -= bytes % sizeof(wchar_t);
        std::memcpy(to, from, bytes);
        reinterpret_cast<wchar_t*>(to)[bytes / sizeof(wchar_t)] = 0;
        *column->indicator = int32_t(bytes);
        return;
    }
    case rt::Decimal:
    case rt::Money: {
        wchar_t text[96];
        size_t length = 0;
        // Stops at the terminator or after 95 characters, leaving the last place for the
        // terminator written below.
        for (; length + 1 < std::size(text) && from[length]; ++length)
            text[length] = wchar_t(from[length]);
        text[length] = 0;
        tagDBDecimal value{};
        if (!shr_DbDecimalFromText(text, &value)) {
            // More digits than the runtime's decimal holds: the row's value is missing, and the fetch says so.
            *column->indicator = kNullIndicator;
            // The code is set without a message, and FetchNext goes on with the row's other
            // columns.
            request->errorCode = error::ConversionFailed;
            return;
        }
        std::memcpy(to, &value, sizeof value);
        *column->indicator = sizeof value;
        return;
    }
    case rt::Date: {
        const auto* date = reinterpret_cast<const SQL_DATE_STRUCT*>(from);
        // The runtime counts years from 1900 and months from 0: 2024-03-15 is stored as 124, 2,
        // 15. BindParameters does the reverse. NoTime marks the value as a date alone.
        tagDBDateTime value{
            0, int16_t(date->year - 1900), uint8_t(date->month - 1), uint8_t(date->day), datetime::NoTime, 0, 0, 0};
        std::memcpy(to, &value, sizeof value);
        *column->indicator = sizeof value;
        return;
    }
    case rt::Time: {
        const auto* time = reinterpret_cast<const SQL_TIME_STRUCT*>(from);
        // NoDate in the year's place marks a time without a date.
        tagDBDateTime value{
            0, datetime::NoDate, 0, 0, uint8_t(time->hour), uint8_t(time->minute), uint8_t(time->second), 0};
        std::memcpy(to, &value, sizeof value);
        *column->indicator = sizeof value;
        return;
    }
    case rt::DateTime:
    case rt::Timestamp: {
        const auto* stamp = reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(from);
        // ODBC gives the fraction in nanoseconds and the runtime keeps microseconds: 123456789
        // becomes 123456, the rest is cut off.
        tagDBDateTime value{int32_t(stamp->fraction / 1000),
                            int16_t(stamp->year - 1900),
                            uint8_t(stamp->month - 1),
                            uint8_t(stamp->day),
                            uint8_t(stamp->hour),
                            uint8_t(stamp->minute),
                            uint8_t(stamp->second),
                            0};
        std::memcpy(to, &value, sizeof value);
        *column->indicator = sizeof value;
        return;
    }
    // The remaining types have the same layout in the staging buffer as in the runtime, so their
    // bytes are copied as they are.
    default: {
        const int bytes = shr_DbValueBytes(column);
        std::memcpy(to, from, bytes);
        *column->indicator = bytes;
        return;
    }
    }
}

std::vector<tagDBColumnInfo*> ColumnsOf(tagDBRequest* request)
{
    return ListItems<tagDBColumnInfo>(static_cast<ItemList*>(request->columnList));
}

// Guards the calls that need a handle; the caller returns at once on false, with the error already
// in the request.
bool RequireStatement(tagDBRequest* request, Connection* connection)
{
    if (connection->statement != SQL_NULL_HSTMT)
        return true;
    Fail(request, L"No statement has been prepared.");
    return false;
}

} // namespace

// Runs a statement on a handle of its own that is freed on return, so rows it might answer are not
// kept. What is left is `rowCount` and the `written` flag.
void ExecuteImmediate(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const wchar_t* text = OrEmpty(request->statementText);
    Statement statement(connection);
    const SQLRETURN result = SQLExecDirectW(statement.handle(), Sql(text), SQL_NTS);
    // Set before the result is checked, because a failed statement may have changed data too. Text
    // that does not begin with "select" counts as a change, which at worst leaves a transaction
    // open for an explicit end.
    if (!shr_SqlBeginsWith(text, L"select"))
        connection->written = true;
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
        FailFrom(request, SQL_HANDLE_STMT, statement.handle());
        return;
    }
    connection->rowCount = 0;
    SQLRowCount(statement.handle(), &connection->rowCount);
    // ODBC reports -1 when the number of rows is not known; callers see 0 instead.
    if (connection->rowCount < 0)
        connection->rowCount = 0;
}

// A nonzero argument asks for preparing alone. Without it, a statement that is not a query is
// executed here and leaves nothing prepared, while a query is prepared and waits for
// DescribeResult, ExecutePrepared or FetchNext to run it.
void Prepare(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const wchar_t* text = OrEmpty(request->statementText);
    const bool describeOnly = request->argument != 0;
    if (!describeOnly && !IsQuery(text)) {
        // The earlier statement goes first, so a later fetch cannot read the result of the one
        // that this text replaced.
        DropStatement(request, connection);
        ExecuteImmediate(request);
        return;
    }
    if (!NewStatement(request, connection))
        return;
    connection->statementText = text;
    if (!SQL_SUCCEEDED(SQLPrepareW(connection->statement, Sql(text), SQL_NTS))) {
        FailFrom(request, SQL_HANDLE_STMT, connection->statement);
        DropStatement(request, connection);
        return;
    }
    connection->prepared = true;
    // Asking for the result's shape makes the database read the statement.
    SQLSMALLINT columns = 0;
    // A mistake that the driver did not notice in SQLPrepareW can surface here, and the statement
    // is then dropped as if preparing had failed.
    if (!SQL_SUCCEEDED(SQLNumResultCols(connection->statement, &columns))) {
        FailFrom(request, SQL_HANDLE_STMT, connection->statement);
        DropStatement(request, connection);
        return;
    }
    // No result columns means that the shape check may have proved nothing about the text, so the
    // plan is asked for as well. This matters just for describing, as other non-queries were run
    // above.
    if (describeOnly && columns == 0 && !CheckByPlan(request, connection, text))
        DropStatement(request, connection);
}

// Unlike Prepare, this does not run a statement that is not a query: its values are still to come.
// The order is this call, BindParameters, then ExecutePrepared, and the last two may be repeated
// with new values.
void PrepareWithParameters(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!NewStatement(request, connection))
        return;
    connection->statementText = OrEmpty(request->statementText);
    if (!SQL_SUCCEEDED(SQLPrepareW(connection->statement, Sql(connection->statementText.c_str()), SQL_NTS))) {
        FailFrom(request, SQL_HANDLE_STMT, connection->statement);
        DropStatement(request, connection);
        return;
    }
    connection->prepared = true;
}

// Copies the request's values into buffers owned by the connection and binds those. ODBC reads
// bound parameters when the statement executes, by which time the caller's values may be gone.
void BindParameters(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!RequireStatement(request, connection))
        return;
    // Detaches the earlier parameters before their buffers are replaced below.
    SQLFreeStmt(connection->statement, SQL_RESET_PARAMS);
    auto* list = reinterpret_cast<ItemList*>(request->data);
    std::vector<tagDBBindParam*> params;
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        params.push_back(static_cast<tagDBBindParam*>(item));
    // Both vectors get their full size before the first bind and must not grow afterwards: the
    // driver keeps the address of each storage block and each indicator until execution.
    connection->parameters.assign(params.size(), {});
    connection->parameterIndicators.assign(params.size(), 0);

    for (size_t i = 0; i < params.size(); ++i) {
        const tagDBBindParam* param = params[i];
        std::vector<unsigned char>& storage = connection->parameters[i];
        SQLLEN& indicator = connection->parameterIndicators[i];
        // A missing value pointer counts as null whatever the indicator says.
        const bool null = param->indicator == kNullIndicator || !param->value;
        // The starting values describe wide text; the switch overrides them for the other types
        // and leaves strings as they are.
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLSMALLINT sqlType = SQL_WVARCHAR;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        const auto store = [&storage](const void* bytes, size_t length) {
            storage.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + length);
        };
        switch (param->runtimeType) {
        case rt::Long: cType = SQL_C_SLONG, sqlType = SQL_INTEGER, size = 10; break;
        // Unsigned types are declared one SQL size up where their range needs it: 4000000000 does
        // not fit SQL_INTEGER, nor does 60000 fit SQL_SMALLINT, which is why UnsignedInteger is
        // declared as SQL_INTEGER.
        case rt::UnsignedLong: cType = SQL_C_ULONG, sqlType = SQL_BIGINT, size = 19; break;
        case rt::Integer: cType = SQL_C_SSHORT, sqlType = SQL_SMALLINT, size = 5; break;
        case rt::UnsignedInteger: cType = SQL_C_USHORT, sqlType = SQL_INTEGER, size = 10; break;
        case rt::LongLong: cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, size = 19; break;
        case rt::UnsignedLongLong: cType = SQL_C_UBIGINT, sqlType = SQL_BIGINT, size = 20; break;
        case rt::Byte: cType = SQL_C_UTINYINT, sqlType = SQL_SMALLINT, size = 3; break;
        case rt::Boolean: cType = SQL_C_BIT, sqlType = SQL_BIT, size = 1; break;
        case rt::Double: cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, size = 15; break;
        case rt::Real: cType = SQL_C_FLOAT, sqlType = SQL_REAL, size = 7; break;
        case rt::Decimal:
        case rt::Money:
            // The C type stays wide text, so a decimal is sent as its digits while the database is
            // told it is a decimal. A precision of 0 means none was given, and 30 is used.
            sqlType = SQL_DECIMAL, size = param->precision ? param->precision : 30, digits = param->scale;
            break;
        case rt::Date: cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10; break;
        case rt::Time: cType = SQL_C_TYPE_TIME, sqlType = SQL_TYPE_TIME, size = 8; break;
        case rt::DateTime:
        case rt::Timestamp: cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 26, digits = 6; break;
        case rt::Blob: cType = SQL_C_BINARY, sqlType = SQL_LONGVARBINARY; break;
        default: break;
        }
        if (null) {
            // Eight zero bytes give the driver a real address to hold. The size is raised to 1
            // because strings and blobs have none set at this point.
            storage.assign(8, 0);
            indicator = SQL_NULL_DATA;
            if (!size)
                size = 1;
        } else {
            switch (param->runtimeType) {
            case rt::Long:
            case rt::UnsignedLong:
            case rt::Real: store(param->value, 4); break;
            case rt::Integer:
            case rt::UnsignedInteger: store(param->value, 2); break;
            case rt::LongLong:
            case rt::UnsignedLongLong:
            case rt::Double: store(param->value, 8); break;
            case rt::Byte:
            case rt::Boolean: store(param->value, 1); break;
            case rt::Decimal:
            case rt::Money: {
                wchar_t* text = nullptr;
                // The text is allocated by the conversion, copied into `storage` and freed here.
                // Money takes the same path as Decimal.
                shr_DbValueToText(request, param->value, rt::Decimal, &text);
                store(OrEmpty(text), (wcslen(OrEmpty(text)) + 1) * sizeof(wchar_t));
                shr_MemFree(request->heap, text);
                indicator = SQL_NTS;
                break;
            }
            case rt::Date:
            case rt::Time:
            case rt::DateTime:
            case rt::Timestamp: {
                const auto* value = static_cast<const tagDBDateTime*>(param->value);
                // Turns the runtime's counting back into the calendar's: year 124 and month 2 give
                // 2024 and 3, and 250000 microseconds give 250000000 nanoseconds. A date without a
                // time is sent as midnight.
                SQL_TIMESTAMP_STRUCT stamp{SQLSMALLINT(value->year + 1900),
                                           SQLUSMALLINT(value->month + 1),
                                           SQLUSMALLINT(value->day),
                                           SQLUSMALLINT(value->hour == datetime::NoTime ? 0 : value->hour),
                                           value->minute,
                                           value->second,
                                           SQLUINTEGER(value->microseconds) * 1000};
                // The bytes stored must match the C type chosen above, so a date or a time alone
                // is cut out of the full timestamp.
                if (param->runtimeType == rt::Date) {
                    SQL_DATE_STRUCT date{stamp.year, stamp.month, stamp.day};
                    store(&date, sizeof date);
                } else if (param->runtimeType == rt::Time) {
                    SQL_TIME_STRUCT time{stamp.hour, stamp.minute, stamp.second};
                    store(&time, sizeof time);
                } else {
                    store(&stamp, sizeof stamp);
                }
                break;
            }
            case rt::Blob:
                store(param->value, size_t(param->length));
                // A blob may contain zero bytes, so its length is given as a count and not found
                // by a terminator.
                indicator = param->length;
                size = std::max<SQLULEN>(param->length, 1);
                break;
            default: {
                const auto* text = static_cast<const wchar_t*>(param->value);
                const size_t length = wcslen(text);
                store(text, (length + 1) * sizeof(wchar_t));
                indicator = SQL_NTS;
                // The size is at least 1, even for empty text, and grows to the declared length:
                // "abc" has size 3, or 20 if declared with 20.
                size = std::max<SQLULEN>(length, 1);
                if (param->declaredLength > 0)
                    size = std::max<SQLULEN>(size, param->declaredLength);
                break;
            }
            }
            if (cType == SQL_C_WCHAR && param->runtimeType != rt::Decimal && param->runtimeType != rt::Money)
                indicator = SQL_NTS;
        }
        // Parameters are numbered from 1 in the order of the list. The first bind that fails ends
        // the loop, with the error in the request.
        const SQLRETURN result =
            SQLBindParameter(connection->statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, cType, sqlType, size, digits,
                             storage.data(), SQLLEN(storage.size()), &indicator);
        if (!Check(request, result, SQL_HANDLE_STMT, connection->statement))
            return;
    }
}

void ExecutePrepared(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!RequireStatement(request, connection))
        return;
    // An open result must be closed before the statement can execute again. SQL_CLOSE keeps the
    // prepared text and the bound parameters.
    if (connection->executed) {
        SQLFreeStmt(connection->statement, SQL_CLOSE);
        FreeWholeValues(request, connection);
    }
    Execute(request, connection);
}

// Builds the list of column records from what the driver says about the statement. With a nonzero
// argument it also executes the statement, if that has not happened yet.
void DescribeResult(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!RequireStatement(request, connection))
        return;
    SQLSMALLINT count = 0;
    if (!Check(request, SQLNumResultCols(connection->statement, &count), SQL_HANDLE_STMT, connection->statement))
        return;
    // A description made before is replaced; one that the caller brought stays the caller's.
    if (request->columnList && request->columnList == connection->ownColumns)
        shr_DbObjectFree(request, request->columnList);
    // Both are cleared before the early returns below, so a statement without columns, or a
    // failure on the way, leaves no pointer to the freed list.
    request->columnList = connection->ownColumns = nullptr;
    if (count == 0)
        return;
    ItemList* list = NewList(request);
    for (SQLUSMALLINT number = 1; number <= count; ++number) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!Check(request,
                   SQLDescribeColW(connection->statement, number, name, 256, &nameLength, &sqlType, &size, &digits,
                                   &nullable),
                   SQL_HANDLE_STMT, connection->statement))
            return;
        SQLWCHAR typeName[128] = {};
        SQLSMALLINT typeNameLength = 0;
        SQLColAttributeW(connection->statement, number, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeNameLength,
                         nullptr);
        // Everything that later decides buffers and conversions comes from this mapping:
        // BindingFor and Deliver go by `runtimeType`, not by the driver's type.
        const TypeOf mapped = MapType(sqlType, reinterpret_cast<wchar_t*>(typeName), SQLLEN(size), digits);
        auto* column = HeapRecord<tagDBColumnInfo>(request);
        column->name = HeapText(request, reinterpret_cast<wchar_t*>(name));
        column->columnId = number;
        column->columnNumber = number;
        column->typeCode = mapped.typeCode;
        column->runtimeType = column->boundType = mapped.runtimeType;
        column->length = mapped.length;
        column->scale = mapped.scale;
        column->lengthInType = mapped.lengthInType;
        column->nulls = nullable == SQL_NO_NULLS ? nulls::NotNull : nulls::Allowed;
        column->computedName = wcschr(column->name, L'.') != nullptr;
        column->nativeTypeName = HeapText(request, reinterpret_cast<wchar_t*>(typeName));
        column->constant124 = 4;
        column->constant128 = 6;
        // Computed after the type and length are filled in, as it is derived from the record.
        column->byteLength = shr_DbValueBytes(column);
        shr_ListAppend(list, column);
    }
    // The list is published once it is complete. Keeping the same pointer in `ownColumns` is what
    // lets the next description recognise it as its own and free it.
    request->columnList = connection->ownColumns = list;
    request->result = reinterpret_cast<intptr_t>(list);
    // The bindings belong to the earlier column records; FetchNext binds again when it sees this.
    connection->bound = false;
    if (request->argument && !connection->executed)
        Execute(request, connection);
}

// Prepares a binding for each listed column and hands the driver the staging buffers. The list's
// order stands for the result's column numbers, starting from 1.
void BindColumns(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!RequireStatement(request, connection))
        return;
    const std::vector<tagDBColumnInfo*> columns = ColumnsOf(request);
    connection->bindings.clear();
    connection->bindings.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        tagDBColumnInfo* column = columns[i];
        // A buffer that the caller supplied is used as it is. `scratch` records one that was
        // allocated here.
        if (!column->dataBuffer) {
            column->dataBuffer = shr_MemAlloc(request->heap, size_t(shr_DbValueBytes(column)) + sizeof(wchar_t));
            column->scratch = column->dataBuffer;
        }
        if (!column->indicator)
            column->indicator = static_cast<int32_t*>(shr_MemAlloc(request->heap, sizeof(int32_t)));
        if (!column->dataBuffer || !column->indicator) {
            Fail(request, L"There is not enough memory to fetch the result.");
            return;
        }
        connection->bindings.push_back(BindingFor(column));
    }
    connection->boundColumns = columns;
    connection->boundList = request->columnList;
    // ODBC reads a row's unbound columns after its bound ones, so whatever follows a column read whole is read the
    // same way.
    bool whole = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        Binding& binding = connection->bindings[i];
        // Once set it stays set. For the columns integer, text, integer, the first is bound, the
        // second is read by FetchWhole, and the third is marked `late` and read by SQLGetData.
        whole = whole || binding.fetchWhole;
        if (whole) {
            binding.late = !binding.fetchWhole;
            continue;
        }
        // The driver writes to these addresses during SQLFetch, so `bindings` must not be resized
        // while they are bound. That is why this is a second loop, after the vector has been
        // filled.
        if (!Check(request,
                   SQLBindCol(connection->statement, SQLUSMALLINT(i + 1), binding.cType, binding.staging.data(),
                              SQLLEN(binding.staging.size()), &binding.indicator),
                   SQL_HANDLE_STMT, connection->statement))
            return;
    }
    connection->bound = true;
}

// Delivers one row and makes up for the steps the caller left out: it executes, describes and
// binds first where that has not been done. The end of the result is reported as the error code
// NoMoreRows.
void FetchNext(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!RequireStatement(request, connection))
        return;
    if (!connection->executed && !Execute(request, connection))
        return;
    if (!connection->hasResult) {
        request->errorCode = error::NoMoreRows;
        return;
    }
    if (!request->columnList) {
        const intptr_t argument = request->argument;
        // DescribeResult reads the argument as a request to execute, while here it belongs to the
        // fetch. It is hidden for the call and put back afterwards, on failure too.
        request->argument = 0;
        DescribeResult(request);
        request->argument = argument;
        if (request->errorCode)
            return;
    }
    if (!connection->bound) {
        BindColumns(request);
        if (request->errorCode)
            return;
    }
    // The previous row's long values end here, before the next row is read.
    FreeWholeValues(request, connection);
    const SQLRETURN result = SQLFetch(connection->statement);
    if (result == SQL_NO_DATA) {
        request->errorCode = error::NoMoreRows;
        request->pendingState = pending::None;
        SQLFreeStmt(connection->statement, SQL_CLOSE);
        // Cleared before EndReadingTransaction, which would otherwise take the result as still
        // being read and leave the transaction open.
        connection->executed = false;
        EndReadingTransaction(connection);
        return;
    }
    // The result is closed as at its end, but the transaction is left as it is.
    if (!SQL_SUCCEEDED(result)) {
        FailFrom(request, SQL_HANDLE_STMT, connection->statement);
        request->pendingState = pending::None;
        SQLFreeStmt(connection->statement, SQL_CLOSE);
        connection->executed = false;
        return;
    }
    request->pendingState = pending::Rows;
    // Comparing the list's address and count saves collecting the columns again for each row. When
    // either differs, the values go to the records listed now, still through the bindings made
    // earlier.
    const bool sameList =
        connection->boundList == request->columnList
        && size_t(shr_ListCount(static_cast<ItemList*>(request->columnList))) == connection->boundColumns.size();
    const std::vector<tagDBColumnInfo*> listed = sameList ? std::vector<tagDBColumnInfo*>() : ColumnsOf(request);
    const std::vector<tagDBColumnInfo*>& columns = sameList ? connection->boundColumns : listed;
    // Both limits are needed, as the list may have become longer or shorter since the bindings
    // were made.
    for (size_t i = 0; i < columns.size() && i < connection->bindings.size(); ++i) {
        Binding& binding = connection->bindings[i];
        if (binding.fetchWhole) {
            if (!FetchWhole(request, connection, SQLUSMALLINT(i + 1), binding, columns[i]))
                return;
            continue;
        }
        // Bound columns were filled by SQLFetch already; a late one is read into its staging
        // buffer now, in column order, and then delivered like the others.
        if (binding.late) {
            const SQLRETURN got =
                SQLGetData(connection->statement, SQLUSMALLINT(i + 1), binding.cType, binding.staging.data(),
                           SQLLEN(binding.staging.size()), &binding.indicator);
            if (!SQL_SUCCEEDED(got)) {
                FailFrom(request, SQL_HANDLE_STMT, connection->statement);
                return;
            }
        }
        Deliver(request, binding, columns[i]);
    }
}

// Dropping comes first: with the handle gone no result counts as being read, so a transaction that
// has only read can be ended.
void CloseStatement(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    DropStatement(request, connection);
    EndReadingTransaction(connection);
}

// Stops the statement and closes its result but keeps the handle, so the prepared statement can be
// executed again. Clearing `executed` lets the reading transaction end below.
void Cancel(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (connection->statement != SQL_NULL_HSTMT) {
        SQLCancel(connection->statement);
        SQLFreeStmt(connection->statement, SQL_CLOSE);
        connection->executed = false;
    }
    FreeWholeValues(request, connection);
    request->pendingState = pending::None;
    EndReadingTransaction(connection);
}

// Answers 0 when there is no statement, without reporting an error.
void ResultColumnCount(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    SQLSMALLINT count = 0;
    if (connection->statement != SQL_NULL_HSTMT)
        SQLNumResultCols(connection->statement, &count);
    request->result = count;
}

} // namespace kz::odbc
