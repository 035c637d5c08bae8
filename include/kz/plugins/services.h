#pragma once

// The shell's services for plug-ins: the environment, the open workspace with its targets, libraries and entries, the
// database profiles, messages, the output window, settings and file streams. The shell hands the four roots to the
// plug-in host under the class ids of host.h; every other object is made by one of them. Each is a dual interface
// whose operations keep the order of the plug-in type library. Texts cross as BSTRs that the receiver frees, arrays
// as CoTaskMemAlloc blocks, window and font handles as pointer-sized numbers.

#include "kz/plugins/host.h"
#include "kz/plugins/shapes.h"

#include <objidl.h>
#include <ocidl.h>
#include <oleidl.h>

namespace kz {

struct IKZPPropertySet;
struct IKZPWorkspace;
struct IKZPEnumTargets;
struct IKZPTarget;
struct IKZPEnumTargetObjects;
struct IKZPTargetObject;
struct IKZPEnumKZObjects;
struct IKZPKZObject;
struct IKZPDBProfileManager;
struct IKZPProfile;
struct IKZPMessageOutput;

// The environment as a whole.
struct IKZPApplicationService : IDispatch {
    virtual HRESULT KZ_CALL GetTitle(BSTR* title) = 0;
    virtual HRESULT KZ_CALL GetFrameWindow(IOleWindow** window) = 0;
    virtual HRESULT KZ_CALL GetFont(LONG_PTR* font) = 0;
    // An entry URL; with a key "target" it opens in that target.
    virtual HRESULT KZ_CALL OpenURL(BSTR url) = 0;
    // The user's settings of the product.
    virtual HRESULT KZ_CALL GetSettings(IKZPPropertySet** settings) = 0;
    virtual HRESULT KZ_CALL ToggleToolWindow(long dockId) = 0;
    virtual HRESULT KZ_CALL GetToolWindow(long dockId, LONG_PTR* window) = 0;
    // The plug-in sheet whose path is the name and whose entry is the entry; the window stays as it was when none.
    virtual HRESULT KZ_CALL FindPluginSheet(BSTR name, BSTR entry, LONG_PTR* window) = 0;
    virtual HRESULT KZ_CALL ClosePluginSheets(BSTR name) = 0;
    virtual HRESULT KZ_CALL ShowHelp(long topic) = 0;
    // Writes the application's source into the library, replacing the entry of the application's name.
    virtual HRESULT KZ_CALL ImportApplication(BSTR targetPath, BSTR libraryPath, BSTR sourceEntry, BSTR application,
                                              BSTR source) = 0;
    // S_OK for source that makes a Ravelin object; else E_FAIL and the error.
    virtual HRESULT KZ_CALL CheckRavelinSyntax(BSTR source, BSTR* error) = 0;
    // -1 not controlled, 0 checked out or changed, 1 checked in.
    virtual HRESULT KZ_CALL GetSourceControlStatus(BSTR libraryPath, BSTR entry, BSTR extra, long* status) = 0;
    virtual HRESULT KZ_CALL MakeRelativePath(BSTR path, BSTR baseFile, BSTR* relative) = 0;
    // One file per entry, named entry + source extension, in the folder.
    virtual HRESULT KZ_CALL ExportLibrarySources(BSTR targetPath, BSTR libraryPath, BSTR folder) = 0;
    virtual HRESULT KZ_CALL GetDatabasePainterWindow(LONG_PTR* window) = 0;
    // The connected database's tables; nothing is written without a connection.
    virtual HRESULT KZ_CALL GetTableNames(long* count, BSTR** names) = 0;
};
KZ_INTERFACE_ID(IKZPApplicationService, "{127FE1D3-5129-4DE0-AC36-0A9C62958882}")

// A plug-in's sink on the application service's connection point.
struct IKZPApplicationEvents : ApplicationEventsShape {};
KZ_INTERFACE_ID(IKZPApplicationEvents, "{90ADD913-963A-4C63-8CE6-8BF087608641}")

struct IKZPWorkspaceService : IDispatch {
    // Fails while no workspace is open.
    virtual HRESULT KZ_CALL GetWorkspace(IKZPWorkspace** workspace) = 0;
};
KZ_INTERFACE_ID(IKZPWorkspaceService, "{86305E48-6B5A-4FFA-8956-C322C1EDAE7E}")

struct IKZPWorkspace : IDispatch {
    virtual HRESULT KZ_CALL GetTargets(long reserved, IKZPEnumTargets** targets) = 0;
    // The path is compared exactly, case included.
    virtual HRESULT KZ_CALL FindTarget(BSTR path, IKZPTarget** target) = 0;
    // Adds the target file to the workspace when it is not in it, and selects it.
    virtual HRESULT KZ_CALL OpenTarget(BSTR path, IKZPTarget** target) = 0;
    virtual HRESULT KZ_CALL SheetQuery(UINT message, LONG_PTR wParam, LONG_PTR lParam, LONG_PTR* answer) = 0;
};
KZ_INTERFACE_ID(IKZPWorkspace, "{8F6521B1-3F2F-4565-BBF2-EA0988F891E7}")

// The three enumerators: S_FALSE and a null item at the end.
struct IKZPEnumTargets : EnumeratorOf<IKZPEnumTargets, IKZPTarget> {};
KZ_INTERFACE_ID(IKZPEnumTargets, "{D44AFBAF-4797-4B21-87DF-AE544F3F364F}")

struct IKZPTarget : IDispatch {
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    virtual HRESULT KZ_CALL GetPath(BSTR* path) = 0;
    virtual HRESULT KZ_CALL GetTypeName(BSTR* type) = 0;
    virtual HRESULT KZ_CALL Reserved1() = 0;
    // The target's library files.
    virtual HRESULT KZ_CALL GetObjects(IKZPEnumTargetObjects** objects) = 0;
    virtual HRESULT KZ_CALL GetSettings(long reserved, IKZPPropertySet** settings) = 0;
    // With a non-zero flag, makes an empty library file.
    virtual HRESULT KZ_CALL CreateLibrary(BSTR path, long create) = 0;
    virtual HRESULT KZ_CALL FindObject(BSTR path, IKZPTargetObject** object) = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    // Values of the target file; setting one saves the file.
    virtual HRESULT KZ_CALL GetProperty(BSTR name, BSTR* value) = 0;
    virtual HRESULT KZ_CALL SetProperty(BSTR name, BSTR value) = 0;
    // A path value, made absolute against, or stored relative to, the base file's folder.
    virtual HRESULT KZ_CALL GetPathProperty(BSTR name, BSTR baseFile, BSTR* value) = 0;
    virtual HRESULT KZ_CALL SetPathProperty(BSTR name, BSTR baseFile, BSTR value) = 0;
    // Makes the target current and builds it.
    virtual HRESULT KZ_CALL Build(long incremental) = 0;
    virtual HRESULT KZ_CALL SetLibraryList(BSTR list) = 0;
    virtual HRESULT KZ_CALL GetIcon(IPicture** icon) = 0;
};
KZ_INTERFACE_ID(IKZPTarget, "{7A73F325-5175-4447-8A8F-8DA3C8166552}")

struct IKZPEnumTargetObjects : EnumeratorOf<IKZPEnumTargetObjects, IKZPTargetObject> {};
KZ_INTERFACE_ID(IKZPEnumTargetObjects, "{DB6C4B0C-E404-43D6-8E5C-A2C7062473CD}")

// A library file of a target.
struct IKZPTargetObject : IDispatch {
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL GetFullPath(BSTR* path) = 0;
    virtual HRESULT KZ_CALL GetSize(long* size) = 0;
    // The last write, in UTC. S_FALSE without a path.
    virtual HRESULT KZ_CALL GetModified(DATE* modified) = 0;
    virtual HRESULT KZ_CALL GetPath(BSTR* path) = 0;
    virtual HRESULT KZ_CALL Reserved2() = 0;
    // The whole file in memory, written back on Commit and on the last release after a change. The flags are those
    // of STGM: access in bits 0-1, sharing in bits 4-6.
    virtual HRESULT KZ_CALL OpenStream(long mode, IStream** stream) = 0;
    // The shell's icon of the file's type.
    virtual HRESULT KZ_CALL GetIcon(IPicture** icon) = 0;
    virtual HRESULT KZ_CALL GetObjects(IKZPEnumKZObjects** objects) = 0;
    // Writes the source of an entry, as "name.ext".
    virtual HRESULT KZ_CALL WriteEntry(BSTR entry, BSTR source) = 0;
};
KZ_INTERFACE_ID(IKZPTargetObject, "{A8EE6A75-682B-4B76-9EC1-E9CF8E7EF8DA}")

struct IKZPEnumKZObjects : EnumeratorOf<IKZPEnumKZObjects, IKZPKZObject> {};
KZ_INTERFACE_ID(IKZPEnumKZObjects, "{15D3BFD5-D303-489C-B5A8-D873F86C71E4}")

// An entry of a library.
struct IKZPKZObject : IDispatch {
    // The letter of the source extension: "w" for ".srw", "y" for a query's ".srq".
    virtual HRESULT KZ_CALL GetType(BSTR* type) = 0;
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    // Its size in bytes.
    virtual HRESULT KZ_CALL GetNumber(long* number) = 0;
    virtual HRESULT KZ_CALL Reserved() = 0;
};
KZ_INTERFACE_ID(IKZPKZObject, "{E1F818C9-3F92-4617-8D47-051A09810A2E}")

struct IKZPProfileService : IDispatch {
    virtual HRESULT KZ_CALL GetDBProfileManager(IKZPDBProfileManager** manager) = 0;
};
KZ_INTERFACE_ID(IKZPProfileService, "{B48A7510-D984-4556-89E2-19FDC200F731}")

struct IKZPDBProfileManager : IDispatch {
    virtual HRESULT KZ_CALL GetProfile(BSTR name, IKZPProfile** profile) = 0;
    virtual HRESULT KZ_CALL GetProfileNames(long* count, BSTR** names) = 0;
};
KZ_INTERFACE_ID(IKZPDBProfileManager, "{36615042-0D15-4EF0-A5B9-ECF8818C69BC}")

// A database profile (kz/database/profile_service.h tells what each operation does).
struct IKZPProfile : IDispatch {
    virtual HRESULT KZ_CALL GetName(BSTR* name) = 0;
    virtual HRESULT KZ_CALL GetValue(BSTR field, BSTR fallback, BSTR* value) = 0;
    virtual HRESULT KZ_CALL SetValue(BSTR field, BSTR value) = 0;
    virtual HRESULT KZ_CALL SaveAs(BSTR name) = 0;
    virtual HRESULT KZ_CALL Save() = 0;
    virtual HRESULT KZ_CALL SetPrompt(long prompt) = 0;
    virtual HRESULT KZ_CALL Delete() = 0;
};
KZ_INTERFACE_ID(IKZPProfile, "{2E8826BE-A251-488E-86E5-BD15D80676E1}")

// Also answers IKZPMessageBox and IKZPStatusText.
struct IKZPMessageService : IDispatch {
    // The "Default" tab of the output window; the same object at every call.
    virtual HRESULT KZ_CALL GetOutput(long reserved1, long reserved2, IKZPMessageOutput** output) = 0;
};
KZ_INTERFACE_ID(IKZPMessageService, "{049759EA-042A-49A5-927C-9BF30EA4C2B1}")

struct IKZPMessageBox : IDispatch {
    // Owned by the frame, with the environment's title; the answer may be null.
    virtual HRESULT KZ_CALL Show(BSTR text, long style, long* answer) = 0;
    virtual HRESULT KZ_CALL ShowEx(long reserved, BSTR text, long style, long* answer) = 0;
};
KZ_INTERFACE_ID(IKZPMessageBox, "{7AE286E9-B323-4ED1-B92C-D46F042BFC6B}")

namespace status_text {
constexpr long WhiteOnNavy = 0x20000000;
constexpr long WhiteOnDarkRed = 0x40000000;
} // namespace status_text

struct IKZPStatusText : IDispatch {
    // An empty text gives the status line back to the shell.
    virtual HRESULT KZ_CALL SetText(BSTR text, long flags) = 0;
};
KZ_INTERFACE_ID(IKZPStatusText, "{99D1C322-EC81-4137-B920-4954A9AF7044}")

struct IKZPMessageOutput : IDispatch {
    // A VT_BOOL of 1 when the user asked to skip.
    virtual HRESULT KZ_CALL IsCancelled(long reserved, VARIANT* cancelled) = 0;
    // One line: line breaks and tabs become blanks. With a link the line opens it.
    virtual HRESULT KZ_CALL AddMessage(BSTR text, BSTR link) = 0;
    virtual HRESULT KZ_CALL BeginOperation(BSTR title, BSTR detail) = 0;
    virtual HRESULT KZ_CALL BeginStep(BSTR title, BSTR detail) = 0;
    virtual HRESULT KZ_CALL EndStep() = 0;
    virtual HRESULT KZ_CALL EndOperation() = 0;
};
KZ_INTERFACE_ID(IKZPMessageOutput, "{C7E6E749-EFFE-40AD-ADFA-0C8E09667F21}")

// A registry key.
struct IKZPPropertySet : PropertySetOf<IKZPPropertySet> {};
KZ_INTERFACE_ID(IKZPPropertySet, "{673AA788-3D87-45A7-9571-BE201B716354}")

struct IKZ_Key;

// A library file of a target, for plug-ins; the target may be null.
KZ_API HRESULT KZP_CreateTargetObject(IKZ_ServiceTable* services, IUnknown* target, IKZ_String* path,
                                      IKZPTargetObject** object);
// Makes the toolbars of a plug-in's sheet from its stored layouts; E_FAIL for a sheet without a toolbar set.
KZ_API HRESULT KZP_CreateToolbar(HWND sheet);
KZ_API HRESULT KZ_CreatePluginOleWindow(IKZ_ServiceTable* services, HWND window, IOleWindow** object);
KZ_API HRESULT KZ_CreatePluginPropertySet(IKZ_ServiceTable* services, IKZ_Key* key, IKZPPropertySet** set);

} // namespace kz
