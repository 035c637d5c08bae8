#pragma once

// The ODBC driver's state of one connection, which the transaction record's clientConnection points to while
// connected, and the helpers that its requests share.

#include "kz/database/layer.h"
#include "kz/shared/memory.h"

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz::odbc {

using db::tagDBRequest;

inline SQLWCHAR* Sql(const wchar_t* text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<wchar_t*>(text));
}

// How one result column travels from ODBC into the caller's buffer.
struct Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    bool fetchWhole = false; // Text and Blob: read with SQLGetData after each fetch
    bool binary = false;
    bool late = false; // read with SQLGetData, because a column read whole comes before it
    std::vector<unsigned char> staging;
    SQLLEN indicator = 0;
};

struct Connection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;

    // The statement of Prepare, PrepareWithParameters and their results.
    SQLHSTMT statement = SQL_NULL_HSTMT;
    std::wstring statementText;
    bool prepared = false;
    bool executed = false;
    bool hasResult = false;
    bool bound = false;
    std::vector<Binding> bindings;
    // The columns that the bindings are for, and the list they came from, so that a row need not walk the list.
    std::vector<db::tagDBColumnInfo*> boundColumns;
    const void* boundList = nullptr;
    void* ownColumns = nullptr;     // the column list that DescribeResult made last
    std::vector<void*> wholeValues; // the blocks of the last fetched row's Text and Blob values
    std::vector<std::vector<unsigned char>> parameters;
    std::vector<SQLLEN> parameterIndicators;
    SQLLEN rowCount = 0;

    bool autoCommit = true;
    bool written = false; // a statement that may have changed data ran since the transaction began
    bool lost = false;    // a request found the server's end of the connection gone: nothing after it is stored

    db::tagDBDialect dialect{};
    bool sqlite = false;
    bool postgres = false;
    std::wstring userName;

    // Object ids: ODBC has none, so the driver numbers the tables it is asked about.
    std::map<std::wstring, int> objectIds;
};

inline Connection* ConnectionOf(tagDBRequest* request)
{
    return static_cast<Connection*>(request->clientConnection);
}

// Outcomes
void Fail(tagDBRequest* request, const std::wstring& message);
// Takes the diagnostics of a failed call: every record's text, and the first native number as errorCode.
void FailFrom(tagDBRequest* request, SQLSMALLINT handleType, SQLHANDLE handle, const wchar_t* what = nullptr);
bool Check(tagDBRequest* request, SQLRETURN result, SQLSMALLINT handleType, SQLHANDLE handle);
// Whether the server's end of the connection is gone, as ODBC last found it.
bool IsDead(const Connection* connection);
// What a request on a connection that was lost answers, with the message of the failure that found it.
extern const wchar_t kConnectionLostText[];

// Texts on the request's heap
wchar_t* HeapText(tagDBRequest* request, std::wstring_view text);
template <typename T>
T* HeapRecord(tagDBRequest* request)
{
    return static_cast<T*>(shr_MemAlloc(request->heap, sizeof(T)));
}
ItemList* NewList(tagDBRequest* request);

// A fresh statement handle, freed by the owner.
class Statement {
public:
    explicit Statement(Connection* connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SQLHSTMT handle() const { return m_handle; }
    std::wstring Text(SQLUSMALLINT column) const;
    std::optional<long long> Number(SQLUSMALLINT column) const;

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// Catalog patterns take the name as it is, with the escape character before each wildcard.
std::wstring PatternOf(const Connection* connection, std::wstring_view name);

// Ends a transaction that only read, so that a reader holds no locks between requests.
void EndReadingTransaction(Connection* connection);

// Type codes and runtime types of a database type, from its ODBC type and its name ("NUMERIC(9,2)", "int8").
struct TypeOf {
    int typeCode;
    int runtimeType;
    int length;
    int scale;
    bool lengthInType;
};
TypeOf MapType(SQLSMALLINT sqlType, std::wstring_view typeName, long long columnSize, int decimalDigits);
bool IsCharacterType(int runtimeType);

// Requests
void Connect(tagDBRequest* request);
void Disconnect(tagDBRequest* request);
void EndTransaction(tagDBRequest* request, bool commit);
void BeginTransaction(tagDBRequest* request);
void ExecuteImmediate(tagDBRequest* request);
void Prepare(tagDBRequest* request);
void PrepareWithParameters(tagDBRequest* request);
void BindParameters(tagDBRequest* request);
void ExecutePrepared(tagDBRequest* request);
void DescribeResult(tagDBRequest* request);
void BindColumns(tagDBRequest* request);
void FetchNext(tagDBRequest* request);
void CloseStatement(tagDBRequest* request);
void Cancel(tagDBRequest* request);
void ResultColumnCount(tagDBRequest* request);

void ListTables(tagDBRequest* request, bool byName);
void Columns(tagDBRequest* request);
void ObjectId(tagDBRequest* request);
void Indexes(tagDBRequest* request);
void PrimaryKeyColumns(tagDBRequest* request);
void PrimaryKey(tagDBRequest* request);
void HasPrimaryKey(tagDBRequest* request);
void ForeignKeys(tagDBRequest* request, bool referencing);
void DataTypes(tagDBRequest* request);
void ProcedureList(tagDBRequest* request);
void ProcedureArguments(tagDBRequest* request);
void ViewText(tagDBRequest* request);
void ReadAttributes(tagDBRequest* request);
// Catalog attributes: a table found by name with its comment (70), a column numbered in its table (64), and the
// comments written back (45).
void TableWithAttributes(tagDBRequest* request);
void ColumnAttributes(tagDBRequest* request);
void WriteAttributes(tagDBRequest* request);
// The display formats, validation rules or edit styles of the attribute tables (requests 89, 90, 215).
void ReadStyleTable(tagDBRequest* request);
void ProcedureText(tagDBRequest* request);
void DatabaseList(tagDBRequest* request);
void UseDatabase(tagDBRequest* request);
void FillDialect(tagDBRequest* request);
void CurrentUser(tagDBRequest* request);

} // namespace kz::odbc
