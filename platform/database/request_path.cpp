// The one request path: a transaction record goes to the driver that its DBMS names, loaded on connect; the
// layer answers the few requests that no driver must answer differently.

#include "platform/database/layer_state.h"

#include "kz/database/catalog.h"
#include "kz/database/profile_pages.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/connect_string.h"
#include "support/text.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace kz::db {
namespace {

// "ODBC" is the platform's ODBC driver; another DBMS "Xyz..." is the driver kzxyz170.dll. A DBMS that begins with
// "trace " or "tra " runs its driver with tracing: the driver reads that from dbmsName itself.
std::wstring DriverFileOf(std::wstring_view dbms)
{
    dbms = Trim(dbms);
    for (const wchar_t* prefix : {L"trace ", L"tra "}) {
        if (StartsWithNoCase(dbms, prefix)) {
            dbms = Trim(dbms.substr(wcslen(prefix)));
            break;
        }
    }
    if (dbms.size() < 3)
        return {};
    return L"kz" + ToLower(dbms.substr(0, 3)) + L"170.dll";
}

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    std::wstring folder = path;
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder;
}

HMODULE LoadDriverFile(const std::wstring& file)
{
    HMODULE module = LoadLibraryW((OwnFolder() + file).c_str());
    return module ? module : LoadLibraryW(file.c_str());
}

bool LoadDriver(tagDBRequest* request, LayerState* state)
{
    const std::wstring file = DriverFileOf(request->dbmsName);
    if (file.empty()) {
        SetFailure(request, Format(L"The DBMS \"%s\" names no database interface.", request->dbmsName));
        return false;
    }
    if (state->driver && EqualsNoCase(state->driverName, file))
        return true;
    HMODULE module = LoadDriverFile(file);
    if (!module) {
        SetFailure(request,
                   Format(L"The database interface %s for the DBMS \"%s\" is not installed.", file, request->dbmsName));
        return false;
    }
    const auto entry = reinterpret_cast<DriverEntry>(reinterpret_cast<void*>(GetProcAddress(module, kDriverEntryName)));
    if (!entry) {
        FreeLibrary(module);
        SetFailure(request, Format(L"%s is not a database interface: it has no %S.", file, kDriverEntryName));
        return false;
    }
    if (state->driverModule)
        FreeLibrary(state->driverModule);
    state->driverModule = module;
    state->driver = entry;
    state->driverName = file;
    state->serverInterface = EqualsNoCase(file, L"kzqvj170.dll");
    return true;
}

bool Connected(const tagDBRequest* request)
{
    return request->clientConnection || request->connection;
}

void LoginText(tagDBRequest* request, LayerState* state)
{
    // A server or database name may hold a whole connect string, with its password.
    const std::wstring text =
        Format(L"DBMS=%s;ServerName=%s;Database=%s;LogId=%s;DBParm=%s", request->dbmsName,
               WithoutSecrets(OrEmpty(request->serverName)), WithoutSecrets(OrEmpty(request->databaseName)),
               OrEmpty(request->logId), DbParmWithoutSecrets(OrEmpty(request->dbParmText)));
    FreeText(request->heap, state->loginText);
    state->loginText = shr_StrDup(request->heap, text.c_str());
    request->result = reinterpret_cast<intptr_t>(state->loginText);
}

// A statement is checked by preparing and describing it, which no driver may run; the layer closes it again.
void CheckStatement(tagDBRequest* request, LayerState* state)
{
    if (!Connected(request) || !state->driver) {
        SetFailure(request, L"The transaction is not connected to a database.");
        return;
    }
    const wchar_t* text = request->statementText;
    if (!text || Trim(text).empty()) {
        SetFailure(request, L"The statement is empty.");
        return;
    }
    const intptr_t argument = request->argument;
    request->requestCode = req::Prepare;
    request->argument = 1;
    state->driver(request);
    const int errorCode = request->errorCode;
    std::wstring message = request->messageText;
    request->requestCode = req::ClosePrepared;
    state->driver(request);
    request->requestCode = req::CheckStatement;
    request->argument = argument;
    request->errorCode = errorCode;
    CopyText(request->messageText, message);
    request->result = errorCode == 0;
}

