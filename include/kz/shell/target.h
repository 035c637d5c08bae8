#pragma once

// A target: one application with its libraries, described by a .kzt file. It has a context block and a service table
// of its own, in which it is registered itself.

#include "kz/devservices/application.h"
#include "kz/shared/collections.h"
#include "kz/shared/keys.h"
#include "kz/shared/library_file.h"
#include "kz/shared/service_table.h"

namespace kz {

struct IQN_BpService;
struct tagThis;

enum class TargetKind {
    Application,
    Web,
    Jsp,
    DotNetWindows,
    DotNetWebForms,
    DotNetWebService,
    DotNetAssembly,
    Component,
    AppServer,
    NativeWebService,
};

struct IKZ_Target : IUnknown {
    virtual HRESULT KZ_CALL Close() = 0;
    virtual HRESULT KZ_CALL Save() = 0;
    // Empty for a temporary target.
    virtual HRESULT KZ_CALL GetPath(IKZ_String** path) = 0;
    virtual HRESULT KZ_CALL GetServiceContainer(IKZ_ServiceTable** services) = 0;
    // The two deploys give S_FALSE while an object painter is open.
    virtual HRESULT KZ_CALL Deploy() = 0;
    virtual HRESULT KZ_CALL DeployStep() = 0;
    virtual HRESULT KZ_CALL BuildIncremental() = 0;
    virtual HRESULT KZ_CALL BuildFull() = 0;
    virtual HRESULT KZ_CALL Debug() = 0;
    virtual HRESULT KZ_CALL Run() = 0;
    virtual HRESULT KZ_CALL GetKind(TargetKind* kind) = 0;
    // The name under which IKZ_DevApp::DoDialog shows the properties.
    virtual const wchar_t* KZ_CALL GetPropertiesUrl() = 0;
};
KZ_INTERFACE_ID(IKZ_Target, "{4D291CC2-070B-11D3-810B-00104BA05E59}")

struct IKZ_TargetUI : IUnknown {
    virtual HRESULT KZ_CALL GetName(IKZ_String** name) = 0;
    // "name (folder)"
    virtual HRESULT KZ_CALL GetTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL GetIconIndex(int* index) = 0;
    // S_FALSE when the user cancels.
    virtual HRESULT KZ_CALL ShowProperties() = 0;
};
KZ_INTERFACE_ID(IKZ_TargetUI, "{4D291CC3-070B-11D3-810B-00104BA05E59}")

// The user's own data about a target, in the .usr.opt file beside it: a block for each key from 1 to 3.
struct IQN_UserOptions : IUnknown {
    // Returns the block's size, or 0 and no buffer. The caller frees the buffer with shr_Delete.
    virtual int KZ_CALL Read(uint16_t key, void** buffer) = 0;
    // The tag is stored with the block and means nothing to the file.
    virtual BOOL KZ_CALL Write(uint16_t key, uint16_t tag, int size, const void* data) = 0;
};
KZ_INTERFACE_ID(IQN_UserOptions, "{5D0C7E21-8B46-4F0A-B7D2-3A91C64E1F01}")

// An application target.
struct IKZ_KZTarget : IUnknown {
    virtual HRESULT KZ_CALL GetApplicationName(IKZ_String** name) = 0;
    virtual HRESULT KZ_CALL GetApplicationLibrary(IKZ_String** path) = 0;
    // Every path is followed by ";".
    virtual HRESULT KZ_CALL GetLibraryList(IKZ_String** paths) = 0;
    // Both lists hold string objects "1&project&library", with "0" for a project that is skipped.
    virtual HRESULT KZ_CALL GetDeployProjects(IKZ_List* projects) = 0;
    virtual HRESULT KZ_CALL SetDeployProjects(IKZ_List* projects) = 0;
    // Values of the target file. Setting one writes the file.
    virtual HRESULT KZ_CALL GetValue(IKZ_String* name, IKZ_String** value) = 0;
    virtual HRESULT KZ_CALL SetValue(IKZ_String* name, IKZ_String* value) = 0;
    // Adds no reference. Null for a temporary target.
    virtual HRESULT KZ_CALL GetBreakpointService(IQN_BpService** service) = 0;
    virtual HRESULT KZ_CALL ReleaseBreakpointService() = 0;
    virtual HRESULT KZ_CALL IsDeployableProject(LibraryFile* library, IKZ_String* project, IKZ_String* libraryPath,
                                                BOOL* deployable) = 0;
    // Adds no reference. Null for a temporary target.
    virtual HRESULT KZ_CALL GetUserOptions(IQN_UserOptions** options) = 0;
    virtual HRESULT KZ_CALL ShowLibraryListPage() = 0;
    virtual const wchar_t* KZ_CALL GetNewProjectWindow() = 0;
    virtual const wchar_t* KZ_CALL GetPropertySheetName() = 0;
};
KZ_INTERFACE_ID(IKZ_KZTarget, "{4D291CC4-070B-11D3-810B-00104BA05E59}")

// A target of web files below a root folder. Building, deploying, debugging and opening its files are the web
// tools' work: each goes to a service of a tools component (kz/plugins/generic.h), and without it does nothing but
// say so. The selections are enumerators of target objects (IEnumTargetObjects).
struct IKZ_WebTarget : IUnknown {
    // Absolute, from the file's "root", which is stored relative to the target file.
    virtual HRESULT KZ_CALL GetRoot(IKZ_String** root) = 0;
    // Written to the file at the next Save.
    virtual HRESULT KZ_CALL SetRoot(IKZ_String* folder) = 0;
    // An ITargetObject of the file.
    virtual HRESULT KZ_CALL GetTargetObject(IKZ_String* path, IUnknown** object) = 0;
    virtual HRESULT KZ_CALL OpenFile(IKZ_String* path) = 0;
    virtual HRESULT KZ_CALL BuildSelection(IUnknown* selection) = 0;
    virtual HRESULT KZ_CALL DeploySelection(IUnknown* selection) = 0;
    virtual HRESULT KZ_CALL MigrateSelection(IUnknown* selection) = 0;
};
KZ_INTERFACE_ID(IKZ_WebTarget, "{4D291CC5-070B-11D3-810B-00104BA05E59}")

// What JSP targets answer. They come with the web tools.
inline constexpr GUID IID_IKZ_JSPTarget = MakeGuid("{D8D8F0D3-0C44-4CCC-9239-3C7EFD54C7B6}");

// An application target whose application runs through one of its projects: the component and .NET targets.
struct IKZ_ProjectTarget : IUnknown {
    // Appends "name&library" for each runnable project of the libraries.
    virtual HRESULT KZ_CALL GetProjects(IKZ_List* projects) = 0;
    // The project to run, from "RunProjectName" and "RunProjectLib"; the only one when there is one, which is then
    // stored. The count is that of the runnable projects.
    virtual HRESULT KZ_CALL GetRunProject(IKZ_String** name, IKZ_String** library, int* count, BOOL* found) = 0;
    // Takes over the two references.
    virtual HRESULT KZ_CALL RunProject(IKZ_String* name, IKZ_String* library, BOOL debug) = 0;
};
KZ_INTERFACE_ID(IKZ_ProjectTarget, "{D590ACC1-00AE-442F-9507-85EC4991C1E5}")

struct IKZ_DNTarget : IUnknown {
    // The target file's "DNAssemblies".
    virtual HRESULT KZ_CALL GetAssemblies(IKZ_List* assemblies) = 0;
    virtual HRESULT KZ_CALL SetAssemblies(IKZ_List* assemblies) = 0;
    // What the .NET tools keep with the target: a list of texts, and the values that code completion looks up.
    virtual HRESULT KZ_CALL GetTextList(IKZ_List** list) = 0;
    virtual HRESULT KZ_CALL SetTextList(IKZ_List* list) = 0;
    virtual HRESULT KZ_CALL GetValueSet(IKZ_Collection** values) = 0;
    virtual HRESULT KZ_CALL ShowAssembliesPage() = 0;
};
KZ_INTERFACE_ID(IKZ_DNTarget, "{AFD19FB3-9609-43FF-B7AB-FDD93BB6F99F}")

// Which targets a list offers, its special items, and what it selects first.
namespace target_filter {
constexpr UINT Web = 0x2;
constexpr UINT AllItemsItem = 0x4;
constexpr UINT WorkspaceItem = 0x8;
constexpr UINT NoTargetItem = 0x10;
constexpr UINT SelectCurrent = 0x20;
constexpr UINT SelectRemote = 0x40;
constexpr UINT SelectAllItems = 0x80;
constexpr UINT SelectWorkspace = 0x100;
constexpr UINT SelectNoTarget = 0x200;
constexpr UINT Jsp = 0x400;
// The six bits above it admit the kinds from DotNetWindows to AppServer.
constexpr UINT PlainApplication = 0x800;
constexpr UINT Applications = 0x3F800;
constexpr UINT Every = Applications | Web | Jsp;
} // namespace target_filter

// Fills and draws an owner-drawn combo box (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS) with the workspace's targets.
struct IKZ_TargetCombo : IUnknown {
    virtual HRESULT KZ_CALL Fill(HWND owner, HWND combo, UINT filter) = 0;
    virtual HRESULT KZ_CALL MeasureItem(MEASUREITEMSTRUCT* item) = 0;
    virtual HRESULT KZ_CALL DrawItem(const DRAWITEMSTRUCT* item) = 0;
    // Makes the target the active one. A special item succeeds with null.
    virtual HRESULT KZ_CALL GetSelectedTarget(IKZ_Target** target) = 0;
    // These tell what the last GetSelectedTarget found.
    virtual HRESULT KZ_CALL IsAllItemsSelected(BOOL* selected) = 0;
    virtual HRESULT KZ_CALL IsCurrentWorkspaceSelected(BOOL* selected) = 0;
    virtual HRESULT KZ_CALL IsNoTargetSelected(BOOL* selected) = 0;
};
KZ_INTERFACE_ID(IKZ_TargetCombo, "{EFF95B10-0A32-11D3-BD8F-000086095DDA}")

// Opens a target file and makes the target the active one. The caller adds it to the workspace.
KZ_API HRESULT KZ_CreateTarget(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Target** target, Migration migration);
// A temporary target, which has no file.
KZ_API HRESULT KZ_CreateKZTarget(IKZ_ServiceTable* services, IKZ_Target** target, IKZ_String* application,
                                 IKZ_String* library);
// Leaves the buffer alone when the file has no library list.
KZ_API int KZ_GetTargetLiblist_SrcCtl(const wchar_t* path, wchar_t* buffer, int size);

// Opens a web target's file.
KZ_API HRESULT KZ_CreateWebTarget(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Target** target);
// The web tools' filter of the files that they open: their texts, each followed by ",".
KZ_API HRESULT KZ_GetWebOpenFilter(tagThis* context, IKZ_String** filter);

KZ_API HRESULT KZ_CreateTargetCombo(IKZ_ServiceTable* services, IKZ_TargetCombo** combo);

// Asks for a target, unless there is only one, and makes it current. The name and the candidates may be null. S_OK
// with a reference to the target (null for the workspace item), or S_FALSE when none was chosen.
KZ_API HRESULT KZ_SelectTargetDlg(IKZ_ServiceTable* services, const wchar_t* objectName, const wchar_t* prompt,
                                  IKZ_List* candidates, UINT filter, IKZ_Target** target);

// Asks where the application's target file goes, and writes it. The path comes in as a proposal or null, and goes out
// as a text on the context's heap.
KZ_API BOOL KZ_TargetFileDlg(tagThis* context, const wchar_t* library, const wchar_t* application,
                             const wchar_t* libraryList, const wchar_t* prompt, void* reserved, wchar_t** path,
                             HRESULT* status);

// The warning that a file lies outside a web target's source folder: dialog 512, whose parameter is this record.
struct FileNotInTargetWarning {
    tagThis* targetContext;
    BOOL accepted;
};
KZ_API INT_PTR CALLBACK KZ_FileNotInTarget(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the target's deployment projects are: whether it has any, and whether any is to be deployed.
KZ_API HRESULT KZ_TargetCountDeployProjects(IKZ_KZTarget* target, BOOL* any, BOOL* enabled);
// Deploys every project that is to be deployed through the project painter, whatever the outcome of each.
KZ_API HRESULT KZ_TargetDeployProjects(IKZ_KZTarget* target, BOOL* any, BOOL* enabled);
// The same, ended with E_FAIL by the first project whose deploy fails.
KZ_API HRESULT KZ_TargetDeployProjectsChecked(IKZ_KZTarget* target, BOOL* any, BOOL* enabled);

// Writes a new target file, and forgets what the registry holds about an earlier target of that path.
KZ_API HRESULT KZ_TargetFileWrite(tagThis* context, const wchar_t* path, const wchar_t* library,
                                  const wchar_t* application, const wchar_t* libraryList);

} // namespace kz
