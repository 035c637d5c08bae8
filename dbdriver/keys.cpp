// Keys and indexes of a table: the primary key, its columns, the indexes and the foreign keys, from the server's
// catalog by the table's object id.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <vector>

namespace kz::qvj {

using namespace db;

namespace {

// The table's object id, qualified by its owner so that another owner's table of the same name is never taken.
int32_t TableId(tagDBRequest* request, tagDBTableInfo* table)
{
    if (table && table->objectId)
        return table->objectId;
    const wchar_t* name = table ? table->name : request->statementText;
    const wchar_t* owner = table && table->owner ? table->owner : request->ownerName;
    if (!name || !*name)
        return 0;
    const int32_t id = ObjectId(request, name, owner);
    if (table)
        table->objectId = id;
    return id;
}

std::vector<std::wstring> ColumnNames(tagDBRequest* request, tagDBTableInfo* table, ItemList* given)
{
    std::vector<std::wstring> names;
    auto* list = given ? given : table ? static_cast<ItemList*>(table->columnList) : nullptr;
    if (list) {
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
            names.emplace_back(OrEmpty(static_cast<tagDBColumnInfo*>(item)->name));
        return names;
    }
    const int32_t id = TableId(request, table);
    Rows rows(1);
    Select(request,
           L"select attname from pg_attribute where attrelid = " + std::to_wstring(id)
               + L" and attnum > 0 and not attisdropped order by attnum",
           rows);
    for (auto& row : rows.values)
        names.push_back(std::move(row[0]));
    return names;
}

// The 1-based position of the column of that name, 0 when there is none; the caller's column list of a primary key
// record is matched in any case.
int PositionOf(const std::vector<std::wstring>& names, const std::wstring& name, bool anyCase = false)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i + 1);
    if (anyCase)
        for (size_t i = 0; i < names.size(); ++i)
            if (EqualsNoCase(names[i], name))
                return static_cast<int>(i + 1);
    return 0;
}

// The columns of the table's indexes, each index's in key order: name, column, unique, clustered, primary, owned by
// one of this table's constraints (another table's foreign key uses a unique index without owning it), descending.
// More conditions on the index x may follow.
std::wstring IndexColumnsQuery(int32_t id, const std::wstring& more = {})
{
    return L"select i.relname, a.attname, x.indisunique::int, x.indisclustered::int, x.indisprimary::int, "
           L"(exists (select 1 from pg_constraint c where c.conindid = x.indexrelid and c.conrelid = x.indrelid "
           L"and c.contype in ('p', 'u', 'x')))::int, (k.opt & 1)::int from pg_index x "
           L"join pg_class i on i.oid = x.indexrelid cross join unnest(x.indkey::int2[], x.indoption::int2[]) with "
           L"ordinality k(attnum, opt, n) join pg_attribute a on a.attrelid = x.indrelid and a.attnum = k.attnum "
           L"where x.indrelid = "
           + std::to_wstring(id) + more + L" order by i.relname, k.n";
}

// A temporary table of the dialect: its name begins with "#".
bool IsTemporary(const wchar_t* name)
{
    return name && name[0] == L'#';
}

// The columns of the table's constraints of one kind, each constraint's in key order: name, column, and for a
// foreign key the referenced table, its owner and the referenced column.
std::wstring ConstraintColumnsQuery(int32_t id, wchar_t kind)
{
    return std::wstring(L"select c.conname, a.attname, r.relname, n.nspname, ra.attname from pg_constraint c "
                        L"cross join unnest(c.conkey, coalesce(c.confkey, c.conkey)) with ordinality "
                        L"k(attnum, refnum, n) join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.attnum "
                        L"left join pg_class r on r.oid = c.confrelid left join pg_namespace n on n.oid = "
                        L"r.relnamespace left join pg_attribute ra on ra.attrelid = c.confrelid and ra.attnum = "
                        L"k.refnum where c.conrelid = ")
           + std::to_wstring(id) + L" and c.contype = '" + kind + L"' order by c.conname, k.n";
}

// The key columns of the table's primary key (or, when asked, of its first unique index, or the first columns of a
// table with a unique index), in key order.
const wchar_t* RequestedName(const tagDBRequest* request)
{
    const auto* table = reinterpret_cast<const tagDBTableInfo*>(request->data);
    return table ? table->name : request->statementText;
}

// The rows of the product's index procedure for the table: name, key count, 16 key column names, unique,
// clustered, second status word (0x800 the primary key's) and status word (2 owned by a constraint).
bool IndexProcedureRows(tagDBRequest* request, const wchar_t* owner, const wchar_t* name, Rows& rows)
{
    return Select(request, L"exec sp_kz170index @objname", rows,
                  {{L"@objname", std::wstring(OrEmpty(owner)) + L"." + OrEmpty(name)}});
}

