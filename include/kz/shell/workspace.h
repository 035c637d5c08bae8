#pragma once

// The workspace: the targets that a developer works on, kept in a .kzw file. While one is open it is a service of the
// root table. Operations hand out references, and those that ask for a target fail when there is none.

#include "kz/shared/collections.h"
#include "kz/shared/keys.h"
#include "kz/shared/service_table.h"
#include "kz/shell/target.h"

namespace kz {

struct IKZ_WorkspaceConnector;
struct tagLibEntry;

// Published by the workspace notification service, without data.
namespace event {
constexpr UINT WorkspaceOpened = 0x70000050;
constexpr UINT WorkspaceClosing = 0x70000051;
constexpr UINT TargetListChanged = 0x70000052;
constexpr UINT CurrentTargetChanged = 0x70000056;
// The workspace, its targets or their libraries changed, and views must refresh.
constexpr UINT WorkspaceChanged = 0x70000057;
constexpr UINT RemoteTargetChanged = 0x70000058;
} // namespace event

// Key objects in the root table while a workspace is open: its file, and the user's registry key for it.
namespace service {
inline constexpr GUID WorkspaceStoreRead = MakeGuid("{00E541C8-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID WorkspaceStoreWrite = MakeGuid("{00E541C9-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID WorkspaceKeyWrite = MakeGuid("{00E541C2-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID WorkspaceKeyRead = MakeGuid("{00E541C3-AF00-11D1-BB3E-000086095DDA}");
} // namespace service

struct IKZ_Workspace : IUnknown {
    // Remembers and closes the painters. E_FAIL when one refuses; the workspace is then still open.
    virtual HRESULT KZ_CALL Close() = 0;
    // Writes the file if anything changed.
    virtual HRESULT KZ_CALL Save() = 0;
    // Empty for a temporary workspace.
    virtual HRESULT KZ_CALL GetPath(IKZ_String** path) = 0;
    virtual HRESULT KZ_CALL AddTarget(IKZ_Target* target) = 0;
    // Reorders the targets. Each string is '0' (left out of workspace builds) or '1', then the target file's path.
    virtual HRESULT KZ_CALL SetTargetList(IKZ_List* items) = 0;
    // Closes the target's painters first. When the user refuses that, it succeeds and changes nothing.
    virtual HRESULT KZ_CALL RemoveTarget(IKZ_Target* target) = 0;
    virtual HRESULT KZ_CALL FindTarget(IKZ_String* path, IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL EnumTargets(IEnumUnknown** targets) = 0;
    // The current target is the one that is built and run. The setting "AutoSetCurrentTarget" can pin it.
    virtual HRESULT KZ_CALL SetCurrentTarget(IKZ_Target* target) = 0;
    virtual HRESULT KZ_CALL GetCurrentTarget(IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL IsLoading(BOOL* loading) = 0;
    // The active target is the one whose context block KZ_GetKzThis gives.
    virtual HRESULT KZ_CALL SetActiveTarget(IKZ_Target* target) = 0;
    virtual HRESULT KZ_CALL GetActiveTarget(IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL SetNewObjectTarget(IKZ_Target* target) = 0;
    virtual HRESULT KZ_CALL GetNewObjectTarget(IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) = 0;
    virtual HRESULT KZ_CALL Deploy() = 0;
    // The two builds fail when the build of any target did.
    virtual HRESULT KZ_CALL BuildIncremental() = 0;
    virtual HRESULT KZ_CALL BuildFull() = 0;
    // Succeeds with null when the library manager has not connected the workspace.
    virtual HRESULT KZ_CALL GetLibraryConnector(IKZ_WorkspaceConnector** connector) = 0;
    virtual HRESULT KZ_CALL RestartSourceControl() = 0;
    // The target that was last active among those that answer IID_IKZ_KZTarget, or the web and JSP ids.
    virtual HRESULT KZ_CALL GetActiveTargetOfKind(REFIID kind, IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL SetDefaultRemoteTarget(IKZ_Target* target) = 0;
    virtual HRESULT KZ_CALL GetDefaultRemoteTarget(IKZ_Target** target) = 0;
    virtual HRESULT KZ_CALL GetTargetCount(int* count) = 0;
    // Lets every painter save. E_FAIL at the first that refuses.
    virtual HRESULT KZ_CALL QueryClose() = 0;
    virtual HRESULT KZ_CALL CloseAll(BOOL query) = 0;
    // Whether workspace builds include it.
    virtual HRESULT KZ_CALL IsTargetChecked(IKZ_Target* target, BOOL* checked) = 0;
    virtual HRESULT KZ_CALL LibraryConnectorInvoke(INT_PTR first, INT_PTR second, INT_PTR third, INT_PTR fourth,
                                                   INT_PTR fifth, INT_PTR sixth) = 0;
    // Tells every sheet that the application server profiles changed.
    virtual HRESULT KZ_CALL BroadcastSheetMessage() = 0;
    virtual HRESULT KZ_CALL InsertTarget(IKZ_Target* before, IKZ_Target* target) = 0;
};
KZ_INTERFACE_ID(IKZ_Workspace, "{4D291CC0-070B-11D3-810B-00104BA05E59}")

struct IKZ_WorkspaceUI : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    // "name (folder)"
    virtual HRESULT KZ_CALL GetTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL GetIconIndex(int* index) = 0;
    virtual HRESULT KZ_CALL ShowProperties() = 0;
};
KZ_INTERFACE_ID(IKZ_WorkspaceUI, "{4D291CC1-070B-11D3-810B-00104BA05E59}")

// Both register the workspace in the table, and revoke it again when they fail.
KZ_API HRESULT KZ_NewWorkspace(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Workspace** workspace);
KZ_API HRESULT KZ_OpenWorkspace(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Workspace** workspace);

// A list of string objects: the target paths as the file stores them.
KZ_API HRESULT KZ_GetTargetsFromWorkspaceFile(IKZ_String* path, void* reserved, IKZ_List** targets);
KZ_API HRESULT KZ_GetWorkspaceRegistry(IKZ_String* path, IKZ_ServiceTable* services, REGSAM access, IKZ_Key** key);

// Reports its own failures. Without a path it lets the user browse for a target or an application.
KZ_API HRESULT KZ_AddTargetToWorkspace(IKZ_String* path, IKZ_ServiceTable* services);
// Asks for a target file, and adds it.
KZ_API HRESULT KZ_SysAddTargetDlg();
// True, after telling the user, when the workspace holds a web target and the web tools are absent.
KZ_API BOOL KZ_IsUnavailableWTWorkspace(IKZ_String* path, IKZ_ServiceTable* services);
// Gives every context block this database connection. Fails without a workspace, having set the root block's.
KZ_API HRESULT KZ_SysSetCommandBlock(tagThis* context, void* transaction);

// The library list of the variants without targets, as a property sheet; the IDE edits it in the target's properties.
KZ_API INT_PTR KZ_LibPropertySheet(tagThis* context);
// The sheet's pages, as dialog procedures of template 433 whose page parameter is the context block: the IDE's
// application list, the reporting styles' list and the queries' list.
KZ_API INT_PTR CALLBACK KZ_LibLibraryPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_LibStylePage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK KZ_LibQueryPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Rewrites the ";"-separated list in place: each entry once, trimmed, ignoring case, each followed by ";".
KZ_API void KZ_LibDedupList(tagThis* context, wchar_t* list);

// Prepares the user's folders, once. The product is "kz170" or "nx170". Returns how many things it set up.
KZ_API int CheckFirstTimeUser(HINSTANCE module, const wchar_t* product);

// What the source-control library binds by name.
KZ_API HWND* KZ_GetPainters_SrcCtrl(IKZ_Workspace* workspace, int* count);
KZ_API BOOL KZ_FreePainters_SrcCtrl(HWND* sheets, int count);
KZ_API BOOL KZ_GetPainterFullPath_SrcCtrl(HWND sheet, wchar_t* buffer, int size);
KZ_API BOOL KZ_Refresh_Painter_SrcCtrl(IKZ_Workspace* workspace, const wchar_t* changedFile);
// With an entry the path is an exported source file; with a file name such as "w_main.srw" it is a library.
KZ_API BOOL KZ_IsObjectSrcSame(IKZ_Workspace* workspace, const wchar_t* path, const tagLibEntry* entry,
                               const wchar_t* fileName);

} // namespace kz
