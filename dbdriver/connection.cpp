// Connections: the parameters of the connection record, connect and disconnect through the connection cache, and the
// requests that work on the connection as a whole.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/connection_cache.h"
#include "kz/database/layer.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <clocale>
#include <cwctype>

namespace kz::qvj {
namespace {

using namespace db;

wchar_t* HeapCopy(tagDBRequest* request, std::wstring_view text)
{
    const std::wstring copy(text);
    return shr_StrDup(request->heap, copy.c_str());
}

void ReplaceText(tagDBRequest* request, wchar_t*& field, std::wstring_view value)
{
    if (value.empty())
        return;
    if (field)
        shr_MemFree(request->heap, field);
    field = HeapCopy(request, value);
}

const wchar_t* ValueOf(const tagDBParm* parm)
{
    return parm && parm->value ? parm->value : L"";
}

struct CharsetClass {
    int32_t id;
    int32_t charsetClass;
};

constexpr CharsetClass kCharsetClasses[] = {
    {161, 2}, {168, 2}, {3, 3},   {2, 3},   {21, 3},  {51, 3},  {93, 3},  {197, 3}, {9, 3},   {66, 3}, {52, 3},
    {72, 3},  {101, 3}, {144, 3}, {171, 2}, {165, 2}, {22, 3},  {53, 3},  {13, 3},  {73, 3},  {92, 3}, {81, 3},
    {62, 3},  {30, 3},  {120, 3}, {142, 2}, {160, 2}, {170, 2}, {140, 2}, {150, 2}, {173, 2}, {71, 2}, {14, 3},
    {20, 2},  {50, 3},  {60, 2},  {70, 3},  {80, 3},  {90, 2},  {1, 2},   {55, 3},  {5, 3},   {56, 3}, {23, 3},
    {198, 3}, {74, 3},  {94, 3},  {4, 3},   {218, 3}, {141, 3}, {100, 3}, {91, 3},  {190, 1},
};

int32_t ReleaseOf(std::wstring_view text, int32_t current)
{
    if (EqualsNoCase(text, L"10.X"))
        return release::R10;
    constexpr std::pair<const wchar_t*, int32_t> kReleases[] = {
        {L"11", release::R11},     {L"11.5", release::R11_5},     {L"12", release::R12},
        {L"12.5", release::R12_5}, {L"12.5.1", release::R12_5_1}, {L"15", release::R15},
    };
    for (const auto& [name, level] : kReleases)
        if (text == name)
            return level;
    return current;
}

// The first group of keywords: matched while walking the list, also by request 170.
void ReadFirstGroup(tagDBRequest* request, tagDBConnection* connection, ItemList* parms)
{
    struct Flag {
        const wchar_t* name;
        int32_t tagDBConnection::*field;
        bool number; // the entry's number rather than a flag
    };
    static constexpr Flag kFlags[] = {
        {L"errtrace", &tagDBConnection::errTrace, false},
        {L"Log", &tagDBConnection::logMode, false},
        {L"CursorUpdate", &tagDBConnection::cursorUpdate, false},
        {L"DBGetTime", &tagDBConnection::dbGetTime, true},
        {L"Block", &tagDBConnection::blockSize, true},
        {L"SystemProcs", &tagDBConnection::systemProcs, false},
        {L"DateTimeAllowed", &tagDBConnection::dateTimeAllowed, false},
        {L"ChainX", &tagDBConnection::chainX, false},
        {L"StaticBind", &tagDBConnection::staticBind, false},
        {L"DisableBind", &tagDBConnection::disableBind, false},
        {L"UnicharBind", &tagDBConnection::unicharBind, false},
        {L"FormatArgsAsExp", &tagDBConnection::formatArgsAsExp, false},
        {L"Porthold", &tagDBConnection::porthold, false},
        {L"TrimSpaces", &tagDBConnection::trimSpaces, false},
        {L"KeepAlive", &tagDBConnection::keepAlive, false},
        {L"PWExpDialog", &tagDBConnection::pwExpDialog, false},
        {L"FoDialog", &tagDBConnection::foDialog, false},
        {L"BinTxtBlob", &tagDBConnection::binTxtBlob, false},
        {L"delimitidentifier", &tagDBConnection::delimitIdentifier, false},
    };
    for (auto* parm = static_cast<tagDBParm*>(shr_ListFirst(parms)); parm;
         parm = static_cast<tagDBParm*>(shr_ListNext(parms))) {
        if (!parm->name)
            continue;
        bool matched = false;
        for (const Flag& flag : kFlags) {
            if (EqualsNoCase(parm->name, flag.name)) {
                connection->*flag.field = flag.number ? parm->number : shr_DbParmValueToInt(parm);
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (EqualsNoCase(parm->name, L"OJSyntax")) {
            if (*ValueOf(parm))
                connection->ojSyntaxNative = EqualsNoCase(ValueOf(parm), L"KZ") ? 1 : 0;
        } else if (EqualsNoCase(parm->name, L"GenerateEqualsNull")) {
            request->generateEqualsNull = static_cast<uint8_t>(shr_DbParmValueToInt(parm));
        }
    }
}

void ReadSecondGroup(tagDBRequest* request, tagDBConnection* connection, ItemList* parms)
{
    tagDBParm* parm = nullptr;
    const auto get = [&](const wchar_t* keyword) { return shr_DbParmGet(request, parms, keyword, &parm) != FALSE; };
    if (get(L"appname"))
        ReplaceText(request, connection->appName, ValueOf(parm));
    if (get(L"host"))
        ReplaceText(request, connection->hostName, ValueOf(parm));
    if (get(L"language"))
        ReplaceText(request, connection->language, ValueOf(parm));
    if (get(L"charset"))
        ReplaceText(request, connection->charSet, ValueOf(parm));
    if (get(L"locale"))
        ReplaceText(request, connection->locale, ValueOf(parm));
    if (get(L"kzcatalogowner"))
        CopyText(connection->catalogOwner, std::wstring_view(ValueOf(parm)).substr(0, 30));
    if (get(L"packetsize") && parm->number)
        connection->packetSize = parm->number;
    if (get(L"pwencrypt"))
        connection->pwEncrypt = shr_DbParmValueToInt(parm);
    if (get(L"utf8"))
        connection->utf8 = shr_DbParmValueToInt(parm);
    if (get(L"pwdialog"))
        connection->pwDialog = shr_DbParmValueToInt(parm);
    if (get(L"showtemptables"))
        connection->showTempTables = shr_DbParmValueToInt(parm);
    if (get(L"SvrFailover"))
        connection->svrFailover = shr_DbParmValueToInt(parm);
    if (get(L"TableCriteria")) {
        const std::wstring value = ValueOf(parm);
        connection->tableCriteriaGiven = !value.empty();
        size_t start = 0;
        wchar_t** parts[] = {&connection->tcTableName, &connection->tcOwner, &connection->tcThird};
        for (wchar_t** part : parts) {
            const size_t comma = value.find(L',', start);
            std::wstring piece = value.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
            piece.erase(0, piece.find_first_not_of(L' '));
            if (!piece.empty())
                *part = HeapCopy(request, piece);
            if (comma == std::wstring::npos) {
                start = value.size();
                break;
            }
            start = comma + 1;
        }
        if (start < value.size())
            connection->tcRest = HeapCopy(request, value.substr(start));
    }
    if (get(L"DBTextLimit")) {
        const auto number = ParseInt(ValueOf(parm));
        int32_t limit = number ? *number : parm->number;
        connection->dbTextLimit = limit > 32768 ? 32768 : limit;
    }
    if (get(L"maxconnect") && parm->number)
        connection->maxConnect = parm->number;
    if (get(L"CacheName"))
        ReplaceText(request, connection->cacheName, ValueOf(parm));
    if (get(L"ProxyUserName"))
        ReplaceText(request, connection->proxyUserName, ValueOf(parm));
    if (get(L"GetConnectionOption")) {
        if (EqualsNoCase(ValueOf(parm), L"OCZ_CM_WAIT"))
            connection->getConnectionOption = cache_option::Wait;
        else if (EqualsNoCase(ValueOf(parm), L"OCZ_CM_NOWAIT"))
            connection->getConnectionOption = cache_option::NoWait;
    }
    if (get(L"ReleaseConnectionOption"))
        connection->releaseConnectionOption =
            EqualsNoCase(ValueOf(parm), L"OCZ_CM_DROP") ? cache_option::Drop : cache_option::Unused;
}

void ReadParameters(tagDBRequest* request, tagDBConnection* connection)
{
    ItemList* parms = nullptr;
    shr_DbParmParse(request, &parms);
    tagDBParm* parm = nullptr;
    if (shr_DbParmGet(request, parms, L"release", &parm))
        connection->release = ReleaseOf(ValueOf(parm), connection->release);
    ReadFirstGroup(request, connection, parms);
    ReadSecondGroup(request, connection, parms);
    shr_DbParmFree(request, &parms);
    if (connection->utf8) {
        ReplaceText(request, connection->charSet, L"UTF8");
    } else if (connection->charSet && EqualsNoCase(connection->charSet, L"UTF8")) {
        connection->utf8 = 1;
    }
}

// The cache's way of opening and closing this driver's connections.
int OpenConnection(const wchar_t* logId, const wchar_t* password, const wchar_t* server, void* handlers,
                   void** connection, wchar_t* message, int messageLength)
{
    const cl::ClientFunctions* client = Client();
    if (!client) {
        CopyText(message, static_cast<size_t>(messageLength), LoadText(IDS_QVJ_CLIENT_LIBRARY, Module()));
        return cm::Failed;
    }
    cl::Context* context = nullptr;
    if (client->cs_ctx_alloc(cl::kVersion, &context) != cl::rc::Succeed
        || client->ct_init(context, cl::kVersion) != cl::rc::Succeed) {
        if (context)
            client->cs_ctx_drop(context);
        CopyText(message, static_cast<size_t>(messageLength), L"The client library could not be initialised.");
        return cm::Failed;
    }
    cl::Connection* made = nullptr;
    if (client->ct_con_alloc(context, &made) != cl::rc::Succeed) {
        client->ct_exit(context, cl::close_option::Force);
        client->cs_ctx_drop(context);
        CopyText(message, static_cast<size_t>(messageLength), L"No connection could be allocated.");
        return cm::Failed;
    }
    if (auto* block = static_cast<HandlerBlock*>(handlers)) {
        // A new connection had no handlers of its own.
        block->previousServer = block->previousClient = nullptr;
        client->ct_callback(nullptr, made, cl::action::Set, cl::callback::Server, &block->serverHandler);
        client->ct_callback(nullptr, made, cl::action::Set, cl::callback::Client, &block->clientHandler);
    }
    if (logId && *logId)
        client->ct_con_props(made, cl::action::Set, cl::prop::UserName, const_cast<wchar_t*>(logId),
                             cl::kNullTerminated, nullptr);
    if (password && *password)
        client->ct_con_props(made, cl::action::Set, cl::prop::Password, const_cast<wchar_t*>(password),
                             cl::kNullTerminated, nullptr);
    if (client->ct_connect(made, OrEmpty(server), cl::kNullTerminated) != cl::rc::Succeed) {
        // The messages are in the queue for the request; the connection goes back to the caller to read them.
        *connection = made;
        return cm::Failed;
    }
    *connection = made;
    return cm::Success;
}

void CloseConnection(void* handle)
{
    const cl::ClientFunctions* client = Client();
    auto* connection = static_cast<cl::Connection*>(handle);
    if (!client || !connection)
        return;
    cl::Context* context = nullptr;
    client->ct_con_props(connection, cl::action::Get, cl::prop::Context, &context, sizeof context, nullptr);
    client->ct_close(connection, cl::close_option::Force);
    client->ct_con_drop(connection);
    ForgetConnection(connection);
    if (context) {
        client->ct_exit(context, cl::close_option::Force);
        client->cs_ctx_drop(context);
    }
}

BOOL ResetConnection(void* handle)
{
    const cl::ClientFunctions* client = Client();
    if (!client || !handle || IsLost(static_cast<cl::Connection*>(handle)))
        return FALSE;
    return client->ct_cancel(static_cast<cl::Connection*>(handle), nullptr, cl::cancel::All) == cl::rc::Succeed;
}

constexpr tagCmConnector kConnector = {OpenConnection, CloseConnection, ResetConnection};

bool ActsAsProxy(const tagDBConnection* record)
{
    return record->proxyUserName && *record->proxyUserName;
}

void ReadDateFormat(tagDBRequest* request, tagDBConnection* connection)
{
    CopyText(connection->dateFormat, L"MDY");
    int32_t langId = 0;
    QueryRows(
        request, L"select @@langid", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            if (!nulls[0])
                *static_cast<int32_t*>(context) = ParseInt(values[0]).value_or(0);
        },
        &langId);
    if (request->errorCode)
        return;
    connection->langId = static_cast<int16_t>(langId);
    QueryRows(
        request, Format(L"select dateformat from master.dbo.syslanguages where langid = %u", langId), 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            if (!nulls[0])
                CopyText(static_cast<tagDBConnection*>(context)->dateFormat, ToUpper(values[0]).substr(0, 3));
        },
        connection);
}

void ReadCharset(tagDBRequest* request, tagDBConnection* connection)
{
    QueryRows(
        request, L"select value from master.dbo.syscurconfigs where config=131", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            if (!nulls[0])
                static_cast<tagDBConnection*>(context)->serverCharsetId = ParseInt(values[0]).value_or(1);
        },
        connection);
    if (!connection->utf8)
        return;
    for (const auto& entry : kCharsetClasses)
        if (entry.id == connection->serverCharsetId)
            connection->charsetClass = entry.charsetClass;
}

int32_t ServerReleaseOf(std::wstring_view version)
{
    const size_t slash = version.find(L'/');
    if (slash == std::wstring_view::npos || slash + 1 >= version.size() || !iswdigit(version[slash + 1]))
        return -1;
    size_t at = slash + 1;
    int major = 0;
    while (at < version.size() && iswdigit(version[at]))
        major = major * 10 + (version[at++] - L'0');
    if (major >= 15)
        return release::R15;
    if (major <= 10)
        return release::R10;
    if (major == 11)
        return release::R11;
    if (major == 13 || major == 14)
        return release::R12Later;
    // 12: the digit after the dot decides, and for 12.5 the digit after the next dot.
    const size_t second = slash + 1 + 3; // past "12."
    const wchar_t minor = second < version.size() ? version[second] : 0;
    if (minor == L'5') {
        const wchar_t patch = second + 2 < version.size() ? version[second + 2] : 0;
        if (patch >= L'2' && patch <= L'9')
            return release::R12Later;
        if (patch == L'1')
            return release::R12_5_1;
        return release::R12_5;
    }
    if (minor >= L'6' && minor <= L'9')
        return release::R12Later;
    return release::R12;
}

void ReadServerRelease(tagDBRequest* request, tagDBConnection* connection)
{
    QueryRows(
        request, L"select @@version", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            auto* target = static_cast<tagDBConnection*>(context);
            if (nulls[0] || target->serverRelease != release::R11)
                return;
            const int32_t level = ServerReleaseOf(values[0]);
            if (level >= 0)
                target->serverRelease = level;
        },
        connection);
    switch (connection->serverRelease) {
    case release::R10:
    case release::R11:
    case release::R11_5: connection->typeCount = type_rows::Before12; break;
    case release::R12: connection->typeCount = type_rows::Release12; break;
    case release::R12_5: connection->typeCount = type_rows::Release12_5; break;
    case release::R12_5_1:
    case release::R12Later: connection->typeCount = type_rows::Release12_5_1; break;
    default: connection->typeCount = type_rows::Release15; break;
    }
}

