// Keys and indexes of a table: the primary key, its columns, the indexes and the foreign keys, from the server's
// catalog by the table's object id.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;

namespace {

// A name inside a quoted text of a statement: its apostrophes doubled.
std::wstring InText(std::wstring_view text)
{
    return ReplaceAll(text, L"'", L"''");
}

// A name part inside a quoted text: in its own double quotes while identifiers are delimited.
std::wstring NamePart(const tagDBRequest* request, const wchar_t* text)
{
    const bool delimited = request->connection && request->connection->delimitIdentifier;
    return delimited ? L"\"" + InText(ReplaceAll(OrEmpty(text), L"\"", L"\"\"")) + L"\"" : InText(OrEmpty(text));
}

// "owner.table" inside a quoted text, or the table alone when it has no owner.
std::wstring OwnedName(const tagDBRequest* request, const tagDBTableInfo* table)
{
    return table->owner && *table->owner ? NamePart(request, table->owner) + L"." + NamePart(request, table->name)
                                         : NamePart(request, table->name);
}

// The column number of the table's column of that name; 0 when the table record has no column list or no such
// column.
int ColumnNumber(const tagDBTableInfo* table, const std::wstring& name)
{
    auto* list = table ? static_cast<ItemList*>(table->columnList) : nullptr;
    if (!list)
        return 0;
    const tagDBColumnInfo* found = nullptr;
    for (void* item = shr_ListFirst(list); item && !found; item = shr_ListNext(list))
        if (OrEmpty(static_cast<tagDBColumnInfo*>(item)->name) == name)
            found = static_cast<tagDBColumnInfo*>(item);
    for (void* item = shr_ListFirst(list); item && !found; item = shr_ListNext(list))
        if (EqualsNoCase(OrEmpty(static_cast<tagDBColumnInfo*>(item)->name), name))
            found = static_cast<tagDBColumnInfo*>(item);
    return found ? found->columnNumber : 0;
}

// A temporary table of the dialect: its name begins with "#".
bool IsTemporary(const wchar_t* name)
{
    return name && name[0] == L'#';
}

// The columns of the table's foreign keys, each key's in key order: name, column, and the referenced table, its
// owner and the referenced column.
std::wstring ForeignKeyColumnsQuery(int32_t id)
{
    return std::wstring(
               L"select c.conname, a.attname, r.relname, n.nspname, ra.attname from pg_constraint c "
               L"cross join unnest(c.conkey, c.confkey) with ordinality k(attnum, refnum, n) "
               L"join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.attnum "
               L"join pg_class r on r.oid = c.confrelid join pg_namespace n on n.oid = r.relnamespace "
               L"join pg_attribute ra on ra.attrelid = c.confrelid and ra.attnum = k.refnum where c.conrelid = ")
           + std::to_wstring(id) + L" and c.contype = 'f' order by c.conname, k.n";
}

// The rows of the product's index procedure for the table: name, key count, 16 key column names, unique,
// clustered, second status word (0x800 the primary key's) and status word (2 owned by a constraint).
bool IndexProcedureRows(tagDBRequest* request, const wchar_t* owner, const wchar_t* name, Rows& rows)
{
    ProcedureArgument objname;
    objname.text = std::wstring(OrEmpty(owner)) + L"." + OrEmpty(name);
    objname.width = 64;
    return CallProcedure(request, L"sp_kz170index", {objname}, rows);
}

bool HasProcedure(const tagDBRequest* request, int32_t bit)
{
    return request->connection && (request->connection->catalogProcMask & bit);
}

// While the transaction reads uncommitted rows ("0"), a catalog read runs at level 1 and the level is set back after
// it, on every way out.
class CommittedCatalogRead {
public:
    explicit CommittedCatalogRead(tagDBRequest* request)
        : m_request(request), m_active(request->lockText && request->lockText[0] == L'0')
    {
        if (m_active)
            Run(L"set transaction isolation level 1");
    }
    ~CommittedCatalogRead()
    {
        if (m_active)
            Run(L"set transaction isolation level 0");
    }

private:
    void Run(const wchar_t* text)
    {
        const int32_t code = m_request->errorCode;
        const std::wstring message = m_request->messageText;
        ExecuteNonSelect(m_request, text);
        if (code) {
            m_request->errorCode = code;
            SetMessage(m_request, message);
        }
    }

