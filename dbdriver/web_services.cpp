// Procedures published as web services: listed from the server's attributes, published and withdrawn.

#include "dbdriver/driver.h"

#include "kz/database/catalog.h"
#include "kz/database/request_codes.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <cstring>
#include <string>
#include <vector>

namespace kz::qvj {

using namespace db;

// Adds to the list handed in as request->data, or to a new one if that is null, and leaves it in
// request->result. A failed catalog check or query returns before the result is set.
void WebServiceProcedures(tagDBRequest* request)
{
    if (!EnsureCatalog(request))
        return;
    Rows rows(6);
    // A procedure's 'P' row is joined to the 'WF' row with the same object_cinfo, which supplies
    // the owner and the comment. The loop reads columns by position, so their order and the 6
    // above must match row[0] to row[5].
    if (!Select(request,
                L"select sa1.object, object_name(sa1.object), sa1.char_value, user_name(sa2.object_info1), "
                L"sa1.object_info1, sa2.text_value from sysattributes sa1, sysattributes sa2 where sa1.class=18 and "
                L"sa1.char_value!= null  and sa1.object_cinfo = sa2.object_cinfo and sa1.object_type='P'  and "
                L"sa2.object_type='WF' order by sa1.object_cinfo, (object_name(sa1.object))desc",
                rows))
        return;
    auto* list = reinterpret_cast<ItemList*>(request->data);
    for (const auto& row : rows.values) {
        if (row[1].empty())
            continue;
        auto* table = static_cast<tagDBTableInfo*>(shr_MemAlloc(request->heap, sizeof(tagDBTableInfo)));
        // Fields not filled below stay zero or null.
        std::memset(table, 0, sizeof *table);
        table->objectId = _wtoi(row[0].c_str());
        CopyText(table->name, row[1]);
        table->owner = shr_StrDup(request->heap, row[3].c_str());
        table->serviceName = shr_StrDup(request->heap, row[2].c_str());
        table->serviceInfo = _wtoi(row[4].c_str());
        table->comment = shr_StrDup(request->heap, row[5].c_str());
        table->isWebService = 1;
        // The list is made on the first row kept, so with none kept and none handed in the result
        // is 0.
        if (!list)
            list = shr_ListCreate(request->heap, request->memoryGroup);
        shr_ListAppend(list, table);
    }
    request->result = reinterpret_cast<intptr_t>(list);
}

// Publishing goes to the server's own procedure, which says when the server publishes nothing. Each statement runs
// by itself, all of them whatever the others did; the first failure is the request's.
void WebServiceToggle(tagDBRequest* request)
{
    // 369 publishes; any other code that arrives here withdraws.
    const bool add = request->requestCode == 369;
    const bool delimited = add && request->connection && request->connection->delimitIdentifier;
    const std::wstring service = OrEmpty(reinterpret_cast<const wchar_t*>(request->data));
    std::vector<std::wstring> statements;
    // The setting wraps publishing only. The loop does not leave on an error, so the closing
    // statement is sent even when publishing fails.
    if (delimited)
        statements.emplace_back(L"set quoted_identifier off ");
    statements.push_back(std::wstring(L"exec sp_webservices ") + (add ? L"'add'" : L"'remove'") + L", "
                         + QuoteText(service));
    statements.push_back(Format(L"DBI %u", 71u));
    if (delimited)
        statements.emplace_back(L"set quoted_identifier on ");
    int32_t errorCode = 0;
    std::wstring message;
    for (const std::wstring& statement : statements) {
        ExecuteNonSelect(request, statement);
        // A later statement can overwrite the code and text, so the first failing pair is copied
        // out at once.
        if (request->errorCode && !errorCode) {
            errorCode = request->errorCode;
            message = request->messageText;
        }
    }
    // With no failure this writes code 0 and an empty message.
    request->errorCode = errorCode;
    SetMessage(request, message);
}

} // namespace kz::qvj
