// Connect, disconnect and transactions.

#include "platform/odbc/odbc_connection.h"

#include "kz/shared/memory.h"
#include "support/connect_string.h"
#include "support/data_source.h"
#include "support/file.h"
#include "support/host_path.h"
#include "support/text.h"

namespace kz::odbc {
namespace {

using namespace db;

bool IsWindowsPath(std::wstring_view value)
{
    return (value.size() > 2 && value[1] == L':' && (value[2] == L'\\' || value[2] == L'/'))
           || value.starts_with(L"\\\\");
}

// Under Wine the drivers are the host's, which read host paths: a file named the Windows way is handed on by its
// host name. On Windows the path stays as it is.
std::wstring HostPath(const std::wstring& path)
{
    if (!IsWindowsPath(path))
        return path;
    std::wstring host = HostFileName(path);
    return host.empty() ? path : host;
}

constexpr const wchar_t* kFileKeys[] = {L"database", L"dbq", L"databasefile", L"dbf", L"filedsn", L"savefile"};

std::wstring WithHostPaths(std::wstring_view connectString)
{
    std::vector<ConnectPair> pairs = SplitConnectString(connectString);
    for (ConnectPair& pair : pairs) {
        for (const wchar_t* key : kFileKeys) {
            if (EqualsNoCase(pair.key, key))
                pair.value = HostPath(pair.value);
        }
    }
    return JoinConnectString(pairs);
}

bool HasKey(std::wstring_view connectString, std::initializer_list<std::wstring_view> keys)
{
    for (const ConnectPair& pair : SplitConnectString(connectString)) {
        for (const std::wstring_view key : keys) {
            if (EqualsNoCase(pair.key, key))
                return true;
        }
    }
    return false;
}

// The database file that a connect string names for the embedded database's driver, which would make an empty file
// in the place of one that is missing; empty for any other driver.
std::wstring EmbeddedDatabaseFile(std::wstring_view connectString)
{
    return ToLower(ConnectStringValue(connectString, L"Driver")).find(L"sqlite") != std::wstring::npos
               ? ConnectStringValue(connectString, L"Database")
               : std::wstring();
}

// The data source of the record as the profile gives it: DBParm's ConnectString, else the server name as a data
// source name.
std::wstring GivenConnectString(tagDBRequest* request)
{
    std::wstring text;
    ItemList* parms = nullptr;
    shr_DbParmParse(request, &parms);
    tagDBParm* entry = nullptr;
    if (shr_DbParmGet(request, parms, L"ConnectString", &entry) && entry->value)
        text = entry->value;
    shr_DbParmFree(request, &parms);
    if (text.empty()) {
        const wchar_t* source =
            request->serverName && *request->serverName ? request->serverName : request->databaseName;
        if (source && *source)
            text = L"DSN=" + ConnectValue(source);
    }
    return text;
}

// The string handed to the driver: the given one with host paths, and the login fields added unless the string
// names them itself.
std::wstring ConnectStringOf(tagDBRequest* request)
{
    std::wstring text = WithHostPaths(GivenConnectString(request));
    // A mistyped file name is an error, not a new empty database: for a file named here, and for a data source of
    // the embedded database, whose file the data source names. The profile's own NoCreat holds over both.
    const bool namesFile = !EmbeddedDatabaseFile(text).empty();
    const bool embeddedSource = !namesFile && ConnectStringValue(text, L"Driver").empty()
                                && !ConnectStringValue(text, L"DSN").empty() && ReachesEmbeddedDatabase(text);
    if ((namesFile || embeddedSource) && !HasKey(text, {L"NoCreat"}))
        text += L"NoCreat=1;";
    if (request->logId && *request->logId && !HasKey(text, {L"UID"}))
        text += L"UID=" + ConnectValue(request->logId) + L";";
    if (request->logPass && *request->logPass && !HasKey(text, {L"PWD", L"Password"}))
        text += L"PWD=" + ConnectValue(request->logPass) + L";";
    return text;
}

void FreeHandles(Connection* connection)
{
    if (connection->statement != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, connection->statement);
    if (connection->dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, connection->dbc);
    if (connection->env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, connection->env);
    delete connection;
}

std::wstring InfoText(SQLHDBC dbc, SQLUSMALLINT item)
{
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    SQLGetInfoW(dbc, item, text, sizeof text, &length);
    return reinterpret_cast<wchar_t*>(text);
}

} // namespace

void Connect(tagDBRequest* request)
{
    if (request->clientConnection) {
        Fail(request, L"The transaction is already connected.");
        return;
    }
    const std::wstring connectString = ConnectStringOf(request);
    if (connectString.empty()) {
        Fail(request, L"The profile names no ODBC data source: set ConnectString in DBParm or the server name.");
        return;
    }

    auto* connection = new Connection;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &connection->env);
    SQLSetEnvAttr(connection->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, connection->env, &connection->dbc))) {
        FailFrom(request, SQL_HANDLE_ENV, connection->env, L"ODBC could not be started.");
        FreeHandles(connection);
        return;
    }
    SQLSetConnectAttrW(connection->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
    SQLWCHAR completed[2048];
    SQLSMALLINT length = 0;
    const SQLRETURN result = SQLDriverConnectW(connection->dbc, nullptr, Sql(connectString.c_str()), SQL_NTS, completed,
                                               2048, &length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        const std::wstring file = EmbeddedDatabaseFile(GivenConnectString(request));
        const bool missing = IsWindowsPath(file) && !FileExists(file);
        FailFrom(request, SQL_HANDLE_DBC, connection->dbc,
                 missing ? (L"The database file " + file + L" does not exist.").c_str() : nullptr);
        FreeHandles(connection);
        return;
    }

    connection->autoCommit = request->autoCommit != 0;
    if (!connection->autoCommit)
        SQLSetConnectAttrW(connection->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    const std::wstring dbms = InfoText(connection->dbc, SQL_DBMS_NAME);
    connection->sqlite = StartsWithNoCase(dbms, L"sqlite");
    connection->postgres = StartsWithNoCase(dbms, L"postgres");
    connection->userName = InfoText(connection->dbc, SQL_USER_NAME);
    request->clientConnection = connection;
    request->pendingState = pending::None;
    request->identQuote = static_cast<wchar_t>(L'"');
    FillDialect(request);
    request->identQuote = connection->dialect.identifierQuote;
    shr_DbSetText(request, &request->userName, connection->userName.c_str());
}

void Disconnect(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!connection)
        return;
    CloseStatement(request);
    // What was not committed is not kept.
    if (!connection->autoCommit)
        SQLEndTran(SQL_HANDLE_DBC, connection->dbc, SQL_ROLLBACK);
    SQLDisconnect(connection->dbc);
    FreeHandles(connection);
    request->clientConnection = nullptr;
    request->pendingState = pending::None;
}

