/*
 * Creates the parts of a query model on the context's heap and frees them again, from a single
 * value pair up to a whole statement. A statement owns its tables, criteria, joins and nested
 * statements, and a table owns its columns; the selection, grouping and ordering lists only point
 * at columns owned elsewhere. PDV_FreeQueryModel empties a statement through PDV_FreeList, and
 * PDV_ReleaseStatement frees the statement itself as well. The two recurse through nested
 * criteria, linked selects and unions.
 */
#include "kz/sqlpainter/context.h"
#include "sqlpainter/model/catalog.h"

namespace kz {

// Only the name and an empty column list are set here. PDV_FreeTable later tests and frees the
// other fields too, so the code relies on the block coming zeroed from the heap.
tagPDVTable* PDV_NewTableEntry(const wchar_t* name, tagPDVContext* context)
{
    auto* table = static_cast<tagPDVTable*>(shr_MemAlloc(context->heap, sizeof(tagPDVTable)));
    table->name = shr_StrDup(context->heap, name ? name : L"");
    table->columns = shr_ListCreate(context->heap, 0);
    return table;
}

// With a table, the column joins the end of its list and is freed with it. Without one it is in no
// list, and the caller has to keep it.
tagPDVColumn* PDV_NewColumnEntry(tagPDVTable* table, const wchar_t* name, int length, int attribute1, int dataType,
                                 int attribute2, int computed, tagPDVContext* context)
{
    auto* column = static_cast<tagPDVColumn*>(shr_MemAlloc(context->heap, sizeof(tagPDVColumn)));
    column->name = shr_StrDup(context->heap, name ? name : L"");
    column->length = length;
    column->attribute1 = attribute1;
    column->dataType = dataType;
    column->attribute2 = attribute2;
    // Only the lowest bit of computed counts: 1 and 3 set the flag, 0 and 2 leave flags at 0.
    column->flags = (computed & 1) ? column_flag::Computed : 0;
    if (table) {
        column->table = table;
        PDV_ListAppend(&table->columns, column, context->heap);
    }
    return column;
}

tagPDVStatement* PDV_NewStatement(int kind, tagPDVContext* context)
{
    auto* statement = static_cast<tagPDVStatement*>(shr_MemAlloc(context->heap, sizeof(tagPDVStatement)));
    statement->kind = kind;
    return statement;
}

tagPDVCriterion* PDV_NewCriterion(tagPDVContext* context)
{
    return static_cast<tagPDVCriterion*>(shr_MemAlloc(context->heap, sizeof(tagPDVCriterion)));
}

tagPDVValue* PDV_NewPair(tagPDVContext* context)
{
    return static_cast<tagPDVValue*>(shr_MemAlloc(context->heap, sizeof(tagPDVValue)));
}

// A null free function destroys the list and leaves its items alone, for lists that do not own
// what they hold.
void PDV_FreeList(ItemList** list, PDV_ItemFree free, tagPDVContext* context)
{
    if (!*list)
        return;
    if (free) {
        // Each item is taken out before it is freed, so the list never holds a freed one and the
        // next first item is the one that followed.
        for (void* item = PDV_ListFirst(*list); item; item = PDV_ListFirst(*list)) {
            shr_ListRemoveCurrent(*list);
            free(item, context);
        }
    }
    PDV_ListDestroy(list);
}

// Does not take the column out of its table's list. PDV_FreeList has done that before it calls
// here; a direct caller must do it too.
void PDV_FreeColumn(void* item, tagPDVContext* context)
{
    auto* column = static_cast<tagPDVColumn*>(item);
    if (column->alias)
        PDV_DropColumnAlias(column, context);
    if (column->columnWindow)
        DestroyWindow(column->columnWindow);
    shr_MemFree(context->heap, column->name);
    shr_MemFree(context->heap, column->intoVariable);
    shr_MemFree(context->heap, column->comment);
    shr_MemFree(context->heap, column->label);
    shr_MemFree(context->heap, column);
}

void PDV_FreeTable(void* item, tagPDVContext* context)
{
    auto* table = static_cast<tagPDVTable*>(item);
    // Only a table with a window gives its alias back here, and does so before the window and the
    // name are gone.
    if (table->tableWindow) {
        PDV_ReleaseTableAlias(table, context);
        DestroyWindow(table->tableWindow);
    }
    // Columns point back at their table, so they go while its name and the block itself still
    // exist.
    PDV_FreeList(&table->columns, PDV_FreeColumn, context);
    shr_MemFree(context->heap, table->realName);
    shr_MemFree(context->heap, table->name);
    shr_MemFree(context->heap, table->primaryKey);
    PDV_FreeList(
        &table->foreignKeys, [](void* key, tagPDVContext* c) { shr_MemFree(c->heap, key); }, context);
    // This pointer and each entry of the list below count for one COM reference, given up once.
    if (table->keyObject)
        table->keyObject->Release();
    PDV_FreeList(
        &table->keyObjects, [](void* object, tagPDVContext*) { static_cast<IUnknown*>(object)->Release(); }, context);
    shr_MemFree(context->heap, table->owner);
    shr_MemFree(context->heap, table->comment);
    shr_MemFree(context->heap, table->database);
    shr_MemFree(context->heap, table);
}

void PDV_FreeJoin(void* item, tagPDVContext* context)
{
    auto* join = static_cast<tagPDVJoin*>(item);
    if (join->labelWindow)
        DestroyWindow(join->labelWindow);
    shr_MemFree(context->heap, join);
}

// A criterion owns the statement nested in it, so freeing one can take down a whole subquery with
// criteria of its own.
void PDV_FreeCriterion(void* item, tagPDVContext* context)
{
    auto* criterion = static_cast<tagPDVCriterion*>(item);
    shr_MemFree(context->heap, criterion->left);
    shr_MemFree(context->heap, criterion->opText);
    shr_MemFree(context->heap, criterion->right);
    shr_MemFree(context->heap, criterion->logicText);
    PDV_ReleaseStatement(criterion->nested, context);
    shr_MemFree(context->heap, criterion);
}

void PDV_FreeComputeRow(void* item, tagPDVContext* context)
{
    shr_MemFree(context->heap, item);
}

void PDV_FreePair(void* item, tagPDVContext* context)
{
    auto* value = static_cast<tagPDVValue*>(item);
    shr_MemFree(context->heap, value->value);
    shr_MemFree(context->heap, value);
}

void PDV_FreeProcParam(void* item, tagPDVContext* context)
{
    auto* param = static_cast<tagPDVProcParam*>(item);
    shr_MemFree(context->heap, param->name);
    shr_MemFree(context->heap, param->value);
    shr_MemFree(context->heap, param);
}

void PDV_FreeProcCall(void* item, tagPDVContext* context)
{
    auto* call = static_cast<tagPDVProcCall*>(item);
    shr_MemFree(context->heap, call->name);
    PDV_FreeList(&call->params, PDV_FreeProcParam, context);
    shr_MemFree(context->heap, call);
}

// Empties the statement but keeps its block and its kind; PDV_ReleaseStatement is the one that
// frees the block.
void PDV_FreeQueryModel(tagPDVStatement* statement, tagPDVContext* context)
{
    // The type list hangs on the context, not on the statement, so it goes even when the statement
    // is null.
    PDV_FreeTypeList(context);
    if (!statement)
        return;
    // Releasing columns and tables looks their names up in the statement's name tables, so those go last; the
    // lookups work on the current statement, which is this one for the time.
    tagPDVStatement* current = context->statement;
    // Calls nest: while A is emptied, its union member B becomes current, and the inner call puts
    // A back before the rest of A is freed.
    context->statement = statement;
    PDV_FreeList(&statement->computed, PDV_FreeColumn, context);
    PDV_FreeList(&statement->computeRows, PDV_FreeComputeRow, context);
    // The selection, groupBy and orderBy lists borrow columns that the tables or the computed list
    // own. A free function here would free those columns twice.
    PDV_FreeList(&statement->selection, nullptr, context);
    PDV_FreeList(&statement->groupBy, nullptr, context);
    PDV_FreeList(&statement->having, PDV_FreeCriterion, context);
    PDV_FreeList(&statement->insertValues, PDV_FreePair, context);
    PDV_FreeList(&statement->joins, PDV_FreeJoin, context);
    PDV_FreeList(&statement->orderBy, nullptr, context);
    PDV_FreeList(&statement->procCalls, PDV_FreeProcCall, context);
    PDV_FreeList(&statement->tables, PDV_FreeTable, context);
    PDV_FreeList(&statement->updateValues, PDV_FreePair, context);
    PDV_FreeList(&statement->where, PDV_FreeCriterion, context);
    // Only a select releases its linked statement; for other kinds the link is merely cleared. The
    // context's insertSelect is cleared first when it names the same statement, or it would point
    // at freed memory.
    if (statement->kind == stmt::Select && statement->linked) {
        if (context->insertSelect == statement->linked)
            context->insertSelect = nullptr;
        PDV_ReleaseStatement(statement->linked, context);
    }
    statement->linked = nullptr;
    PDV_FreeList(
        &statement->unions,
        [](void* member, tagPDVContext* c) { PDV_ReleaseStatement(static_cast<tagPDVStatement*>(member), c); },
        context);
    PDV_NameTableFree(&statement->tableNames);
    PDV_NameTableFree(&statement->columnNames);
    context->statement = current;
}

void PDV_ReleaseStatement(tagPDVStatement* statement, tagPDVContext* context)
{
    if (!statement)
        return;
    // A statement held by the context as its current one is never released under it.
    PDV_FreeQueryModel(statement, context);
    // Has to come after PDV_FreeQueryModel, which puts the former current statement back when it
    // ends.
    if (context->statement == statement)
        context->statement = nullptr;
    shr_MemFree(context->heap, statement);
}

// The capacity counts arguments, not bytes; anything below 1 gives the standard growth step.
tagPDVArgList* PDV_NewArgList(short capacity, tagPDVContext* context)
{
    if (capacity < 1)
        capacity = kPDVArgGrowth;
    // The arguments lie in the same block, from args onwards: a capacity of 3 takes the offset of
    // args plus three entries. The count is not set, so it too relies on zeroed memory.
    const size_t size = offsetof(tagPDVArgList, args) + sizeof(tagPDVArgument) * capacity;
    auto* list = static_cast<tagPDVArgList*>(shr_MemAlloc(context->heap, size));
    list->capacity = capacity;
    return list;
}

// Creates the list on first use. The list may move when it grows, hence the pointer to the
// caller's pointer.
tagPDVArgument* PDV_AppendArgument(tagPDVArgList** list, tagPDVContext* context)
{
    if (!*list)
        *list = PDV_NewArgList(kPDVArgGrowth, context);
    // With capacity 1, the first append fills args[0] and makes count 1; the second finds 1 >= 1
    // and grows to 1 + kPDVArgGrowth.
    if ((*list)->count >= (*list)->capacity) {
        const short capacity = static_cast<short>((*list)->count + kPDVArgGrowth);
        const size_t size = offsetof(tagPDVArgList, args) + sizeof(tagPDVArgument) * capacity;
        *list = static_cast<tagPDVArgList*>(shr_MemRealloc(context->heap, *list, size));
        (*list)->capacity = capacity;
    }
    // The entry is cleared because grown memory need not be zeroed. The returned pointer holds
    // only until a later append moves the list.
    tagPDVArgument* argument = &(*list)->args[(*list)->count++];
    *argument = {};
    return argument;
}

} // namespace kz
