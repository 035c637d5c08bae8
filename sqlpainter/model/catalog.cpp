/*
 * Answers the painter's questions about the database: who is signed on, how names compare and are
 * quoted, which tables, columns, keys, comments and types there are. Short facts come from the
 * site object, while descriptions go through the connection's single request, whose code, data,
 * result and error fields all callers share and therefore reset around their calls. A described
 * table is remembered in the context's table cache, where later lookups find it without asking the
 * database again. From such a description a table of the painter's own is built on the context's
 * heap, or an existing one gets its comments and labels.
 */
#include "sqlpainter/model/catalog.h"
#include "kz/database/layer.h"
#include "kz/database/request_codes.h"
#include "kz/database/site.h"
#include "kz/database/types.h"
#include "kz/shell/context.h"
#include "sqlpainter/syntax/texts.h"
#include "support/string_ptr.h"

#include <cwchar>

namespace kz {

namespace {

// An empty string stands for no site, a failed call and a null name alike, so callers need only
// test for empty.
std::wstring SiteName(tagPDVContext* context, int which)
{
    if (!context->dbSite)
        return {};
    KZStringPtr name;
    if (FAILED(context->dbSite->GetName(which, name.Out())) || !name)
        return {};
    return name.ToString();
}

const wchar_t* Text(const wchar_t* text)
{
    return text ? text : L"";
}

// The user's own name as an owner: as the user signed on, or in another case where the database takes the name
// without quotes and so whatever its case (a name it keeps only quoted is another owner's).
bool IsUserName(tagPDVContext* context, std::wstring_view owner)
{
    const std::wstring user = SiteName(context, db::site_name::User);
    if (user.empty() || !PDV_EqualNoCase(owner, user))
        return false;
    // Exact spelling settles it without asking the site. Otherwise, signed on as APP, the owner
    // "app" counts only if QuoteName gives app back unchanged; if it comes back with quotes around
    // it, it is a different owner.
    if (owner == user)
        return true;
    KZStringPtr quoted;
    // A view need not end in a null, which QuoteName's plain pointer relies on.
    const std::wstring copy(owner);
    return context->dbSite && SUCCEEDED(context->dbSite->QuoteName(copy.c_str(), quoted.Out())) && quoted
           && quoted.ToString() == copy;
}

} // namespace

// With a shell context its transaction is the answer even when null; the site is asked only where
// there is no shell context. Callers must be ready for null.
db::tagDBRequest* PDV_Request(tagPDVContext* context)
{
    // The shell's connection is the one in force; the site may outlive a connection that was closed.
    if (context->shellContext)
        return static_cast<db::tagDBRequest*>(context->shellContext->transaction);
    db::tagDBRequest* request = nullptr;
    if (context->dbSite)
        context->dbSite->GetRequest(&request);
    return request;
}

std::wstring PDV_CurrentUser(tagPDVContext* context)
{
    std::wstring owner = SiteName(context, db::site_name::Owner);
    // The owner the site reports goes first; the sign-on name stands in only when there is none.
    return owner.empty() ? SiteName(context, db::site_name::User) : owner;
}

std::wstring PDV_ConnectedUser(tagPDVContext* context)
{
    return SiteName(context, db::site_name::User);
}

// A missing owner counts as the user's own. Case matters here as PDV_EqualNames decides, unlike in
// PDV_QualifyName, which compares more strictly before it drops an owner.
bool PDV_IsOwnOwner(tagPDVContext* context, std::wstring_view owner)
{
    return owner.empty() || PDV_EqualNames(context, owner, SiteName(context, db::site_name::Owner))
           || PDV_EqualNames(context, owner, SiteName(context, db::site_name::User));
}

std::wstring PDV_CurrentDatabase(tagPDVContext* context)
{
    return SiteName(context, db::site_name::Catalog);
}

std::wstring PDV_DbmsName(tagPDVContext* context)
{
    if (!context->dbSite)
        return {};
    KZStringPtr dbms;
    if (FAILED(context->dbSite->GetDbms(dbms.Out())) || !dbms)
        return {};
    return dbms.ToString();
}

int PDV_SiteCapability(tagPDVContext* context, int code, int fallback)
{
    int value = 0;
    // Only S_OK counts: another success code also gives the fallback, since the value may then not
    // have been filled in.
    if (!context->dbSite || context->dbSite->GetProperty(0, code, &value) != S_OK)
        return fallback;
    return value;
}

// A Blob column is refused whatever the statement. A Text column is refused only in the four kinds
// of select below, and there only if the site does not report the capability; other types pass.
bool PDV_FilterPasteItem(int dataType, tagPDVContext* context)
{
    if (dataType == db::rt::Blob)
        return false;
    if (dataType != db::rt::Text)
        return true;
    switch (context->statementKind) {
    case stmt::DeclareCursor:
    case stmt::SingletonSelect:
    case stmt::Select:
    case stmt::Query: return PDV_SiteCapability(context, db::req::BlobColumnsAllowed) != 0;
    default: return true;
    }
}

bool PDV_EqualNames(tagPDVContext* context, std::wstring_view a, std::wstring_view b)
{
    if (PDV_SiteCapability(context, db::site_property::CaseSensitiveNames))
        return a == b;
    return PDV_EqualNoCase(a, b);
}

std::wstring PDV_QuoteName(tagPDVContext* context, std::wstring_view name)
{
    // Without automatic quoting, a site or a name, the text goes back as it came. A failed
    // QuoteName also yields the plain name, so a caller cannot tell that quoting did not happen.
    if (!context->autoQuote || !context->dbSite || name.empty())
        return std::wstring(name);
    KZStringPtr quoted;
    const std::wstring copy(name);
    if (FAILED(context->dbSite->QuoteName(copy.c_str(), quoted.Out())) || !quoted)
        return copy;
    return quoted.ToString();
}

void PDV_LoadFunctionNames(tagPDVContext* context)
{
    ItemList* functions = nullptr;
    if (!context->dbSite || FAILED(context->dbSite->GetFunctions(&functions)))
        return;
    for (const wchar_t* text : PDV_Items<const wchar_t>(functions)) {
        std::wstring_view name = text;
        // Only the part before the parenthesis is kept: "Round(x, n)" is stored as "round".
        // Without a parenthesis find gives npos and the whole text stays. Lookups in functionNames
        // must therefore use lower case, and variants that differ only in their arguments make one
        // entry.
        name = name.substr(0, name.find(L'('));
        const std::wstring lower = PDV_Lower(PDV_Trim(name));
        if (!lower.empty() && !PDV_NameFind(context->functionNames, lower.c_str()))
            PDV_NameAdd(&context->functionNames, lower.c_str(), context->heap);
    }
}

// A failed request and an empty list both come back as an empty vector. Empty texts in the list
// are skipped.
std::vector<std::wstring> PDV_RequestTexts(db::tagDBRequest* request, int code)
{
    std::vector<std::wstring> texts;
    if (!request)
        return texts;
    request->requestCode = code;
    request->result = 0;
    if (db::shr_DbRequest(request) != 0 || !request->result) {
        request->result = 0;
        return texts;
    }
    auto* list = reinterpret_cast<ItemList*>(request->result);
    for (const wchar_t* text : PDV_Items<const wchar_t>(list)) {
        // The texts are copied, because the list itself goes back to the layer before the return.
        if (text && *text)
            texts.emplace_back(text);
    }
    db::shr_DbTextListFree(request, list);
    // The request outlives this call, so it must not keep a pointer to the list just freed.
    request->result = 0;
    return texts;
}

std::wstring PDV_QualifyName(tagPDVContext* context, std::wstring_view owner, std::wstring_view table)
{
    if (owner.empty())
        return std::wstring(table);
    // With stripOwner set the owner is kept here even when it is the user's own, and
    // PDV_ColumnRefName cuts it off later. For user APP, the table ORDERS of APP becomes "ORDERS"
    // without the option and "APP.ORDERS" with it.
    const bool own =
        !context->stripOwner && (owner == SiteName(context, db::site_name::Owner) || IsUserName(context, owner));
    return own ? std::wstring(table) : std::wstring(owner) + L"." + std::wstring(table);
}

// Tries the cache, then up to four spellings. For the user's own owner App and table Orders these
// are "App.Orders", "Orders", "app.orders" and "APP.ORDERS"; the first one found is cached and
// returned. Null means no connection, no such table or a failed read, which the request's
// errorCode tells apart.
db::tagDBTableInfo* PDV_DescribeTable(tagPDVContext* context, const wchar_t* owner, const wchar_t* table)
{
    for (db::tagDBTableInfo* desc : PDV_Items<db::tagDBTableInfo>(context->dbTableCache)) {
        // The cache is compared in exact case, and a null owner equals an empty one.
        if (std::wcscmp(desc->name, table) == 0 && std::wcscmp(Text(desc->owner), Text(owner)) == 0)
            return desc;
    }
    db::tagDBRequest* request = PDV_Request(context);
    if (!request)
        return nullptr;
    const std::wstring name = owner && *owner ? std::wstring(owner) + L"." + table : std::wstring(table);
    // The layer keeps what it describes for the connection's life; the cache only remembers what this reading used.
    db::tagDBTableInfo* desc = db::shr_DbTableFind(request, name.c_str());
    // A name written without its owner is the user's own table, whichever name the scanner gave the owner. After a
    // failed read there is no second try, which would put its own error over the server's.
    if (!desc && request->errorCode == 0 && owner && *owner && PDV_IsOwnOwner(context, owner))
        desc = db::shr_DbTableFind(request, table);
    // A name the database took but the catalogue lists in another case: written unquoted, which the database folds.
    for (const bool lower : {true, false}) {
        if (desc || request->errorCode != 0)
            break;
        const std::wstring folded = lower ? PDV_Lower(name) : PDV_Upper(name);
        // A name already in that case has just been asked for, so it is not sent twice.
        if (folded != name)
            desc = db::shr_DbTableFind(request, folded.c_str());
    }
    if (desc)
        PDV_ListAppend(&context->dbTableCache, desc, context->heap);
    return desc;
}

// Looks only in the cache and never asks the database, so the table must have been described
// before. An exact full name wins at once; next comes an entry without owner whose bare name fits,
// then one that differs only in case.
db::tagDBTableInfo* PDV_FindDbTable(const wchar_t* name, tagPDVContext* context)
{
    const std::wstring_view wanted = name ? name : L"";
    const auto fullName = [](const db::tagDBTableInfo* desc) {
        return desc->owner && *desc->owner ? std::wstring(desc->owner) + L"." + desc->name : std::wstring(desc->name);
    };
    const size_t dot = wanted.find(L'.');
    db::tagDBTableInfo* withoutOwner = nullptr;
    db::tagDBTableInfo* ignoringCase = nullptr;
    for (db::tagDBTableInfo* desc : PDV_Items<db::tagDBTableInfo>(context->dbTableCache)) {
        const std::wstring full = fullName(desc);
        if (full == wanted)
            return desc;
        // "APP.ORDERS" is matched by an entry ORDERS that has no owner. The search goes on, since
        // an exact match may still follow; of several such entries the last one is taken.
        if (dot != std::wstring_view::npos && (!desc->owner || !*desc->owner) && wanted.substr(dot + 1) == desc->name)
            withoutOwner = desc;
        if (PDV_EqualNoCase(full, wanted))
            ignoringCase = desc;
    }
    return withoutOwner ? withoutOwner : ignoringCase;
}

// Searches the given list if there is one, otherwise the site's. The position is only a hint, and
// 0 or less means there is none.
db::tagDBTableInfo* PDV_FindSiteTable(const wchar_t* name, int position, ItemList* tables, tagPDVContext* context)
{
    const std::wstring_view wanted = name ? name : L"";
    const auto find = [&](ItemList* list) -> db::tagDBTableInfo* {
        const auto named = [&](const db::tagDBTableInfo* table) {
            const std::wstring_view owner = Text(table->owner);
            const std::wstring full =
                owner.empty() ? std::wstring(table->name) : std::wstring(owner) + L"." + table->name;
            // Both spellings fit: the full "APP.ORDERS" and the name as PDV_QualifyName writes it,
            // which is plain "ORDERS" for the user's own table.
            return full == wanted || PDV_QualifyName(context, owner, table->name) == wanted;
        };
        if (position > 0) {
            // The list may have changed since the position was taken, so the item there counts
            // only if its name fits too; otherwise the whole list is searched.
            if (auto* table = static_cast<db::tagDBTableInfo*>(PDV_ListItemAt(list, position)); table && named(table))
                return table;
        }
        const size_t dot = wanted.find(L'.');
        db::tagDBTableInfo* withoutOwner = nullptr;
        for (db::tagDBTableInfo* table : PDV_Items<db::tagDBTableInfo>(list)) {
            if (named(table))
                return table;
            if (dot != std::wstring_view::npos && !*Text(table->owner) && wanted.substr(dot + 1) == table->name)
                withoutOwner = table;
        }
        return withoutOwner;
    };
    // A list from the caller is final: a miss in it does not lead on to the site's tables.
    if (tables || wanted.empty())
        return tables ? find(tables) : nullptr;
    ItemList* site = nullptr;
    if (!context->dbSite || context->dbSite->GetTables(&site) != S_OK)
        return nullptr;
    if (db::tagDBTableInfo* table = find(site))
        return table;
    // A miss may only mean that the site's list is old, so it is refreshed and fetched anew, once,
    // before the answer is null.
    if (context->dbSite->Refresh() != S_OK || context->dbSite->GetTables(&site) != S_OK)
        return nullptr;
    return find(site);
}

namespace {

// The caller owns the text, which lies on the context's heap. Null or a text that starts with a
// line break gives null, so that the flags for comments and labels are set only where there is
// something to show.
wchar_t* FirstLine(tagPDVContext* context, const wchar_t* text)
{
    const std::wstring_view whole = text ? text : L"";
    const std::wstring_view line = whole.substr(0, std::min(whole.find_first_of(L"\r\n"), whole.size()));
    return line.empty() ? nullptr : PDV_HeapText(context, line);
}

} // namespace

// False means only that the server reported an error while reading the attributes. No connection
// or an unknown table is true, with the comments left as they were.
bool PDV_LoadTableComments(tagPDVContext* context, tagPDVTable* table)
{
    if (!table || (table->flags & table_flag::NoCatalog))
        return true;
    // Set before the work starts, so a table is tried once only: after a failure, too, later calls
    // return at once.
    table->flags |= table_flag::NoCatalog;
    db::tagDBRequest* request = PDV_Request(context);
    // Where the table has an alias, name holds that alias and realName the name the database
    // knows.
    const wchar_t* name = table->realName ? table->realName : table->name;
    const std::wstring_view qualified = name ? name : L"";
    const size_t dot = qualified.rfind(L'.');
    // The table's own owner goes first, then whatever stands before the last dot: "APP.ORDERS"
    // without an owner gives APP and ORDERS.
    const std::wstring owner = table->owner                     ? table->owner
                               : dot == std::wstring_view::npos ? L""
                                                                : std::wstring(qualified.substr(0, dot));
    const std::wstring bare(dot == std::wstring_view::npos ? qualified : qualified.substr(dot + 1));
    db::tagDBTableInfo* desc = request ? PDV_DescribeTable(context, owner.c_str(), bare.c_str()) : nullptr;
    if (!desc)
        return true;
    if (!desc->attributesRead) {
        request->requestCode = db::req::ReadAttributes;
        request->data = reinterpret_cast<intptr_t>(desc);
        // Cleared so that the test below sees this call's error and not an earlier one.
        request->errorCode = 0;
        const int failed = db::shr_DbRequest(request);
        // The description was this call's input; the next user of the shared request must not find
        // it there.
        request->data = 0;
        if (failed != 0 && request->errorCode != 0)
            return false;
    }
    shr_MemFree(context->heap, table->comment);
    table->comment = FirstLine(context, desc->comment);
    if (table->comment)
        table->flags |= table_flag::HasComment;
    for (tagPDVColumn* column : PDV_Items<tagPDVColumn>(table->columns)) {
        for (db::tagDBColumnInfo* described :
             PDV_Items<db::tagDBColumnInfo>(static_cast<ItemList*>(desc->columnList))) {
            // Names must match exactly. A column the description does not list keeps the comment
            // and label it has.
            if (!described->name || std::wcscmp(described->name, column->name) != 0)
                continue;
            shr_MemFree(context->heap, column->comment);
            column->comment = FirstLine(context, described->comment);
            if (column->comment)
                column->flags |= column_flag::HasComment;
            shr_MemFree(context->heap, column->label);
            column->label = FirstLine(context, described->label);
            if (column->label)
                column->flags |= column_flag::HasLabel;
        }
    }
    return true;
}

// Frees the list alone; the descriptions in it belong to the layer and stay valid for the
// connection.
void PDV_FreeTableCache(tagPDVContext* context)
{
    PDV_ListDestroy(&context->dbTableCache);
}

// Builds the painter's own table from a description. The owner and catalog are copied to the
// context's heap, so the table can change them without touching the layer's description.
tagPDVTable* PDV_TableFromDesc(tagPDVContext* context, db::tagDBTableInfo* desc)
{
    const std::wstring name = PDV_QualifyName(context, Text(desc->owner), desc->name);
    tagPDVTable* table = PDV_NewTableEntry(name.c_str(), context);
    if (desc->owner && *desc->owner)
        table->owner = shr_StrDup(context->heap, desc->owner);
    if (desc->catalog && *desc->catalog)
        table->database = shr_StrDup(context->heap, desc->catalog);
    for (db::tagDBColumnInfo* column : PDV_Items<db::tagDBColumnInfo>(static_cast<ItemList*>(desc->columnList)))
        PDV_NewColumnEntry(table, column->name, column->length, column->scale, column->runtimeType, column->typeCode, 0,
                           context);
    if (desc->primaryKey) {
        // Only the structure itself is copied: any pointers in it still lead to the layer's data.
        table->primaryKey =
            static_cast<db::tagDBPrimaryKeyInfo*>(shr_MemAlloc(context->heap, sizeof(db::tagDBPrimaryKeyInfo)));
        *table->primaryKey = *desc->primaryKey;
    }
    for (db::tagDBForeignKeyInfo* key : PDV_Items<db::tagDBForeignKeyInfo>(static_cast<ItemList*>(desc->foreignKeys))) {
        auto* copy =
            static_cast<db::tagDBForeignKeyInfo*>(shr_MemAlloc(context->heap, sizeof(db::tagDBForeignKeyInfo)));
        *copy = *key;
        // The copy's texts stay the layer's: only the fixed parts are the table's.
        copy->referencedColumns = nullptr;
        // These must be cleared after the assignment above, which copies every field, pointers
        // included.
        copy->referencingTable = nullptr;
        copy->partner = nullptr;
        PDV_ListAppend(&table->foreignKeys, copy, context->heap);
    }
    return table;
}

// The table part is the name in use, so an aliased table is referred to by its alias. With
// stripOwner, column ID of "APP.ORDERS" becomes "ORDERS.ID", otherwise "APP.ORDERS.ID". Computed
// columns and those without a table have only their own name.
std::wstring PDV_ColumnRefName(const tagPDVColumn* column, const tagPDVContext* context)
{
    if ((column->flags & column_flag::Computed) || !column->table)
        return column->name;
    std::wstring_view table = column->table->name;
    if (context->stripOwner && table.find(L'.') != std::wstring_view::npos)
        table = table.substr(table.find(L'.') + 1);
    return std::wstring(table) + L"." + column->name;
}

// Loads the list once and keeps it until PDV_FreeTypeList; after a failure the pointer stays null
// and the next call asks again.
void PDV_LoadTypeList(tagPDVContext* context)
{
    db::tagDBRequest* request = PDV_Request(context);
    if (context->dbTypeList || !request)
        return;
    request->requestCode = db::req::DataTypes;
    request->result = 0;
    if (db::shr_DbRequest(request) == 0)
        context->dbTypeList = reinterpret_cast<ItemList*>(request->result);
    request->result = 0;
    // A database that cannot list its types is no error for the user. Left standing, the code
    // would also keep PDV_SetRequestError from recording a later one.
    request->errorCode = 0;
}

void PDV_FreeTypeList(tagPDVContext* context)
{
    if (!context->dbTypeList)
        return;
    // The list came from the layer and goes back through a request, so this belongs before the
    // connection closes; without a request only the pointer is dropped.
    if (db::tagDBRequest* request = PDV_Request(context))
        db::shr_DbObjectFree(request, context->dbTypeList);
    context->dbTypeList = nullptr;
}

void PDV_SetRequestError(tagPDVContext* context, int code, const wchar_t* text)
{
    db::tagDBRequest* request = PDV_Request(context);
    // The first error stands: a message already there, such as the server's own, is not replaced.
    if (!request || request->errorCode != 0)
        return;
    request->errorCode = code;
    std::wcsncpy(request->messageText, text, db::kMessageLength - 1);
    // wcsncpy writes no null when the text fills the space it was given, so the last place is
    // closed by hand and a longer text is cut.
    request->messageText[db::kMessageLength - 1] = 0;
}

} // namespace kz