void EndTransaction(tagDBRequest* request, bool commit)
{
    Connection* connection = ConnectionOf(request);
    // A connection that went away took the transaction's work with it; a commit that ODBC answers without reaching
    // the server must not say that it was stored.
    const bool ended = Check(request, SQLEndTran(SQL_HANDLE_DBC, connection->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK),
                             SQL_HANDLE_DBC, connection->dbc);
    if (commit && (connection->lost || IsDead(connection))) {
        connection->lost = true;
        // The database's own message, when the commit met the lost connection itself, follows.
        std::wstring message = std::wstring(kConnectionLostText) + L" The changes of the transaction were not stored.";
        const std::wstring_view said(request->messageText);
        if (!ended && said.starts_with(kConnectionLostText))
            message += said.substr(wcslen(kConnectionLostText));
        const int32_t errorCode = ended ? int32_t(error::Failed) : request->errorCode;
        Fail(request, message);
        request->errorCode = errorCode;
    } else if (ended) {
        connection->written = false;
    }
    // A transaction begun by request BeginTransaction ends here; the connection's own mode comes back.
    if (connection->autoCommit)
        SQLSetConnectAttrW(connection->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

void BeginTransaction(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (connection->autoCommit)
        Check(request,
              SQLSetConnectAttrW(connection->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                 0),
              SQL_HANDLE_DBC, connection->dbc);
}

void UseDatabase(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (request->databaseName && *request->databaseName
        && !Check(request,
                  SQLSetConnectAttrW(connection->dbc, SQL_ATTR_CURRENT_CATALOG, Sql(request->databaseName), SQL_NTS),
                  SQL_HANDLE_DBC, connection->dbc))
        return;
    if (request->lockText && *request->lockText) {
        const wchar_t level = request->lockText[0];
        const SQLULEN isolation = level == L'0'   ? SQL_TXN_READ_UNCOMMITTED
                                  : level == L'1' ? SQL_TXN_READ_COMMITTED
                                  : level == L'2' ? SQL_TXN_REPEATABLE_READ
                                                  : SQL_TXN_SERIALIZABLE;
        Check(request,
              SQLSetConnectAttrW(connection->dbc, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(isolation), 0),
              SQL_HANDLE_DBC, connection->dbc);
    }
}

void CurrentUser(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    shr_DbSetText(request, &request->userName, connection->userName.c_str());
    request->result = reinterpret_cast<intptr_t>(request->userName);
}

void FillDialect(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    tagDBDialect& dialect = connection->dialect;
    const std::wstring quote = InfoText(connection->dbc, SQL_IDENTIFIER_QUOTE_CHAR);
    dialect.identifierQuote = quote.empty() || quote == L" " ? 0 : quote[0];
    const std::wstring separator = InfoText(connection->dbc, SQL_CATALOG_NAME_SEPARATOR);
    dialect.catalogSeparator = separator.empty() ? L'.' : separator[0];
    SQLUSMALLINT nameCase = 0;
    SQLGetInfoW(connection->dbc, SQL_IDENTIFIER_CASE, &nameCase, sizeof nameCase, nullptr);
    dialect.nameCase = nameCase == SQL_IC_UPPER       ? name_case::Upper
                       : nameCase == SQL_IC_LOWER     ? name_case::Lower
                       : nameCase == SQL_IC_SENSITIVE ? name_case::Exact
                                                      : name_case::Mixed;
    SQLUSMALLINT maxName = 0;
    SQLGetInfoW(connection->dbc, SQL_MAX_TABLE_NAME_LEN, &maxName, sizeof maxName, nullptr);
    dialect.maxNameLength = maxName;
    SQLUSMALLINT transactions = 0;
    SQLGetInfoW(connection->dbc, SQL_TXN_CAPABLE, &transactions, sizeof transactions, nullptr);
    dialect.transactions = transactions != SQL_TC_NONE;
    dialect.procedures = InfoText(connection->dbc, SQL_PROCEDURES) == L"Y" && !connection->sqlite;
    SQLUINTEGER outerJoins = 0;
    SQLGetInfoW(connection->dbc, SQL_OJ_CAPABILITIES, &outerJoins, sizeof outerJoins, nullptr);
    dialect.outerJoins = outerJoins != 0;
    dialect.catalogs = 0;
    dialect.checkOption = connection->postgres;
    CopyText(dialect.dbmsName, InfoText(connection->dbc, SQL_DBMS_NAME));
    CopyText(dialect.dbmsVersion, InfoText(connection->dbc, SQL_DBMS_VER));
    // The current database by the name the database lists it under: SQLite's driver gives its file instead of the
    // main database's name.
    CopyText(dialect.catalog,
             connection->sqlite ? std::wstring(L"main") : InfoText(connection->dbc, SQL_DATABASE_NAME));
    CopyText(dialect.user, connection->userName);
    if (connection->postgres) {
        Statement schema(connection);
        if (SQL_SUCCEEDED(SQLExecDirectW(schema.handle(), Sql(L"select current_schema()"), SQL_NTS))
            && SQL_SUCCEEDED(SQLFetch(schema.handle())))
            CopyText(dialect.schema, schema.Text(1));
        EndReadingTransaction(connection);
    }
    dialect.keywords = nullptr;
    if (request->requestCode == req::Dialect && request->data) {
        auto* out = reinterpret_cast<tagDBDialect*>(request->data);
        *out = dialect;
        out->keywords = HeapText(request, InfoText(connection->dbc, SQL_KEYWORDS));
    }
}

} // namespace kz::odbc