bool HasIndexProcedure(const tagDBRequest* request)
{
    return request->connection && (request->connection->catalogProcMask & catalog_proc::Index)
           && !IsTemporary(RequestedName(request));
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

enum class KeyOrUnique { KeyOnly, FirstUnique, FirstColumns };

std::vector<std::wstring> KeyColumns(tagDBRequest* request, int32_t id, std::wstring* keyName, KeyOrUnique orUnique)
{
    Rows rows(2);
    Select(request, ConstraintColumnsQuery(id, L'p'), rows);
    if (rows.values.empty() && orUnique == KeyOrUnique::FirstColumns) {
        // A temporary table with any unique index is keyed by its first 32 columns.
        Select(request,
               L"select '', attname from pg_attribute where attrelid = " + std::to_wstring(id)
                   + L" and attnum between 1 and 32 and not attisdropped and exists (select 1 from pg_index where "
                     L"indrelid = "
                   + std::to_wstring(id) + L" and indisunique) order by attnum",
               rows);
    } else if (rows.values.empty() && orUnique == KeyOrUnique::FirstUnique && HasIndexProcedure(request)) {
        // The first unique index that the product's procedure lists.
        const auto* table = reinterpret_cast<const tagDBTableInfo*>(request->data);
        const wchar_t* owner = table && table->owner ? table->owner
                               : request->ownerName  ? request->ownerName
                                                     : request->userName;
        Rows indexes(22);
        IndexProcedureRows(request, owner, RequestedName(request), indexes);
        for (const auto& row : indexes.values) {
            if (_wtoi(row[18].c_str()) == 0)
                continue;
            for (int i = 0; i < _wtoi(row[1].c_str()) && i < 16; ++i)
                rows.values.push_back({row[0], row[static_cast<size_t>(2 + i)].substr(0, 31)});
            break;
        }
    } else if (rows.values.empty() && orUnique == KeyOrUnique::FirstUnique)
        Select(request,
               IndexColumnsQuery(id, L" and x.indisunique and x.indexrelid = (select min(indexrelid) from pg_index "
                                     L"where indrelid = "
                                         + std::to_wstring(id) + L" and indisunique)"),
               rows);
    std::vector<std::wstring> names;
    for (auto& row : rows.values) {
        if (keyName)
            *keyName = row[0];
        names.push_back(std::move(row[1]));
    }
    return names;
}

// The table of a key request: the record in data, or the name in the request's text; its object id, 0 when it is
// not there or the catalog cannot be read.
int32_t RequestedTable(tagDBRequest* request, tagDBTableInfo** table)
{
    *table = reinterpret_cast<tagDBTableInfo*>(request->data);
    return EnsureCatalog(request) ? TableId(request, *table) : 0;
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

} // namespace

void PrimaryKey(tagDBRequest* request)
{
    tagDBTableInfo* table = nullptr;
    if (IsTemporary(RequestedName(request)))
        return;
    const int32_t id = RequestedTable(request, &table);
    if (!id)
        return;
    const std::vector<std::wstring> keyColumns = KeyColumns(request, id, nullptr, KeyOrUnique::KeyOnly);
    if (keyColumns.empty() || request->errorCode)
        return;
    const std::vector<std::wstring> names =
        ColumnNames(request, table, reinterpret_cast<ItemList*>(request->outputText));
    // The record names no constraint: the key is the table's, whatever its constraint is called.
    auto* key = static_cast<tagDBPrimaryKeyInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBPrimaryKeyInfo)));
    std::memset(key, 0, sizeof *key);
    key->table = table;
    CopyText(key->owner, OrEmpty(request->ownerName));
    for (const std::wstring& column : keyColumns) {
        const int position = PositionOf(names, column, request->outputText != nullptr);
        if (position && key->keyCount < kKeyColumns)
            key->columns[key->keyCount++] = position;
    }
    request->result = reinterpret_cast<intptr_t>(key);
}

void HasPrimaryKey(tagDBRequest* request)
{
    tagDBTableInfo* table = nullptr;
    if (table = reinterpret_cast<tagDBTableInfo*>(request->data);
        table && request->connection && (request->connection->catalogProcMask & catalog_proc::PrimaryKeyCheck)) {
        // The product's procedure answers in its return status.
        if (!EnsureCatalog(request))
            return;
        const std::wstring owner = ReplaceAll(OrEmpty(table->owner), L"'", L"''");
        const std::wstring name = ReplaceAll(table->name, L"'", L"''");
        const std::wstring call =
            L"exec sp_kz170pkcheck "
            + (request->connection->delimitIdentifier
                   ? L"'\"" + ReplaceAll(owner, L"\"", L"\"\"") + L"\".\"" + ReplaceAll(name, L"\"", L"\"\"") + L"\"' "
                   : L"'" + owner + L"." + name + L"' ");
        Rows rows(1);
        int32_t status = 0;
        if (CallStatement(request, call, rows, &status))
            request->result = status;
        return;
    }
    const int32_t id = RequestedTable(request, &table);
    request->result = id && !KeyColumns(request, id, nullptr, KeyOrUnique::KeyOnly).empty();
}

