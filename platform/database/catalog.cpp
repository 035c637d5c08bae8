// The catalog through the transaction record: table lists and descriptions, and freeing what they hand out.

#include "platform/database/layer_state.h"

#include "kz/database/catalog.h"
#include "kz/database/sql_scanner.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>

namespace kz::db {

void FreeText(Heap* heap, const wchar_t* text)
{
    if (text)
        shr_MemFree(heap, text);
}

void FreeColumn(Heap* heap, tagDBColumnInfo* column)
{
    if (!column)
        return;
    for (wchar_t* text :
         {column->name, column->comment, column->label, column->heading, column->editMask, column->pattern,
          column->initialValue, column->oldName, column->editStyle, column->nativeTypeName, column->defaultValue})
        FreeText(heap, text);
    // The driver's own room for fetched values; the caller's own room stays the caller's.
    if (column->scratch) {
        shr_MemFree(heap, column->scratch);
        if (column->indicator)
            shr_MemFree(heap, column->indicator);
    }
    shr_MemFree(heap, column);
}

void FreeColumnList(Heap* heap, ItemList* columns)
{
    for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns))
        FreeColumn(heap, static_cast<tagDBColumnInfo*>(item));
    shr_ListDestroy(columns);
}

void FreeIndexes(Heap* heap, ItemList* indexes)
{
    for (void* item = shr_ListFirst(indexes); item; item = shr_ListNext(indexes)) {
        auto* index = static_cast<tagDBIndexInfo*>(item);
        for (wchar_t* name : index->columnNames)
            FreeText(heap, name);
        shr_MemFree(heap, index);
    }
    shr_ListDestroy(indexes);
}

void FreeForeignKeys(Heap* heap, ItemList* keys)
{
    for (void* item = shr_ListFirst(keys); item; item = shr_ListNext(keys)) {
        auto* key = static_cast<tagDBForeignKeyInfo*>(item);
        if (key->referencedColumns) {
            for (int i = 0; i < key->keyCount && i < kForeignKeyColumns; ++i)
                FreeText(heap, key->referencedColumns[i]);
            shr_MemFree(heap, key->referencedColumns);
        }
        FreeText(heap, key->referencingTable);
        shr_MemFree(heap, key);
    }
    shr_ListDestroy(keys);
}

void FreeTable(Heap* heap, tagDBTableInfo* table)
{
    if (!table)
        return;
    for (wchar_t* text : {table->owner, table->comment, table->fullName, table->catalog, table->serviceName})
        FreeText(heap, text);
    FreeColumnList(heap, static_cast<ItemList*>(table->columnList));
    FreeIndexes(heap, static_cast<ItemList*>(table->indexList));
    if (table->primaryKey)
        shr_MemFree(heap, table->primaryKey);
    FreeForeignKeys(heap, static_cast<ItemList*>(table->foreignKeys));
    FreeForeignKeys(heap, static_cast<ItemList*>(table->referencingKeys));
    shr_MemFree(heap, table);
}

void FreeTextList(Heap* heap, ItemList* texts)
{
    for (void* item = shr_ListFirst(texts); item; item = shr_ListNext(texts))
        shr_MemFree(heap, item);
    shr_ListDestroy(texts);
}

void FreeHanded(tagDBRequest* request, void* object, Handed kind)
{
    Heap* heap = request->heap;
    auto* list = static_cast<ItemList*>(object);
    switch (kind) {
    case Handed::Block: shr_MemFree(heap, object); break;
    case Handed::TextList: FreeTextList(heap, list); break;
    case Handed::TableList: shr_DbTableListFree(heap, list); break;
    case Handed::ColumnList: FreeResultColumns(request, list); break;
    case Handed::IndexList: FreeIndexes(heap, list); break;
    case Handed::PrimaryKey: shr_MemFree(heap, object); break;
    case Handed::ForeignKeyList: FreeForeignKeys(heap, list); break;
    case Handed::ConditionList: shr_SqlConditionsFree(request, list); break;
    case Handed::TypeList: FreeTextList(heap, list); break;
    case Handed::ProcedureList: {
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            auto* procedure = static_cast<tagDBProcedure*>(item);
            FreeText(heap, procedure->owner);
            FreeText(heap, procedure->realName);
            shr_MemFree(heap, procedure);
        }
        shr_ListDestroy(list);
        break;
    }
    }
}

