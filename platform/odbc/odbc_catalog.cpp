// The catalog through ODBC's catalog functions: tables, columns, keys, indexes, types and procedures.

#include "platform/odbc/odbc_connection.h"

#include "kz/database/edit_styles.h"
#include "kz/database/layer.h"
#include "kz/shared/hash_table.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>

namespace kz::odbc {
namespace {

using namespace db;

// ODBC takes a null for "any"; an empty text would ask for an empty name.
SQLWCHAR* OrAny(const std::wstring& text)
{
    // The pointer leads into the text itself, so the string must live until the ODBC call has
    // returned. A temporary that ends earlier will not do.
    return text.empty() ? nullptr : Sql(text.c_str());
}
// Goes with OrAny on the same text: a null pointer is passed with length 0, and a text with
// SQL_NTS, which has the driver look for the terminator.
SQLSMALLINT LengthOrAny(const std::wstring& text)
{
    return text.empty() ? 0 : SQL_NTS;
}

// A table or routine with the schema it belongs to. On SQLite the owner is the name of a database.
// An empty owner means that none was given, and the driver is then asked without one.
struct QualifiedName {
    std::wstring owner;
    std::wstring name;
};

// "owner.name", or a name with the request's owner.
QualifiedName NameOf(tagDBRequest* request, const wchar_t* text)
{
    // The last dot divides the text, so "a.b.c" gives the owner "a.b" and the name "c". Quotes are
    // not interpreted. An owner in the text wins over the request's own.
    QualifiedName qualified;
    std::wstring_view name = OrEmpty(text);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos) {
        qualified.owner = name.substr(0, dot);
        qualified.name = name.substr(dot + 1);
    } else {
        qualified.name = name;
        // An owner that begins with a blank counts as not given, like a null or empty one.
        if (request->ownerName && *request->ownerName && *request->ownerName != L' ')
            qualified.owner = request->ownerName;
    }
    return qualified;
}

// Takes owner and name as the record holds them. Nothing is split here, so a dot inside the
// table's name stays part of the name.
QualifiedName NameOf(const tagDBTableInfo* table)
{
    return {OrEmpty(table->owner), table->name};
}

// Gives a table a number that holds for this connection. The numbers are not the database's own:
// the first table asked about gets 1, the next new one 2, and a table asked about again keeps its
// number. Callers use 0 for "no id yet", so counting must not start there.
int ObjectIdFor(Connection* connection, const std::wstring& owner, const std::wstring& name)
{
    // The separator keeps owner "a" with name "bc" apart from owner "ab" with name "c", and lets
    // NameOfId take the key apart again.
    const std::wstring key = owner + L'\x1' + name;
    const auto found = connection->objectIds.find(key);
    if (found != connection->objectIds.end())
        return found->second;
    // The size of the map serves as the counter. Removing an entry would make a later table share
    // the number of an earlier one.
    const int id = int(connection->objectIds.size()) + 1;
    connection->objectIds.emplace(key, id);
    return id;
}

// The way back from ObjectIdFor, by a search through the map. The result points to out, or is null
// for a number that this connection has not given out, and out is then left as it was.
const QualifiedName* NameOfId(Connection* connection, int id, QualifiedName& out)
{
    for (const auto& [key, value] : connection->objectIds) {
        if (value == id) {
            const size_t separator = key.find(L'\x1');
            out = {key.substr(0, separator), key.substr(separator + 1)};
            return &out;
        }
    }
    return nullptr;
}

// Declared ahead because the functions for attached databases use these two before their
// definitions.
void NotFound(tagDBRequest* request, const std::wstring& name);
wchar_t* HeapTextOrNull(tagDBRequest* request, const std::wstring& text);

// SQLite names a table of a database attached to the connection as database.table, where other databases put the
// owner. The driver's catalog functions see the main database only: an attached one is read from its own schema.
std::vector<std::wstring> SqliteDatabases(Connection* connection)
{
    std::vector<std::wstring> names;
    Statement statement(connection);
    // A failure gives an empty list and no error on the request, so IsAttached then answers false
    // and the driver's catalog functions are used.
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement.handle(), Sql(L"pragma database_list"), SQL_NTS)))
        return names;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        std::wstring name = statement.Text(2);
        if (!name.empty() && !EqualsNoCase(name, L"temp"))
            names.push_back(std::move(name));
    }
    return names;
}

bool IsAttached(Connection* connection, const std::wstring& owner)
{
    if (!connection->sqlite || owner.empty() || EqualsNoCase(owner, L"main"))
        return false;
    const std::vector<std::wstring> names = SqliteDatabases(connection);
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) { return EqualsNoCase(name, owner); });
}

// Makes a name fit to stand in a statement where no parameter is allowed. A quote inside it is
// doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::wstring QuotedIdentifier(std::wstring_view name)
{
    std::wstring quoted = L"\"";
    for (const wchar_t c : name)
        quoted += c == L'"' ? std::wstring(L"\"\"") : std::wstring(1, c);
    return quoted + L"\"";
}

struct AttachedColumn {
    std::wstring name;
    std::wstring type;
    bool notNull = false;
    std::wstring defaultValue;
    int key = 0; // the place in the primary key, 0 outside it
};

// Reads the columns in the order of the table's definition. SQLite answers a table it does not
// know with no rows, not with an error, so an empty result may mean a missing table as well as a
// failed query.
std::vector<AttachedColumn> AttachedColumns(Connection* connection, const QualifiedName& table)
{
    std::vector<AttachedColumn> columns;
    Statement statement(connection);
    const std::wstring pragma =
        L"pragma " + QuotedIdentifier(table.owner) + L".table_info(" + QuotedIdentifier(table.name) + L")";
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement.handle(), Sql(pragma.c_str()), SQL_NTS)))
        return columns;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle())))
        columns.push_back({statement.Text(2), statement.Text(3), statement.Number(4).value_or(0) != 0,
                           statement.Text(5), int(statement.Number(6).value_or(0))});
    return columns;
}

// The ODBC type of a declared type by SQLite's rules of affinity.
SQLSMALLINT AffinityType(std::wstring_view declared)
{
    // The order of the tests matters, since the first match wins: "varchar(20)" is text and
    // "decimal(10,2)" falls through to numeric, while "floating point" is an integer, because
    // "point" contains "int", just as SQLite itself decides.
    if (FindNoCase(declared, L"int") != std::wstring::npos)
        return SQL_INTEGER;
    if (FindNoCase(declared, L"char") != std::wstring::npos || FindNoCase(declared, L"clob") != std::wstring::npos
        || FindNoCase(declared, L"text") != std::wstring::npos)
        return SQL_VARCHAR;
    // A column declared without a type has the same affinity as a blob.
    if (declared.empty() || FindNoCase(declared, L"blob") != std::wstring::npos)
        return SQL_LONGVARBINARY;
    if (FindNoCase(declared, L"real") != std::wstring::npos || FindNoCase(declared, L"floa") != std::wstring::npos
        || FindNoCase(declared, L"doub") != std::wstring::npos)
        return SQL_DOUBLE;
    return SQL_NUMERIC;
}

// The names of the primary key's columns in the order of the key, which may differ from that of
// the table. For a table (a, b) with the key (b, a), b has place 1 and a has place 2, so the
// result is b, a. A table without a key gives an empty list.
std::vector<std::wstring> AttachedKey(Connection* connection, const QualifiedName& table)
{
    std::vector<AttachedColumn> columns = AttachedColumns(connection, table);
    std::erase_if(columns, [](const AttachedColumn& column) { return column.key == 0; });
    std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    std::vector<std::wstring> names;
    for (AttachedColumn& column : columns)
        names.push_back(std::move(column.name));
    return names;
}