    tagDBRequest* m_request;
    bool m_active;
};

// The first column of every row, empty names left out.
std::vector<std::wstring> FirstColumn(const Rows& rows)
{
    std::vector<std::wstring> names;
    for (const auto& row : rows.values)
        if (!row[0].empty())
            names.push_back(row[0]);
    return names;
}

// The primary key's columns in key order: the first step of the key column block.
std::vector<std::wstring> PrimaryKeyIndexNames(tagDBRequest* request, const std::wstring& owner,
                                               const std::wstring& table)
{
    const std::wstring name = InText(owner) + L"." + InText(table);
    Rows rows(1);
    Select(request,
           L"SELECT INDEX_COL('" + name
               + L"' ,x.indid,c.colid) FROM sysindexes x, syscolumns c, sysobjects o  where "
                 L"x.id = object_id('"
               + name
               + L"') and x.id = o.id and x.id = c.id and c.colid < "
                 L"x.keycnt+(x.status&16)/16  and x.status & 2048 = 2048 and x.status&2 = 2 and x.indid > 0 and "
                 L"x.indid < 255 order by c.colid",
           rows);
    return FirstColumn(rows);
}

// The key columns that stand for a primary key where there is none: a temporary table's first 32 columns when it
// has a unique index, else the first unique index's columns.
std::vector<std::wstring> StandInKeyNames(tagDBRequest* request, const std::wstring& owner, const std::wstring& table)
{
    std::vector<std::wstring> names;
    if (IsTemporary(table.c_str())) {
        const std::wstring id = L"object_id('" + InText(table) + L"')";
        Rows rows(2);
        Select(request,
               L"select c.name, c.colid from tempdb.dbo.syscolumns c where c.id = " + id
                   + L" and exists (select indid from tempdb.dbo.sysindexes x where x.id = " + id
                   + L" and x.status&2 = 2 and x.indid > 0 and x.indid < 255 ) order by c.colid",
               rows);
        for (const auto& row : rows.values)
            if (!row[0].empty() && _wtoi(row[1].c_str()) <= 32)
                names.push_back(row[0]);
        return names;
    }
    const std::wstring name = InText(owner) + L"." + InText(table);
    if (HasProcedure(request, catalog_proc::Index)) {
        Rows rows(22);
        Select(request, L"sp_kz170index '" + name + L"'", rows);
        for (const auto& row : rows.values) {
            if (_wtoi(row[18].c_str()) == 0)
                continue;
            for (int i = 0; i < _wtoi(row[1].c_str()) && i < 16; ++i)
                names.push_back(row[static_cast<size_t>(2 + i)].substr(0, 31));
            break;
        }
        return names;
    }
    Rows rows(2);
    Select(request,
           L"SELECT INDEX_COL('" + name
               + L"' ,x.indid,c.colid), x.indid FROM sysindexes x, syscolumns c, sysobjects o "
                 L"where x.id = object_id('"
               + name
               + L"') and x.id = o.id and x.id = c.id and c.colid < "
                 L"x.keycnt+(x.status&16)/16 and x.status&2 = 2 and x.indid > 0 and x.indid < 255 order by x.indid asc",
           rows);
    std::wstring first;
    for (const auto& row : rows.values) {
        if (row[0].empty())
            continue;
        if (first.empty())
            first = row[1];
        if (row[1] == first)
            names.push_back(row[0]);
    }
    return names;
}

// A new zeroed record appended to the result list, which is made with the first.
template <typename Record>
Record* Append(tagDBRequest* request, ItemList*& list)
{
    auto* record = static_cast<Record*>(shr_MemAlloc(request->heap, sizeof(Record)));
    std::memset(record, 0, sizeof *record);
    if (!list)
        list = shr_ListCreate(request->heap, request->memoryGroup);
    shr_ListAppend(list, record);
    return record;
}

// The owner of a key request: the request's owner, else the connected user.
std::wstring KeyOwner(const tagDBRequest* request)
{
    return OrEmpty(request->ownerName ? request->ownerName : request->userName);
}

// Names one after another, each terminated, ended by an empty name; the block grows to hold them all.
void AnswerKeyBlock(tagDBRequest* request, const std::vector<std::wstring>& columns)
{
    if (columns.empty())
        return;
    size_t size = 1;
    for (const auto& column : columns)
        size += column.size() + 1;
    size = size < static_cast<size_t>(kKeyBlockLength) ? static_cast<size_t>(kKeyBlockLength) : size;
    auto* block = static_cast<wchar_t*>(shr_MemAlloc(request->heap, size * sizeof(wchar_t)));
    std::memset(block, 0, size * sizeof(wchar_t));
    size_t at = 0;
    for (const auto& column : columns) {
        column.copy(block + at, column.size());
        at += column.size() + 1;
    }
    request->result = reinterpret_cast<intptr_t>(block);
}

} // namespace

