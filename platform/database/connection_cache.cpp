// The connection cache: caches by login and kind, or by name, each keeping the connections that were given back
// for their next user.

#include "kz/database/connection_cache.h"
#include "kz/database/connection.h"

#include "support/secret.h"
#include "support/text.h"

#include <list>
#include <memory>
#include <mutex>

namespace kz::db {
namespace {

// A cache knows its password by a salted hash, to match callers, and protected, to open new connections; never in
// the clear.
struct Cache {
    std::wstring name;
    std::wstring logId;
    std::string salt;
    std::string passwordHash;
    std::string protectedPassword; // empty for an empty password
    std::wstring server;
    std::wstring kind;
    std::vector<void*> idle;
    std::vector<void*> busy;
    bool retired = false; // its login's password changed: it matches no caller, and keeps no connection given back

    bool Matches(std::wstring_view login, std::wstring_view password, std::wstring_view onServer,
                 std::wstring_view ofKind) const
    {
        return name.empty() && !retired && logId == login && server == onServer && EqualsNoCase(kind, ofKind)
               && SaltedHash(salt, password) == std::optional<std::string>(passwordHash);
    }
};

struct Registry {
    std::mutex lock;
    std::list<std::pair<std::wstring, const tagCmConnector*>> kinds;
    std::list<Cache> caches;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

thread_local std::wstring t_lastMessage;

const tagCmConnector* ConnectorOf(Registry& registry, std::wstring_view kind)
{
    for (const auto& [name, connector] : registry.kinds) {
        if (EqualsNoCase(name, kind))
            return connector;
    }
    return nullptr;
}

Cache* Find(Registry& registry, std::wstring_view logId, std::wstring_view password, std::wstring_view server,
            std::wstring_view kind)
{
    for (Cache& cache : registry.caches) {
        if (cache.Matches(logId, password, server, kind))
            return &cache;
    }
    return nullptr;
}

int Fail(int code, const std::wstring& message)
{
    t_lastMessage = message;
    return code;
}

// The cache of that login and password, made when there is none; null when the password cannot be kept safely.
Cache* FindOrAdd(Registry& registry, std::wstring_view logId, std::wstring_view password, std::wstring_view server,
                 std::wstring_view kind)
{
    if (Cache* found = Find(registry, logId, password, server, kind))
        return found;
    Cache cache{.logId = std::wstring(logId), .server = std::wstring(server), .kind = std::wstring(kind)};
    const auto salt = RandomBytes(16);
    const auto hash = salt ? SaltedHash(*salt, password) : std::nullopt;
    const auto kept = password.empty() ? std::optional<std::string>(std::string()) : ProtectSecret(password);
    if (!hash || !kept) {
        Fail(cm::Failed, L"The connection cache cannot keep the password safely on this system.");
        return nullptr;
    }
    cache.salt = *salt;
    cache.passwordHash = *hash;
    cache.protectedPassword = *kept;
    registry.caches.push_back(std::move(cache));
    return &registry.caches.back();
}

int Open(Registry& registry, Cache& cache, std::wstring_view kind, void* handlers, void** connection)
{
    const tagCmConnector* connector = ConnectorOf(registry, cache.kind.empty() ? kind : cache.kind);
    if (!connector)
        return Fail(cm::NotFound, Format(L"No connections of the kind \"%s\" can be made.", std::wstring(kind)));
    std::wstring password;
    if (!cache.protectedPassword.empty()) {
        auto unprotected = UnprotectSecret(cache.protectedPassword);
        if (!unprotected)
            return Fail(cm::Failed, L"The connection cache could not read back the password it keeps.");
        password = std::move(*unprotected);
    }
    wchar_t message[1024] = {};
    const int result = connector->open(cache.logId.c_str(), password.c_str(), cache.server.c_str(), handlers,
                                       connection, message, 1024);
    SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    if (result != cm::Success)
        return Fail(result, message);
    return cm::Success;
}

int Get(void** handle, const wchar_t* logId, const wchar_t* password, const wchar_t* server, const wchar_t* kind,
        void** connection, int option, void* handlers, bool own)
{
    if (!handle || !connection)
        return Fail(cm::Failed, L"The connection cache was asked without a place for its answer.");
    *connection = nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto* cache = static_cast<Cache*>(*handle);
    // A caller who names a login gets a connection of that login and password alone, whatever handle it holds.
    const bool named = logId || password;
    if (!cache || (named && !cache->Matches(OrEmpty(logId), OrEmpty(password), OrEmpty(server), OrEmpty(kind)))) {
        cache = FindOrAdd(registry, OrEmpty(logId), OrEmpty(password), OrEmpty(server), OrEmpty(kind));
        if (!cache)
            return cm::Failed;
        *handle = cache;
    }
    if (!own && !cache->idle.empty()) {
        *connection = cache->idle.back();
        cache->idle.pop_back();
        cache->busy.push_back(*connection);
        return cm::Success;
    }
    if (!own && option == cache_option::NoWait && !cache->busy.empty() && cache->kind.empty())
        return Fail(cm::Busy, L"No connection of the cache is free.");
    const int result = Open(registry, *cache, OrEmpty(kind), handlers, connection);
    if (result == cm::Success)
        cache->busy.push_back(*connection);
    return result;
}

} // namespace

KZ_API int shr_CmRegisterKind(const wchar_t* kind, const tagCmConnector* connector)
{
    if (!kind || !connector || !connector->open || !connector->close)
        return cm::Failed;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (auto& entry : registry.kinds) {
        if (EqualsNoCase(entry.first, kind)) {
            entry.second = connector;
            return cm::Success;
        }
    }
    registry.kinds.emplace_back(kind, connector);
    return cm::Success;
}

KZ_API int shr_CmGetCache(const wchar_t* logId, const wchar_t* password, const wchar_t* server, const wchar_t* kind,
                          void** cache)
{
    if (!cache)
        return cm::Failed;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    Cache* found = FindOrAdd(registry, OrEmpty(logId), OrEmpty(password), OrEmpty(server), OrEmpty(kind));
    *cache = found;
    return found ? cm::Success : cm::Failed;
}

KZ_API int shr_CmGetCacheByName(const wchar_t* name, void** cache)
{
    if (!cache)
        return cm::Failed;
    *cache = nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (Cache& entry : registry.caches) {
        if (!entry.name.empty() && EqualsNoCase(entry.name, OrEmpty(name))) {
            *cache = &entry;
            return cm::Success;
        }
    }
    return Fail(cm::NotFound, Format(L"There is no connection cache named \"%s\".", OrEmpty(name)));
}

KZ_API int shr_CmGetConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                               const wchar_t* kind, void** connection, int option, void* handlers)
{
    return Get(cache, logId, password, server, kind, connection, option, handlers, false);
}

KZ_API int shr_CmGetBlobConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                                   const wchar_t* kind, void** connection, int option, void* handlers)
{
    return Get(cache, logId, password, server, kind, connection, option, handlers, true);
}

