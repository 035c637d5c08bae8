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
KZ_API long GetStatusByItemOf(void* services, void* item);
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

KZ_API long RequestHandle(void* item, void* object, uint32_t command);
KZ_API long RequestHandleAsyn(void* item, void* object, uint32_t command);
KZ_API void SourceControlConnectToWorkspaceDialog(void* object, uint32_t command);
KZ_API long SourceControl_EnumActions(void* item, void** actions);