void ProcedureAlias(tagDBRequest* request, LayerState* state)
{
    const std::wstring shown = OrEmpty(request->statementText);
    ItemList* procedures = nullptr;
    std::wstring real = shown;
    if (shr_DbProcedureList(request, &procedures, proc_kind::Any) == 0) {
        for (void* item = shr_ListFirst(procedures); item; item = shr_ListNext(procedures)) {
            const auto* procedure = static_cast<tagDBProcedure*>(item);
            if (EqualsNoCase(procedure->name, shown)) {
                real = OrEmpty(procedure->realName);
                break;
            }
        }
    }
    shr_DbResultFree(request, &procedures);
    request->errorCode = 0;
    request->messageText[0] = 0;
    FreeText(request->heap, state->aliasText);
    state->aliasText = shr_StrDup(request->heap, real.c_str());
    request->result = reinterpret_cast<intptr_t>(state->aliasText);
}

// The server database's interface answers request 20 with one block of names, each ended by a zero, the whole by an
// empty name; the layer hands its callers the texts ended by an empty text that the other interfaces answer.
void DatabaseBlockAsTexts(tagDBRequest* request, const LayerState* state)
{
    if (request->errorCode || !request->result || !EqualsNoCase(state->driverName, L"kzqvj170.dll"))
        return;
    auto* block = reinterpret_cast<wchar_t*>(request->result);
    ItemList* texts = shr_ListCreate(request->heap, request->memoryGroup);
    for (const wchar_t* name = block; *name; name += wcslen(name) + 1)
        shr_ListAppend(texts, shr_StrDup(request->heap, name));
    shr_ListAppend(texts, shr_StrDup(request->heap, L""));
    shr_MemFree(request->heap, block);
    request->result = reinterpret_cast<intptr_t>(texts);
}

// The procedure entries of request 73 as the layer's records: the name with its owner in front unless the owner is
// the login's own or the common one, and ";n" for one of a group of several numbers; each a procedure.
void ProcedureEntriesAsRecords(tagDBRequest* request)
{
    if (request->errorCode || !request->result || !AnswersProcedureEntries(request))
        return;
    auto* entries = reinterpret_cast<ItemList*>(request->result);
    std::vector<tagDBProcInfo*> all;
    for (void* item = shr_ListFirst(entries); item; item = shr_ListNext(entries))
        all.push_back(static_cast<tagDBProcInfo*>(item));
    ItemList* records = shr_ListCreate(request->heap, request->memoryGroup);
    const std::wstring login = OrEmpty(request->userName);
    std::vector<bool> inGroups;
    for (const tagDBProcInfo* entry : all) {
        bool grouped = false;
        for (const tagDBProcInfo* other : all)
            grouped =
                grouped
                || (std::wcscmp(other->name, entry->name) == 0
                    && std::wstring(OrEmpty(entry->owner)) == OrEmpty(other->owner) && other->number != entry->number);
        inGroups.push_back(grouped);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        tagDBProcInfo* entry = all[i];
        const std::wstring owner = OrEmpty(entry->owner);
        const bool grouped = inGroups[i];
        const bool wanted =
            !request->argument || request->argument == proc_kind::Any || request->argument == proc_kind::Procedure;
        if (wanted) {
            auto* record = static_cast<tagDBProcedure*>(shr_MemAlloc(request->heap, sizeof(tagDBProcedure)));
            std::memset(record, 0, sizeof *record);
            std::wstring shown = owner.empty() || owner == login || owner == L"public" || owner == L"dbo"
                                     ? std::wstring(entry->name)
                                     : owner + L"." + entry->name;
            if (grouped)
                shown += L";" + std::to_wstring(entry->number);
            CopyText(record->name, shown);
            record->owner = entry->owner;
            entry->owner = nullptr;
            record->realName = shr_StrDup(request->heap, entry->name);
            record->overload = entry->number;
            record->kind = proc_kind::Procedure;
            record->objectId = entry->objectId;
            record->location = entry->location;
            record->isSystem = entry->isSystem ? 1 : 0;
            shr_ListAppend(records, record);
        }
        FreeText(request->heap, entry->owner);
        shr_MemFree(request->heap, entry);
    }
    shr_ListDestroy(entries);
    request->result = 0;
    if (shr_ListCount(records) == 0)
        shr_ListDestroy(records);
    else
        request->result = reinterpret_cast<intptr_t>(records);
}