// A failure after the connection was made: it goes back, the record is freed, the message stays.
// Set when the first statements of a connect met a connection whose server end is gone: one that the cache kept from
// before the server went away.
thread_local bool t_connectMetLost = false;

void FailAfterConnect(tagDBRequest* request)
{
    t_connectMetLost = IsLost(ClientConnection(request));
    const int32_t errorCode = request->errorCode ? request->errorCode : error::Failed;
    const std::wstring message = request->messageText;
    Disconnect(request);
    request->errorCode = errorCode;
    SetMessage(request, message);
}

void InstallHandlers(tagDBRequest* request, const HandlerBlock& block)
{
    const cl::ClientFunctions* client = Client();
    auto* connection = ClientConnection(request);
    tagDBConnection* record = request->connection;
    record->savedClientHandler = block.previousClient;
    record->savedServerHandler = block.previousServer;
    if (!record->savedClientHandler)
        client->ct_callback(nullptr, connection, cl::action::Get, cl::callback::Client, &record->savedClientHandler);
    if (!record->savedServerHandler)
        client->ct_callback(nullptr, connection, cl::action::Get, cl::callback::Server, &record->savedServerHandler);
    void* clientHandler = block.clientHandler;
    void* serverHandler = block.serverHandler;
    if (client->ct_callback(nullptr, connection, cl::action::Set, cl::callback::Client, &clientHandler)
            != cl::rc::Succeed
        || client->ct_callback(nullptr, connection, cl::action::Set, cl::callback::Server, &serverHandler)
               != cl::rc::Succeed) {
        FailWith(request, IDS_QVJ_HANDLERS);
        FailAfterConnect(request);
    }
}

} // namespace