namespace {

// Frees what the layer handed out, by the kind it was handed out as; a block of unknown kind is freed alone.
void FreeAnswer(tagDBRequest* request, void* object, Handed fallback)
{
    if (!request || !object)
        return;
    LayerState* state = StateOf(request);
    const auto found = state->handed.find(object);
    const Handed kind = found == state->handed.end() ? fallback : found->second;
    if (found != state->handed.end())
        state->handed.erase(found);
    FreeHanded(request, object, kind);
}

// Runs a catalog request for a table record, keeping the record's own inputs as they were.
int TableRequest(tagDBRequest* request, int code, tagDBTableInfo* table, void* columns = nullptr)
{
    wchar_t* statementText = request->statementText;
    wchar_t* ownerName = request->ownerName;
    wchar_t* outputText = request->outputText;
    const intptr_t data = request->data;
    const intptr_t argument = request->argument;
    request->statementText = table->name;
    request->ownerName = table->owner;
    request->outputText = static_cast<wchar_t*>(columns);
    request->data = reinterpret_cast<intptr_t>(table);
    request->argument = 0;
    request->requestCode = code;
    const int result = shr_DbDescribeRequest(request);
    request->statementText = statementText;
    request->ownerName = ownerName;
    request->outputText = outputText;
    request->data = data;
    request->argument = argument;
    // What a description hands out belongs to the table record from now on.
    if (request->result)
        StateOf(request)->handed.erase(reinterpret_cast<void*>(request->result));
    return result;
}

// "owner.name" of a procedure, as the catalog requests take it.
std::wstring NameOfProcedure(const tagDBProcedure* procedure)
{
    std::wstring name = OrEmpty(procedure->realName);
    if (procedure->owner && *procedure->owner)
        name = std::wstring(procedure->owner) + L"." + name;
    return name;
}

} // namespace

KZ_API int shr_DbTableListLoad(ItemList** tables, tagDBRequest* request)
{
    if (!tables || !request)
        return error::Failed;
    *tables = nullptr;
    wchar_t* statementText = request->statementText;
    request->statementText = nullptr;
    request->requestCode = req::ListTables;
    const int result = shr_DbDescribeRequest(request);
    request->statementText = statementText;
    if (result == 0) {
        *tables = reinterpret_cast<ItemList*>(request->result);
        StateOf(request)->handed.erase(*tables);
    }
    return result;
}

KZ_API tagDBColumnInfo* shr_DbColumnCopy(Heap* heap, const tagDBColumnInfo* column)
{
    auto* copy = static_cast<tagDBColumnInfo*>(shr_MemAlloc(heap, sizeof(tagDBColumnInfo)));
    std::memcpy(copy, column, sizeof *copy);
    for (wchar_t** text :
         {&copy->name, &copy->comment, &copy->label, &copy->heading, &copy->editMask, &copy->pattern,
          &copy->initialValue, &copy->oldName, &copy->editStyle, &copy->nativeTypeName, &copy->defaultValue})
        if (*text)
            *text = shr_StrDup(heap, *text);
    copy->scratch = nullptr;
    copy->table = nullptr;
    copy->dataBuffer = nullptr;
    copy->indicator = nullptr;
    return copy;
}

KZ_API void shr_DbTableListFree(Heap* heap, ItemList* tables)
{
    for (void* item = shr_ListFirst(tables); item; item = shr_ListNext(tables))
        FreeTable(heap, static_cast<tagDBTableInfo*>(item));
    shr_ListDestroy(tables);
}

KZ_API int shr_DbTableDescribe(tagDBRequest* request, tagDBTableInfo* table, int what)
{
    if (!request || !table)
        return error::Failed;
    if (what == 1)
        what = describe::All;
    if ((what & describe::Columns) && !table->columnList) {
        if (TableRequest(request, req::Columns, table) != 0)
            return request->errorCode;
        table->columnList = reinterpret_cast<void*>(request->result);
    }
    if (what & describe::Keys) {
        if (!table->primaryKey) {
            if (TableRequest(request, req::PrimaryKey, table, table->columnList) != 0)
                return request->errorCode;
            table->primaryKey = reinterpret_cast<tagDBPrimaryKeyInfo*>(request->result);
        }
        if (!table->foreignKeys) {
            if (TableRequest(request, req::ForeignKeys, table) != 0)
                return request->errorCode;
            table->foreignKeys = reinterpret_cast<void*>(request->result);
        }
        if (!table->indexList) {
            if (TableRequest(request, req::Indexes, table) != 0)
                return request->errorCode;
            table->indexList = reinterpret_cast<void*>(request->result);
        }
    }
    table->described = (what & describe::All) == describe::All || table->described;
    request->result = 0;
    return 0;
}