void RememberResult(tagDBRequest* request)
{
    if (!request->result || request->errorCode)
        return;
    const void* result = reinterpret_cast<const void*>(request->result);
    switch (request->requestCode) {
    case req::ListTables:
    case req::ListTablesByName:
    case req::TableWithAttributes: Remember(request, result, Handed::TableList); break;
    case req::Columns:
    case req::ProcedureArguments:
    case req::ColumnAttributes:
    case req::DescribeResult: Remember(request, result, Handed::ColumnList); break;
    case req::Indexes: Remember(request, result, Handed::IndexList); break;
    case req::PrimaryKey: Remember(request, result, Handed::PrimaryKey); break;
    case req::ForeignKeys:
    case req::ReferencingForeignKeys: Remember(request, result, Handed::ForeignKeyList); break;
    case req::ParseConditions: Remember(request, result, Handed::ConditionList); break;
    case req::DataTypes: Remember(request, result, Handed::TypeList); break;
    case req::ProcedureList: Remember(request, result, Handed::ProcedureList); break;
    case req::AggregateFunctions:
    case req::ScalarFunctions:
    case req::DatabaseList:
    case req::ComputeKeywords:
    case req::LockKeywords: Remember(request, result, Handed::TextList); break;
    case req::PrimaryKeyColumns:
    case req::ViewText: Remember(request, result, Handed::Block); break;
    default: break;
    }
}

// The default that the driver's own profile pages give a database parameter, when they show it: what a profile
// that does not store the parameter means.
std::optional<int> DriverDefault(const LayerState* state, const wchar_t* keyword)
{
    const auto info = reinterpret_cast<ProfileControlInfoProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(state->driverModule, kProfileControlInfoName)));
    constexpr int32_t kMostPages = 64;
    for (int32_t page = 0; info && page < kMostPages; ++page) {
        ProfileControlBlock block{};
        block.index = page;
        if (info(profile_query::Page, &block) < 0 || !block.items)
            break;
        for (int32_t i = 0; i < block.itemCount; ++i)
            if (EqualsNoCase(block.items[i].keyword, keyword))
                return DbParmValueNumber(block.items[i].defaultValue);
    }
    return std::nullopt;
}

// CommitOnDisconnect: a transaction that does not commit each statement commits its work before it disconnects,
// when its parameters say so or, without them, its driver's profile pages do. Without either it is rolled back.
bool CommitsOnDisconnect(const tagDBRequest* request, const LayerState* state)
{
    constexpr wchar_t kKeyword[] = L"CommitOnDisconnect";
    if (!request->clientConnection || request->autoCommit)
        return false;
    return DbParmNumber(OrEmpty(request->dbParmText), kKeyword).value_or(DriverDefault(state, kKeyword).value_or(0))
           != 0;
}

// The disconnect of such a transaction commits first. A commit that fails still disconnects (the driver rolls back
// what is left), and the disconnect answers the commit's failure: the work was not stored.
void CommitBeforeDisconnect(tagDBRequest* request, LayerState* state)
{
    request->requestCode = req::Commit;
    state->driver(request);
    const int32_t failed = request->errorCode;
    const std::wstring message = request->messageText;
    request->requestCode = req::Disconnect;
    request->errorCode = 0;
    request->messageText[0] = 0;
    state->driver(request);
    if (failed) {
        request->errorCode = failed;
        CopyText(request->messageText, message);
    }
    SetOutcome(request);
}

void AfterConnect(tagDBRequest* request, LayerState* state)
{
    state->dialectRead = false;
    shr_DbSyntaxInit(request);
    if (!request->siteObject)
        request->siteObject = CreateSite(request);
}

