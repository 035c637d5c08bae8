/*
 * Turns ODBC diagnostics into the request's error code and message, and supplies the small helpers
 * that statement and catalog code share. Failures from the driver go through FailFrom, which also
 * marks the connection as lost; Fail is for errors found by the program itself. Statement owns a
 * short-lived handle and reads its columns as text or numbers. EndReadingTransaction depends on
 * the connection's `written`, `executed` and `hasResult` flags being up to date when it is called.
 */
#include "platform/odbc/odbc_connection.h"

#include "kz/shared/memory.h"
#include "support/text.h"

namespace kz::odbc {

void Fail(tagDBRequest* request, const std::wstring& message)
{
    request->errorCode = db::error::Failed;
    CopyText(request->messageText, message);
}

namespace {

// The states of a connection that is gone: the connection classes, and the server ending the session.
bool IsLostState(std::wstring_view state)
{
    // Class 08 is matched by its prefix, so 08S01 and 08003 both count.
    return state.starts_with(L"08") || state == L"57P01" || state == L"57P02" || state == L"57P03";
}

} // namespace

const wchar_t kConnectionLostText[] = L"The connection to the database has been lost.";

// A driver that cannot answer the question counts as alive, and so does a missing connection.
bool IsDead(const Connection* connection)
{
    SQLUINTEGER dead = SQL_CD_FALSE;
    return connection && connection->dbc != SQL_NULL_HDBC
           && SQL_SUCCEEDED(SQLGetConnectAttrW(connection->dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))
           && dead == SQL_CD_TRUE;
}

// Must run before another call on the same handle, which would replace the diagnostics. The
// optional `what` opens the message.
void FailFrom(tagDBRequest* request, SQLSMALLINT handleType, SQLHANDLE handle, const wchar_t* what)
{
    std::wstring message = what ? what : L"";
    SQLINTEGER firstNative = 0;
    bool lost = false;
    // At most eight records are joined, one below the other; the error code comes from the first.
    for (SQLSMALLINT record = 1; record <= 8; ++record) {
        SQLWCHAR state[6] = {};
        SQLWCHAR text[SQL_MAX_MESSAGE_LENGTH + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(
                SQLGetDiagRecW(handleType, handle, record, state, &native, text, SQL_MAX_MESSAGE_LENGTH, &length)))
            break;
        if (record == 1)
            firstNative = native;
        lost = lost || IsLostState(reinterpret_cast<wchar_t*>(state));
        if (!message.empty())
            message += L"\n";
        message += Format(L"SQLSTATE = %s\n%s", reinterpret_cast<wchar_t*>(state), reinterpret_cast<wchar_t*>(text));
    }
    if (message.empty())
        message = L"The database reported a failure without a message.";
    // The numbers below 4 mean no more rows, a conversion and no more results to the runtime: never a failure's.
    request->errorCode = firstNative > 3 || firstNative < 0 ? firstNative : db::error::Failed;
    // A native number of 1045 or -204 passes through, while 0, 2 and 100 end as Failed.
    if (request->errorCode == 100)
        request->errorCode = db::error::Failed;
    // Once the connection is gone, every later request says so first, and the transaction can no longer commit.
    Connection* connection = ConnectionOf(request);
    if (connection && (lost || IsDead(connection)))
        connection->lost = true;
    if (connection && connection->lost)
        message = std::wstring(kConnectionLostText) + L"\n" + message;
    CopyText(request->messageText, message);
}

// SQL_NO_DATA passes as success, so a caller that cares about it must look at the result itself.
bool Check(tagDBRequest* request, SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle)
{
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA)
        return true;
    FailFrom(request, handleType, handle);
    return false;
}

wchar_t* HeapText(tagDBRequest* request, std::wstring_view text)
{
    auto* copy = static_cast<wchar_t*>(shr_MemAlloc(request->heap, (text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        text.copy(copy, text.size());
    return copy;
}

ItemList* NewList(tagDBRequest* request)
{
    return shr_ListCreate(request->heap, request->memoryGroup);
}

// Failure is not reported here: the handle stays null and the next call on it fails.
Statement::Statement(Connection* connection)
{
    if (connection && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection->dbc, &m_handle)))
        m_handle = SQL_NULL_HSTMT;
}

Statement::~Statement()
{
    if (m_handle != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

// Long text arrives in parts of up to 511 characters and a terminator: 1200 characters take three
// reads, 511, 511 and 178. Null gives an empty string.
std::wstring Statement::Text(SQLUSMALLINT column) const
{
    std::wstring text;
    SQLWCHAR part[512];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(m_handle, column, SQL_C_WCHAR, part, sizeof part, &indicator);
        if (!SQL_SUCCEEDED(result) || indicator == SQL_NULL_DATA)
            break;
        text += reinterpret_cast<wchar_t*>(part);
        if (result != SQL_SUCCESS_WITH_INFO)
            break;
    }
    return text;
}

// Null and a failed read both give no value, so they differ from a real 0.
std::optional<long long> Statement::Number(SQLUSMALLINT column) const
{
    SQLBIGINT value = 0;
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(m_handle, column, SQL_C_SBIGINT, &value, 0, &indicator))
        || indicator == SQL_NULL_DATA)
        return std::nullopt;
    return value;
}

// Makes a name match literally in catalog calls that take patterns. With a backslash as the
// driver's escape, my_table becomes my\_table; without an escape the name is returned unchanged.
std::wstring PatternOf(const Connection* connection, std::wstring_view name)
{
    SQLWCHAR escape[8] = {};
    SQLSMALLINT length = 0;
    SQLGetInfoW(connection->dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length);
    if (!escape[0])
        return std::wstring(name);
    std::wstring pattern;
    for (const wchar_t c : name) {
        if (c == L'_' || c == L'%' || c == static_cast<wchar_t>(escape[0]))
            pattern += static_cast<wchar_t>(escape[0]);
        pattern += c;
    }
    return pattern;
}

// Commits a transaction that has only read, so it does not stay open. After a write the end is
// left to an explicit commit or rollback.
void EndReadingTransaction(Connection* connection)
{
    // Ending it would close the result that is being read.
    const bool reading = connection->statement != SQL_NULL_HSTMT && connection->executed && connection->hasResult;
    if (!connection->autoCommit && !connection->written && !reading)
        SQLEndTran(SQL_HANDLE_DBC, connection->dbc, SQL_COMMIT);
}

} // namespace kz::odbc
