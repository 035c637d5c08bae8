#pragma once

// The git client library, Tovlane2.0.26.dll: plain C entry points over the git program, which the source-control
// library binds by name. Texts are UTF-8; paths are Windows paths inside the working copy. Results are 0 for
// success or a negative code (-301 credentials, -302 server, -303 cancelled, -307 nothing pulled for the path;
// lower codes as git reports them).

#include "kz/base.h"

struct KZGitRepository;
struct KZGitRemote;

// Filled by status_list; the caller reads it through its slots and gives it back to DestoryStatusListObject.
struct KZGitStatusList {
    virtual void KZ_CALL Unused() = 0;
    virtual int KZ_CALL Count() = 0;
    virtual const char* KZ_CALL Item(int index) = 0;
};

// The status flags of a file.
enum : uint32_t {
    KZGIT_INDEX_NEW = 0x1,
    KZGIT_INDEX_MODIFIED = 0x2,
    KZGIT_INDEX_DELETED = 0x4,
    KZGIT_WORKING_NEW = 0x80,
    KZGIT_WORKING_MODIFIED = 0x100,
    KZGIT_WORKING_DELETED = 0x200,
    KZGIT_UNREADABLE = 0x1000,
    KZGIT_CONFLICTED = 0x8000,
};

// status_list lists the changed files below a folder.
constexpr int KZGIT_LIST_CHANGED = 4;

using KZGitFileCallback = int(__cdecl*)(const char* path, void* context);
using KZGitPullCallback = int(__cdecl*)(const char* path, int completed, int total, int status, void* context);
using KZGitProgressCallback = int(__cdecl*)(int current, int total, void* context);

// The entry points, by the names under which they are exported.
namespace kz::gitapi {

using libgit_int = int();
using libgit_shutdown = int();
using repository_open = int(KZGitRepository** repository, const char* path);
using repository_close = int(KZGitRepository* repository);
using repository_free = int(KZGitRepository* repository);
using create_local_repo = int(KZGitRepository** repository, const char* path);
using remote_connect = int(KZGitRemote** remote, const char* url, const char* user, const char* password);
using remote_free = int(KZGitRemote* remote);
using clone = int(KZGitRepository** repository, const char* url, const char* folder, KZGitProgressCallback progress,
                  void* context);
using add = int(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context);
using commit = int(KZGitRepository* repository, char** paths, int count, const char* message,
                   KZGitFileCallback callback, void* context);
using savesignatureconfig = int(KZGitRepository* repository, const char* author, const char* email);
using getsignatureconfig = int(KZGitRepository* repository, char* author, int authorSize, char* email, int emailSize);
// status_select answers from one run of the status command for a short while; this makes the next question run it
// again, after the files were changed.
using status_refresh = void(KZGitRepository* repository);
using status_select = int(KZGitRepository* repository, char** paths, int count, uint32_t* status);
using CreateStatusListObject = KZGitStatusList*();
using status_list = int(KZGitRepository* repository, char** paths, int count, int what, KZGitStatusList* list);
using DestoryStatusListObject = int(KZGitStatusList* list);
using push = int(KZGitRepository* repository, const char* remote, KZGitProgressCallback progress, void* context);
// The pulls of one command share one merge, made by the first of them; begin_pull starts a command.
using begin_pull = int(KZGitRepository* repository);
using pull = int(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context);
using revert = int(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context);
using resolve = int(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context);
using git_remove = int(KZGitRepository* repository, char** paths, int count, int keepFiles, KZGitFileCallback callback,
                       void* context);
using setproxy = int(KZGitRepository* repository, const char* server, const char* port, const char* user,
                     const char* password);
using setserverinfo = int(KZGitRepository* repository, const char* url, const char* user, const char* password);
using getserverinfo = int(KZGitRepository* repository, char* url, int urlSize, char* user, int userSize, char* password,
                          int passwordSize);
using IsNeedRevert = int(uint32_t status);
// The text is a buffer of KZGIT_TEXT_SIZE bytes.
using IsNeedMergeCommit = int(KZGitRepository* repository, char* message);
using GetBaseTempFilePath = int(KZGitRepository* repository, const char* path, char* buffer, int size);
using GetBaseFileVision = int(KZGitRepository* repository, const char* path, char* buffer, int size);
using IsCanShowDiff = int(KZGitRepository* repository, const char* path);
using IsCanShowLog = int(KZGitRepository* repository, const char* path);
// Ends the git programs that calls on any thread are waiting for; those calls fail with -303.
using cancel_operations = void();
// The same for the calls that one thread waits for.
using cancel_thread_operations = void(unsigned long thread);

} // namespace kz::gitapi

constexpr int KZGIT_TEXT_SIZE = 260;