void AfterDisconnect(tagDBRequest* request, LayerState* state)
{
    FreeRowBlocks(request, state);
    FreeValueRooms(request, state);
    if (request->siteObject) {
        request->siteObject->Release();
        request->siteObject = nullptr;
    }
    if (state->foundTables) {
        shr_DbTableListFree(request->heap, state->foundTables);
        state->foundTables = nullptr;
    }
    FreeText(request->heap, state->dialect.keywords);
    state->dialect = {};
    state->dialectRead = false;
}

} // namespace

void SetFailure(tagDBRequest* request, const std::wstring& message)
{
    request->errorCode = error::Failed;
    CopyText(request->messageText, message);
    SetOutcome(request);
}

void SetOutcome(tagDBRequest* request)
{
    request->outcomeCode = request->errorCode == 0 ? outcome::Success
                           : request->errorCode == error::NoMoreRows || request->errorCode == error::NoMoreResults
                               ? outcome::NotFound
                               : outcome::Error;
}

LayerState* StateOf(tagDBRequest* request)
{
    if (!request->layerState)
        request->layerState = new LayerState;
    return static_cast<LayerState*>(request->layerState);
}

bool AnswersProcedureEntries(tagDBRequest* request)
{
    return EqualsNoCase(StateOf(request)->driverName, L"kzqvj170.dll");
}

void Remember(tagDBRequest* request, const void* object, Handed kind)
{
    if (object)
        StateOf(request)->handed[object] = kind;
}

int Route(tagDBRequest* request)
{
    LayerState* state = StateOf(request);
    const int code = request->requestCode;
    if (code != req::Trace && code != req::ClosePrepared && code != req::NotRouted) {
        request->errorCode = 0;
        request->result = 0;
        request->messageText[0] = 0;
    }
    switch (code) {
    case req::Trace:
        // The driver's own line: written here, and the outcome before it stays.
        WriteTraceLine(request);
        return request->errorCode;
    case req::LoginText:
        LoginText(request, state);
        SetOutcome(request);
        return request->errorCode;
    case req::CheckStatement:
        CheckStatement(request, state);
        SetOutcome(request);
        return request->errorCode;
    case req::ProcedureAlias:
        ProcedureAlias(request, state);
        request->requestCode = req::ProcedureAlias;
        SetOutcome(request);
        return request->errorCode;
    case req::XmlOptions:
        // Every connection delivers rows, so every connection can deliver them as XML.
        if (Connected(request) && state->driver)
            MakeXmlOptions(request);
        else
            SetFailure(request, L"The transaction is not connected to a database.");
        SetOutcome(request);
        return request->errorCode;
    case req::XmlResult:
    case req::XmlSchema:
        if (Connected(request) && state->driver)
            MakeXmlResult(request, code == req::XmlSchema);
        else
            SetFailure(request, L"The transaction is not connected to a database.");
        SetOutcome(request);
        return request->errorCode;
    case req::Connect:
    case req::ConnectWithPrompt:
        // A driver's record without a client connection (a connect that was refused) may connect again.
        if (request->clientConnection) {
            SetFailure(request, L"The transaction is already connected.");
            return request->errorCode;
        }
        if (!LoadDriver(request, state))
            return request->errorCode;
        break;
    default:
        if (!state->driver) {
            SetFailure(request, L"The transaction is not connected to a database.");
            return request->errorCode;
        }
        break;
    }

    const bool longValues = state->serverInterface;
    if (state->serverInterface && (code == req::PrepareWithParameters || code == req::StatementByCursor))
        NameParameterMarkers(request);
    if (longValues && (code == req::DescribeResult || code == req::BindColumns || code == req::FetchNext))
        FreeRowBlocks(request, state);
    if (longValues && code == req::BindColumns)
        GiveValueRooms(request, state);
    if (code == req::Disconnect && CommitsOnDisconnect(request, state))
        CommitBeforeDisconnect(request, state);
    else
        state->driver(request);
    if (longValues && code == req::FetchNext)
        LongValuesAsBlocks(request, state);
    if (code == req::DatabaseList)
        DatabaseBlockAsTexts(request, state);
    if (code == req::ProcedureList)
        ProcedureEntriesAsRecords(request);
    RememberResult(request);
    if ((code == req::Connect || code == req::ConnectWithPrompt) && request->errorCode == 0 && Connected(request)) {
        const int32_t outcomeCode = request->outcomeCode;
        AfterConnect(request, state);
        request->requestCode = code;
        request->errorCode = 0;
        request->messageText[0] = 0;
        request->outcomeCode = outcomeCode;
    } else if (code == req::Disconnect) {
        AfterDisconnect(request, state);
    }
    return request->errorCode;
}

