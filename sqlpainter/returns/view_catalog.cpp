// A new view in the catalog: the attributes that its first table and its columns' tables keep go to the view, as the
// connection's driver keeps them.

#include "kz/database/layer.h"
#include "kz/database/signon.h"
#include "kz/database/site.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/sqlpainter/lists.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/returns/resources.h"
#include "sqlpainter/returns/view.h"
#include "support/text.h"

#include <string>
#include <vector>

namespace kz {

namespace {

// An empty owner means that none is known; Ask then sends the request without one.
struct OwnedName {
    std::wstring owner;
    std::wstring name;
};

// Uses realName unless it is null or empty, then name, and splits at the last dot:
// "sales.dbo.orders" without an owner gives the owner "sales.dbo" and the name "orders". A table
// that has an owner of its own keeps it, and the prefix is only cut off.
OwnedName DatabaseName(const tagPDVTable* table)
{
    std::wstring name = OrEmpty(table->realName && *table->realName ? table->realName : table->name);
    std::wstring owner = OrEmpty(table->owner);
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos) {
        if (owner.empty())
            owner = name.substr(0, dot);
        name.erase(0, dot + 1);
    }
    return {owner, name};
}

// Fills the connection's request and runs it. The outcome lies in errorCode and result of that
// same request, so a caller reads both before it asks again.
void Ask(db::tagDBRequest* request, int code, const std::wstring& name, const std::wstring& owner)
{
    db::shr_DbSetText(request, &request->statementText, name.c_str());
    db::shr_DbSetText(request, &request->ownerName, owner.empty() ? nullptr : owner.c_str());
    request->requestCode = code;
    db::shr_DbDescribeRequest(request);
}

} // namespace

// Asks the catalog once for each column that qualifies and gathers the descriptions in a new list,
// which the caller destroys. The descriptions still belong to the catalog's answers, so the caller
// may free those only when it is done with the list.
ItemList* PDV_CollectViewColumns(tagPDVContext* context, std::vector<void*>& answers)
{
    db::tagDBRequest* request = PDV_Request(context);
    tagPDVStatement* statement = context->statement;
    // Each column that is not computed takes its attributes from its table, renumbered and renamed as the view
    // shows it.
    ItemList* columns = shr_ListCreate(request->heap, 0);
    int position = 0;
    for (auto* column = static_cast<tagPDVColumn*>(PDV_ListFirst(statement->selection)); column;
         column = static_cast<tagPDVColumn*>(PDV_ListNext(statement->selection))) {
        // Counted before any column is skipped, so that the numbers match the view's columns: in a
        // selection of a, b + 1, c, the column c gets 3 although b + 1 is left out.
        ++position;
        if (!column->table || (column->flags & column_flag::Computed) || !column->name)
            continue;
        db::tagDBColumnInfo asked{};
        asked.name = column->name;
        request->data = reinterpret_cast<intptr_t>(&asked);
        const OwnedName table = DatabaseName(column->table);
        Ask(request, db::req::ColumnAttributes, table.name, table.owner);
        // The structure lives only for this turn of the loop, so the request must not keep its
        // address.
        request->data = 0;
        // A failed request counts as an empty answer: that column is left out and the loop goes on
        // with the next.
        auto* answer = reinterpret_cast<ItemList*>(request->errorCode ? 0 : request->result);
        auto* described = static_cast<db::tagDBColumnInfo*>(shr_ListFirst(answer));
        if (!described)
            continue;
        answers.push_back(answer);
        described->columnNumber = described->columnId = position;
        shr_MemFree(request->heap, described->name);
        described->name = shr_StrDup(request->heap, column->alias && *column->alias ? column->alias : column->name);
        shr_ListAppend(columns, described);
    }
    return columns;
}

// What ran before the failure is not undone here; PDV_CreateView puts a transaction around the
// call where the site has them.
bool PDV_RunLoggedStatements(tagPDVContext* context, const std::vector<std::wstring>& logged)
{
    db::tagDBRequest* request = PDV_Request(context);
    for (const std::wstring& text : logged) {
        // Each is made ready for the connection before it runs.
        wchar_t* prepared = nullptr;
        if (FAILED(db::dts_PrepareSqlText(request, text.c_str(), &prepared)) || !prepared)
            return false;
        const bool ran = db::shr_DbExecSql(request, prepared) == 0 && request->errorCode == 0;
        // Freed before the result is looked at, so that the early return does not leave the text
        // behind.
        shr_MemFree(request->heap, prepared);
        if (!ran)
            return false;
    }
    return true;
}