void RegisterConnector()
{
    static const bool registered = (shr_CmRegisterKind(kConnectionKind, &kConnector), true);
    (void)registered;
}

tagDBConnection* CreateConnectionRecord(tagDBRequest* request)
{
    void* memory = shr_MemAlloc(request->heap, sizeof(tagDBConnection));
    if (!memory) {
        Fail(request, L"Out of memory.");
        return nullptr;
    }
    auto* connection = new (memory) tagDBConnection;
    connection->showTempTables = request->requestCode == req::ConnectWithPrompt ? 1 : 0;
    connection->stmtBuffer =
        static_cast<wchar_t*>(shr_MemAlloc(request->heap, kStatementBufferLength * sizeof(wchar_t)));
    if (connection->stmtBuffer)
        connection->stmtBuffer[0] = 0;
    request->connection = connection;
    ReadParameters(request, connection);
    return connection;
}

void FreeConnectionRecord(tagDBRequest* request)
{
    tagDBConnection* connection = request->connection;
    if (!connection)
        return;
    ForgetFetch(connection);
    wchar_t* texts[] = {connection->appName,          connection->hostName,     connection->language,
                        connection->charSet,          connection->locale,       connection->printText,
                        connection->callText,         connection->declareText,  connection->assignText,
                        connection->outputSelectText, connection->stmtBuffer,   connection->tcTableName,
                        connection->tcOwner,          connection->tcThird,      connection->tcRest,
                        connection->cacheName,        connection->proxyUserName};
    for (wchar_t* text : texts)
        if (text)
            shr_MemFree(request->heap, text);
    shr_MemFree(request->heap, connection);
    request->connection = nullptr;
}