KZ_API int shr_CmGetProxyConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                                    const wchar_t* kind, void** connection, int option, const wchar_t*)
{
    // A proxy user is set by its driver on the connection; the cache hands out a connection of its own.
    return Get(cache, logId, password, server, kind, connection, option, nullptr, true);
}

KZ_API int shr_CmReleaseConnection(void** cache, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t* kind,
                                   void* connection, int option)
{
    if (!cache || !*cache || !connection)
        return Fail(cm::Failed, L"The connection does not belong to a cache.");
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    auto* entry = static_cast<Cache*>(*cache);
    const auto busy = std::find(entry->busy.begin(), entry->busy.end(), connection);
    if (busy == entry->busy.end())
        return Fail(cm::NotFound, L"The connection was not taken from this cache.");
    entry->busy.erase(busy);
    const tagCmConnector* connector = ConnectorOf(registry, entry->kind.empty() ? OrEmpty(kind) : entry->kind);
    if (!connector)
        return Fail(cm::NotFound, L"The connection's kind is no longer known.");
    if (option == cache_option::Unused && !entry->retired && (!connector->reset || connector->reset(connection)))
        entry->idle.push_back(connection);
    else
        connector->close(connection);
    return cm::Success;
}

KZ_API int shr_CmDropLogin(const wchar_t* logId, const wchar_t* server, const wchar_t* kind)
{
    if (!logId)
        return cm::Failed;
    Registry& registry = TheRegistry();
    std::lock_guard guard(registry.lock);
    for (Cache& cache : registry.caches) {
        if (!cache.name.empty() || cache.logId != logId || (server && cache.server != server)
            || (kind && !EqualsNoCase(cache.kind, kind)))
            continue;
        cache.retired = true;
        const tagCmConnector* connector = ConnectorOf(registry, cache.kind);
        for (void* connection : cache.idle) {
            if (connector)
                connector->close(connection);
        }
        cache.idle.clear();
    }
    return cm::Success;
}

KZ_API const wchar_t* shr_CmLastMessage()
{
    return t_lastMessage.c_str();
}

} // namespace kz::db