KZ_API tagDBTableInfo* shr_DbTableFind(tagDBRequest* request, const wchar_t* qualifiedName)
{
    if (!request || !qualifiedName)
        return nullptr;
    LayerState* state = StateOf(request);
    // "catalog.owner.name": the catalog part goes with the connection, which has one.
    std::wstring_view name = qualifiedName;
    std::wstring owner;
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring_view::npos) {
        std::wstring_view before = name.substr(0, dot);
        const size_t catalogDot = before.rfind(L'.');
        owner = catalogDot == std::wstring_view::npos ? before : before.substr(catalogDot + 1);
        name = name.substr(dot + 1);
    }
    for (void* item = shr_ListFirst(state->foundTables); item; item = shr_ListNext(state->foundTables)) {
        auto* table = static_cast<tagDBTableInfo*>(item);
        if (name == table->name && (owner.empty() || owner == OrEmpty(table->owner)))
            return table;
    }
    const std::wstring text(name);
    wchar_t* statementText = request->statementText;
    wchar_t* ownerName = request->ownerName;
    request->statementText = const_cast<wchar_t*>(text.c_str());
    request->ownerName = owner.empty() ? nullptr : owner.data();
    request->requestCode = req::ListTablesByName;
    shr_DbDescribeRequest(request);
    request->statementText = statementText;
    request->ownerName = ownerName;
    auto* found = reinterpret_cast<ItemList*>(request->result);
    state->handed.erase(found);
    if (request->errorCode || !found)
        return nullptr;
    // Only the table of that name is kept, as the database spells it or else in another case: a driver that reads
    // the name as a pattern may have found others, which are freed at once.
    tagDBTableInfo* table = nullptr;
    for (const bool exact : {true, false}) {
        for (void* item = shr_ListFirst(found); item && !table; item = shr_ListNext(found)) {
            auto* candidate = static_cast<tagDBTableInfo*>(item);
            if (exact ? name == candidate->name : EqualsNoCase(name, candidate->name))
                table = candidate;
        }
    }
    for (void* item = shr_ListFirst(found); item; item = shr_ListNext(found)) {
        if (item != table)
            FreeTable(request->heap, static_cast<tagDBTableInfo*>(item));
    }
    shr_ListDestroy(found);
    if (!table)
        return nullptr;
    // Without its columns, as when the connection went under the read, it is no table to show or to remember: the
    // request keeps the error.
    if (shr_DbTableDescribe(request, table, describe::All) != 0 && !table->columnList) {
        FreeTable(request->heap, table);
        return nullptr;
    }
    if (!state->foundTables)
        state->foundTables = shr_ListCreate(request->heap, 0);
    shr_ListAppend(state->foundTables, table);
    return table;
}

KZ_API ItemList* shr_DbTableReferencing(tagDBRequest* request, tagDBTableInfo* table)
{
    if (!request || !table)
        return nullptr;
    if (!table->referencingKeys && TableRequest(request, req::ReferencingForeignKeys, table) == 0)
        table->referencingKeys = reinterpret_cast<void*>(request->result);
    return static_cast<ItemList*>(table->referencingKeys);
}

KZ_API void shr_DbTableFilter(tagDBRequest* request, void* answer)
{
    FreeAnswer(request, answer, Handed::Block);
}

KZ_API void shr_DbTextListFree(tagDBRequest* request, ItemList* texts)
{
    FreeAnswer(request, texts, Handed::TextList);
}

KZ_API void shr_DbObjectFree(tagDBRequest* request, void* object)
{
    FreeAnswer(request, object, Handed::Block);
}

KZ_API void shr_DbResultFree(tagDBRequest* request, ItemList** procedures)
{
    if (!procedures)
        return;
    FreeAnswer(request, *procedures, Handed::ProcedureList);
    *procedures = nullptr;
}

