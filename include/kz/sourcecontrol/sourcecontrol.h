#pragma once

// The exports of the source-control library, kzSourceControl170.dll, which the shell, the library manager and
// library access bind by name.

#include "kz/base.h"

namespace kz {
struct tagThis;
struct IKZ_Workspace;
} // namespace kz

namespace kz::scc {

// The commands that reach the library through RequestHandle.
enum SourceControlCommand : uint32_t {
    kCommandConnect = 1643,
    kCommandAddWorkspace = 1644,
    kCommandGitPush = 1645,
    kCommandGitCommit = 1646,
    kCommandSvnCommit = 1647,
    kCommandGitPull = 1648,
    kCommandSvnUpdate = 1649,
    kCommandSvnResolve = 1651,
    kCommandGitResolve = 1652,
    kCommandSvnRevert = 1653,
    kCommandGitRevert = 1654,
    kCommandRefresh = 1655,
    kCommandSvnUploadLibrary = 1656,
    kCommandGitUploadLibrary = 1657,
    kCommandDownloadLibrary = 1658,
    kCommandSvnGetLock = 1659,
    kCommandSvnReleaseLock = 1660,
    kCommandSvnDiff = 1661,
    kCommandGitDiff = 1662,
    kCommandSvnShowLog = 1663,
    kCommandGitShowLog = 1664,
    kCommandOpenFolder = 1665,
    kCommandDeleteSource = 20105,
};

} // namespace kz::scc

KZ_API long SourceControlAPIInitialize(kz::tagThis* shell);
KZ_API long SourceControlAPIUninitialize();
KZ_API long InitWorkSpaceReg(HKEY root, const wchar_t* productKey);
KZ_API long InitWorkSpaceSourceControl(kz::IKZ_Workspace* workspace);
KZ_API long TerminateWorkSpaceSourceControl(kz::IKZ_Workspace* workspace);
// 0 none, 1 Subversion, 2 Git.
KZ_API int32_t GetSourceControlType();
KZ_API int DoesSourceControlValid();
KZ_API void SetSourceControlParam(int value);
// Takes the path, allocated with new[].
KZ_API long FileHasBeenModified(wchar_t* path);
KZ_API void SourceControl_CancelAllTask();
KZ_API void* SetSourceControlInst(void* instance);
KZ_API void* GetKZTreeview();

KZ_API long SetStatus(const wchar_t* path, int32_t status);
KZ_API int32_t GetStatus(const wchar_t* path);
KZ_API long GetStatusByItem(void* item);
// The status of a tree item's file, the caller's services naming the item (exported under its C++ name).
long GetStatusByItem(void* services, void* item);
KZ_API long RefreshStatus(const wchar_t* path, int32_t* status);
KZ_API long SetTreeViewHandle(void* tree);

KZ_API int DoesLogallActivity();
KZ_API long GetLogallActivityTypeAppendOrOverwrite(int* mode);
KZ_API long GetLogallActivityFilePath(wchar_t* buffer, int size);

// The object source files of the workspace's libraries, below "ws_objects".
KZ_API long ImportObjectFile(const wchar_t* library, const wchar_t* objectName, int painterKind,
                             const wchar_t* compareText, INT_PTR value, const wchar_t* data);
KZ_API long ExportObjectFile(const wchar_t* library, const wchar_t* entryName, uint8_t convertName);
KZ_API long DeleteObjectFile(const wchar_t* library, const wchar_t* entryName);
KZ_API int GetObjectListFromKzl(const wchar_t* library, wchar_t** names, int* count);
KZ_API long ComposeKZL(const wchar_t* path);
KZ_API long ImportObject(const wchar_t* first, const wchar_t* second);
KZ_API long RefreshMonitor();

// What a tree item allows; -1 when it has no file or the provider's client is missing.
KZ_API long GitIsCanShowDiff(void* services, void* item);
KZ_API long GitIsCanShowLog(void* services, void* item);
KZ_API long GetFileCanShowDiff(void* services, void* item);
KZ_API long SVNIsCanShowLog(void* services, void* item);
KZ_API long GetObjectFolderCanLock(void* services, void* item, const wchar_t* text, uint8_t* canLock,
                                   uint8_t* lockedHere);
// Whether a file of a Subversion workspace may be edited here: one of KZSVN_EDIT_*, or -1 when the workspace is not
// under Subversion or its client cannot tell.
KZ_API long GetFileEditState(const wchar_t* path);

// Logging on: the client of the type checks the sign-on, which then goes into the workspace's settings. The forms
// with more texts check them first: 9 no local folder, 4 no author, 5 no e-mail.
KZ_API long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url);
// The other forms of Logon are exported under their C++ names: with the local folder, with two texts that are not
// used, and with the local folder, the author and the e-mail.
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t* localPath);
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t* unused,
           const wchar_t* unusedToo);
long Logon(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* url, const wchar_t* localPath,
           const wchar_t* author, const wchar_t* email);
KZ_API long LogonWithoutRepo(int32_t type, const wchar_t* user, const wchar_t* password, const wchar_t* serverUrl,
                             const wchar_t* repository);
KZ_API long SVNVerifyServerInfo(const wchar_t* user, const wchar_t* password, const wchar_t* url);
KZ_API long GitVerifyServerInfo(const wchar_t* user, const wchar_t* password, const wchar_t* url);
KZ_API long SVNRepositoryHasKZWorkspace(const wchar_t* url, const wchar_t* user, const wchar_t* password);

// Settings by key (0 "Type" to 12 "ServerURL"); type 0 is text, 1 and 2 a 32-bit number.
KZ_API long GetSourControlConfigInfo(int key, int type, void* buffer, int size);
KZ_API long SetSourControlConfigInfo(int key, int type, const void* buffer, int size);
KZ_API long GetSourceControlSystemType(wchar_t* buffer, int size);
KZ_API int DoesRequireCommentsOnCommit();
KZ_API long SaveSourceControlInfo();
KZ_API long SwitchSourcecontrolInfo(const wchar_t* name);
KZ_API int GetMergeMsgMaxSize(int* length);
KZ_API int GitIsNeedMergeCommit(wchar_t* buffer);

KZ_API long RequestHandle(void* item, void* object, uint32_t command);
KZ_API long RequestHandleAsyn(void* item, void* object, uint32_t command);
KZ_API void SourceControlConnectToWorkspaceDialog(void* object, uint32_t command);
KZ_API long SourceControl_EnumActions(void* item, void** actions);