// Answers ListTables for an owner that is an attached database, reading that database's own schema
// table. It fills the same records as ListTables but has no remarks to give.
void AttachedTables(tagDBRequest* request, Connection* connection, const QualifiedName& wanted)
{
    Statement statement(connection);
    const std::wstring query = L"select name, type from " + QuotedIdentifier(wanted.owner)
                               + L".sqlite_master where type in ('table', 'view') order by name";
    if (!Check(request, SQLExecDirectW(statement.handle(), Sql(query.c_str()), SQL_NTS), SQL_HANDLE_STMT,
               statement.handle()))
        return;
    // An empty name or a lone "%" asks for the whole database. Another name must match in full, in
    // any case; wildcards inside it are not interpreted.
    const bool all = wanted.name.empty() || wanted.name == L"%";
    ItemList* list = nullptr;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring name = statement.Text(1);
        if (!all && !EqualsNoCase(name, wanted.name))
            continue;
        // The list is made at the first match, so a search that finds nothing answers 0 and not an
        // empty list.
        if (!list)
            list = NewList(request);
        auto* table = HeapRecord<tagDBTableInfo>(request);
        CopyText(table->name, name);
        table->owner = HeapText(request, wanted.owner);
        table->objectId = ObjectIdFor(connection, wanted.owner, name);
        table->isView = EqualsNoCase(statement.Text(2), L"view");
        // SQLite reserves the prefix "sqlite_" for its own tables, so such a table is marked as
        // internal and as a system table.
        table->isSystem = table->isInternal = StartsWithNoCase(name, L"sqlite_");
        shr_ListAppend(list, table);
    }
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// Answers Columns for a table of an attached database and must fill the records as Columns does.
// It also updates the caller's table record with the id and the number of columns.
void AttachedTableColumns(tagDBRequest* request, Connection* connection, tagDBTableInfo* table,
                          const QualifiedName& name)
{
    ItemList* list = nullptr;
    int number = 0;
    for (const AttachedColumn& described : AttachedColumns(connection, name)) {
        const TypeOf mapped = MapType(AffinityType(described.type), described.type, 0, 0);
        if (!list)
            list = NewList(request);
        auto* column = HeapRecord<tagDBColumnInfo>(request);
        column->name = HeapText(request, described.name);
        column->columnId = column->columnNumber = ++number;
        column->typeCode = mapped.typeCode;
        column->runtimeType = column->boundType = mapped.runtimeType;
        column->length = mapped.length;
        column->scale = mapped.scale;
        column->lengthInType = mapped.lengthInType;
        column->nulls = described.notNull ? nulls::NotNull : nulls::Allowed;
        column->defaultValue = HeapTextOrNull(request, described.defaultValue);
        column->nativeTypeName = HeapText(request, described.type);
        // The column points back to the caller's table record, which therefore has to live as long
        // as the list.
        column->table = table;
        column->isSystem = table->isSystem;
        CopyText(column->tableName, name.name);
        shr_ListAppend(list, column);
    }
    EndReadingTransaction(connection);
    // A table has at least one column, so no rows means that the table was not found or could not
    // be read.
    if (!list) {
        NotFound(request, name.owner + L"." + name.name);
        return;
    }
    // An id that the record already has is kept.
    if (!table->objectId)
        table->objectId = ObjectIdFor(connection, name.owner, name.name);
    table->columnCount = number;
    request->result = reinterpret_cast<intptr_t>(list);
}

// The table's column names in their order.
std::vector<std::wstring> ColumnNames(Connection* connection, const QualifiedName& table)
{
    // A failed query gives an empty list and leaves the request without an error. PositionOf then
    // answers 0 for each name looked up in it.
    std::vector<std::wstring> names;
    if (IsAttached(connection, table.owner)) {
        for (AttachedColumn& column : AttachedColumns(connection, table))
            names.push_back(std::move(column.name));
        return names;
    }
    Statement statement(connection);
    // SQLColumns takes the table name as a search pattern, in which "_" and "%" are wildcards, so
    // the name goes through PatternOf first. SQLPrimaryKeys and SQLStatistics take a plain name
    // and get it unchanged.
    const std::wstring pattern = PatternOf(connection, table.name);
    if (!SQL_SUCCEEDED(SQLColumnsW(statement.handle(), nullptr, 0, OrAny(table.owner), LengthOrAny(table.owner),
                                   Sql(pattern.c_str()), SQL_NTS, nullptr, 0)))
        return names;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle())))
        names.push_back(statement.Text(4));
    return names;
}

// 1-based positions of names among the columns, by name in any case; 0 when absent.
int PositionOf(const std::vector<std::wstring>& columns, std::wstring_view name)
{
    // Keys and indexes are stored as these positions. With the columns "id" and "Name", "name"
    // gives 2.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (EqualsNoCase(columns[i], name))
            return int(i + 1);
    }
    return 0;
}

// Works on lists whose records begin with the pointer to their name, since the item is read as the
// address of that pointer. A list of records laid out in another way must not be passed.
std::vector<std::wstring> NamesOfList(ItemList* list)
{
    std::vector<std::wstring> names;
    // The list itself remembers how far the walk has come, so one list must not be walked again
    // inside its own loop.
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
        const wchar_t* name = *static_cast<wchar_t**>(item);
        // A record without a name still adds an empty text, so that the positions of those after
        // it stay right.
        names.emplace_back(OrEmpty(name));
    }
    return names;
}

// The columns a key's positions refer to: the caller's list when it gave one, else the table's.
std::vector<std::wstring> ColumnsFor(Connection* connection, const tagDBTableInfo* table, ItemList* given,
                                     const QualifiedName& name)
{
    // A list that the caller holds is preferred because the positions must match the columns as
    // the caller numbers them. It also saves a query.
    if (given)
        return NamesOfList(given);
    if (table && table->columnList)
        return NamesOfList(static_cast<ItemList*>(table->columnList));
    return ColumnNames(connection, name);
}

// Gives the key's columns in key order, and the key's name when keyName is not null. For an
// attached database keyName is left as it was. A failed call looks the same as a table without a
// key: the list is empty and no error is set.
std::vector<std::wstring> PrimaryKeyNames(Connection* connection, const QualifiedName& table, std::wstring* keyName)
{
    if (IsAttached(connection, table.owner))
        return AttachedKey(connection, table);
    std::vector<std::pair<int, std::wstring>> columns;
    Statement statement(connection);
    if (SQL_SUCCEEDED(SQLPrimaryKeysW(statement.handle(), nullptr, 0, OrAny(table.owner), LengthOrAny(table.owner),
                                      Sql(table.name.c_str()), SQL_NTS))) {
        while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
            std::wstring column = statement.Text(4);
            const int sequence = int(statement.Number(5).value_or(0));
            // The key's name is repeated on each of its rows, so writing it again changes nothing.
            if (keyName)
                *keyName = statement.Text(6);
            columns.emplace_back(sequence, std::move(column));
        }
    }
    // Sorted here so that the result does not depend on the order in which the driver gives the
    // rows. Columns with no sequence number count as 0 and keep the driver's order among
    // themselves.
    std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::wstring> names;
    for (auto& column : columns)
        names.push_back(std::move(column.second));
    return names;
}

// One index, put together from the rows that SQLStatistics gives, one for each of its columns. The
// direction is that of the first column.
struct IndexRows {
    std::wstring name;
    bool unique = false;
    bool ascending = true;
    std::vector<std::wstring> columns;
};