namespace {

// The key column block of the table's primary key, or, unless keyOnly, of what stands for it.
void KeyColumnBlock(tagDBRequest* request, bool keyOnly)
{
    tagDBTableInfo* table = nullptr;
    const int32_t id = RequestedTable(request, &table);
    if (!id)
        return;
    const std::vector<std::wstring> columns =
        KeyColumns(request, id, nullptr,
                   keyOnly                               ? KeyOrUnique::KeyOnly
                   : IsTemporary(RequestedName(request)) ? KeyOrUnique::FirstColumns
                                                         : KeyOrUnique::FirstUnique);
    if (columns.empty())
        return;
    // Names one after another, each terminated, ended by an empty name; the block grows to hold them all.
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

void PrimaryKeyColumns(tagDBRequest* request)
{
    KeyColumnBlock(request, false);
}

void PrimaryKeyIndexColumns(tagDBRequest* request)
{
    KeyColumnBlock(request, true);
}

static void IndexesByProcedure(tagDBRequest* request, tagDBTableInfo* table)
{
    Rows rows(22);
    if (!table || !EnsureCatalog(request) || !IndexProcedureRows(request, table->owner, table->name, rows))
        return;
    const std::vector<std::wstring> names = ColumnNames(request, table, nullptr);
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
            index->columns[i] = PositionOf(names, column);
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

void Indexes(tagDBRequest* request)
{
    tagDBTableInfo* table = nullptr;
    if (HasIndexProcedure(request)) {
        IndexesByProcedure(request, reinterpret_cast<tagDBTableInfo*>(request->data));
        return;
    }
    const int32_t id = RequestedTable(request, &table);
    Rows rows(7);
    const CommittedCatalogRead committed(request);
    if (!id || !Select(request, IndexColumnsQuery(id), rows))
        return;
    // The table's indexes were read, whether it has any or not.
    request->data3 = 1;
    const std::vector<std::wstring> names = ColumnNames(request, table, nullptr);
    ItemList* list = nullptr;
    tagDBIndexInfo* index = nullptr;
    for (const auto& row : rows.values) {
        if (!index || row[0] != index->name) {
            index = Append<tagDBIndexInfo>(request, list);
            CopyText(index->name, row[0]);
            index->unique = row[2] == L"1";
            index->clustered = row[3] == L"1";
            index->ascending = row[6] == L"1" ? 0 : 1;
            if (row[4] == L"1")
                index->primaryKey = L'Y';
            index->constraintOwned = row[5] == L"1";
        }
        if (index->keyCount >= kIndexColumns)
            continue;
        if (request->byNameFlag)
            index->columnNames[index->keyCount] = shr_StrDup(request->heap, row[1].c_str());
        index->columns[index->keyCount++] = PositionOf(names, row[1]);
    }
    if (table && list)
        table->indexCount = shr_ListCount(list);
    request->result = reinterpret_cast<intptr_t>(list);
}

void ForeignKeys(tagDBRequest* request)
{
    tagDBTableInfo* table = nullptr;
    if (IsTemporary(RequestedName(request)))
        return;
    const CommittedCatalogRead committed(request);
    const int32_t id = RequestedTable(request, &table);
    Rows rows(5);
    if (!id || !Select(request, ConstraintColumnsQuery(id, L'f'), rows))
        return;
    const std::vector<std::wstring> names = ColumnNames(request, table, nullptr);
    ItemList* list = nullptr;
    tagDBForeignKeyInfo* key = nullptr;
    std::vector<std::wstring> referenced;
    const auto finish = [&]() {
        if (!key)
            return;
        key->referencedColumns =
            static_cast<wchar_t**>(shr_MemAlloc(request->heap, (referenced.size() + 1) * sizeof(wchar_t*)));
        for (size_t i = 0; i < referenced.size(); ++i)
            key->referencedColumns[i] = shr_StrDup(request->heap, referenced[i].c_str());
        key->referencedColumns[referenced.size()] = nullptr;
        referenced.clear();
    };
    for (const auto& row : rows.values) {
        if (!key || row[0] != key->name) {
            finish();
            key = Append<tagDBForeignKeyInfo>(request, list);
            CopyText(key->name, row[0]);
            key->table = table;
            CopyText(key->owner, OrEmpty(request->ownerName ? request->ownerName : request->userName));
            CopyText(key->referencedTable, row[2]);
            CopyText(key->referencedOwner, row[3]);
        }
        if (key->keyCount >= kForeignKeyColumns)
            continue;
        key->columns[key->keyCount++] = PositionOf(names, row[1]);
        referenced.push_back(row[4]);
    }
    finish();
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
        if (!Select(request, L"exec sp_kz170fktable @objname", rows, {{L"@objname", name}}))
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