namespace {

void ConnectOnce(tagDBRequest* request)
{
    if (!request->connection && !CreateConnectionRecord(request))
        return;
    if (request->errorCode)
        return;
    if (shr_GetHostMode() != host_mode::ApplicationServer) {
        // Refused before any connection is asked for; the record and its parameters stay for a later connect.
        FailWith(request, IDS_QVJ_NOT_IN_SERVER);
        return;
    }
    if (!LoadClient()) {
        FreeConnectionRecord(request);
        FailWith(request, IDS_QVJ_CLIENT_LIBRARY);
        return;
    }
    tagDBConnection* record = request->connection;
    const intptr_t data = request->data;
    HandlerBlock block{reinterpret_cast<void*>(&Qvc0_ServerHandler), reinterpret_cast<void*>(&Qvc0_ClientHandler),
                       nullptr, nullptr};
    void* connection = nullptr;
    const bool blobConnection = request->dbParmText && wcsstr(request->dbParmText, L"_NewOczBlobCon_=1");
    int got = cm::Failed;
    const wchar_t* logId = request->logId;
    const wchar_t* password = request->logPass;
    const wchar_t* server = request->serverName;
    if (record->cacheName) {
        if (shr_CmGetCacheByName(record->cacheName, &record->cacheHandle) != cm::Success) {
            FailWith(request, IDS_QVJ_CACHE_NAME);
            FreeConnectionRecord(request);
            return;
        }
        logId = password = server = nullptr;
    } else {
        shr_CmGetCache(logId, password, server, kConnectionKind, &record->cacheHandle);
    }
    // A proxy connection comes through the proxy operation, by the cache's name or by the login.
    if (ActsAsProxy(record))
        got = shr_CmGetProxyConnection(&record->cacheHandle, logId, password, server, kConnectionKind, &connection,
                                       record->getConnectionOption, record->proxyUserName);
    else if (blobConnection)
        got = shr_CmGetBlobConnection(&record->cacheHandle, logId, password, server, kConnectionKind, &connection,
                                      record->getConnectionOption, &block);
    else
        got = shr_CmGetConnection(&record->cacheHandle, logId, password, server, kConnectionKind, &connection,
                                  record->getConnectionOption, &block);
    if (got != 1 && got != cm::Success) {
        request->clientConnection = connection;
        ReportPending(request);
        DropPending(request);
        if (connection)
            CloseConnection(connection);
        request->clientConnection = nullptr;
        if (!request->errorCode)
            request->errorCode = error::Failed;
        if (!request->messageText[0]) {
            const wchar_t* cacheMessage = shr_CmLastMessage();
            SetMessage(request, cacheMessage && *cacheMessage ? std::wstring(cacheMessage)
                                                              : LoadText(IDS_QVJ_NO_CONNECTION, Module()));
        }
        FreeConnectionRecord(request);
        return;
    }
    request->clientConnection = connection;
    request->errorCode = 0;
    InstallHandlers(request, block);
    if (request->errorCode)
        return;
    if (ActsAsProxy(record)) {
        // The session takes the proxy user's rights, or the connect fails: the login's own rights are not what was
        // asked for.
        ExecuteNonSelect(request, L"set role \"" + ReplaceAll(record->proxyUserName, L"\"", L"\"\"") + L"\"");
        if (request->errorCode) {
            FailAfterConnect(request);
            return;
        }
    }
    if (record->delimitIdentifier) {
        ExecuteNonSelect(request, L"set quoted_identifier on ");
        request->quotedIdentOff = 0;
        request->identQuote = L'"';
    } else {
        request->quotedIdentOff = 1;
        request->identQuote = 0;
    }
    ReadDateFormat(request, record);
    if (request->errorCode) {
        FailAfterConnect(request);
        return;
    }
    if (record->utf8)
        ReadCharset(request, record);
    const cl::ClientFunctions* client = Client();
    if (client->ct_con_props(ClientConnection(request), cl::action::Get, cl::prop::Context, &record->context,
                             sizeof record->context, nullptr)
        != cl::rc::Succeed) {
        ReportPending(request);
        FailAfterConnect(request);
        return;
    }
    if (record->dbTextLimit)
        client->ct_con_props(ClientConnection(request), cl::action::Set, cl::prop::TextLimit, &record->dbTextLimit,
                             sizeof(int32_t), nullptr);
    const lconv* numbers = localeconv();
    record->decimalPoint = numbers && numbers->decimal_point && *numbers->decimal_point ? *numbers->decimal_point : '.';
    ReadServerRelease(request, record);
    // The catalog and its procedures are there from the start when they can be; a login that may not install
    // them learns why at its first catalog request.
    EnsureCatalog(request);
    request->errorCode = 0;
    request->messageText[0] = 0;
    request->data = data;
}

constexpr int kMostStaleConnections = 32;

// Rolls back what the connection's transaction still holds; the server's notice that there was none is dropped.
bool EndOpenTransaction(tagDBRequest* request)
{
    const std::wstring message = request->messageText;
    ExecuteNonSelect(request, L"rollback tran", false);
    DropPending(request);
    const bool ended = request->errorCode == 0 && !IsLost(ClientConnection(request));
    request->errorCode = 0;
    SetMessage(request, message);
    return ended;
}

} // namespace

