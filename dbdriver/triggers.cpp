// Triggers of a table: listed into the table record, their texts read, and dropped.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/connection.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <utility>

namespace kz::qvj {

using namespace db;

// Fills the table record given in data with a fresh list of its triggers, one record for each
// distinct trigger.
void TriggerList(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table || !EnsureCatalog(request))
        return;
    // The old list goes before anything is asked of the server, and the pointer is cleared with
    // it. A query that fails afterwards therefore leaves no list, not a pointer to a destroyed
    // one.
    if (table->triggers) {
        shr_ListDestroy(static_cast<ItemList*>(table->triggers));
        table->triggers = nullptr;
    }
    // The id is looked up only when the record lacks it, and is then kept there for later
    // requests.
    if (!table->objectId)
        table->objectId = ObjectId(request, table->name, table->owner);
    if (!table->objectId)
        return;
    // The insert, delete and update triggers of each row; a trigger that fires for several events is one entry.
    Rows rows(6);
    const unsigned long id = static_cast<unsigned long>(table->objectId);
    // The mask tells whether the server has the list procedure. Both ways must give the same six
    // columns: id and name for insert, delete and update in turn.
    if (request->connection && (request->connection->catalogProcMask & catalog_proc::TriggerList)) {
        ProcedureArgument table;
        table.isNumber = true;
        table.number = static_cast<int32_t>(id);
        if (!CallProcedure(request, L"sp_kz170triggerlist", {table}, rows))
            return;
    } else if (!Select(request,
                       L"select instrig, object_name(instrig), deltrig, object_name(deltrig), "
                       L"updtrig, object_name(updtrig) from sysobjects where id = "
                           + std::to_wstring(id),
                       rows)) {
        return;
    }
    ItemList* list = nullptr;
    for (const auto& row : rows.values) {
        // Text that is not a number, such as an empty cell, reads as 0 and is dropped below.
        const int insert = _wtoi(row[0].c_str()), remove = _wtoi(row[2].c_str()), update = _wtoi(row[4].c_str());
        // An id already seen in the row is replaced by 0: ids 7, 7 and 9 give entries for 7 and 9,
        // while 7, 7 and 7 give just one.
        const std::pair<int, const std::wstring*> triggers[] = {
            {insert, &row[1]},
            {remove != insert ? remove : 0, &row[3]},
            {update != insert && update != remove ? update : 0, &row[5]}};
        for (const auto& [triggerId, name] : triggers) {
            if (triggerId <= 0)
                continue;
            auto* entry = static_cast<tagDBProcInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBProcInfo)));
            // The fields not set below, the text among them, must start as null or zero;
            // TriggerText reads only into an entry without text.
            std::memset(entry, 0, sizeof *entry);
            CopyText(entry->name, name->substr(0, 255));
            entry->objectId = triggerId;
            entry->location = 1;
            entry->isTrigger = 1;
            // A link back to the table, which DropTrigger needs for the owner. It is not a copy,
            // so the table record must outlive the entry.
            entry->table = table;
            if (table->owner)
                entry->owner = shr_StrDup(request->heap, table->owner);
            // The list is made with the first trigger, so a table that has none ends with a null
            // list.
            if (!list)
                list = shr_ListCreate(request->heap, request->memoryGroup);
            shr_ListAppend(list, entry);
        }
    }
    table->triggers = list;
}

void TriggerText(tagDBRequest* request)
{
    auto* entry = reinterpret_cast<tagDBProcInfo*>(request->data);
    // A text already read is kept, so asking again costs no query.
    if (!entry || entry->text || !EnsureCatalog(request))
        return;
    // The trigger's text as a procedure's is read: the catalog's pieces of 255 characters, in order, or the
    // product's text procedure where the server has it.
    const unsigned long id = static_cast<unsigned long>(entry->objectId);
    const bool procedure = request->connection && (request->connection->catalogProcMask & catalog_proc::Text);
    Rows rows(1);
    if (!Select(request,
                procedure ? Format(L"sp_kz170text %lu, %u, %u ", id, static_cast<unsigned>(entry->number),
                                   static_cast<unsigned>(entry->location))
                          : L"select text from dbo.syscomments where id = " + std::to_wstring(id),
                rows))
        return;
    std::wstring text;
    // The pieces are joined with nothing between them, since a break can fall inside a word: 600
    // characters come as 255, 255 and 90. Null pieces are passed over.
    for (size_t i = 0; i < rows.values.size(); ++i)
        if (!rows.nulls[i][0])
            text += rows.values[i][0].substr(0, 255);
    entry->text = shr_StrDup(request->heap, text.c_str());
    request->result = 0;
}

void DropTrigger(tagDBRequest* request)
{
    const auto* entry = reinterpret_cast<const tagDBProcInfo*>(request->data);
    // The table is required as well as the entry, because the owner is taken from it.
    if (!entry || !entry->table) {
        Fail(request, L"No trigger was given to drop.");
        return;
    }
    // "drop trigger owner.name" with the table's owner, else the name alone; each in its own quotes while
    // identifiers are delimited.
    const bool delimited = request->connection && request->connection->delimitIdentifier;
    const auto name = [delimited](std::wstring_view text) {
        return delimited ? L"\"" + ReplaceAll(text, L"\"", L"\"\"") + L"\"" : std::wstring(text);
    };
    const tagDBTableInfo* table = entry->table;
    // For owner ann and trigger t_ins with delimited names this gives drop trigger "ann"."t_ins".
    RunDefinition(request, L"drop trigger "
                               + (table->owner && *table->owner ? name(table->owner) + L"." + name(entry->name)
                                                                : name(entry->name)));
}

} // namespace kz::qvj