// Reads the indexes of a table, unique or not. The list is empty when the call fails, and for a
// table of an attached database, which is not asked about.
std::vector<IndexRows> ReadIndexes(Connection* connection, const QualifiedName& table)
{
    std::vector<IndexRows> indexes;
    if (IsAttached(connection, table.owner))
        return indexes;
    Statement statement(connection);
    // SQL_QUICK lets the driver leave out row and page counts that it does not have at hand. They
    // are not used here.
    if (!SQL_SUCCEEDED(SQLStatisticsW(statement.handle(), nullptr, 0, OrAny(table.owner), LengthOrAny(table.owner),
                                      Sql(table.name.c_str()), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK)))
        return indexes;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        // A missing value counts as not unique, so that PrimaryKeyColumns does not take an index
        // for a key without evidence.
        const bool nonUnique = statement.Number(4).value_or(1) != 0;
        const std::wstring name = statement.Text(6);
        const int kind = int(statement.Number(7).value_or(0));
        const std::wstring column = statement.Text(9);
        const std::wstring order = statement.Text(10);
        // A row of table statistics describes the table and belongs to no index.
        if (kind == SQL_TABLE_STAT || name.empty())
            continue;
        // SQLStatistics gives the rows of an index one after the other, so a change of name starts
        // the next index. The rows (ix, a), (ix, b), (pk, id) become ix with a and b, and pk with
        // id.
        if (indexes.empty() || indexes.back().name != name)
            indexes.push_back({name, !nonUnique, order != L"D", {}});
        indexes.back().columns.push_back(column);
    }
    return indexes;
}

// Sets its own error code, by which a caller can tell a missing table from a statement that
// failed.
void NotFound(tagDBRequest* request, const std::wstring& name)
{
    request->errorCode = error::NotFound;
    CopyText(request->messageText, Format(L"Table %s was not found.", name));
}

// Keeps "none" apart from a text in the records: comments and defaults that are empty are stored
// as null.
wchar_t* HeapTextOrNull(tagDBRequest* request, const std::wstring& text)
{
    return text.empty() ? nullptr : HeapText(request, text);
}

// Starts a foreign key and empties the names collected for the one before. The earlier key must
// have gone through FinishForeignKey by then, or its referenced columns are lost.
tagDBForeignKeyInfo* NewForeignKey(tagDBRequest* request, std::vector<std::wstring>& referenced)
{
    auto* key = HeapRecord<tagDBForeignKeyInfo>(request);
    referenced.clear();
    return key;
}

// Stores the collected names with the key, in the same order as its columns. They are copied to
// the request's heap because the caller reuses the vector for the next key. If the array cannot be
// allocated, the key gets a null in its place.
void FinishForeignKey(tagDBRequest* request, tagDBForeignKeyInfo* key, const std::vector<std::wstring>& referenced)
{
    auto** names = static_cast<wchar_t**>(shr_MemAlloc(request->heap, sizeof(wchar_t*) * (referenced.size() + 1)));
    for (size_t i = 0; names && i < referenced.size(); ++i)
        names[i] = HeapText(request, referenced[i]);
    key->referencedColumns = names;
}

// The table record that a request names in data; a request without one fails.
tagDBTableInfo* TableOf(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table)
        Fail(request, Format(L"Request %d needs a table record.", request->requestCode));
    return table;
}

// Runs a query whose parameters are texts, bound, never pasted into it.
SQLRETURN RunWithTexts(Statement& statement, const wchar_t* query, std::initializer_list<const std::wstring*> texts)
{
    // Binding stores the address of the length, which ODBC reads when the statement runs, so the
    // variable has to outlive the loop. The same goes for the texts: callers must keep them until
    // this function returns.
    static SQLLEN terminated = SQL_NTS;
    SQLUSMALLINT number = 0;
    // The texts fill the question marks of the query from left to right and must be as many as
    // those. The + 1 keeps the column size above 0 for an empty text, a size that a driver may
    // refuse.
    for (const std::wstring* text : texts)
        SQLBindParameter(statement.handle(), ++number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, text->size() + 1, 0,
                         Sql(text->c_str()), 0, &terminated);
    return SQLExecDirectW(statement.handle(), Sql(query), SQL_NTS);
}

} // namespace

// Lists tables and views, either those that the request's statement text names or, without byName,
// whatever the driver reports for the connection. Nothing found gives the result 0 without an
// error, unlike Columns, which reports a missing table.
void ListTables(tagDBRequest* request, bool byName)
{
    Connection* connection = ConnectionOf(request);
    // Without byName both parts stay empty and are passed on as null, which puts no limit on
    // schema or name.
    QualifiedName wanted;
    if (byName)
        wanted = NameOf(request, request->statementText);
    const std::wstring pattern = wanted.name.empty() ? std::wstring() : PatternOf(connection, wanted.name);
    // The driver does not see attached databases, so a table in one is looked up before the driver
    // is asked.
    if (byName && IsAttached(connection, wanted.owner)) {
        AttachedTables(request, connection, wanted);
        return;
    }
    const std::wstring ownerPattern = wanted.owner.empty() ? std::wstring() : PatternOf(connection, wanted.owner);
    Statement statement(connection);
    if (!Check(request,
               SQLTablesW(statement.handle(), nullptr, 0, OrAny(ownerPattern), LengthOrAny(ownerPattern),
                          OrAny(pattern), LengthOrAny(pattern), Sql(L"TABLE,VIEW"), SQL_NTS),
               SQL_HANDLE_STMT, statement.handle()))
        return;
    ItemList* list = nullptr;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        // The rows of SQLTables hold the schema, name, type and remarks in columns 2 to 5.
        const std::wstring owner = statement.Text(2);
        const std::wstring name = statement.Text(3);
        const std::wstring kind = statement.Text(4);
        const std::wstring remarks = statement.Text(5);
        if (!list)
            list = NewList(request);
        auto* table = HeapRecord<tagDBTableInfo>(request);
        CopyText(table->name, name);
        table->owner = HeapText(request, owner);
        // The id is made from owner and name exactly as the driver spells them. ObjectId does the
        // same, so both give one table the same number.
        table->objectId = ObjectIdFor(connection, owner, name);
        table->comment = HeapTextOrNull(request, remarks);
        table->isView = EqualsNoCase(kind, L"VIEW");
        // SQLite's own tables (its sequence counters and statistics) stand apart from catalog tables a user reads.
        table->isInternal = StartsWithNoCase(name, L"sqlite_");
        table->isSystem = StartsWithNoCase(kind, L"SYSTEM") || table->isInternal;
        shr_ListAppend(list, table);
    }
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// Describes the columns of the table whose record is in data, and writes the number of columns and
// a missing id back into that record. A table without columns in the driver's answer is reported
// as not found.
void Columns(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    tagDBTableInfo* table = TableOf(request);
    if (!table)
        return;
    const QualifiedName name = NameOf(table);
    if (IsAttached(connection, name.owner)) {
        AttachedTableColumns(request, connection, table, name);
        return;
    }
    const std::wstring pattern = PatternOf(connection, name.name);
    Statement statement(connection);
    if (!Check(request,
               SQLColumnsW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                           Sql(pattern.c_str()), SQL_NTS, nullptr, 0),
               SQL_HANDLE_STMT, statement.handle()))
        return;
    ItemList* list = nullptr;
    int number = 0;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring columnName = statement.Text(4);
        // A driver that leaves the type out gets the column treated as a varchar.
        const auto sqlType = SQLSMALLINT(statement.Number(5).value_or(SQL_VARCHAR));
        const std::wstring typeName = statement.Text(6);
        const long long size = statement.Number(7).value_or(0);
        const int digits = int(statement.Number(9).value_or(0));
        // Only a clear "no nulls" makes the column not nullable. A driver that says it does not
        // know, or says nothing, counts as allowing them.
        const bool nullable = statement.Number(11).value_or(SQL_NULLABLE) != SQL_NO_NULLS;
        const std::wstring remarks = statement.Text(12);
        const std::wstring defaultValue = statement.Text(13);
        // The ordinal is the database's own and may have gaps, as in PostgreSQL after a column was
        // dropped. Ordinals 1 and 3 give the column ids 1 and 3 but the column numbers 1 and 2.
        // Without an ordinal the two agree, since number is raised only further down.
        const int ordinal = int(statement.Number(17).value_or(number + 1));
        const TypeOf mapped = MapType(sqlType, typeName, size, digits);
        if (!list)
            list = NewList(request);
        auto* column = HeapRecord<tagDBColumnInfo>(request);
        column->name = HeapText(request, columnName);
        column->columnId = ordinal;
        column->columnNumber = ++number;
        column->typeCode = mapped.typeCode;
        column->runtimeType = column->boundType = mapped.runtimeType;
        column->length = mapped.length;
        column->scale = mapped.scale;
        column->lengthInType = mapped.lengthInType;
        column->nulls = nullable ? nulls::Allowed : nulls::NotNull;
        column->comment = HeapTextOrNull(request, remarks);
        column->defaultValue = HeapTextOrNull(request, defaultValue);
        column->nativeTypeName = HeapText(request, typeName);
        // No one field says that a column numbers itself, so three signs are tried: a default that
        // draws from a PostgreSQL sequence, and a type name with "identity" or "serial" in it,
        // such as "int identity" or "bigserial".
        column->isIdentity = StartsWithNoCase(defaultValue, L"nextval(")
                             || FindNoCase(typeName, L"identity") != std::wstring::npos
                             || FindNoCase(typeName, L"serial") != std::wstring::npos;
        column->table = table;
        column->isSystem = table->isSystem;
        CopyText(column->tableName, name.name);
        shr_ListAppend(list, column);
    }
    EndReadingTransaction(connection);
    // A catalog function answers an unknown table with an empty result and not with an error, so
    // the missing table has to be noticed here.
    if (!list) {
        NotFound(request, name.owner.empty() ? name.name : name.owner + L"." + name.name);
        return;
    }
    if (!table->objectId)
        table->objectId = ObjectIdFor(connection, name.owner, name.name);
    table->columnCount = number;
    request->result = reinterpret_cast<intptr_t>(list);
}