void PrimaryKey(tagDBRequest* request)
{
    const std::wstring table = OrEmpty(request->statementText);
    if (table.empty() || IsTemporary(table.c_str()) || !EnsureCatalog(request))
        return;
    const std::vector<std::wstring> keyColumns = PrimaryKeyIndexNames(request, KeyOwner(request), table);
    if (keyColumns.empty())
        return;
    // The record names no constraint: the key is the table's, whatever its constraint is called.
    auto* key = static_cast<tagDBPrimaryKeyInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBPrimaryKeyInfo)));
    std::memset(key, 0, sizeof *key);
    key->table = reinterpret_cast<tagDBTableInfo*>(request->data);
    CopyText(key->owner, OrEmpty(request->ownerName));
    auto* columns = reinterpret_cast<ItemList*>(request->outputText);
    for (const std::wstring& column : keyColumns) {
        int position = 0, at = 0;
        for (void* item = shr_ListFirst(columns); item && !position; item = shr_ListNext(columns)) {
            ++at;
            if (EqualsNoCase(OrEmpty(*static_cast<const wchar_t* const*>(item)), column))
                position = at;
        }
        if (position && key->keyCount < kKeyColumns)
            key->columns[key->keyCount++] = position;
    }
    request->result = reinterpret_cast<intptr_t>(key);
}

void HasPrimaryKey(tagDBRequest* request)
{
    const auto* table = reinterpret_cast<const tagDBTableInfo*>(request->data);
    if (!table || !EnsureCatalog(request))
        return;
    if (HasProcedure(request, catalog_proc::PrimaryKeyCheck)) {
        // The answer is the procedure's return status.
        Rows rows(1);
        int32_t status = 0;
        if (CallStatement(request,
                          L"exec sp_kz170pkcheck '" + NamePart(request, table->owner) + L"."
                              + NamePart(request, table->name) + L"' ",
                          rows, &status))
            request->result = status;
        return;
    }
    // The table is named with its owner, so that another owner's table of the same name never answers for it.
    const std::wstring name = OwnedName(request, table);
    Rows rows(1);
    Select(request, L"select sysstat2 from dbo.sysobjects where id = object_id('" + name + L"') and (sysstat2 & 8) = 8",
           rows);
    for (const auto& row : rows.values)
        if (_wtoi(row[0].c_str()) != 0)
            request->result = 1;
}

// Request 61: the key column block of the table's primary key, else of what stands for it.
void PrimaryKeyColumns(tagDBRequest* request)
{
    const std::wstring table = OrEmpty(request->statementText);
    if (table.empty() || !EnsureCatalog(request))
        return;
    std::vector<std::wstring> columns = PrimaryKeyIndexNames(request, OrEmpty(request->ownerName), table);
    if (columns.empty())
        columns = StandInKeyNames(request, KeyOwner(request), table);
    AnswerKeyBlock(request, columns);
}

// The key column block of a table's primary key alone, as request 61's first step reads it.
void PrimaryKeyIndexColumns(tagDBRequest* request)
{
    const std::wstring table = OrEmpty(request->statementText);
    if (!table.empty() && EnsureCatalog(request))
        AnswerKeyBlock(request, PrimaryKeyIndexNames(request, OrEmpty(request->ownerName), table));
}

