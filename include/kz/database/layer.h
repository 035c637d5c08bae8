#pragma once

// The database layer of the shared utilities: transaction records, the one request path, and what painters, the
// compiler and running applications ask of a connection. A record connects by request Connect through the driver its
// dbmsName names ("ODBC" is the platform's ODBC driver); every other request goes to that driver, except those the
// layer answers itself (request_codes.h). Every function reports through the record: errorCode, outcomeCode and
// messageText, and answers errorCode.

#include "kz/database/catalog.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"

namespace kz::db {

// A new record on the heap, not connected. Texts set into it later are copies on the same heap (shr_StrDup).
KZ_API tagDBRequest* shr_DbRequestCreate(Heap* heap);
// Disconnects when connected, then frees the record with its texts and everything the layer keeps for it.
KZ_API void shr_DbRequestFree(tagDBRequest* request);
// Sets one of the record's text fields to a heap copy, freeing the old one. Null clears it.
KZ_API void shr_DbSetText(tagDBRequest* request, wchar_t** field, const wchar_t* text);

// Loads the driver that a DBMS names, as Connect does: "ODBC" is kzodb170.dll, another DBMS "Xyz..." kzxyz170.dll,
// a leading "trace " or "tra " aside; from this library's folder, then the search path. Null when there is none; the
// caller frees it (FreeLibrary).
KZ_API HMODULE shr_DbDriverLoad(const wchar_t* dbms);

// Runs the request whose code and inputs the caller put into the record.
KZ_API int shr_DbRequest(tagDBRequest* request);
// The same for catalog requests; the layer keeps the connection's dialect up to date first.
KZ_API int shr_DbDescribeRequest(tagDBRequest* request);

// A second record connected like the first: for a blob read beside a pending result, or another database.
// flags is the first record's listingMode.
KZ_API int shr_DbConnectCopy(const wchar_t* dbms, Heap* heap, const wchar_t* serverName, const wchar_t* logId,
                             const wchar_t* logPass, const wchar_t* dbParm, int flags, tagDBRequest** copy);
KZ_API int shr_DbUseDatabase(tagDBRequest* request, const wchar_t* database, const wchar_t* userName, int blobWord,
                             const wchar_t* lockText);
KZ_API void shr_DbDisconnectFree(tagDBRequest* request);

// Transactions and statements
KZ_API int shr_DbBegin(tagDBRequest* request);
KZ_API int shr_DbCommit(tagDBRequest* request);
// Runs one statement at once.
KZ_API int shr_DbExecSql(tagDBRequest* request, const wchar_t* text);
// Runs a text of several statements, one after another, stopping at the first failure. Statements end at ";" or at
// a line that holds only "go", outside quotes and comments.
KZ_API int shr_DbRunSqlText(tagDBRequest* request, const wchar_t* text);
// Prepares a statement without running it: a wrong statement is refused with the database's message.
KZ_API int shr_DbExecSqlEx(tagDBRequest* request, const wchar_t* text, int flags);
// Describes the prepared statement's result into the record's columnList (and *columns when not null).
KZ_API int shr_DbDescribeResult(tagDBRequest* request, int flags, ItemList** columns);
// Runs the prepared statement; a select leaves its rows to fetch (request FetchNext).
KZ_API int shr_DbExecute(tagDBRequest* request);
KZ_API int shr_DbCloseStatement(tagDBRequest* request);
inline int shr_DbStatementClose(tagDBRequest* request)
{
    return shr_DbCloseStatement(request);
}
// A driver's entry in the product's list of installed database interfaces, by its id, with its description; and
// its removal (S_OK when it was not there).
KZ_API HRESULT shr_RegisterInterface(const wchar_t* id, const wchar_t* description);
KZ_API HRESULT shr_UnregisterInterface(const wchar_t* id);
// Closes what is pending and forgets the described columns, so that the next statement starts clean.
KZ_API void shr_DbStatementReset(tagDBRequest* request);
// Drops the statements that a Log Only run collected in loggedStatements.
KZ_API void shr_DbLogClear(tagDBRequest* request);
// Keeps a statement of a Log Only run in loggedStatements, for the caller to show or run later.
KZ_API void shr_DbLogStatement(tagDBRequest* request, const wchar_t* text);

// Catalog
// The connection's tables and views; the caller frees the list with shr_DbTableListFree.
KZ_API int shr_DbTableListLoad(ItemList** tables, tagDBRequest* request);
// Frees the list, its table records with their columns, keys and texts.
KZ_API void shr_DbTableListFree(Heap* heap, ItemList* tables);
namespace describe {
constexpr int Columns = 0x1;
constexpr int Keys = 0x2; // primary key, indexes and foreign keys
constexpr int All = Columns | Keys;
} // namespace describe
// Fills the table record's column list, primary key, indexes and foreign keys; what = 1 asks for all of them.
KZ_API int shr_DbTableDescribe(tagDBRequest* request, tagDBTableInfo* table, int what);
// The table named "name", "owner.name" or "catalog.owner.name", described; null when there is none. The layer owns
// it: it lives until shr_DbRequestFree.
KZ_API tagDBTableInfo* shr_DbTableFind(tagDBRequest* request, const wchar_t* qualifiedName);
// The foreign keys of other tables that refer to this one, kept in the record's referencingKeys.
KZ_API ItemList* shr_DbTableReferencing(tagDBRequest* request, tagDBTableInfo* table);
// Hands back a text or block that a catalog answer gave the caller.
KZ_API void shr_DbTableFilter(tagDBRequest* request, void* answer);
// Frees a list of texts that the layer handed out, and the texts.
KZ_API void shr_DbTextListFree(tagDBRequest* request, ItemList* texts);
// Frees any list or record that the layer handed out (type list, condition list, column list), with its texts.
KZ_API void shr_DbObjectFree(tagDBRequest* request, void* object);
// Frees a list of procedure records and the records.
KZ_API void shr_DbResultFree(tagDBRequest* request, ItemList** procedures);

// Procedures
inline constexpr int kProcedureNameLength = 129;
struct tagDBProcedure {
    wchar_t name[kProcedureNameLength]; // as shown: "owner.name" when not the user's own, with ";n" for an overload
    wchar_t* owner;
    wchar_t* realName;     // the database's own name
    int32_t overload;      // 1 when there is only one
    int32_t kind;          // proc_kind
    tagDBProcedure* alias; // the record this one stands for, or null
    // Where the driver's catalog entry of the procedure said: its object id (0 when not known) and its location
    // (1 the database in use, 2 and 3 the system databases; 0 when not known).
    int32_t objectId;
    int32_t location;
    int32_t isSystem; // nonzero for one of the system's own procedures
};
namespace proc_kind {
constexpr int Procedure = 1;
constexpr int Function = 2;
constexpr int Any = 3;
} // namespace proc_kind
KZ_API int shr_DbProcedureList(tagDBRequest* request, ItemList** procedures, int kind);
// Items are tagDBColumnInfo: name, runtime type, length, scale, isOutput; with the request's describeFlag the
// routine's result comes first, numbered 0.
KZ_API int shr_DbProcedureParams(tagDBRequest* request, const tagDBProcedure* procedure, ItemList** params);
// A heap text the caller frees (shr_MemFree on the record's heap); null when the database has none.
KZ_API wchar_t* shr_DbProcedureRealName(tagDBRequest* request, const wchar_t* owner, const tagDBProcedure* procedure);
KZ_API int shr_DbProcedureText(tagDBRequest* request, const tagDBProcedure* procedure, wchar_t** text);
// Gives a parameter list of a bind request back to the layer; *data is cleared.
KZ_API void shr_DbParamListDone(tagDBRequest* request, intptr_t* data);

// Database parameters: the keywords of dbParmText, "Key=Value,Key='quoted value'".
struct tagDBParm {
    wchar_t* name;
    wchar_t* value; // without its quotes
    int32_t number; // the value as a number, or a flag: 1 for "yes", "true", "1"; 0 otherwise
};
KZ_API int shr_DbParmParse(tagDBRequest* request, ItemList** parms);
KZ_API void shr_DbParmFree(tagDBRequest* request, ItemList** parms);
// Case-insensitive; FALSE when the keyword is absent.
KZ_API BOOL shr_DbParmGet(tagDBRequest* request, ItemList* parms, const wchar_t* keyword, tagDBParm** entry);
// Replaces or adds the keyword in dbParmText; an empty value removes it.
KZ_API int shr_DbParmSet(tagDBRequest* request, const wchar_t* keyword, const wchar_t* value);
KZ_API int shr_DbParmValueToInt(const tagDBParm* entry);

// The connection's dialect (names, quoting, literals): request Dialect fills it, shr_DbSyntaxInit keeps it in the
// record's syntaxInfo. A driver that does not answer leaves the defaults: '"' quotes names, nothing folds.
namespace name_case {
constexpr int32_t Mixed = 0; // unquoted names keep their case and compare without regard to it
constexpr int32_t Upper = 1; // unquoted names fold to upper case
constexpr int32_t Lower = 2; // unquoted names fold to lower case
constexpr int32_t Exact = 3; // unquoted names keep their case and compare exactly
} // namespace name_case
struct tagDBDialect {
    wchar_t identifierQuote; // 0 when names cannot be quoted
    wchar_t catalogSeparator;
    int32_t nameCase;
    int32_t maxNameLength; // 0 no limit known
    int32_t transactions;
    int32_t procedures;
    int32_t outerJoins;
    int32_t catalogs;     // names may carry a catalog part
    int32_t checkOption;  // views take a check option
    wchar_t dbmsName[64]; // of the database behind the driver
    wchar_t dbmsVersion[32];
    wchar_t catalog[kNameLength]; // the database the connection uses
    wchar_t schema[kNameLength];  // the owner of the user's own tables
    wchar_t user[kNameLength];
    wchar_t* keywords; // the database's own keywords beside the standard ones, comma-separated, on the heap
};
KZ_API int shr_DbSyntaxInit(tagDBRequest* request);
// A number written in the connection's number syntax; a heap text the caller frees.
KZ_API wchar_t* shr_DbNumberLiteral(tagDBRequest* request, const wchar_t* number);
// A fetched value as text (dates, times, decimals, binary as hex); a heap text the caller frees.
KZ_API int shr_DbValueToText(tagDBRequest* request, const void* value, int runtimeType, wchar_t** text);
// The room a fetched value of the column's runtime type takes in its data buffer, for the drivers that fill it.
KZ_API int shr_DbValueBytes(const tagDBColumnInfo* column);
// A copy of a column record on the heap with texts of its own; it points at no table, buffer or indicator.
KZ_API tagDBColumnInfo* shr_DbColumnCopy(Heap* heap, const tagDBColumnInfo* column);
// "-123.4500" or "1.5E3" into the runtime's decimal, every digit kept; FALSE when it is no number or does not fit.
KZ_API BOOL shr_DbDecimalFromText(const wchar_t* text, tagDBDecimal* value);

// One outer join of a FROM clause.
struct tagDBOuterJoin {
    const wchar_t* left; // "table.column"
    const wchar_t* right;
    const wchar_t* op;
    const wchar_t* preserved; // the column of the side whose rows are all kept: left or right
    const wchar_t* leftTable; // as written in FROM
    const wchar_t* rightTable;
    const wchar_t* leftAlias; // or null
    const wchar_t* rightAlias;
};
// The FROM text of the joins in the connection's outer-join syntax; a heap text the caller frees.
KZ_API int shr_DbOuterJoinText(tagDBRequest* request, const tagDBOuterJoin* joins, int count, int version,
                               wchar_t** fromText);

// The capability record of request Capabilities: sixteen-bit values.
inline constexpr int kCapabilityWords = 12;

} // namespace kz::db
