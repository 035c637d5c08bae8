#pragma once

// The generic services: automation objects for the tools components that extend the environment, described by the
// generic type library. An outside tools component may register its table of them in the shell's service table; the
// shell itself makes property sets and window objects for its workspace, targets and system tree.

#include "kz/base.h"
#include "kz/plugins/shapes.h"

#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
#include <oleidl.h>

namespace kz {

struct IKZ_Key;
struct IKZ_ServiceTable;

namespace generic {
inline constexpr GUID LibraryId = MakeGuid("{7D7B0DCD-097C-11D3-BF67-00C04F7947D7}");
inline constexpr WORD kLibraryMajor = 17;
inline constexpr WORD kLibraryMinor = 2;
// The tools component's table, in the shell's service table.
inline constexpr GUID ServiceTable = MakeGuid("{7D7B0DDA-097C-11D3-BF67-00C04F7947D7}");
// The shell's own services, which it registers in a tools component's table when it takes the table up (the
// application service by its class, the others by ids of their own); the table hands them to its component.
inline constexpr GUID ApplicationService = MakeGuid("{2BE733AC-0D36-11D3-BF68-00C04F7947D7}");
inline constexpr GUID MessageService = MakeGuid("{B9D4F891-52FA-4156-A28D-63C2D5797B10}");
inline constexpr GUID MessageProgressService = MakeGuid("{97ED44E8-B4BB-4269-939D-AB6D67BDD200}");
inline constexpr GUID WorkspaceService = MakeGuid("{A953624C-C52E-4127-A690-128E043408EB}");
inline constexpr GUID URLService = MakeGuid("{E5E4665B-D949-411A-A4C4-D7F4A29BFA37}");
} // namespace generic

struct IPropertySet : PropertySetOf<IPropertySet> {};
KZ_INTERFACE_ID(IPropertySet, "{4B93850E-1E9F-11D3-BF6D-00C04F7947D7}")

// The tools component's table of services, by service id text.
struct IGSServiceTable : ServiceTableShape {};
KZ_INTERFACE_ID(IGSServiceTable, "{7D7B0DDA-097C-11D3-BF67-00C04F7947D7}")

// The service interfaces of the library, which a tools component implements or takes from the environment.
struct IGSApplicationService : IDispatch {
    virtual HRESULT KZ_CALL GetTitle(BSTR* title) = 0;
    virtual HRESULT KZ_CALL GetOleWindow(IOleWindow** window) = 0;
    virtual HRESULT KZ_CALL GetFont(LONG_PTR* font) = 0;
    virtual HRESULT KZ_CALL OpenURL(BSTR url) = 0;
    virtual HRESULT KZ_CALL GetRegistry(IPropertySet** registry) = 0;
};
KZ_INTERFACE_ID(IGSApplicationService, "{2BE733A6-0D36-11D3-BF68-00C04F7947D7}")

struct IGSApplicationEvents : ApplicationEventsShape {};
KZ_INTERFACE_ID(IGSApplicationEvents, "{45BD6690-6C6A-11D3-860B-00C04F7947C0}")

struct IGSClassPathEvents : IDispatch {
    virtual HRESULT KZ_CALL OnClassPathChanged() = 0;
};
KZ_INTERFACE_ID(IGSClassPathEvents, "{1B5FA81A-8FE4-11D4-8217-00C04F7947B4}")

struct IGSTagLibraryPathEvents : IDispatch {
    virtual HRESULT KZ_CALL OnTagLibraryPathChanged() = 0;
};
KZ_INTERFACE_ID(IGSTagLibraryPathEvents, "{1B5FA81C-8FE4-11D4-8217-00C04F7947B4}")

struct IGSMessageOutput;

struct IGSMessageService : IDispatch {
    virtual HRESULT KZ_CALL GetMessageOutput(long reserved1, long reserved2, IGSMessageOutput** output) = 0;
};
KZ_INTERFACE_ID(IGSMessageService, "{CC8E6697-0A30-11D3-BF67-00C04F7947D7}")

struct IGSMessageBox : IDispatch {
    virtual HRESULT KZ_CALL ShowMessage(BSTR text, long style, long* answer) = 0;
    virtual HRESULT KZ_CALL ShowMessageEx(long reserved, BSTR text, long style, long* answer) = 0;
};
KZ_INTERFACE_ID(IGSMessageBox, "{CC8E6698-0A30-11D3-BF67-00C04F7947D7}")

struct IGSStatusText : IDispatch {
    virtual HRESULT KZ_CALL SetText(BSTR text, long flags) = 0;
};
KZ_INTERFACE_ID(IGSStatusText, "{C8F671B0-7C6D-11D3-80E1-00C04F7947B4}")

struct IGSMessageOutput : IDispatch {
    virtual HRESULT KZ_CALL IsCancelled(long reserved, VARIANT* cancelled) = 0;
    virtual HRESULT KZ_CALL WriteLine(BSTR text, BSTR link) = 0;
    virtual HRESULT KZ_CALL GetProgress(IDispatch** progress) = 0;
};
KZ_INTERFACE_ID(IGSMessageOutput, "{A77E77B0-6626-11D3-96E1-00C04F7947B1}")

struct IGSMessageProgress : IDispatch {
    virtual HRESULT KZ_CALL Begin(BSTR title, long steps) = 0;
    virtual HRESULT KZ_CALL Step(long step) = 0;
    virtual HRESULT KZ_CALL SetText(BSTR text) = 0;
    virtual HRESULT KZ_CALL End() = 0;
};
KZ_INTERFACE_ID(IGSMessageProgress, "{A77E77B1-6626-11D3-96E1-00C04F7947B1}")

struct IGSWorkspaceService : IDispatch {
    virtual HRESULT KZ_CALL GetWorkspace(IDispatch** workspace) = 0;
};
KZ_INTERFACE_ID(IGSWorkspaceService, "{33DBD972-0C78-11D3-BF67-00C04F7947D7}")

struct IGSURLService : IDispatch {
    virtual HRESULT KZ_CALL BeginCache() = 0;
    virtual HRESULT KZ_CALL EndCache() = 0;
    // 0 for a link that is fine, 2 for one that names a file that is not there.
    virtual HRESULT KZ_CALL CheckURL(long reserved1, IUnknown* target, BSTR url, long reserved2, long* status) = 0;
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    virtual HRESULT KZ_CALL Reserved3() = 0;
    virtual HRESULT KZ_CALL Reserved4() = 0;
};
KZ_INTERFACE_ID(IGSURLService, "{E23FDE73-6D15-46CA-AADC-89B044B6C44B}")

struct ITarget;
struct ITargetObject;

struct IEnumTargetObjects : IDispatch {
    // S_FALSE and null at the end.
    virtual HRESULT KZ_CALL NextObject(ITargetObject** object) = 0;
    virtual HRESULT KZ_CALL Skip(ULONG count) = 0;
    virtual HRESULT KZ_CALL Reset() = 0;
    virtual HRESULT KZ_CALL Clone(IEnumTargetObjects** clone) = 0;
    virtual HRESULT KZ_CALL Next(ULONG count, ITargetObject** objects, ULONG* fetched) = 0;
};
KZ_INTERFACE_ID(IEnumTargetObjects, "{CC8E6694-0A30-11D3-BF67-00C04F7947D7}")

// A file of a web target.
struct ITargetObject : IDispatch {
    virtual HRESULT KZ_CALL Reserved() = 0;
    virtual HRESULT KZ_CALL GetFullPath(BSTR* path) = 0;
    virtual HRESULT KZ_CALL GetSize(long* size) = 0;
    virtual HRESULT KZ_CALL GetTime(DATE* time) = 0;
    virtual HRESULT KZ_CALL GetPath(BSTR* path) = 0;
    virtual HRESULT KZ_CALL GetTarget(ITarget** target) = 0;
    virtual HRESULT KZ_CALL GetRelativeName(BSTR* name) = 0;
    virtual HRESULT KZ_CALL OpenStream(long mode, IStream** stream) = 0;
    virtual HRESULT KZ_CALL GetIcon(IPicture** icon) = 0;
};
KZ_INTERFACE_ID(ITargetObject, "{CC8E668F-0A30-11D3-BF67-00C04F7947D7}")

// A target. The operations after GetType are those of web targets: an application target answers them E_UNEXPECTED.
struct ITarget : IDispatch {
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    virtual HRESULT KZ_CALL GetPath(BSTR* path) = 0;
    // "KZTarget" or "WebTarget".
    virtual HRESULT KZ_CALL GetType(BSTR* type) = 0;
    virtual HRESULT KZ_CALL GetRoot(BSTR* root) = 0;
    virtual HRESULT KZ_CALL GetObjects(IEnumTargetObjects** objects) = 0;
    virtual HRESULT KZ_CALL GetProperties(IPropertySet** properties) = 0;
    // The store is "local" for the user's own, else the target file.
    virtual HRESULT KZ_CALL GetConfiguration(BSTR kind, BSTR store, BSTR name, IDispatch** configuration) = 0;
    virtual HRESULT KZ_CALL RemoveConfiguration(BSTR kind, BSTR store, BSTR name) = 0;
    virtual HRESULT KZ_CALL AddFile(BSTR path, IUnknown* source, ITargetObject** object) = 0;
    virtual HRESULT KZ_CALL GetObject(BSTR path, ITargetObject** object) = 0;
    virtual HRESULT KZ_CALL FileExists(BSTR path, long* belowRoot) = 0;
    virtual HRESULT KZ_CALL GetIcon(IPicture** icon) = 0;
};
KZ_INTERFACE_ID(ITarget, "{6F579584-0A31-11D3-BF67-00C04F7947D7}")

// S_FALSE and a null target at the end.
struct IEnumTargets : IDispatch {
    virtual HRESULT KZ_CALL Next(ITarget** target) = 0;
    virtual HRESULT KZ_CALL Skip(ULONG count) = 0;
    virtual HRESULT KZ_CALL Reset() = 0;
    virtual HRESULT KZ_CALL Clone(IEnumTargets** clone) = 0;
    virtual HRESULT KZ_CALL NextArray(ULONG count, ITarget** targets, ULONG* fetched) = 0;
};
KZ_INTERFACE_ID(IEnumTargets, "{2404D930-0C79-11D3-BF67-00C04F7947D7}")

// The open workspace, as the workspace itself answers it.
struct IWorkspace : IDispatch {
    virtual HRESULT KZ_CALL GetTargets(long reserved, IEnumTargets** targets) = 0;
    // The name is compared exactly, case included.
    virtual HRESULT KZ_CALL GetTargetByName(BSTR name, ITarget** target) = 0;
    // The application target whose library list holds the entry's library; the user chooses among several.
    virtual HRESULT KZ_CALL GetTargetForObject(BSTR url, ITarget** target) = 0;
};
KZ_INTERFACE_ID(IWorkspace, "{9E39A2A4-0C78-11D3-BF67-00C04F7947D7}")

// A deploy, build or debug configuration of a web target: its values in the target file, and the user's own.
struct IGSConfiguration : IDispatch {
    virtual HRESULT KZ_CALL GetProperties(IPropertySet** properties) = 0;
    virtual HRESULT KZ_CALL GetUserProperties(IPropertySet** properties) = 0;
};
KZ_INTERFACE_ID(IGSConfiguration, "{F1D5E246-59C0-4395-BD13-3F82339A581C}")

// The web tools' services, which a tools component's table gives under these ids.
namespace generic {
inline constexpr GUID DeployService = MakeGuid("{2BE733B1-0D36-11D3-BF68-00C04F7947D7}");
inline constexpr GUID BuildService = MakeGuid("{59E4FD3C-138B-11D3-969A-00C04F7947B1}");
inline constexpr GUID DebugService = MakeGuid("{D657CD80-6CE7-11D3-B5A1-00104B2C5A03}");
inline constexpr GUID FileService = MakeGuid("{2BE733AF-0D36-11D3-BF68-00C04F7947D7}");
inline constexpr GUID MigrationService = MakeGuid("{77A18BFF-138B-4F34-9967-CA0741224493}");
} // namespace generic

struct IGSDeployService : IDispatch {
    virtual HRESULT KZ_CALL Prepare(ITarget* target) = 0;
    virtual HRESULT KZ_CALL Deploy(ITarget* target, IGSConfiguration* configuration, long flags,
                                   IEnumTargetObjects* files, long reserved) = 0;
};
KZ_INTERFACE_ID(IGSDeployService, "{06B14E32-1EA7-11D3-BF6D-00C04F7947D7}")

struct IGSBuildService : IDispatch {
    virtual HRESULT KZ_CALL Prepare(ITarget* target) = 0;
    virtual HRESULT KZ_CALL Build(ITarget* target, IGSConfiguration* configuration, long full,
                                  IEnumTargetObjects* files, long reserved) = 0;
};
KZ_INTERFACE_ID(IGSBuildService, "{7E2E5467-12A2-11D3-9699-00C04F7947B1}")

struct IGSDebugService : IDispatch {
    virtual HRESULT KZ_CALL Prepare(ITarget* target) = 0;
    virtual HRESULT KZ_CALL Attach(ITarget* target, IGSConfiguration* configuration) = 0;
    virtual HRESULT KZ_CALL Debug(ITarget* target, IGSConfiguration* configuration) = 0;
    virtual HRESULT KZ_CALL Stop(ITarget* target) = 0;
    virtual HRESULT KZ_CALL Run(ITarget* target, IGSConfiguration* configuration) = 0;
};
KZ_INTERFACE_ID(IGSDebugService, "{A0F63CC0-7021-11D3-B5A1-00104B2C5A03}")

// A page that a tools component shows in the system tree, beside the workspace's tree.
struct IGSView : IDispatch {
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    // Null for none: the tab then takes a label of the system tree's own.
    virtual HRESULT KZ_CALL GetCaption(BSTR* caption) = 0;
    // Null for none; an icon picture.
    virtual HRESULT KZ_CALL GetIcon(IPicture** icon) = 0;
    // The tools component's own; the system tree does not call them.
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    virtual HRESULT KZ_CALL Reserved3() = 0;
    virtual HRESULT KZ_CALL Reserved4() = 0;
    // Called before the system tree lets go of the view.
    virtual HRESULT KZ_CALL Close() = 0;
};
KZ_INTERFACE_ID(IGSView, "{CC8E66A2-0A30-11D3-BF67-00C04F7947D7}")

// The system tree's pages by name ("SysTree.Page", "SysTree.Language", "SysTree.Components"), and the web files.
struct IGSFileService : IDispatch {
    // Over the window, which stands for the system tree's tab control; the reserved word is 0.
    virtual HRESULT KZ_CALL CreateView(BSTR name, IOleWindow* window, long reserved, IGSView** view) = 0;
    virtual HRESULT KZ_CALL CanOpen(ITargetObject* file, long* can) = 0;
    virtual HRESULT KZ_CALL Close(ITargetObject* file) = 0;
    virtual HRESULT KZ_CALL Open(ITargetObject* file, BSTR* text) = 0;
    // Texts, each ended by a 0, and the whole by another.
    virtual HRESULT KZ_CALL GetFilter(long reserved, BSTR* filter) = 0;
};
KZ_INTERFACE_ID(IGSFileService, "{CC8E66A1-0A30-11D3-BF67-00C04F7947D7}")

struct IGSMigrationService : IDispatch {
    virtual HRESULT KZ_CALL Prepare(ITarget* target) = 0;
    virtual HRESULT KZ_CALL Migrate(ITarget* target, long flags, IEnumTargetObjects* files, long reserved) = 0;
};
KZ_INTERFACE_ID(IGSMigrationService, "{CF0F41CE-E767-4780-845C-157BD5D17970}")

// A target as an ITarget.
KZ_API HRESULT KZ_CreateTargetAutomation(IUnknown* target, ITarget** automation);

// A service of the tools component's table; fails as the table's lookup does when none is registered.
KZ_API HRESULT KZ_GetGenericService(IKZ_ServiceTable* services, REFGUID serviceId, REFIID id, void** service);
// Whether the IDE runs with a tools component's table.
KZ_API BOOL KZ_IsWTAvailable();
KZ_API HRESULT KZ_CreateOleWindow(IKZ_ServiceTable* services, HWND window, IOleWindow** object);
KZ_API HRESULT KZ_CreatePropertySet(IKZ_ServiceTable* services, IKZ_Key* key, IPropertySet** set);
// The web site tools start here when they are installed with the product. They are not: nothing starts, and the
// answer is E_FAIL.
KZ_API HRESULT KZ_StartWickery(IKZ_ServiceTable* services);
// At the end, in the IDE, and before the plug-ins are reloaded: the shell's application service leaves the
// environment's events, and the tools component's table is shut down and revoked.
KZ_API HRESULT KZ_ReleaseGenericServices(IKZ_ServiceTable* services);

// The two type libraries, written beside the shell, registered for the current user.
KZ_API HRESULT KZ_RegisterTypeLibraries();

} // namespace kz
