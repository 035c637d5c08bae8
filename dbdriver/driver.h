#pragma once

// What the parts of the server database interface share: the client library's entries, the message queue, and the
// statement helpers that every request builds on.

#include "kz/clientlib/client_functions.h"
#include "kz/database/catalog.h"
#include "kz/database/connection.h"
#include "kz/database/request.h"
#include "kz/database/types.h"
#include "kz/dbdriver/exports.h"
#include "kz/shared/item_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace kz::qvj {

using db::tagDBConnection;
using db::tagDBRequest;

// The client library, loaded at the first connect and kept until the driver is unloaded; null before.
const cl::ClientFunctions* Client();
bool LoadClient();
void FreeClient();
void InitialiseLocks();
void DeleteLocks();
void InitialiseMessageLock();
void DeleteMessageLock();
HINSTANCE Module();

// The connection kind of the connection cache that this driver's connections are made by.
inline constexpr wchar_t kConnectionKind[] = L"CTLIB_110";
void RegisterConnector();

// What the cache's connections carry: the driver's handlers and, on the way back, the ones the connection had.
struct HandlerBlock {
    void* serverHandler;
    void* clientHandler;
    void* previousServer;
    void* previousClient;
};

// Messages: the queue that the handlers fill and a request empties into its errorCode and messageText.
void ReportPending(tagDBRequest* request);
// Drops the queued messages of the request's connection (or of this thread).
void DropPending(tagDBRequest* request);
bool HasPending(tagDBRequest* request);
// While set, the plan messages of request 98 on this thread are appended to the text.
void CollectPlan(std::wstring* text);
// Lines of a tracing DBMS ("trace ..."), or of errtrace for the statement lines.
void Trace(tagDBRequest* request, const std::wstring& text, bool statementLine = false);

// Whether a message of the connection said that its server end is gone (the client library's lost connection, or
// the server ending the session); such a connection is never given back to the cache for another user.
bool IsLost(const cl::Connection* connection);
// A dropped connection's lost mark and queued messages go with it: the client library may place the next connection
// where it was, which must not inherit them.
void ForgetConnection(const cl::Connection* connection);

// The request's own failure: errorCode 999 and the text.
void Fail(tagDBRequest* request, const std::wstring& text);
void FailWith(tagDBRequest* request, UINT textId);
void SetMessage(tagDBRequest* request, std::wstring_view text);

inline cl::Connection* ClientConnection(const tagDBRequest* request)
{
    return static_cast<cl::Connection*>(request->clientConnection);
}
inline cl::Command* PendingCommand(const tagDBRequest* request)
{
    return request->connection ? static_cast<cl::Command*>(request->connection->pendingCommand) : nullptr;
}

// Statements (statements.cpp)
void ExecuteImmediate(tagDBRequest* request);
// Runs a statement that returns no rows the caller wants; errorCode says how it went. withTrace false for
// statements that carry a password.
void ExecuteNonSelect(tagDBRequest* request, const std::wstring& text, bool withTrace = true);
// Data definition: run, or kept for the caller when the request only logs it; false after a failure (reported).
bool RunDefinition(tagDBRequest* request, const std::wstring& text);
cl::RetCode ResultsStep(tagDBRequest* request, cl::Command* command, int32_t* resultType);
int32_t ReadReturnStatus(tagDBRequest* request, cl::Command* command);
// Keeps the number of rows that the command's last statement touched in the connection, on the end of that statement.
void KeepRowCount(tagDBConnection* connection, cl::Command* command);
void ClosePending(tagDBRequest* request);
void PrepareAndDescribe(tagDBRequest* request);
void PrepareWithParameters(tagDBRequest* request);
void BindParameters(tagDBRequest* request);
void ExecutePrepared(tagDBRequest* request);
void ClosePrepared(tagDBRequest* request);
void StatementWithParameters(tagDBRequest* request);
void RowsAffected(tagDBRequest* request);
void ResultColumnCount(tagDBRequest* request);
void NextResultSet(tagDBRequest* request);
void ResultSetByNumber(tagDBRequest* request);
void FormatsOnly(tagDBRequest* request);
void ServerDateTime(tagDBRequest* request);
void TextResult(tagDBRequest* request);
void ShowPlan(tagDBRequest* request);
void LastTimestamp(tagDBRequest* request);