static void IndexesByProcedure(tagDBRequest* request, tagDBTableInfo* table)
{
    Rows rows(22);
    if (!table || !EnsureCatalog(request) || !IndexProcedureRows(request, table->owner, table->name, rows))
        return;
    ItemList* list = nullptr;
    for (const auto& row : rows.values) {
        auto* index = Append<tagDBIndexInfo>(request, list);
        CopyText(index->name, row[0]);
        index->unique = _wtoi(row[18].c_str()) != 0;
        index->clustered = _wtoi(row[19].c_str()) != 0;
        index->ascending = 1;
        const int count = _wtoi(row[1].c_str());
        for (int i = 0; i < count && i < 16; ++i) {
            const std::wstring& column = row[static_cast<size_t>(2 + i)];
            if (request->byNameFlag)
                index->columnNames[i] = shr_StrDup(request->heap, column.c_str());
            index->columns[i] = ColumnNumber(table, column);
        }
        index->keyCount = count;
        if (_wtoi(row[21].c_str()) & 2) {
            index->constraintOwned = 1;
            if (_wtoi(row[20].c_str()) & 0x800)
                index->primaryKey = L'Y';
        }
    }
    if (!list)
        return;
    table->indexCount = shr_ListCount(list);
    request->data3 = 1;
    request->result = reinterpret_cast<intptr_t>(list);
}

// Request 10 through the server's index statistics: one row for each key column of each index.
static void IndexesByStatistics(tagDBRequest* request, tagDBTableInfo* table)
{
    if (!table || !EnsureCatalog(request))
        return;
    const bool temporary = IsTemporary(table->name);
    if (temporary)
        ExecuteNonSelect(request, L"use tempdb");
    Rows rows(10);
    {
        const CommittedCatalogRead committed(request);
        ProcedureArgument name, owner;
        name.text = table->name;
        owner.text = OrEmpty(table->owner);
        name.width = owner.width = 180;
        CallProcedure(request, L"sp_statistics", {name, owner}, rows);
    }
    ItemList* list = nullptr;
    tagDBIndexInfo* index = nullptr;
    for (const auto& row : rows.values) {
        if (row[5].empty())
            continue;
        if (!index || row[5] != index->name) {
            index = Append<tagDBIndexInfo>(request, list);
            CopyText(index->name, row[5]);
            index->unique = _wtoi(row[3].c_str()) == 0;
            index->clustered = _wtoi(row[6].c_str()) == 0;
            index->ascending = row[9] != L"D";
        }
        if (index->keyCount >= kIndexColumns)
            continue;
        if (request->byNameFlag)
            index->columnNames[index->keyCount] = shr_StrDup(request->heap, row[8].c_str());
        index->columns[index->keyCount++] = ColumnNumber(table, row[8]);
    }
    if (list) {
        // The index of the primary key, by its name.
        const std::wstring name = OwnedName(request, table);
        Rows keys(1);
        Select(request,
               L"select name from dbo.sysindexes where id=object_id('" + name
                   + L"') and indid > 0 and (status2 & 2) = 2 and (status & 2048) = 2048",
               keys);
        if (!keys.values.empty())
            for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
                auto* each = static_cast<tagDBIndexInfo*>(item);
                if (keys.values.back()[0] == each->name) {
                    each->constraintOwned = 1;
                    each->primaryKey = L'Y';
                }
            }
        table->indexCount = shr_ListCount(list);
    }
    request->result = reinterpret_cast<intptr_t>(list);
    request->data3 = 1;
    if (temporary && request->databaseName && *request->databaseName)
        ExecuteNonSelect(request, Format(L"use %s", request->databaseName));
}

void Indexes(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (table && HasProcedure(request, catalog_proc::Index) && !IsTemporary(table->name))
        IndexesByProcedure(request, table);
    else
        IndexesByStatistics(request, table);
}

