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

KZ_API int libgit_int();
KZ_API int libgit_shutdown();
KZ_API int repository_open(KZGitRepository** repository, const char* path);
KZ_API int repository_close(KZGitRepository* repository);
KZ_API int repository_free(KZGitRepository* repository);
KZ_API int create_local_repo(KZGitRepository** repository, const char* path);
KZ_API int remote_connect(KZGitRemote** remote, const char* url, const char* user, const char* password);
KZ_API int remote_free(KZGitRemote* remote);
KZ_API int clone(KZGitRepository** repository, const char* url, const char* folder, KZGitProgressCallback progress,
                 void* context);
KZ_API int add(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context);
KZ_API int commit(KZGitRepository* repository, char** paths, int count, const char* message, KZGitFileCallback callback,
                  void* context);
KZ_API int savesignatureconfig(KZGitRepository* repository, const char* author, const char* email);
KZ_API int getsignatureconfig(KZGitRepository* repository, char* author, int authorSize, char* email, int emailSize);
// status_select answers from one run of the status command for a short while; this makes the next question run it
// again, after the files were changed.
KZ_API void status_refresh(KZGitRepository* repository);
KZ_API int status_select(KZGitRepository* repository, char** paths, int count, uint32_t* status);
KZ_API KZGitStatusList* CreateStatusListObject();
KZ_API int status_list(KZGitRepository* repository, char** paths, int count, int what, KZGitStatusList* list);
KZ_API int DestoryStatusListObject(KZGitStatusList* list);
KZ_API int push(KZGitRepository* repository, const char* remote, KZGitProgressCallback progress, void* context);
KZ_API int pull(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context);
KZ_API int revert(KZGitRepository* repository, char** paths, int count, KZGitPullCallback callback, void* context);
KZ_API int resolve(KZGitRepository* repository, char** paths, int count, KZGitFileCallback callback, void* context);
KZ_API int git_remove(KZGitRepository* repository, char** paths, int count, int keepFiles, KZGitFileCallback callback,
                      void* context);
KZ_API int setproxy(KZGitRepository* repository, const char* server, const char* port, const char* user,
                    const char* password);
KZ_API int setserverinfo(KZGitRepository* repository, const char* url, const char* user, const char* password);
KZ_API int getserverinfo(KZGitRepository* repository, char* url, int urlSize, char* user, int userSize, char* password,
                         int passwordSize);
KZ_API int IsNeedRevert(uint32_t status);
// The text is a buffer of KZGIT_TEXT_SIZE bytes.
KZ_API int IsNeedMergeCommit(KZGitRepository* repository, char* message);
KZ_API int GetBaseTempFilePath(KZGitRepository* repository, const char* path, char* buffer, int size);
KZ_API int GetBaseFileVision(KZGitRepository* repository, const char* path, char* buffer, int size);
KZ_API int IsCanShowDiff(KZGitRepository* repository, const char* path);
KZ_API int IsCanShowLog(KZGitRepository* repository, const char* path);
// Ends the git programs that calls on any thread are waiting for; those calls fail with -303.
KZ_API void cancel_operations();

constexpr int KZGIT_TEXT_SIZE = 260;