// Answers two questions. With a negative argument the statement text names a table, and the result
// is its id. Otherwise the argument is such an id, the statement text names a column, and the
// result is the column's position in that table.
void ObjectId(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (request->argument < 0) {
        const QualifiedName name = NameOf(request, request->statementText);
        const std::wstring pattern = PatternOf(connection, name.name);
        Statement statement(connection);
        if (!Check(request,
                   SQLTablesW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                              Sql(pattern.c_str()), SQL_NTS, Sql(L"TABLE,VIEW"), SQL_NTS),
                   SQL_HANDLE_STMT, statement.handle()))
            return;
        // The first match counts. The id is made from the names in the row and not from those
        // asked for, so that a different spelling of the request does not give the table a second
        // number.
        if (SQL_SUCCEEDED(SQLFetch(statement.handle())))
            request->result = ObjectIdFor(connection, statement.Text(2), statement.Text(3));
        EndReadingTransaction(connection);
        return;
    }
    QualifiedName table;
    // An id that this connection has not given out leaves the result as it was, without an error.
    if (!NameOfId(connection, int(request->argument), table))
        return;
    // The position counts from 1 and is 0 when the table has no such column.
    const int position = PositionOf(ColumnNames(connection, table), OrEmpty(request->statementText));
    request->result = position;
    EndReadingTransaction(connection);
}

// Lists the indexes of the table in data, with their columns as positions in the table, and marks
// the index that carries the primary key. The number of indexes is written back to the table
// record.
void Indexes(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    tagDBTableInfo* table = TableOf(request);
    if (!table)
        return;
    const QualifiedName name = NameOf(table);
    std::wstring keyName;
    // Both the name and the columns of the key are needed, since either may be what identifies its
    // index below.
    const std::vector<std::wstring> keyColumns = PrimaryKeyNames(connection, name, &keyName);
    const std::vector<std::wstring> columns = ColumnsFor(connection, table, nullptr, name);
    ItemList* list = nullptr;
    int count = 0;
    for (const IndexRows& rows : ReadIndexes(connection, name)) {
        auto* index = HeapRecord<tagDBIndexInfo>(request);
        CopyText(index->name, rows.name);
        index->unique = rows.unique;
        index->ascending = rows.ascending;
        for (const std::wstring& column : rows.columns) {
            // The record has room for kIndexColumns columns. Those of a wider index that come
            // later are left out.
            if (index->keyCount >= kIndexColumns)
                break;
            // The name goes into the same slot as the position, so it has to be stored before
            // keyCount moves on.
            if (request->byNameFlag)
                index->columnNames[index->keyCount] = HeapText(request, column);
            // A column that is not found in the table, such as an expression in the index, is
            // stored as position 0 and still takes its slot.
            index->columns[index->keyCount++] = PositionOf(columns, column);
        }
        // The index belongs to the key when it bears the key's name or, where the names differ or
        // are missing, when it is unique on the same columns in the same order. For the key (a,
        // b), a unique index on (a, b) qualifies and one on (b, a) does not.
        const bool isKey = (!keyName.empty() && keyName == rows.name)
                           || (rows.unique && !keyColumns.empty() && rows.columns == keyColumns);
        if (isKey) {
            index->primaryKey = L'Y';
            index->constraintOwned = 1;
        }
        if (!list)
            list = NewList(request);
        shr_ListAppend(list, index);
        ++count;
    }
    EndReadingTransaction(connection);
    table->indexCount = count;
    request->data3 = 1;
    request->result = reinterpret_cast<intptr_t>(list);
}

// Gives the names of the columns that identify a row of the table: those of the primary key, else
// those of the first unique index found. If there is neither, the result is left as it was.
void PrimaryKeyColumns(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const QualifiedName name = NameOf(request, request->statementText);
    std::vector<std::wstring> columns = PrimaryKeyNames(connection, name, nullptr);
    if (columns.empty()) {
        for (const IndexRows& rows : ReadIndexes(connection, name)) {
            if (rows.unique) {
                columns = rows.columns;
                break;
            }
        }
    }
    EndReadingTransaction(connection);
    if (columns.empty())
        return;
    auto* block = static_cast<wchar_t*>(shr_MemAlloc(request->heap, kKeyBlockLength * sizeof(wchar_t)));
    // The names are laid one after the other with one place between them, so "id" goes to 0 and
    // "code" to 3, and at then stands at 8. The 2 in the check below covers the place after the
    // name and one more at the end of the list.
    size_t at = 0;
    for (const std::wstring& column : columns) {
        // The block's size is fixed; a name that does not fit, and those after it, are not listed.
        if (at + column.size() + 2 > size_t(kKeyBlockLength))
            break;
        column.copy(block + at, column.size());
        at += column.size() + 1;
    }
    request->result = reinterpret_cast<intptr_t>(block);
}

// Describes the primary key as positions in the list of columns that the caller works with. A
// table without a key leaves the result as it was, which is not an error.
void PrimaryKey(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const QualifiedName name = NameOf(request, request->statementText);
    // Names that begin with "#" are not looked up in the catalog.
    if (name.name.starts_with(L'#'))
        return;
    const std::vector<std::wstring> keyColumns = PrimaryKeyNames(connection, name, nullptr);
    if (keyColumns.empty()) {
        EndReadingTransaction(connection);
        return;
    }
    // The table record is optional here. The caller may also pass its own column list in
    // outputText, which then decides the positions.
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    const std::vector<std::wstring> columns =
        ColumnsFor(connection, table, reinterpret_cast<ItemList*>(request->outputText), name);
    EndReadingTransaction(connection);
    auto* key = HeapRecord<tagDBPrimaryKeyInfo>(request);
    key->table = table;
    CopyText(key->owner, name.owner);
    for (const std::wstring& column : keyColumns) {
        // A key column that is missing from the list is skipped and those after it move up, so
        // keyCount can be less than the number of columns in the key.
        const int position = PositionOf(columns, column);
        if (position && key->keyCount < kKeyColumns)
            key->columns[key->keyCount++] = position;
    }
    request->result = reinterpret_cast<intptr_t>(key);
}