KZ_API HMODULE shr_DbDriverLoad(const wchar_t* dbms)
{
    const std::wstring file = DriverFileOf(OrEmpty(dbms));
    return file.empty() ? nullptr : LoadDriverFile(file);
}

KZ_API tagDBRequest* shr_DbRequestCreate(Heap* heap)
{
    auto* request = static_cast<tagDBRequest*>(shr_MemAlloc(heap, sizeof(tagDBRequest)));
    if (request)
        request->heap = heap;
    return request;
}

KZ_API void shr_DbSetText(tagDBRequest* request, wchar_t** field, const wchar_t* text)
{
    if (!request || !field)
        return;
    wchar_t* old = *field;
    *field = text ? shr_StrDup(request->heap, text) : nullptr;
    FreeText(request->heap, old);
}

KZ_API void shr_DbRequestFree(tagDBRequest* request)
{
    if (!request)
        return;
    auto* state = static_cast<LayerState*>(request->layerState);
    if (state && state->driver && Connected(request)) {
        request->requestCode = req::Disconnect;
        Route(request);
    }
    if (state) {
        AfterDisconnect(request, state);
        FreeText(request->heap, state->loginText);
        FreeText(request->heap, state->aliasText);
        if (state->driverModule)
            FreeLibrary(state->driverModule);
        delete state;
        request->layerState = nullptr;
    }
    shr_DbStatementReset(request);
    for (wchar_t** text :
         {&request->logId, &request->serverName, &request->logPass, &request->statementText, &request->databaseName,
          &request->userName, &request->lockText, &request->dbParmText, &request->ownerName, &request->profileName})
        shr_DbSetText(request, text, nullptr);
    shr_MemFree(request->heap, request);
}

KZ_API int shr_DbRequest(tagDBRequest* request)
{
    if (!request)
        return error::Failed;
    return Route(request);
}

KZ_API int shr_DbDescribeRequest(tagDBRequest* request)
{
    if (!request)
        return error::Failed;
    if (Connected(request) && !StateOf(request)->dialectRead) {
        const int code = request->requestCode;
        shr_DbSyntaxInit(request);
        request->requestCode = code;
    }
    return Route(request);
}

KZ_API int shr_DbConnectCopy(const wchar_t* dbms, Heap* heap, const wchar_t* serverName, const wchar_t* logId,
                             const wchar_t* logPass, const wchar_t* dbParm, int flags, tagDBRequest** copy)
{
    if (!copy)
        return error::Failed;
    *copy = shr_DbRequestCreate(heap);
    tagDBRequest* request = *copy;
    if (!request)
        return error::Failed;
    CopyText(request->dbmsName, OrEmpty(dbms));
    shr_DbSetText(request, &request->serverName, serverName);
    shr_DbSetText(request, &request->logId, logId);
    shr_DbSetText(request, &request->logPass, logPass);
    shr_DbSetText(request, &request->dbParmText, dbParm);
    request->listingMode = flags;
    request->requestCode = req::Connect;
    return Route(request);
}

KZ_API int shr_DbUseDatabase(tagDBRequest* request, const wchar_t* database, const wchar_t* userName, int blobWord,
                             const wchar_t* lockText)
{
    if (!request)
        return error::Failed;
    shr_DbSetText(request, &request->databaseName, database);
    if (userName)
        shr_DbSetText(request, &request->userName, userName);
    shr_DbSetText(request, &request->lockText, lockText);
    request->blobWord = blobWord;
    request->requestCode = req::UseDatabase;
    return Route(request);
}

KZ_API void shr_DbDisconnectFree(tagDBRequest* request)
{
    shr_DbRequestFree(request);
}

} // namespace kz::db