void ForeignKeys(tagDBRequest* request)
{
    tagDBTableInfo* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    const wchar_t* name = request->statementText;
    if (!name || !*name || IsTemporary(name) || !EnsureCatalog(request))
        return;
    const CommittedCatalogRead committed(request);
    const int32_t id = ObjectId(request, name, request->ownerName);
    if (!id)
        return;
    Rows rows(20);
    if (!Select(request,
                L"select o1.name, r.keycnt, o2.name, user_name(o2.uid), r.fokey1, r.fokey2,  r.fokey3,  r.fokey4, "
                L"r.fokey5,  r.fokey6, r.fokey7,  r.fokey8,  r.fokey9,  r.fokey10, r.fokey11, r.fokey12, r.fokey13, "
                L"r.fokey14, r.fokey15, r.fokey16 from  dbo.sysconstraints c, dbo.sysobjects o1, dbo.sysreferences r, "
                L"dbo.sysobjects o2 where c.tableid = "
                    + std::to_wstring(static_cast<uint32_t>(id))
                    + L" and c.status = 64 and c.constrid = o1.id and o1.type = 'RI' and c.constrid = r.constrid and "
                      L"r.reftabid = o2.id ",
                rows))
        return;
    // The columns that each key refers to, for the callers that name them.
    Rows referenced(5);
    if (!rows.values.empty())
        Select(request, ForeignKeyColumnsQuery(id), referenced);
    if (request->errorCode)
        return;
    ItemList* list = nullptr;
    for (const auto& row : rows.values) {
        auto* key = Append<tagDBForeignKeyInfo>(request, list);
        CopyText(key->name, row[0]);
        key->table = table;
        CopyText(key->owner, KeyOwner(request));
        CopyText(key->referencedTable, row[2]);
        CopyText(key->referencedOwner, row[3]);
        key->keyCount = std::min(_wtoi(row[1].c_str()), kForeignKeyColumns);
        for (int i = 0; i < key->keyCount; ++i)
            key->columns[i] = _wtoi(row[static_cast<size_t>(4 + i)].c_str());
        std::vector<std::wstring> names;
        for (const auto& column : referenced.values)
            if (column[0] == row[0])
                names.push_back(column[4]);
        key->referencedColumns =
            static_cast<wchar_t**>(shr_MemAlloc(request->heap, (names.size() + 1) * sizeof(wchar_t*)));
        for (size_t i = 0; i < names.size(); ++i)
            key->referencedColumns[i] = shr_StrDup(request->heap, names[i].c_str());
        key->referencedColumns[names.size()] = nullptr;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

void ReferencingTables(tagDBRequest* request)
{
    if (!EnsureCatalog(request) || !request->statementText)
        return;
    Rows rows(5);
    if (request->connection && (request->connection->catalogProcMask & catalog_proc::ForeignKeyTable)) {
        const std::wstring name = request->ownerName && *request->ownerName
                                      ? std::wstring(request->ownerName) + L"." + request->statementText
                                      : std::wstring(request->statementText);
        ProcedureArgument table;
        table.text = name;
        table.width = 62;
        if (!CallProcedure(request, L"sp_kz170fktable", {table}, rows))
            return;
    } else {
        const int32_t id = ObjectId(request, request->statementText, request->ownerName);
        if (!id)
            return;
        const CommittedCatalogRead committed(request);
        if (!Select(request,
                    L"select o.name, o.id, o.type, o.uid, user_name(o.uid) from dbo.sysobjects o, dbo.sysreferences r "
                    L"where r.reftabid = "
                        + std::to_wstring(id) + L" and r.tableid  = o.id ",
                    rows))
            return;
    }
    ItemList* list = nullptr;
    for (const auto& row : rows.values) {
        auto* table = Append<tagDBTableInfo>(request, list);
        CopyText(table->name, row[0].substr(0, 128));
        table->objectId = _wtoi(row[1].c_str());
        table->owner = shr_StrDup(request->heap, row[4].c_str());
        table->ownerId = _wtoi(row[3].c_str());
        table->isView = row[2] == L"V" ? 1 : 0;
        table->isSystem = row[2] == L"S" || IsAttributeTable(table->name, table->owner) ? 1 : 0;
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

} // namespace kz::qvj
