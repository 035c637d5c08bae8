#pragma once

// The Subversion client library, Merrowin1.9.7.dll: plain C entry points over the svn program, which the
// source-control library binds by name. Texts are wide; paths are Windows paths. Results are 0 for success or the
// svn program's error number (such as 155011 for an out-of-date target); -1 when it gave none.

#include "kz/base.h"

using KZSvnClient = int32_t;

// Called for each path that a command touches: node kind 1 is a file; the action is one of KZSVN_NOTIFY_*.
using KZSvnNotify = void(__cdecl*)(const wchar_t* path, int nodeKind, int action, void* context);

// Called for each path that a lock or unlock touches, with the svn program's error number for the path (0 when it
// was locked or unlocked).
using KZSvnLockNotify = void(__cdecl*)(const wchar_t* path, int nodeKind, int action, int error, void* context);

enum KZSvnNotifyAction : int {
    KZSVN_NOTIFY_ADD = 0,
    KZSVN_NOTIFY_DELETE = 2,
    KZSVN_NOTIFY_RESTORE = 3,
    KZSVN_NOTIFY_REVERT = 4,
    KZSVN_NOTIFY_FAILED_REVERT = 5,
    KZSVN_NOTIFY_RESOLVED = 6,
    KZSVN_NOTIFY_SKIP = 7,
    KZSVN_NOTIFY_UPDATE_DELETE = 8,
    KZSVN_NOTIFY_UPDATE_ADD = 9,
    KZSVN_NOTIFY_UPDATE_UPDATE = 10,
    KZSVN_NOTIFY_UPDATE_COMPLETED = 11,
    KZSVN_NOTIFY_COMMIT_MODIFIED = 15,
    KZSVN_NOTIFY_COMMIT_ADDED = 16,
    KZSVN_NOTIFY_COMMIT_DELETED = 17,
    KZSVN_NOTIFY_COMMIT_REPLACED = 18,
    KZSVN_NOTIFY_COMMIT_SENDING = 19,
    KZSVN_NOTIFY_LOCKED = 21,
    KZSVN_NOTIFY_UNLOCKED = 22,
    KZSVN_NOTIFY_FAILED_LOCK = 23,
    KZSVN_NOTIFY_FAILED_UNLOCK = 24,
    KZSVN_NOTIFY_EXISTS = 25,
    KZSVN_NOTIFY_UPDATE_REPLACE = 31,
    KZSVN_NOTIFY_TREE_CONFLICT = 39,
    KZSVN_NOTIFY_COMMIT_FINALIZING = 79,
    KZSVN_NOTIFY_CONFLICTED = 65535,
};

// The status kinds of a file.
enum KZSvnStatus : int32_t {
    KZSVN_NONE = 1,
    KZSVN_UNVERSIONED = 2,
    KZSVN_NORMAL = 3,
    KZSVN_ADDED = 4,
    KZSVN_MISSING = 5,
    KZSVN_DELETED = 6,
    KZSVN_REPLACED = 7,
    KZSVN_MODIFIED = 8,
    KZSVN_MERGED = 9,
    KZSVN_CONFLICTED = 10,
    KZSVN_IGNORED = 11,
    KZSVN_OBSTRUCTED = 12,
    KZSVN_EXTERNAL = 13,
    KZSVN_INCOMPLETE = 14,
};

// Whether the file may be edited here: it may (KZSVN_EDIT_FREE), it needs a lock that this working copy does not
// hold (its svn:needs-lock is set), or another working copy holds its lock in the repository.
enum KZSvnEditState : int32_t {
    KZSVN_EDIT_FREE = 0,
    KZSVN_EDIT_NEEDS_LOCK = 1,
    KZSVN_EDIT_LOCKED_ELSEWHERE = 2,
};

// Filled by WalkStatus with the changed files below a folder.
struct KZSvnStatusList {
    virtual void KZ_CALL Unused() = 0;
    virtual int KZ_CALL Count() = 0;
    virtual const wchar_t* KZ_CALL Item(int index) = 0;
};

struct KZSvnProxy {
    virtual void KZ_CALL Unused0() = 0;
    virtual void KZ_CALL Unused1() = 0;
    virtual void KZ_CALL Unused2() = 0;
    virtual uint8_t KZ_CALL Set(const wchar_t* server, int port, const wchar_t* user, const wchar_t* password,
                                int use) = 0;
};