void Connect(tagDBRequest* request)
{
    // A kept connection that the server no longer knows is dropped on its first statement, and the next one tried,
    // until one answers or a new one cannot be made.
    for (int attempt = 1;; ++attempt) {
        t_connectMetLost = false;
        ConnectOnce(request);
        if (!request->errorCode || !t_connectMetLost || attempt == kMostStaleConnections)
            return;
        request->errorCode = 0;
        request->messageText[0] = 0;
    }
}

void Disconnect(tagDBRequest* request)
{
    tagDBConnection* record = request->connection;
    const cl::ClientFunctions* client = Client();
    if (request->clientConnection && record && !record->cursorMode && client) {
        ClosePending(request);
        auto* connection = ClientConnection(request);
        if (shr_GetHostMode() == host_mode::ApplicationServer) {
            // A proxy's connection carries the proxy user's rights: it is never handed to the next user.
            const bool kept =
                !IsLost(connection) && record->releaseConnectionOption != cache_option::Drop && !ActsAsProxy(record);
            // Work that was not committed is not handed on with the connection: its next user's commit would
            // store it. A connection that cannot end it is not kept.
            const bool ended = kept && EndOpenTransaction(request);
            for (auto [handler, type] : {std::pair{record->savedClientHandler, cl::callback::Client},
                                         std::pair{record->savedServerHandler, cl::callback::Server}}) {
                if (handler && handler != kNoHandler)
                    client->ct_callback(nullptr, connection, cl::action::Set, type, &handler);
            }
            const bool byHandle = record->cacheHandle != nullptr;
            // A connection whose server end is gone is closed, never handed to the next user.
            const int option = kept && ended ? record->releaseConnectionOption : int(cache_option::Drop);
            const int released = shr_CmReleaseConnection(
                &record->cacheHandle, byHandle ? nullptr : request->logId, byHandle ? nullptr : request->logPass,
                byHandle ? nullptr : request->serverName, kConnectionKind, connection, option);
            if (released != 1 && released != cm::Success)
                ReportPending(request);
        } else {
            if (client->ct_close(connection, cl::kUnused) != cl::rc::Succeed)
                client->ct_close(connection, cl::close_option::Force);
            if (client->ct_con_drop(connection) != cl::rc::Succeed)
                ReportPending(request);
            ForgetConnection(connection);
        }
    } else if (record && record->cursorMode && request->data) {
        // An attached record gives its share back; the connection stays with its owner.
    }
    DropPending(request);
    ForgetCatalog(record);
    if (record) {
        // The runtime's statement state goes with the connection. Its close of the prepared statement finds none
        // (its parameters went with the connection) and the request stays the disconnect.
        record->paramsDeclared = 0;
        const int32_t code = request->requestCode;
        const intptr_t result = request->result;
        shr_DbStatementReset(request);
        request->requestCode = code;
        request->result = result;
    }
    FreeConnectionRecord(request);
    request->clientConnection = nullptr;
}

