#pragma once

// Where the shell meets its plug-ins. The plug-in host server is an in-process COM server of its own that keeps the
// services the shell and the plug-ins hand each other by class id; each plug-in is an in-process COM server whose
// service object the host makes on first request. The interfaces keep their operations in the order that their
// type library gives.

#include "kz/base.h"
#include "kz/plugins/shapes.h"

#include <oaidl.h>

namespace kz {

struct IKZ_ServiceTable;
struct IKZ_String;
struct tagLibEntry;
struct tagThis;

namespace plugin {

inline constexpr wchar_t kLibraryId[] = L"{EDE44767-46BB-4C77-8E25-58084D5FC3CE}";
inline constexpr GUID LibraryId = MakeGuid("{EDE44767-46BB-4C77-8E25-58084D5FC3CE}");
inline constexpr WORD kLibraryMajor = 17;
inline constexpr WORD kLibraryMinor = 2;

// The host server's class; the shell loads the file that its InprocServer32 value names.
inline constexpr wchar_t kHostClass[] = L"{DDDD8026-D55E-4D35-BC56-43430E57F9BE}";
// The host server's one entry: HRESULT __stdcall (IUnknown** provider), exported under this name by every build.
inline constexpr char kProviderEntry[] = "_IKZPGetServiceProvider@4";
using GetServiceProviderFunction = HRESULT(__stdcall*)(IUnknown** provider);
// Each call makes a host of its own, and gives its service provider.
KZ_API HRESULT __stdcall IKZPGetServiceProvider(IUnknown** provider);

// The class ids under which the shell registers its services with the host.
inline constexpr wchar_t kApplicationService[] = L"{0AE661D3-F4A5-4E50-AB35-9405F69705C2}";
inline constexpr wchar_t kMessageService[] = L"{42425709-4956-4476-A0FF-4043DD0E1581}";
inline constexpr wchar_t kWorkspaceService[] = L"{67AC7310-5B93-4D83-A750-E1F8A42C564C}";
inline constexpr wchar_t kProfileService[] = L"{D3F7B90B-3742-437E-9A11-2D6AAFAC891C}";

// The class of the plug-ins' view service; its registration "KZGenericPlugin.KZPViewService" below "services" has a
// subkey for each dockable view, with its dock id ("ID") and its side ("Side": 0 left, 1 top, 2 right, 3 bottom).
inline constexpr wchar_t kViewService[] = L"{7344FE0A-45FE-4650-89D3-DFE2B511402A}";
inline constexpr wchar_t kViewServiceKey[] = L"KZGenericPlugin.KZPViewService";

// Service table ids of the shell's plug-in objects.
inline constexpr GUID ServiceContainer = MakeGuid("{9498B99F-04D9-4253-B55E-9A0B4CF05F39}");
inline constexpr GUID Registry = MakeGuid("{249959C4-24C7-11D3-96A9-00C04F7947B1}");
inline constexpr GUID Service = MakeGuid("{1B16A769-17B9-4CCD-8A09-21F947029694}");

// Below the machine's product key: services\<name> with "Type", "Name" and "SRVCID". Below the user's: the state of
// the user plug-ins, all of them at once.
inline constexpr wchar_t kPluginsKey[] = L"kzplugins";
inline constexpr wchar_t kServicesKey[] = L"services";
inline constexpr wchar_t kUserPluginsKey[] = L"Draftholm";
inline constexpr wchar_t kStateValue[] = L"State";
inline constexpr wchar_t kUserType[] = L"user";

// What QueryState answers for a toolbar button.
inline constexpr long kStateNormal = 0;
inline constexpr long kStateDisabled = 2;
inline constexpr long kStateChecked = 4;

} // namespace plugin

// The host's table of services, by class id text. A class id that nothing registered is made from the plug-in's
// server, by the full path of its registration; Shutdown also unloads the plug-ins.
struct IKZPServiceContainer : ServiceTableShape {};
KZ_INTERFACE_ID(IKZPServiceContainer, "{9498B99F-04D9-4253-B55E-9A0B4CF05F39}")

struct IKZPHostRegistry : IDispatch {
    virtual HRESULT KZ_CALL GetVersion(long* version) = 0;
    virtual HRESULT KZ_CALL Initialize(long flags) = 0;
};
KZ_INTERFACE_ID(IKZPHostRegistry, "{149959C4-24C7-11D3-96A9-00C04F7947B1}")

// What GetInfo fills: the mask names the fields. In-process only, so its fields are pointer-sized.
struct KZPItemInfo {
    DWORD mask;
    IUnknown* picture;  // an IPicture of a bitmap; mask 2
    WORD keyFlags;      // mask 1
    WORD key;           // mask 1; 0 is none
    BSTR caption;       // mask 4; "&" marks the mnemonic
    BSTR description;   // mask 8
    LONG checked;       // mask 16
    DWORD controlStyle; // mask 32
    LONG controlHeight; // mask 64
};

// What the plug-in service tells of the control that a toolbar command stands for: a combo box or an ordinary button;
// all zero but the command when it is neither. In-process only.
struct KZPToolbarControl {
    WORD kind;
    WORD command;
    const wchar_t* className;
    DWORD style;
    LONG height;
    LONG width;
    BYTE reserved[14];
};

namespace toolbar_control {
constexpr WORD ComboBox = 1;
constexpr WORD Button = 2;
} // namespace toolbar_control

namespace item {
constexpr DWORD Key = 1;
constexpr DWORD Picture = 2;
constexpr DWORD Caption = 4;
constexpr DWORD Description = 8;
constexpr DWORD Checked = 16;
constexpr DWORD ControlStyle = 32;
constexpr DWORD ControlHeight = 64;
constexpr long ComboBoxList = 1;
} // namespace item

// A list of commands, or one command of a list.
struct IKZPCommandNode : IDispatch {
    // On a list: S_OK while items remain.
    virtual HRESULT KZ_CALL Next(IKZPCommandNode** item) = 0;
    // -1 and 0 are separators.
    virtual HRESULT KZ_CALL GetCommandId(long* id) = 0;
    virtual HRESULT KZ_CALL GetChildren(IKZPCommandNode** list) = 0;
    virtual HRESULT KZ_CALL GetInfo(KZPItemInfo* info) = 0;
    virtual HRESULT KZ_CALL GetIdentity(GUID* identity) = 0;
    virtual HRESULT KZ_CALL GetKind(long* kind) = 0;
};
KZ_INTERFACE_ID(IKZPCommandNode, "{6F0C2B41-8D3A-4E57-9B1C-2A4D7E9F0B13}")

// What a plug-in's service object offers the shell.
struct IKZPPluginCommands : IDispatch {
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    virtual HRESULT KZ_CALL GetDescription(BSTR* description) = 0;
    virtual HRESULT KZ_CALL GetMenuItems(IKZPCommandNode** list) = 0;
    virtual HRESULT KZ_CALL GetToolbarItems(IKZPCommandNode** toolbars) = 0;
    virtual HRESULT KZ_CALL Exec(long id, BSTR text, long* result) = 0;
    virtual HRESULT KZ_CALL QueryState(const GUID* identity, long id, long* state) = 0;
    virtual HRESULT KZ_CALL Refresh() = 0;
    virtual HRESULT KZ_CALL OnObjectSaved(long flag, BSTR url) = 0;
};
KZ_INTERFACE_ID(IKZPPluginCommands, "{4B397117-6753-4642-A2C1-D2A621A237A8}")

// The plug-in registrations, and the user's settings of each. A missing key fails every operation with E_FAIL.
struct IKZPPluginRegistry : IDispatch {
    virtual HRESULT KZ_CALL GetServiceText(BSTR service, BSTR name, BSTR* text) = 0;
    virtual HRESULT KZ_CALL GetServiceNumber(BSTR service, BSTR name, long* number) = 0;
    virtual HRESULT KZ_CALL SetUserText(BSTR service, BSTR name, BSTR text) = 0;
    virtual HRESULT KZ_CALL SetUserNumber(BSTR service, BSTR name, long number) = 0;
    virtual HRESULT KZ_CALL GetUserText(BSTR service, BSTR name, BSTR* text) = 0;
    virtual HRESULT KZ_CALL GetUserNumber(BSTR service, BSTR name, long* number) = 0;
    // Fails past the last service.
    virtual HRESULT KZ_CALL EnumServices(long index, BSTR* service) = 0;
};
KZ_INTERFACE_ID(IKZPPluginRegistry, "{249959C4-24C7-11D3-96A9-00C04F7947B1}")

// The shell's menus, toolbar buttons and command ids for the commands of the enabled user plug-ins.
struct IKZPPluginService : IDispatch {
    virtual HRESULT KZ_CALL BuildMenus() = 0;
    virtual HRESULT KZ_CALL LoadToolbars() = 0;
    // The frame's plug-in commands and its owner-control messages; E_FAIL for a command that no plug-in owns.
    virtual HRESULT KZ_CALL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A block of 51 words: the entry count plus one, then the command ids. Null past the last toolbar.
    virtual HRESULT KZ_CALL GetToolbar(long index, const WORD** commands) = 0;
    virtual HRESULT KZ_CALL Unload() = 0;
    virtual HRESULT KZ_CALL QueryCommandState(long unused, UINT command, long* state) = 0;
    // Four menu handles, null where no plug-in has a menu.
    virtual HRESULT KZ_CALL GetMenus(const HMENU** menus) = 0;
    virtual HRESULT KZ_CALL RefreshToolbars() = 0;
};
KZ_INTERFACE_ID(IKZPPluginService, "{1B16A769-17B9-4CCD-8A09-21F947029694}")

// A view that a plug-in docks in the IDE: its window is a child of the window that it was made in.
struct IKZPView : IDispatch {
    virtual HRESULT KZ_CALL GetCaption(BSTR* caption) = 0;
    virtual HRESULT KZ_CALL GetPicture(IUnknown** picture) = 0;
    virtual HRESULT KZ_CALL Show(long show) = 0;
    virtual HRESULT KZ_CALL Activate() = 0;
    virtual HRESULT KZ_CALL Refresh() = 0;
    virtual HRESULT KZ_CALL QueryCommandState(long command, long* state) = 0;
    virtual HRESULT KZ_CALL Exec(long command) = 0;
    virtual HRESULT KZ_CALL TranslateKey(LONG_PTR message, long* handled) = 0;
    // Its window goes.
    virtual HRESULT KZ_CALL Close() = 0;
};
KZ_INTERFACE_ID(IKZPView, "{0C7A2E55-1B8D-4F36-9E24-6D3B8A1F5C72}")

// Makes the views by their names. The view answers IOleWindow with its window.
struct IKZPViewService : IDispatch {
    virtual HRESULT KZ_CALL CreateView(BSTR name, IUnknown* parent, long flags, IKZPView** view) = 0;
};
KZ_INTERFACE_ID(IKZPViewService, "{34F591DC-5C6A-41BA-A524-15A995261372}")

namespace plugin {
constexpr long kToolbarSlots = 3;
constexpr long kMenuSlots = 4;
constexpr size_t kToolbarWords = 51;
} // namespace plugin

// Start-up, in the IDE mode: E_FAIL when no host server is registered, else S_OK.
KZ_API HRESULT KZ_LoadPluginHost(IKZ_ServiceTable* services);
KZ_API HRESULT KZ_ReleasePluginServices(IKZ_ServiceTable* services);
// The service object of a plug-in (or of the shell) that the host keeps under that class id.
KZ_API HRESULT KZ_GetPluginService(IKZ_ServiceTable* services, REFCLSID classId, REFIID id, void** service);
// Tells the enabled user plug-ins that an object was saved (flag 0) or removed (flag 1), with its entry URL.
KZ_API void KZ_NotifyPluginsObjectSaved(tagThis* context, const tagLibEntry* entry, long flag);
// Runs the command of a link with the keys "srvcid" and "cmdid".
KZ_API HRESULT KZ_HyperlinkCommand(tagThis* context, IKZ_String* link);

} // namespace kz