// Answers 1 or 0. Without a table record it leaves the result alone and reports no error, unlike
// the requests that go through TableOf.
void HasPrimaryKey(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table)
        return;
    request->result = !PrimaryKeyNames(connection, NameOf(table), nullptr).empty();
    EndReadingTransaction(connection);
}

namespace {

// The keys of a table of an attached database, which refer to tables of that database.
void AttachedForeignKeys(tagDBRequest* request, Connection* connection, tagDBTableInfo* table,
                         const QualifiedName& name)
{
    struct Row {
        int id;
        std::wstring referencedTable, column, referencedColumn;
    };
    std::vector<Row> rows;
    {
        // The block lets this statement go before the reading of columns and referenced keys below
        // runs statements of its own on the connection.
        Statement statement(connection);
        const std::wstring pragma =
            L"pragma " + QuotedIdentifier(name.owner) + L".foreign_key_list(" + QuotedIdentifier(name.name) + L")";
        if (!SQL_SUCCEEDED(SQLExecDirectW(statement.handle(), Sql(pragma.c_str()), SQL_NTS)))
            return;
        while (SQL_SUCCEEDED(SQLFetch(statement.handle())))
            rows.push_back(
                {int(statement.Number(1).value_or(0)), statement.Text(3), statement.Text(4), statement.Text(5)});
    }
    if (rows.empty()) {
        EndReadingTransaction(connection);
        return;
    }
    // The positions of the key's columns refer to the referencing table, which is the one asked
    // about.
    const std::vector<std::wstring> columns = ColumnsFor(connection, table, nullptr, name);
    ItemList* list = NewList(request);
    tagDBForeignKeyInfo* key = nullptr;
    std::vector<std::wstring> referenced;
    std::vector<std::wstring> referencedKey;
    int id = -1;
    for (const Row& row : rows) {
        // The rows of a key come one after the other, so a new id closes the key before it and
        // starts the next.
        if (!key || row.id != id) {
            if (key)
                FinishForeignKey(request, key, referenced);
            key = NewForeignKey(request, referenced);
            id = row.id;
            CopyText(key->name, Format(L"%s_fk%d", name.name, row.id + 1));
            CopyText(key->owner, name.owner);
            CopyText(key->referencedTable, row.referencedTable);
            CopyText(key->referencedOwner, name.owner);
            key->table = table;
            // Read once for each key, for the rows that leave the referenced column empty.
            referencedKey = AttachedKey(connection, {name.owner, row.referencedTable});
            shr_ListAppend(list, key);
        }
        // Columns beyond the record's room are dropped from both lists alike, so that position and
        // referenced name stay paired by index.
        if (key->keyCount < kForeignKeyColumns) {
            // A key that names no columns refers to the primary key of the table.
            const size_t place = size_t(key->keyCount);
            // If a key on (a, b) names no columns and the referenced table has the key (x, y), a
            // is paired with x and b with y. Where that key has fewer columns, the name stays
            // empty.
            key->columns[key->keyCount++] = PositionOf(columns, row.column);
            referenced.push_back(!row.referencedColumn.empty()  ? row.referencedColumn
                                 : place < referencedKey.size() ? referencedKey[place]
                                                                : std::wstring());
        }
    }
    // The loop closes a key when the next one starts, so the last is closed here. There is one,
    // because rows is not empty.
    FinishForeignKey(request, key, referenced);
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

} // namespace

// Lists foreign keys in either direction: with referencing, the keys of other tables that point to
// the named table, else the named table's own. Rows of the driver's answer are gathered into one
// record for each key.
void ForeignKeys(tagDBRequest* request, bool referencing)
{
    Connection* connection = ConnectionOf(request);
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    // For referencing keys the table record names the table if there is one. Otherwise the
    // statement text does, and the record's name stands in when there is no text.
    const QualifiedName name =
        referencing && table ? NameOf(table)
                             : NameOf(request, table && !request->statementText ? table->name : request->statementText);
    if (name.name.empty() || name.name.starts_with(L'#'))
        return;
    // For an attached database the table's own keys are read from SQLite. For the keys that point
    // to it, the result is left as it was.
    if (IsAttached(connection, name.owner)) {
        if (!referencing)
            AttachedForeignKeys(request, connection, table, name);
        return;
    }
    Statement statement(connection);
    // SQLForeignKeys takes two tables. Filling in the first asks for the keys that refer to it,
    // and filling in the second asks for the keys it holds.
    const SQLRETURN result =
        referencing ? SQLForeignKeysW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                                      Sql(name.name.c_str()), SQL_NTS, nullptr, 0, nullptr, 0, nullptr, 0)
                    : SQLForeignKeysW(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                                      OrAny(name.owner), LengthOrAny(name.owner), Sql(name.name.c_str()), SQL_NTS);
    if (!Check(request, result, SQL_HANDLE_STMT, statement.handle()))
        return;