constexpr int KZSVN_TEXT_SIZE = 260;
constexpr int KZSVN_WALK_CHANGED = 32;

// The entry points, by the names under which they are exported.
namespace kz::svnapi {

using Init = KZSvnClient();
using UnInit = int(KZSvnClient client);
using List = int(KZSvnClient client, const wchar_t* url, const wchar_t* user, const wchar_t* password);
using CheckOut = int(KZSvnClient client, const wchar_t* url, const wchar_t* folder, KZSvnNotify notify, void* context);
using MkDir = int(KZSvnClient client, const wchar_t* url, const wchar_t* message);
using Add = int(KZSvnClient client, const wchar_t** paths, int count, KZSvnNotify notify, void* context);
using Commit = int(KZSvnClient client, const wchar_t** paths, int count, const wchar_t* message, int keepLocks,
                   KZSvnNotify notify, void* context);
using GetWcStatus = int(KZSvnClient client, const wchar_t* path, int32_t* status);
using Delete = int(KZSvnClient client, const wchar_t* path, KZSvnNotify notify, void* context);
// Non-zero when the user name and password for the address are known; the sizes are in characters.
using ReadAuthData = int(KZSvnClient client, const wchar_t* url, wchar_t* user, int* userSize, wchar_t* password,
                         int* passwordSize);
using CreateStatusListObject = KZSvnStatusList*();
using WalkStatus = int(KZSvnClient client, const wchar_t* folder, int what, KZSvnStatusList* list);
using DestoryStatusListObject = int(KZSvnStatusList* list);
using Update = int(KZSvnClient client, const wchar_t* path, KZSvnNotify notify, void* context);
using Revert = int(KZSvnClient client, const wchar_t** paths, int count, KZSvnNotify notify, void* context);
using Resolve = int(KZSvnClient client, const wchar_t* path, KZSvnNotify notify, void* context);
using CreateProxyObject = KZSvnProxy*(KZSvnClient client);
using DestroyProxyObject = int(KZSvnProxy* proxy);
// The server address, user name and password of the working copy at the folder, then the folder itself.
using SetServerInfo = int(KZSvnClient client, const wchar_t* url, const wchar_t* user, const wchar_t* password,
                          const wchar_t* folder);
using GetServerInfo = int(KZSvnClient client, const wchar_t* path, wchar_t* url, int urlSize, wchar_t* user,
                          int userSize, wchar_t* password, int passwordSize);
using IsFileSuffixExistByUrl = int(KZSvnClient client, const wchar_t* url, const wchar_t* suffix, int recurse,
                                   int* found);
using IsNeedUpgrade = int(KZSvnClient client, const wchar_t* folder, uint8_t* needed);
using Clear = int(KZSvnClient client, const wchar_t* folder, int a, int b, int c, int d, int e);
using IsStatusCanRevert = int(KZSvnClient client, int32_t status);
using Lock = int(KZSvnClient client, const wchar_t** paths, int count, const wchar_t* message, int steal,
                 KZSvnLockNotify notify, void* context);
using UnLock = int(KZSvnClient client, const wchar_t** paths, int count, int breakLock, KZSvnLockNotify notify,
                   void* context);
// First flag: the file can be locked; second: it is locked in this working copy.
using GetLockInfo = int(KZSvnClient client, const wchar_t* path, uint8_t* canLock, uint8_t* lockedHere, wchar_t* owner,
                        int ownerSize, wchar_t* comment, int commentSize);
using GetEditState = int(KZSvnClient client, const wchar_t* path, int32_t* state);
using GetBaseFilePath = int(KZSvnClient client, const wchar_t* path, int value, wchar_t* buffer, int size);
using IsCanShowDiff = int(KZSvnClient client, const wchar_t* path);
using GetBaseRevision = int(KZSvnClient client, const wchar_t* path, int32_t* revision);
using IsCanShowLog = int(KZSvnClient client, const wchar_t* path);
// Ends the svn programs that calls on any thread are waiting for.
using CancelOperations = void();
// The same for the calls that one thread waits for.
using CancelThreadOperations = void(unsigned long thread);

} // namespace kz::svnapi
