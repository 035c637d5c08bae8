#pragma once

// The connection cache of the shared utilities. Drivers take their connections from it and give them back, so that a
// connection outlives one transaction record when the cache keeps it. A cache is named by login, password, server and
// kind (the password compared by a salted hash, and kept only protected), or by a name of its own; a connection is made
// by the connector that its kind was registered with.

#include "kz/base.h"

namespace kz::db {

// What the cache functions answer.
namespace cm {
constexpr int Success = 1000;
constexpr int Failed = 1001;
constexpr int NotFound = 1002;
constexpr int Busy = 1003; // no connection free and the option said not to wait
} // namespace cm

// How a kind of connection is opened and closed. open answers cm::Success, or another code with a message in
// message (room for messageLength characters).
struct tagCmConnector {
    int (*open)(const wchar_t* logId, const wchar_t* password, const wchar_t* server, void* handlers, void** connection,
                wchar_t* message, int messageLength);
    void (*close)(void* connection);
    // Makes a connection given back ready for its next user; FALSE drops it.
    BOOL (*reset)(void* connection);
};
// Once per kind, by the library that makes such connections; the table must outlive the process's use of it.
KZ_API int shr_CmRegisterKind(const wchar_t* kind, const tagCmConnector* connector);

KZ_API int shr_CmGetCache(const wchar_t* logId, const wchar_t* password, const wchar_t* server, const wchar_t* kind,
                          void** cache);
KZ_API int shr_CmGetCacheByName(const wchar_t* name, void** cache);
// With a cache handle set, the login fields may be null: the cache's own are used. option: cache_option (connection.h).
KZ_API int shr_CmGetConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                               const wchar_t* kind, void** connection, int option, void* handlers);
// A new connection of its own, never shared, for reading blobs beside a pending result.
KZ_API int shr_CmGetBlobConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                                   const wchar_t* kind, void** connection, int option, void* handlers);
KZ_API int shr_CmGetProxyConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                                    const wchar_t* kind, void** connection, int option, const wchar_t* proxyUserName);
// option cache_option::Drop closes it; cache_option::Unused keeps it for the next user.
KZ_API int shr_CmReleaseConnection(void** cache, const wchar_t* logId, const wchar_t* password, const wchar_t* server,
                                   const wchar_t* kind, void* connection, int option);
// After a login's password changed: its caches match no caller from then on, their idle connections are closed, and
// their busy ones close when given back. A null server or kind stands for every one.
KZ_API int shr_CmDropLogin(const wchar_t* logId, const wchar_t* server, const wchar_t* kind);
// The message of the last failure on this thread, or empty.
KZ_API const wchar_t* shr_CmLastMessage();

} // namespace kz::db