    struct Row {
        std::wstring pkOwner, pkTable, pkColumn, fkOwner, fkTable, fkColumn, fkName;
        int sequence;
    };
    // The driver's rows are read to the end before keys are built, because building them asks for
    // the columns of tables with further statements.
    std::vector<Row> rows;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        Row row;
        row.pkOwner = statement.Text(2);
        row.pkTable = statement.Text(3);
        row.pkColumn = statement.Text(4);
        row.fkOwner = statement.Text(6);
        row.fkTable = statement.Text(7);
        row.fkColumn = statement.Text(8);
        // A missing sequence number counts as 1, which makes the row start a key of its own.
        row.sequence = int(statement.Number(9).value_or(1));
        row.fkName = statement.Text(12);
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        EndReadingTransaction(connection);
        return;
    }

    ItemList* list = NewList(request);
    tagDBForeignKeyInfo* key = nullptr;
    std::vector<std::wstring> referenced;
    std::vector<std::wstring> columns;
    std::wstring columnsOf;
    for (const Row& row : rows) {
        // Sequence numbers start at 1 within a key, so a 1 begins a new one even where the driver
        // gives no names. A change of name or table does so too. The rows (fk_a, 1), (fk_a, 2),
        // (fk_b, 1) give two keys, of two columns and one.
        const bool next = !key || row.sequence <= 1 || row.fkName != key->name || row.fkTable != columnsOf;
        if (next) {
            if (key)
                FinishForeignKey(request, key, referenced);
            key = NewForeignKey(request, referenced);
            CopyText(key->name, row.fkName);
            CopyText(key->owner, row.fkOwner);
            CopyText(key->referencedTable, row.pkTable);
            CopyText(key->referencedOwner, row.pkOwner);
            if (referencing) {
                // The referencing table differs from key to key and the caller has no record of
                // it, so it is given by name. For the table's own keys the caller's record, which
                // may be null, is linked instead.
                key->referencingTable = HeapText(request, row.fkTable);
                // Keys of the same table that follow each other share one reading of its columns.
                if (columnsOf != row.fkTable)
                    columns = ColumnNames(connection, {row.fkOwner, row.fkTable});
            } else {
                key->table = table;
                if (columnsOf != row.fkTable)
                    columns = ColumnsFor(connection, table, nullptr, {row.fkOwner, row.fkTable});
            }
            // Set only after the comparisons above, which need the table of the key before.
            columnsOf = row.fkTable;
            shr_ListAppend(list, key);
        }
        if (key->keyCount < kForeignKeyColumns) {
            // The position is that of the column in the referencing table, while the referenced
            // column is kept by name.
            key->columns[key->keyCount++] = PositionOf(columns, row.fkColumn);
            referenced.push_back(row.pkColumn);
        }
    }
    FinishForeignKey(request, key, referenced);
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// Lists the data types that the driver offers, each name once. The list exists even when it is
// empty, so 0 means that the call failed.
void DataTypes(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    Statement statement(connection);
    if (!Check(request, SQLGetTypeInfoW(statement.handle(), SQL_ALL_TYPES), SQL_HANDLE_STMT, statement.handle()))
        return;
    ItemList* list = NewList(request);
    std::vector<std::wstring> seen;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring name = statement.Text(1);
        const auto sqlType = SQLSMALLINT(statement.Number(2).value_or(SQL_VARCHAR));
        const std::wstring parameters = statement.Text(6);
        // Drivers may give one type name in several rows. The first row is kept, and names that
        // differ only in case count as the same.
        if (name.empty() || std::find(seen.begin(), seen.end(), ToLower(name)) != seen.end())
            continue;
        seen.push_back(ToLower(name));
        // There is no column here and so no real size. 1 or 0 tells MapType whether the type takes
        // a length, and only the two type codes of its answer are used.
        const TypeOf mapped = MapType(sqlType, name, parameters.empty() ? 0 : 1, 0);
        auto* entry = HeapRecord<tagDBTypeEntry>(request);
        CopyText(entry->name, name);
        entry->typeCode = mapped.typeCode;
        entry->runtimeType = mapped.runtimeType;
        entry->hasLength = !parameters.empty();
        // The driver describes the parameters of a type in words, such as "precision,scale", so a
        // decimal has a scale only when that word is among them.
        entry->hasScale = mapped.runtimeType == rt::Decimal && FindNoCase(parameters, L"scale") != std::wstring::npos;
        shr_ListAppend(list, entry);
    }
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// Lists procedures and functions under the names that a user sees, with a number added where
// several share a name.
void ProcedureList(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    ItemList* list = NewList(request);
    // The list is set as the result before anything can fail, so a database without procedures
    // gives an empty list and not 0.
    request->result = reinterpret_cast<intptr_t>(list);
    if (!connection->dialect.procedures)
        return;
    Statement statement(connection);
    if (!Check(request, SQLProceduresW(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0), SQL_HANDLE_STMT,
               statement.handle()))
        return;
    struct Row {
        std::wstring owner, name;
        int kind;
    };
    std::vector<Row> rows;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        Row row{statement.Text(2), statement.Text(3), int(statement.Number(8).value_or(SQL_PT_PROCEDURE))};
        // PostgreSQL's own schemas hold a great many functions that are not the user's.
        if (EqualsNoCase(row.owner, L"pg_catalog") || EqualsNoCase(row.owner, L"information_schema"))
            continue;
        rows.push_back(std::move(row));
    }
    EndReadingTransaction(connection);
    const std::wstring own = connection->dialect.schema;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Each routine is compared with the rest by owner and name, in the driver's order. For f,
        // g, f this gives "f;1", "g" and "f;2": a name that occurs once gets no number.
        int overload = 1, overloads = 0;
        for (size_t j = 0; j < rows.size(); ++j) {
            if (rows[j].owner == row.owner && rows[j].name == row.name) {
                ++overloads;
                if (j < i)
                    ++overload;
            }
        }
        auto* procedure = HeapRecord<tagDBProcedure>(request);
        // The schema is shown only where it is not the connection's own.
        std::wstring shown = row.owner.empty() || row.owner == own ? row.name : row.owner + L"." + row.name;
        if (overloads > 1)
            shown += Format(L";%d", overload);
        CopyText(procedure->name, shown);
        procedure->owner = HeapText(request, row.owner);
        procedure->realName = HeapText(request, row.name);
        procedure->overload = overload;
        procedure->kind = row.kind == SQL_PT_FUNCTION ? proc_kind::Function : proc_kind::Procedure;
        // The kind is tested after the counting, so a routine keeps its overload number whichever
        // kind is asked for. An argument of 0 lists both kinds.
        if (request->argument && request->argument != proc_kind::Any && procedure->kind != request->argument)
            continue;
        shr_ListAppend(list, procedure);
    }
}

// Describes the parameters of a routine in column records, numbered from 1 in the driver's order.
// Without describeFlag, a routine without parameters gives the result 0.
void ProcedureArguments(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const QualifiedName name = NameOf(request, request->statementText);
    Statement statement(connection);
    if (!Check(request,
               SQLProcedureColumnsW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                                    Sql(name.name.c_str()), SQL_NTS, nullptr, 0),
               SQL_HANDLE_STMT, statement.handle()))
        return;
    ItemList* list = nullptr;
    int number = 0;
    // Asked to describe the routine's result too, the listing starts with the value it returns, numbered 0 and
    // without a name; of no type when it returns none.
    tagDBColumnInfo* result = nullptr;
    // The entry for the returned value is added before the rows are read so that it comes first,
    // wherever the driver puts that row. It is filled in when the row turns up.
    if (request->describeFlag) {
        list = NewList(request);
        result = HeapRecord<tagDBColumnInfo>(request);
        result->name = HeapText(request, L"");
        shr_ListAppend(list, result);
    }
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring columnName = statement.Text(4);
        const int kind = int(statement.Number(5).value_or(SQL_PARAM_INPUT));
        const auto sqlType = SQLSMALLINT(statement.Number(6).value_or(SQL_VARCHAR));
        const std::wstring typeName = statement.Text(7);
        const long long size = statement.Number(8).value_or(0);
        const int digits = int(statement.Number(10).value_or(0));
        // The test of runtimeType lets the first returned value fill the entry. A later one goes
        // on to the next test and is skipped there.
        if (kind == SQL_RETURN_VALUE && result && !result->runtimeType) {
            const TypeOf mapped = MapType(sqlType, typeName, size, digits);
            result->typeCode = mapped.typeCode;
            result->runtimeType = result->boundType = mapped.runtimeType;
            result->length = mapped.length;
            result->scale = mapped.scale;
            result->isOutput = 1;
            result->nativeTypeName = HeapText(request, typeName);
            continue;
        }
        // Drops rows that describe a result set's columns, and the returned value where it was not
        // asked for.
        if (kind != SQL_PARAM_INPUT && kind != SQL_PARAM_INPUT_OUTPUT && kind != SQL_PARAM_OUTPUT)
            continue;
        const TypeOf mapped = MapType(sqlType, typeName, size, digits);
        if (!list)
            list = NewList(request);
        auto* column = HeapRecord<tagDBColumnInfo>(request);
        column->name = HeapText(request, columnName);
        column->columnNumber = column->columnId = ++number;
        column->typeCode = mapped.typeCode;
        column->runtimeType = column->boundType = mapped.runtimeType;
        column->length = mapped.length;
        column->scale = mapped.scale;
        // Parameters that go both ways count as output too.
        column->isOutput = kind != SQL_PARAM_INPUT;
        column->nativeTypeName = HeapText(request, typeName);
        shr_ListAppend(list, column);
    }
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// The databases (catalogs) of the server that the connection can name, as texts ended by an empty text.
void DatabaseList(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (connection->sqlite) {
        // The main database and those attached to the connection, which one statement may name together.
        ItemList* list = NewList(request);
        for (const std::wstring& name : SqliteDatabases(connection))
            shr_ListAppend(list, HeapText(request, name));
        // The empty text marks the end of the list.
        shr_ListAppend(list, HeapText(request, L""));
        EndReadingTransaction(connection);
        request->result = reinterpret_cast<intptr_t>(list);
        return;
    }
    Statement statement(connection);
    // "%" as the catalog, with an empty schema and table, is ODBC's special form that lists the
    // catalogs themselves and not tables.
    if (!Check(request,
               SQLTablesW(statement.handle(), Sql(L"%"), SQL_NTS, Sql(L""), SQL_NTS, Sql(L""), SQL_NTS, nullptr, 0),
               SQL_HANDLE_STMT, statement.handle()))
        return;
    ItemList* list = NewList(request);
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring name = statement.Text(1);
        if (!name.empty())
            shr_ListAppend(list, HeapText(request, name));
    }
    // A driver that names no catalog leaves at least the one the connection is in. The count has
    // to be tested before the closing empty text is added, or it would not be 0.
    if (shr_ListCount(list) == 0 && connection->dialect.catalog[0])
        shr_ListAppend(list, HeapText(request, connection->dialect.catalog));
    shr_ListAppend(list, HeapText(request, L""));
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(list);
}