void UseDatabase(tagDBRequest* request)
{
    tagDBConnection* record = request->connection;
    if (!record || record->cursorMode)
        return;
    if (!record->porthold && request->databaseName && *request->databaseName)
        ExecuteNonSelect(request, L"use " + QuoteName(request->databaseName) + L" ");
    if (request->errorCode || !request->lockText)
        return;
    const wchar_t level = request->lockText[0];
    if (level == L'0' || level == L'1' || level == L'3')
        ExecuteNonSelect(request, std::wstring(L"set transaction isolation level ") + level);
}

void Commit(tagDBRequest* request)
{
    if (!request->connection)
        return;
    // Work on a connection that went away is gone with it: the commit says so, whatever the server answered.
    if (!IsLost(ClientConnection(request)))
        ExecuteNonSelect(request, L"commit tran");
    if (!IsLost(ClientConnection(request)))
        return;
    const std::wstring gone = LoadText(IDS_QVJ_CONNECTION_GONE, Module());
    std::wstring said = request->errorCode ? request->messageText : L"";
    if (said.starts_with(gone))
        said.erase(0, gone.size());
    if (!said.empty() && said.front() != L'\n')
        said.insert(0, L"\n");
    if (!request->errorCode)
        request->errorCode = cl::client_msg::ConnectionLost;
    SetMessage(request, LoadText(IDS_QVJ_CONNECTION_LOST, Module()) + said);
}