// Values that a statement names "@name" and the server takes apart from its text, each a text.
struct TextParameter {
    const wchar_t* name;
    std::wstring value;
};
using TextParameters = std::vector<TextParameter>;

// Runs a query and hands each row's first columns to the callback as texts; false when it failed (reported).
bool QueryRows(tagDBRequest* request, const std::wstring& text, int columns,
               void (*onRow)(void* context, const std::wstring* values, const bool* nulls), void* context,
               const TextParameters& parameters = {});

// The rows of a catalog query, each value a text, with the nulls beside them.
struct Rows {
    explicit Rows(int count) : columns(count) {}
    std::vector<std::vector<std::wstring>> values;
    std::vector<std::vector<bool>> nulls;
    int columns;
};
bool Select(tagDBRequest* request, const std::wstring& text, Rows& rows, const TextParameters& parameters = {});

// An argument of a catalog procedure: a text (width: the bytes the server's parameter takes) or an integer of 32
// bits, or of 16 when isSmall.
struct ProcedureArgument {
    std::wstring text;
    bool null = false;
    bool isNumber = false;
    bool isSmall = false;
    int32_t number = 0;
    int32_t width = 31;
};
using ProcedureArguments = std::vector<ProcedureArgument>;
// Calls the procedure as a remote procedure with its arguments in order; its rows as Select gives them, its return
// status into *status when given. False when it failed (reported).
// A language command that calls a procedure: its rows, and its return status into *status.
bool CallStatement(tagDBRequest* request, const std::wstring& text, Rows& rows, int32_t* status);
bool CallProcedure(tagDBRequest* request, const std::wstring& name, const ProcedureArguments& arguments, Rows& rows,
                   int32_t* status = nullptr);

// Fetch (fetch.cpp)
void DescribeResult(tagDBRequest* request);
void BindColumns(tagDBRequest* request);
void FetchNext(tagDBRequest* request);
// What the fetch keeps for a connection record goes with the record.
void ForgetFetch(const tagDBConnection* connection);
void SelectInfo(tagDBRequest* request);
void BindSelectBuffer(tagDBRequest* request);
void FetchSelectBuffer(tagDBRequest* request);
void DateTimeLiteral(tagDBRequest* request);
void BinaryText(tagDBRequest* request);
void CrackDate(tagDBRequest* request, const cl::DateTimeValue& value, int32_t clientType, void* target);
std::wstring HexText(const uint8_t* bytes, size_t count);

// Connections (connection.cpp)
void Connect(tagDBRequest* request);
void Disconnect(tagDBRequest* request);
void UseDatabase(tagDBRequest* request);
void Commit(tagDBRequest* request);
void Rollback(tagDBRequest* request);
void BeginTransaction(tagDBRequest* request);
void CurrentUser(tagDBRequest* request);
void AttachConnection(tagDBRequest* request);
void ReapplyParameters(tagDBRequest* request);
void QuoteQualifiedName(tagDBRequest* request);
tagDBConnection* CreateConnectionRecord(tagDBRequest* request);
void FreeConnectionRecord(tagDBRequest* request);

// The table and column catalog (catalog.cpp), over the catalog views installed on first use.
bool EnsureCatalog(tagDBRequest* request);
void ForgetCatalog(const tagDBConnection* connection);
int32_t ObjectId(tagDBRequest* request, const std::wstring& name, const wchar_t* owner);
void ObjectIdRequest(tagDBRequest* request);
void CheckIdentifier(tagDBRequest* request);
bool IsAttributeTable(const wchar_t* table, const wchar_t* owner);
void IsAttributeTableRequest(tagDBRequest* request);
bool IsAttributeColumn(const wchar_t* column, const wchar_t* table, const wchar_t* owner);
void IsAttributeColumnRequest(tagDBRequest* request);
void ListTables(tagDBRequest* request);
void ReadColumns(tagDBRequest* request);