// The source of a procedure, where the database keeps it: the server's catalog function gives it whole.
void ProcedureText(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    if (!connection->postgres) {
        Fail(request, Format(L"%s keeps no source text of procedures.", connection->dialect.dbmsName));
        return;
    }
    const QualifiedName name = NameOf(request, request->statementText);
    Statement statement(connection);
    // An empty owner becomes null through nullif, and coalesce then puts the current schema in its
    // place. Overloads share a name, and the row with the lowest oid is the one given.
    const wchar_t* query = L"select pg_catalog.pg_get_functiondef(p.oid) from pg_catalog.pg_proc p join "
                           L"pg_catalog.pg_namespace n on n.oid = p.pronamespace where p.proname = ? and n.nspname = "
                           L"coalesce(nullif(?, ''), current_schema()) order by p.oid";
    if (!Check(request, RunWithTexts(statement, query, {&name.name, &name.owner}), SQL_HANDLE_STMT, statement.handle()))
        return;
    if (SQL_SUCCEEDED(SQLFetch(statement.handle())))
        request->result = reinterpret_cast<intptr_t>(HeapText(request, statement.Text(1)));
    else
        Fail(request, Format(L"The procedure %s was not found.", name.name));
    EndReadingTransaction(connection);
}

// The server's driver gives no remarks; its catalog has them.
void ReadPostgresComments(tagDBRequest* request, Connection* connection, const QualifiedName& name,
                          tagDBTableInfo* table, ItemList* columns)
{
    // Adds what ReadCommentsOf could not get through the driver. It fills comments that are still
    // null and leaves the others, and a failure here is passed over, since the records are usable
    // without comments.
    Statement statement(connection);
    // The left join keeps columns that have no comment of their own. The table's comment comes
    // with each row, so it would be lost for a table without column comments otherwise. Positive
    // numbers leave out the system columns.
    const wchar_t* query =
        L"select a.attname, d.description, obj_description(t.oid, 'pg_class') from pg_catalog.pg_attribute a "
        L"join pg_catalog.pg_class t on t.oid = a.attrelid join pg_catalog.pg_namespace n on n.oid = t.relnamespace "
        L"left join pg_catalog.pg_description d on d.objoid = t.oid and d.objsubid = a.attnum "
        L"where t.relname = ? and n.nspname = coalesce(nullif(?, ''), current_schema()) and a.attnum > 0 "
        L"and not a.attisdropped";
    if (!SQL_SUCCEEDED(RunWithTexts(statement, query, {&name.name, &name.owner})))
        return;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        const std::wstring column = statement.Text(1);
        const std::wstring remarks = statement.Text(2);
        const std::wstring tableRemarks = statement.Text(3);
        if (!tableRemarks.empty() && !table->comment)
            table->comment = HeapText(request, tableRemarks);
        for (void* item = shr_ListFirst(columns); item && !remarks.empty(); item = shr_ListNext(columns)) {
            auto* record = static_cast<tagDBColumnInfo*>(item);
            // The name must match exactly, because PostgreSQL can hold two columns that differ
            // only in case.
            if (record->name && column == record->name && !record->comment)
                record->comment = HeapText(request, remarks);
        }
    }
}

namespace {

// The attributes that the database itself keeps: the comments of the table and of the columns in the list.
void ReadCommentsOf(tagDBRequest* request, tagDBTableInfo* table, ItemList* columns)
{
    // Fills the comments through the driver first and then, on PostgreSQL, from the server's
    // catalog. A comment that a record already has is not replaced. With a null column list the
    // driver is asked for the table's remarks alone.
    Connection* connection = ConnectionOf(request);
    const QualifiedName name = NameOf(table);
    const std::wstring pattern = PatternOf(connection, name.name);
    {
        Statement statement(connection);
        // A failure or a table that is not found is passed over here, while a failure to read the
        // columns below ends the request with an error.
        if (SQL_SUCCEEDED(SQLTablesW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                                     Sql(pattern.c_str()), SQL_NTS, nullptr, 0))
            && SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
            const std::wstring remarks = statement.Text(5);
            if (!remarks.empty() && !table->comment)
                table->comment = HeapText(request, remarks);
        }
    }
    if (columns) {
        Statement statement(connection);
        if (!Check(request,
                   SQLColumnsW(statement.handle(), nullptr, 0, OrAny(name.owner), LengthOrAny(name.owner),
                               Sql(pattern.c_str()), SQL_NTS, nullptr, 0),
                   SQL_HANDLE_STMT, statement.handle()))
            return;
        while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
            const std::wstring column = statement.Text(4);
            const std::wstring remarks = statement.Text(12);
            // The list is walked once for each row that has remarks, which are then matched by
            // name, since the list need not hold the table's columns in full or in order.
            for (void* item = shr_ListFirst(columns); item && !remarks.empty(); item = shr_ListNext(columns)) {
                auto* record = static_cast<tagDBColumnInfo*>(item);
                if (record->name && EqualsNoCase(record->name, column) && !record->comment)
                    record->comment = HeapText(request, remarks);
            }
        }
    }
    if (connection->postgres)
        ReadPostgresComments(request, connection, name, table, columns);
    EndReadingTransaction(connection);
    // Reached only when the columns could be read, so after an error the table does not count as
    // read.
    table->attributesRead = 1;
}

// Data definition that the caller only logs is kept for it, never run.
bool RunOrLog(tagDBRequest* request, const std::wstring& text)
{
    // Logging counts as success, so WriteAttributes goes on and logs its remaining statements as
    // well.
    if (request->logOnly) {
        shr_DbLogStatement(request, text.c_str());
        return true;
    }
    Statement statement(ConnectionOf(request));
    return Check(request, SQLExecDirectW(statement.handle(), Sql(text.c_str()), SQL_NTS), SQL_HANDLE_STMT,
                 statement.handle());
}

// A comment is data definition, which takes no parameters: it goes in as a literal with its apostrophes doubled.
std::wstring TextLiteral(std::wstring_view text)
{
    // The text owner's key becomes 'owner''s key', so the apostrophe does not end the literal.
    std::wstring literal = L"'";
    for (const wchar_t c : text)
        literal += c == L'\'' ? std::wstring(L"''") : std::wstring(1, c);
    return literal + L"'";
}

std::wstring QualifiedIdentifier(const tagDBTableInfo* table)
{
    // The owner "sales" and the name "order" give "sales"."order". Without an owner the name
    // stands alone, and the database finds the schema.
    const std::wstring owner = OrEmpty(table->owner);
    return (owner.empty() ? std::wstring() : QuotedIdentifier(owner) + L".") + QuotedIdentifier(table->name);
}

} // namespace

void ReadAttributes(tagDBRequest* request)
{
    // Without a column list in the record, the comments of the table alone are read.
    if (tagDBTableInfo* table = TableOf(request))
        ReadCommentsOf(request, table, static_cast<ItemList*>(table->columnList));
}