void BeginTransaction(tagDBRequest* request)
{
    if (request->connection)
        ExecuteNonSelect(request, L"begin tran");
}

void Rollback(tagDBRequest* request)
{
    tagDBConnection* record = request->connection;
    if (!record)
        return;
    // Results still pending are given up first: a rollback that waited for them would leave the work in place.
    if (record->morePending || record->pendingCommand)
        ClosePending(request);
    ExecuteNonSelect(request, L"rollback tran");
}

void CurrentUser(tagDBRequest* request)
{
    tagDBConnection* record = request->connection;
    if (!record || record->cursorMode || record->porthold)
        return;
    shr_DbSetText(request, &request->userName, L"");
    if (request->logId && EqualsNoCase(request->logId, L"sa")) {
        shr_DbSetText(request, &request->userName, L"dbo");
        return;
    }
    std::wstring name;
    bool found = false;
    struct Found {
        std::wstring* name;
        bool* found;
    } target{&name, &found};
    QueryRows(
        request, L"select USER_NAME()", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            auto* into = static_cast<Found*>(context);
            *into->name = nulls[0] ? std::wstring() : values[0].substr(0, 31);
            *into->found = true;
        },
        &target);
    shr_DbSetText(request, &request->userName, found ? name.c_str() : OrEmpty(request->logId));
}