void PDV_AppendLoggedStatements(const std::vector<std::wstring>& logged, std::wstring& log)
{
    wchar_t setting[8] = {};
    shr_ProfileGetString(L"Database", L"TerminatorCharacter", L";", setting, 7);
    // Only the setting's first character counts, and an empty setting falls back to the semicolon.
    const std::wstring terminator(1, setting[0] ? setting[0] : L';');
    for (const std::wstring& text : logged)
        log += text + terminator + L"\n";
}

bool PDV_CreateView(int mode, tagPDVContext* context, std::wstring& log)
{
    db::tagDBRequest* request = PDV_Request(context);
    tagPDVStatement* statement = context->statement;
    // The view's fonts come from the first table alone; without a table there is nothing to
    // register, which counts as success.
    auto* first = static_cast<tagPDVTable*>(PDV_ListFirst(statement->tables));
    // A site whose catalog is not to hear of new views leaves them as the database made them.
    if (!request || !first || !context->untitledName || !context->dbCap103)
        return true;
    db::tagDBTableInfo view{};
    CopyText(view.name, std::wstring(context->untitledName).substr(0, db::kNameLength - 1));
    view.isView = 1;
    // The view is the current owner's, as the database made it.
    std::wstring owner = PDV_CurrentUser(context);
    // Points into the local string, so owner must stay unchanged until the write request below has
    // run.
    view.owner = owner.empty() ? nullptr : owner.data();
    const OwnedName based = DatabaseName(first);
    Ask(request, db::req::TableWithAttributes, based.name, based.owner);
    if (auto* found = reinterpret_cast<ItemList*>(request->errorCode ? 0 : request->result)) {
        if (const auto* table = static_cast<db::tagDBTableInfo*>(shr_ListFirst(found))) {
            view.dataFont = table->dataFont;
            view.headingFont = table->headingFont;
            view.labelFont = table->labelFont;
        }
        db::shr_DbObjectFree(request, found);
    }
    request->argument = -1;
    Ask(request, db::req::ObjectId, context->untitledName, owner);
    // A failed lookup does not stop the registration; the view then goes on with the id 0.
    view.objectId = request->errorCode ? 0 : static_cast<int32_t>(request->result);
    request->argument = 0;

    std::vector<void*> answers;
    ItemList* columns = PDV_CollectViewColumns(context, answers);
    view.columnList = columns;
    ItemList* list = shr_ListCreate(request->heap, 0);
    // The list holds the address of a local structure, which is why the write request has to
    // finish within this function.
    shr_ListAppend(list, &view);
    request->data = reinterpret_cast<intptr_t>(list);
    db::shr_DbLogClear(request);
    // The writes are only logged here, and run below when the view is made.
    request->logOnly = 1;
    db::shr_DbSetText(request, &request->ownerName, nullptr);
    request->requestCode = db::req::WriteAttributes;
    db::shr_DbRequest(request);
    // The request is the connection's shared one: with logOnly left set, the statements run below
    // would be logged instead of executed.
    request->logOnly = 0;
    request->data = 0;
    bool written = request->errorCode == 0;
    std::vector<std::wstring> logged;
    // The texts are copied out because the log that holds them is cleared right after the loop.
    for (auto* text = static_cast<const wchar_t*>(shr_ListFirst(static_cast<ItemList*>(request->loggedStatements)));
         text; text = static_cast<const wchar_t*>(shr_ListNext(static_cast<ItemList*>(request->loggedStatements))))
        logged.emplace_back(text);
    db::shr_DbLogClear(request);
    if (written && mode != PDV_VIEW_LOG_ONLY && !logged.empty()) {
        const bool transaction = PDV_SiteCapability(context, db::site_property::Transactions, 0) != 0;
        if (transaction)
            db::shr_DbBegin(request);
        written = PDV_RunLoggedStatements(context, logged);
        if (transaction && written) {
            db::shr_DbCommit(request);
        } else if (transaction) {
            // Nothing of a failed registration stays, and the failure's message is what the user is shown.
            const int error = request->errorCode;
            // The rollback goes through the same request and would overwrite the error, so code
            // and message are saved first and put back afterwards.
            std::wstring message = request->messageText;
            request->requestCode = db::req::Rollback;
            db::shr_DbRequest(request);
            request->errorCode = error;
            CopyText(request->messageText, message);
        }
    }
    // Reached by "Log Only" as well, where nothing was run; after a failure the caller's log stays
    // as it was.
    if (written)
        PDV_AppendLoggedStatements(logged, log);
    // The lists go before the answers, since the column descriptions they point to are part of
    // those answers.
    shr_ListDestroy(list);
    shr_ListDestroy(columns);
    for (void* answer : answers)
        db::shr_DbObjectFree(request, answer);
    return written;
}

} // namespace kz
