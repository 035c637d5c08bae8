#pragma once

// The database site of a connection: what the painters ask about the database behind it without building requests.
// The transaction record's siteObject answers it (QueryInterface). Slot numbers count IUnknown's three operations,
// so that callers that address the table by slot find the same operations: GetProperty is slot 25, the last
// message's number and text slots 18 and 19.

#include "kz/database/catalog.h"
#include "kz/database/request.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "kz/shared/string_object.h"

namespace kz::db {

// The names of GetName.
namespace site_name {
constexpr int Catalog = 1;    // the database (catalog) the connection uses
constexpr int Owner = 2;      // the schema or owner whose tables are the user's own
constexpr int DataSource = 3; // the profile or data source name
constexpr int User = 4;       // the connected user
} // namespace site_name

// Numbered properties of GetProperty; an unknown number answers 0 and S_FALSE.
namespace site_property {
constexpr int Unions = 77;
constexpr int ViewCheckOption = 78;
constexpr int Holdlock = 79;
constexpr int MultiTableDml = 83;
constexpr int ExecuteDdlDirectly = 100; // run data definition text as it is written
// A new view's attributes are written to the catalog; DBParm's ViewCatalog ("No" turns it off), else yes.
constexpr int ViewCatalog = 103;
constexpr int CaseSensitiveNames = 101;
constexpr int MaxNameLength = 122;
constexpr int Transactions = 132; // data definition runs inside a transaction
constexpr int Catalogs = 135;     // names may carry a catalog part
constexpr int CatalogInTitle = 187;
constexpr int OwnerAlwaysWritten = 239;
constexpr int OData = 284;
constexpr int SingleStatement = 337; // the data source takes one statement per call
constexpr int TakesFirst = 384;
constexpr int TakesTop = 385;
} // namespace site_property

} // namespace kz::db

namespace kz {

struct IKZ_DBSite : IUnknown {
    // 3
    virtual HRESULT KZ_CALL GetName(int which, IKZ_String** name) = 0;
    // The name as the database takes it: quoted by its rules when it is not a plain identifier or is a keyword,
    // embedded quotes doubled. A plain name comes back as it is.
    virtual HRESULT KZ_CALL QuoteName(const wchar_t* name, IKZ_String** quoted) = 0;
    // owner, table and column, each quoted when needed and joined with periods; empty parts are left out.
    virtual HRESULT KZ_CALL QuoteQualifiedName(const wchar_t* owner, const wchar_t* table, const wchar_t* column,
                                               IKZ_String** quoted) = 0;
    // A name the database can take as an identifier once quoted: not empty, not too long, no terminator inside.
    // plainOnly asks for a name that needs no quotes.
    virtual HRESULT KZ_CALL CheckName(const wchar_t* name, BOOL plainOnly, BOOL* valid) = 0;
    // A text between apostrophes with its apostrophes doubled.
    virtual HRESULT KZ_CALL QuoteText(const wchar_t* text, IKZ_String** literal) = 0;
    // 8: the function templates the database offers ("upper( )"), a list of heap texts the site keeps.
    virtual HRESULT KZ_CALL GetFunctions(ItemList** functions) = 0;
    // The connection's tables (db::tagDBTableInfo), kept by the site until Refresh.
    virtual HRESULT KZ_CALL GetTables(ItemList** tables) = 0;
    // A table by name, described; S_FALSE and null when there is none.
    virtual HRESULT KZ_CALL FindTable(const wchar_t* owner, const wchar_t* name, db::tagDBTableInfo** table) = 0;
    // Drops what the site keeps, so that the next answer reads the database again.
    virtual HRESULT KZ_CALL Refresh() = 0;
    virtual HRESULT KZ_CALL IsKeyword(const wchar_t* word, BOOL* keyword) = 0;
    // 13: a date, time or datetime (runtime type) as a literal of the database.
    virtual HRESULT KZ_CALL FormatDateLiteral(const db::tagDBDateTime* value, int runtimeType,
                                              IKZ_String** literal) = 0;
    virtual HRESULT KZ_CALL FormatNumberLiteral(const wchar_t* number, IKZ_String** literal) = 0;
    // The transaction record of the connection (borrowed).
    virtual HRESULT KZ_CALL GetRequest(db::tagDBRequest** request) = 0;
    virtual HRESULT KZ_CALL GetDbms(IKZ_String** dbms) = 0;
    // The data types of the database (tagDBTypeEntry), kept by the site.
    virtual HRESULT KZ_CALL GetTypes(ItemList** types) = 0;
    // 18, 19: the last message of the site or of its connection, 0 and empty when there is none.
    virtual HRESULT KZ_CALL GetLastErrorNumber(int* number) = 0;
    virtual HRESULT KZ_CALL GetLastErrorText(IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL SetLastError(int number, const wchar_t* text) = 0;
    virtual HRESULT KZ_CALL ClearLastError() = 0;
    // The catalogs (databases) of the server, heap texts the site keeps; empty when the database has one.
    virtual HRESULT KZ_CALL GetCatalogs(ItemList** catalogs) = 0;
    // The identifier quote character of the database, 0 when it has none.
    virtual HRESULT KZ_CALL GetQuoteChar(wchar_t* quote) = 0;
    // Checks a statement without running it: S_OK when the database accepts it, S_FALSE with the last error set.
    virtual HRESULT KZ_CALL CheckStatement(const wchar_t* text) = 0;
    // 25: reserved must be 0.
    virtual HRESULT KZ_CALL GetProperty(int reserved, int number, int* value) = 0;
};
KZ_INTERFACE_ID(IKZ_DBSite, "{A1D933DB-BF49-43DA-B1CC-0ACCB15DFA57}")

} // namespace kz