KZ_API int shr_DbProcedureList(tagDBRequest* request, ItemList** procedures, int kind)
{
    if (!request || !procedures)
        return error::Failed;
    *procedures = nullptr;
    const intptr_t argument = request->argument;
    request->argument = kind;
    request->requestCode = req::ProcedureList;
    const int result = shr_DbDescribeRequest(request);
    request->argument = argument;
    if (result == 0)
        *procedures = reinterpret_cast<ItemList*>(request->result);
    return result;
}

namespace {

// The driver's catalog entry of a procedure record, for the drivers that take one.
tagDBProcInfo EntryOf(const tagDBProcedure* procedure)
{
    tagDBProcInfo entry{};
    CopyText(entry.name, OrEmpty(procedure->realName));
    entry.owner = procedure->owner;
    entry.objectId = procedure->objectId;
    entry.number = procedure->overload;
    entry.location = procedure->location;
    return entry;
}

// Request 30 of a driver that takes the procedure's entry and answers in the request's column list: a procedure
// the driver has no id for is looked for by its name, its arguments then named as the server calls them.
int ArgumentsOfEntry(tagDBRequest* request, const tagDBProcedure* procedure, ItemList** params)
{
    tagDBProcInfo entry = EntryOf(procedure);
    const intptr_t data = request->data;
    void* columns = request->columnList;
    const auto byName = request->byNameFlag;
    if (entry.objectId <= 0)
        request->byNameFlag = 1;
    request->data = reinterpret_cast<intptr_t>(&entry);
    request->columnList = nullptr;
    request->requestCode = req::ProcedureArguments;
    const int result = shr_DbDescribeRequest(request);
    auto* list = static_cast<ItemList*>(request->columnList);
    request->columnList = columns;
    request->data = data;
    request->byNameFlag = byName;
    request->describeFlag = 0;
    if (!byName && procedure->objectId <= 0)
        for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list)) {
            auto* column = static_cast<tagDBColumnInfo*>(item);
            if (column->name && column->name[0] == L'@')
                std::memmove(column->name, column->name + 1, std::wcslen(column->name) * sizeof(wchar_t));
        }
    if (result != 0)
        return result;
    *params = list;
    Remember(request, list, Handed::ColumnList);
    return 0;
}

} // namespace

KZ_API int shr_DbProcedureParams(tagDBRequest* request, const tagDBProcedure* procedure, ItemList** params)
{
    if (!request || !procedure || !params)
        return error::Failed;
    *params = nullptr;
    if (AnswersProcedureEntries(request))
        return ArgumentsOfEntry(request, procedure, params);
    std::wstring name = NameOfProcedure(procedure);
    wchar_t* statementText = request->statementText;
    request->statementText = name.data();
    request->requestCode = req::ProcedureArguments;
    const int result = shr_DbDescribeRequest(request);
    request->statementText = statementText;
    request->describeFlag = 0;
    if (result == 0)
        *params = reinterpret_cast<ItemList*>(request->result);
    return result;
}

KZ_API wchar_t* shr_DbProcedureRealName(tagDBRequest* request, const wchar_t*, const tagDBProcedure* procedure)
{
    if (!request || !procedure)
        return nullptr;
    const tagDBProcedure* real = procedure->alias ? procedure->alias : procedure;
    return real->realName ? shr_StrDup(request->heap, real->realName) : nullptr;
}

KZ_API int shr_DbProcedureText(tagDBRequest* request, const tagDBProcedure* procedure, wchar_t** text)
{
    if (!request || !procedure || !text)
        return error::Failed;
    *text = nullptr;
    if (AnswersProcedureEntries(request)) {
        tagDBProcInfo entry = EntryOf(procedure);
        const intptr_t data = request->data;
        request->data = reinterpret_cast<intptr_t>(&entry);
        request->requestCode = req::ProcedureText;
        const int result = shr_DbDescribeRequest(request);
        request->data = data;
        if (result == 0)
            *text = reinterpret_cast<wchar_t*>(request->result);
        return result;
    }
    std::wstring name = NameOfProcedure(procedure);
    wchar_t* statementText = request->statementText;
    request->statementText = name.data();
    request->requestCode = req::ProcedureText;
    const int result = shr_DbDescribeRequest(request);
    request->statementText = statementText;
    if (result == 0)
        *text = reinterpret_cast<wchar_t*>(request->result);
    return result;
}

} // namespace kz::db