void AttachConnection(tagDBRequest* request)
{
    auto* other = reinterpret_cast<tagDBRequest*>(request->data);
    if (!other || !other->connection) {
        Fail(request, L"The connection to share is not open.");
        return;
    }
    const tagDBConnection* origin = other->connection;
    void* memory = shr_MemAlloc(request->heap, sizeof(tagDBConnection));
    if (!memory) {
        Fail(request, L"Out of memory.");
        return;
    }
    auto* record = new (memory) tagDBConnection;
    // An attached record starts from zeros; what it shares with its origin is copied below.
    record->pwEncrypt = 0;
    record->systemProcs = 0;
    record->keepAlive = 0;
    record->releaseConnectionOption = 0;
    record->savedClientHandler = nullptr;
    record->savedServerHandler = nullptr;
    record->cursorMode = 1;
    record->stmtBuffer = static_cast<wchar_t*>(shr_MemAlloc(request->heap, kStatementBufferLength * sizeof(wchar_t)));
    record->context = origin->context;
    record->cursorUpdate = origin->cursorUpdate;
    record->errTrace = origin->errTrace;
    record->delimitIdentifier = origin->delimitIdentifier;
    record->dateTimeAllowed = origin->dateTimeAllowed;
    record->logMode = origin->logMode;
    record->blockSize = origin->blockSize;
    record->staticBind = origin->staticBind;
    record->disableBind = origin->disableBind;
    record->unicharBind = origin->unicharBind;
    record->utf8 = origin->utf8;
    record->trimSpaces = origin->trimSpaces;
    record->release = origin->release;
    record->serverRelease = origin->serverRelease;
    record->typeCount = origin->typeCount;
    record->serverCharsetId = origin->serverCharsetId;
    record->charsetClass = origin->charsetClass;
    record->decimalPoint = origin->decimalPoint;
    record->catalogProcMask = origin->catalogProcMask;
    CopyText(record->catalogOwner, origin->catalogOwner);
    record->dbTextLimit = origin->dbTextLimit;
    record->pwExpDialog = origin->pwExpDialog;
    record->ojSyntaxNative = origin->ojSyntaxNative;
    record->foDialog = origin->foDialog;
    record->binTxtBlob = origin->binTxtBlob;
    record->showTempTables = origin->showTempTables;
    if (origin->hostName)
        record->hostName = shr_StrDup(request->heap, origin->hostName);
    if (origin->appName)
        record->appName = shr_StrDup(request->heap, origin->appName);
    CopyText(record->dateFormat, origin->dateFormat);
    request->connection = record;
    // The origin's client connection: this record reads it through cursors of its own.
    request->clientConnection = other->clientConnection;
    ++other->connection->shareCount;
}

void ReapplyParameters(tagDBRequest* request)
{
    tagDBConnection* record = request->connection;
    if (!record)
        return;
    const int32_t keepAlive = record->keepAlive;
    const int32_t delimit = record->delimitIdentifier;
    ReadFirstGroup(request, record, reinterpret_cast<ItemList*>(request->data));
    const cl::ClientFunctions* client = Client();
    if (!client || !request->clientConnection)
        return;
    if (delimit != record->delimitIdentifier) {
        ExecuteNonSelect(request,
                         record->delimitIdentifier ? L"set quoted_identifier on " : L"set quoted_identifier off ");
        ClosePending(request);
        request->quotedIdentOff = record->delimitIdentifier ? 0 : 1;
        request->identQuote = record->delimitIdentifier ? L'"' : 0;
    }
    if (keepAlive != record->keepAlive && record->release >= release::R11) {
        int32_t supported = 0;
        if (client->ct_con_props(ClientConnection(request), cl::action::Supported, cl::prop::KeepAlive, &supported,
                                 sizeof supported, nullptr)
            != cl::rc::Succeed) {
            DropPending(request);
        } else if (supported) {
            int32_t on = record->keepAlive ? 1 : 0;
            client->ct_con_props(ClientConnection(request), cl::action::Set, cl::prop::KeepAlive, &on, sizeof on,
                                 nullptr);
        }
    }
}

void QuoteQualifiedName(tagDBRequest* request)
{
    auto* buffer = reinterpret_cast<wchar_t*>(request->data);
    if (!buffer || !request->statementText)
        return;
    std::wstring text = request->statementText;
    if (request->connection && request->connection->delimitIdentifier)
        text = L"\"" + ReplaceAll(text, L".", L"\".\"") + L"\"";
    // The caller's buffer holds a name of the statement buffer's size.
    CopyText(buffer, kStatementBufferLength, text);
}

} // namespace kz::qvj