// Looks the named table up with ListTables and adds the comment to the first table found. Names
// with a leading "#" are listed but get no comment.
void TableWithAttributes(tagDBRequest* request)
{
    ListTables(request, true);
    auto* table = static_cast<tagDBTableInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(request->result)));
    if (table && table->name[0] != L'#')
        ReadCommentsOf(request, table, nullptr);
    // The steps before may have left a list behind when a later one failed. It is withdrawn, so
    // that an error does not come with a half-filled answer.
    if (request->errorCode)
        request->result = 0;
}

// A copy of the column record, numbered by its place in the named table, with the comment the database keeps.
void ColumnAttributes(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    auto* column = reinterpret_cast<tagDBColumnInfo*>(request->data);
    if (!column || !column->name) {
        Fail(request, L"Request 64 needs a named column record.");
        return;
    }
    const QualifiedName name = NameOf(request, request->statementText);
    // The record's own number is kept when the request names no table.
    int32_t columnId = column->columnId;
    if (!name.name.empty()) {
        columnId = PositionOf(ColumnNames(connection, name), column->name);
        EndReadingTransaction(connection);
        // A table without that column, or one that cannot be read, leaves the result as it was and
        // sets no error.
        if (!columnId)
            return;
    }
    // The caller's record stays unchanged: the number, table name and comment go into the copy.
    tagDBColumnInfo* copy = shr_DbColumnCopy(request->heap, column);
    copy->columnId = columnId;
    CopyText(copy->tableName, name.name);
    ItemList* list = NewList(request);
    shr_ListAppend(list, copy);
    if (!name.name.empty() && name.name[0] != L'#') {
        // ReadCommentsOf needs a table record, so one is made on the stack for the call. With the
        // one-column list it fills the comment of the copy.
        tagDBTableInfo table{};
        CopyText(table.name, name.name);
        // The record takes a pointer to text that may be written to, so the owner is copied to a
        // local string that lives through the call.
        std::wstring owner = name.owner;
        table.owner = owner.data();
        ReadCommentsOf(request, &table, list);
        // The table's comment was read along with the column's. Nobody receives this record, so
        // its text on the heap is given back here.
        if (table.comment)
            shr_MemFree(request->heap, table.comment);
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

// What the database can keep of a table's attributes are comments, on PostgreSQL; SQLite keeps none, so there is
// nothing to write there.
void WriteAttributes(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    auto* table = static_cast<tagDBTableInfo*>(shr_ListFirst(reinterpret_cast<ItemList*>(request->data)));
    if (!table) {
        Fail(request, L"Request 45 needs a table record.");
        return;
    }
    // Nothing to write is a success, not an error.
    if (!connection->postgres || table->name[0] == L'#')
        return;
    const std::wstring target = QualifiedIdentifier(table);
    // An empty comment is skipped and not written, so a comment that the database already has
    // stays in place and is not removed by this request.
    if (table->comment && *table->comment
        && !RunOrLog(request, std::wstring(L"comment on ") + (table->isView ? L"view " : L"table ") + target + L" is "
                                  + TextLiteral(table->comment)))
        return;
    auto* columns = static_cast<ItemList*>(table->columnList);
    // Each comment is a statement of its own, such as comment on column "s"."t"."c" is 'text'. The
    // first that fails ends the request, and those before it have been run by then.
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
        const auto* column = static_cast<tagDBColumnInfo*>(item);
        if (column->name && column->comment && *column->comment
            && !RunOrLog(request, L"comment on column " + target + L"." + QuotedIdentifier(column->name) + L" is "
                                      + TextLiteral(column->comment)))
            return;
    }
}

// Gives the text of a view. SQLite keeps the whole "create view" statement, while PostgreSQL's
// information schema gives the query alone, so what the caller gets differs with the database.
void ViewText(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const QualifiedName name = NameOf(request, request->statementText);
    Statement statement(connection);
    const wchar_t* query =
        connection->sqlite
            ? L"select sql from sqlite_master where type = 'view' and name = ?"
            : L"select view_definition from information_schema.views where table_name = ? and table_schema = "
              L"coalesce(nullif(?, ''), current_schema())";
    // The number of texts must equal the number of question marks, and SQLite's query has no place
    // for an owner.
    const SQLRETURN result = connection->sqlite ? RunWithTexts(statement, query, {&name.name})
                                                : RunWithTexts(statement, query, {&name.name, &name.owner});
    if (!Check(request, result, SQL_HANDLE_STMT, statement.handle()))
        return;
    if (SQL_SUCCEEDED(SQLFetch(statement.handle())))
        request->result = reinterpret_cast<intptr_t>(HeapText(request, statement.Text(1)));
    else
        NotFound(request, name.name);
    EndReadingTransaction(connection);
}

namespace {

// Removes blanks from the end, such as the padding of fixed-width columns. Tabs and line breaks
// stay.
std::wstring TrimmedEnd(std::wstring text)
{
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return text;
}

} // namespace

// The attribute tables are those of the connection's own schema. Names are cut at 254 characters; a text that is
// missing, empty or begins with a blank counts as none; the edit styles come in name and sequence order.
void ReadStyleTable(tagDBRequest* request)
{
    Connection* connection = ConnectionOf(request);
    const int code = request->requestCode;
    // The three tables give their columns in the same order, so that one loop can read them.
    // Display formats have no fifth text, so an empty one is selected in its place. The sequence
    // and the flag come with edit styles alone.
    const wchar_t* query =
        code == req::DisplayFormats    ? L"select kzf_name, kzf_frmt, kzf_type, kzf_cntr, '' from kzcatfmt"
        : code == req::ValidationRules ? L"select kzv_name, kzv_vald, kzv_type, kzv_cntr, kzv_msg from kzcatvld"
                                       : L"select kze_name, kze_edit, kze_type, kze_cntr, kze_work, kze_seqn, kze_flag "
                                         L"from kzcatedt order by kze_name, kze_seqn";
    Statement statement(connection);
    if (!Check(request, SQLExecDirectW(statement.handle(), Sql(query), SQL_NTS), SQL_HANDLE_STMT, statement.handle())) {
        EndReadingTransaction(connection);
        return;
    }
    // An edit style takes several lines with the same name, so its table must accept repeated
    // keys, while formats and rules have one line to a name.
    HashTable* table = shr_HashCreate(request->heap, 259, EditStyleKey,
                                      code == req::EditStyles ? hash_keys::Repeated : hash_keys::Unique);
    Heap* heap = request->heap;
    while (SQL_SUCCEEDED(SQLFetch(statement.handle()))) {
        auto* line = static_cast<tagDBEditStyleLine*>(shr_MemAlloc(heap, sizeof(tagDBEditStyleLine)));
        // Cleared first because the sequence and the flag are set for edit styles only and must be
        // 0 for the others.
        std::memset(line, 0, sizeof *line);
        // The name is cut before its blanks are trimmed, so a cut that falls just after a blank
        // leaves none at the end.
        line->name = shr_StrDup(heap, TrimmedEnd(statement.Text(1).substr(0, 254)).c_str());
        const std::wstring text = statement.Text(2);
        line->text = shr_StrDup(heap, text.empty() || text[0] == L' ' ? L"" : TrimmedEnd(text).c_str());
        line->type = static_cast<int32_t>(statement.Number(3).value_or(0));
        line->counter = static_cast<int32_t>(statement.Number(4).value_or(0));
        line->work = shr_StrDup(heap, code == req::DisplayFormats ? L"" : TrimmedEnd(statement.Text(5)).c_str());
        if (code == req::EditStyles) {
            line->sequence = static_cast<int16_t>(statement.Number(6).value_or(0));
            line->flag = static_cast<int32_t>(statement.Number(7).value_or(0));
        }
        // The table stores the pointer to the line, so the lines and their texts come from the
        // same heap as the table.
        shr_HashInsert(table, line);
    }
    EndReadingTransaction(connection);
    request->result = reinterpret_cast<intptr_t>(table);
}

} // namespace kz::odbc