// The data type table (data_types.cpp).
void TypeDeclaration(tagDBRequest* request);
void TypeFromNative(tagDBRequest* request);
void TypeAnswer(tagDBRequest* request);
int TypeOfRuntime(const tagDBRequest* request, int runtimeType);
// The declaration of a server type number with its length, or for decimals its precision and scale; empty for a
// type the table does not know.
std::wstring DeclarationOfNative(const tagDBRequest* request, int nativeType, int length, int precision, int scale);
void DataTypeList(tagDBRequest* request);

// Keys and indexes (keys.cpp).
void PrimaryKey(tagDBRequest* request);
void HasPrimaryKey(tagDBRequest* request);
void PrimaryKeyColumns(tagDBRequest* request);
// Request 61's first step alone: the columns of the primary key, nothing standing for it.
void PrimaryKeyIndexColumns(tagDBRequest* request);
void Indexes(tagDBRequest* request);
void ForeignKeys(tagDBRequest* request);
void ReferencingTables(tagDBRequest* request);

// The attribute tables (attributes.cpp).
bool AttributesWanted(const tagDBRequest* request, const db::tagDBTableInfo* table);
void ReadAttributesOf(tagDBRequest* request, db::tagDBTableInfo* table, ItemList* columns);
void ReadTableAttributesOf(tagDBRequest* request, db::tagDBTableInfo* table);
void ReadColumnAttributesOf(tagDBRequest* request, const db::tagDBTableInfo* table, ItemList* columns);
void EnsureAttributeTables(tagDBRequest* request);
void WriteAttributes(tagDBRequest* request);
void DeleteAttributes(tagDBRequest* request);
void ColumnAttributes(tagDBRequest* request);
void TableWithAttributes(tagDBRequest* request);
void ReadAttributesRequest(tagDBRequest* request);
void RemoveOrphanAttributes(tagDBRequest* request);

// Conditions of a clause and outer-join conditions (conditions.cpp).
void ParseConditions(tagDBRequest* request);
void OuterJoinText(tagDBRequest* request);

// Triggers (triggers.cpp) and web services (web_services.cpp).
void TriggerList(tagDBRequest* request);
void TriggerText(tagDBRequest* request);
void DropTrigger(tagDBRequest* request);
void WebServiceProcedures(tagDBRequest* request);
void WebServiceToggle(tagDBRequest* request);

// Formats, rules and edit styles (edit_styles.cpp).
void ReadEditStyleTable(tagDBRequest* request);
void SaveEditStyle(tagDBRequest* request);
void DeleteEditStyle(tagDBRequest* request);

// The table definition writer (table_definition.cpp): the codes the entry does not route itself.
void TableDefinitionRequest(tagDBRequest* request);

// The procedure catalog (procedure_catalog.cpp).
void ProcedureList(tagDBRequest* request);
void ProcedureText(tagDBRequest* request);
void ProcedureArgumentList(tagDBRequest* request);
void ViewText(tagDBRequest* request);
void DatabaseList(tagDBRequest* request);

// Procedure calls with output parameters or a status variable (call_batch.cpp): the text to send for a call, the
// batch that declares and assigns its variables when it needs one.
std::wstring CallBatch(tagDBRequest* request, std::wstring_view call);

// Procedures (procedures.cpp)
void RemoteProcedureCall(tagDBRequest* request);
void LastIdentity(tagDBRequest* request);

// Blobs (blobs.cpp)
void ReadBlob(tagDBRequest* request);
void WriteBlob(tagDBRequest* request);

// Names and texts put into statements: a plain name as it is, any other in double quotes with its quotes doubled;
// a text between apostrophes with its apostrophes doubled.
// The owner of the attribute tables as statements name it: in double quotes while identifiers are delimited.
std::wstring CatalogOwner(const tagDBRequest* request);
std::wstring QuoteName(std::wstring_view name);
std::wstring QuoteOwnerName(std::wstring_view owner, std::wstring_view name);
std::wstring QuoteText(std::wstring_view text);

} // namespace kz::qvj
