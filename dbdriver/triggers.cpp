// Triggers of a table: listed into the table record, their texts read, and dropped.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>

namespace kz::qvj {

using namespace db;

void TriggerList(tagDBRequest* request)
{
    auto* table = reinterpret_cast<tagDBTableInfo*>(request->data);
    if (!table || !EnsureCatalog(request))
        return;
    if (table->triggers) {
        shr_ListDestroy(static_cast<ItemList*>(table->triggers));
        table->triggers = nullptr;
    }
    if (!table->objectId)
        table->objectId = ObjectId(request, table->name, table->owner);
    if (!table->objectId)
        return;
    // A trigger that fires for several events is one entry.
    Rows rows(2);
    if (!Select(request,
                L"select t.oid::int, t.tgname from pg_trigger t where not t.tgisinternal and t.tgrelid = "
                    + std::to_wstring(table->objectId) + L" order by t.tgname",
                rows))
        return;
    ItemList* list = nullptr;
    for (const auto& row : rows.values) {
        auto* entry = static_cast<tagDBProcInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBProcInfo)));
        std::memset(entry, 0, sizeof *entry);
        CopyText(entry->name, row[1].substr(0, 255));
        entry->objectId = _wtoi(row[0].c_str());
        entry->location = 1;
        entry->isTrigger = 1;
        entry->table = table;
        if (table->owner)
            entry->owner = shr_StrDup(request->heap, table->owner);
        if (!list)
            list = shr_ListCreate(request->heap, request->memoryGroup);
        shr_ListAppend(list, entry);
    }
    table->triggers = list;
}

void TriggerText(tagDBRequest* request)
{
    auto* entry = reinterpret_cast<tagDBProcInfo*>(request->data);
    if (!entry || entry->text || !EnsureCatalog(request))
        return;
    Rows rows(1);
    if (!Select(
            request,
            L"select pg_get_triggerdef(t.oid, true) || E';\\n\\n' || pg_get_functiondef(t.tgfoid) from pg_trigger t "
            L"where t.oid = "
                + std::to_wstring(entry->objectId),
            rows))
        return;
    entry->text = shr_StrDup(request->heap, rows.values.empty() ? L"" : rows.values[0][0].c_str());
    request->result = 0;
}

void DropTrigger(tagDBRequest* request)
{
    const auto* entry = reinterpret_cast<const tagDBProcInfo*>(request->data);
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
    ExecuteNonSelect(request, L"drop trigger "
                                  + (table->owner && *table->owner ? name(table->owner) + L"." + name(entry->name)
                                                                   : name(entry->name)));
}

} // namespace kz::qvj
