#pragma once

// What the library manager does for the objects in libraries.

#include "kz/shared/service_table.h"
#include "kz/shared/string_object.h"

namespace kz {

struct IKZ_Workspace;
struct RuntimeContext;
struct tagLibEntry;
struct tagThis;

// What source control may hold against an edit.
constexpr int kEntryCheckedOutByOther = -20;
constexpr int kEntryNotCheckedOut = -22;

// Asked before an entry is edited. It clears goOn, after a message, when the library cannot be read. With a status
// pointer it looks up what source control holds against an edit of the entry's source file, and answers it in both
// the status and the result: 0, or one of the two above. Both pointers may be null.
KZ_API int lib_EntryOpenForEdit(RuntimeContext* context, HWND owner, const wchar_t* library, const wchar_t* name,
                                CommandId painterCommand, int* status, BOOL* goOn);

constexpr int kSourceHasErrors = -1; // they are in the output window
constexpr int kSourceNotTaken = -2;  // the user has been told nothing

// Compiles an entry such as "w_main.srw" whose source was just written. Gives 0 or one of the above.
KZ_API int lib_EntrySourceWritten(RuntimeContext* context, const wchar_t* library, const wchar_t* entryName);

// Whether the text may name an object or a variable. It shows nothing.
KZ_API BOOL lib_IsValidName(RuntimeContext* context, const wchar_t* name, int reserved, BOOL refuseKeywords);

// A library, or with null any, was changed behind the IDE's back.
KZ_API void lib_NotifyChanged(const wchar_t* library);

// The folder of the library's exported sources: for a library inside the open workspace's folder the one below its
// "ws_objects" folder, when source control made it; else the library's path with ".src" appended.
KZ_API HRESULT lib_LibraryGetFolder(const wchar_t* library, IKZ_String** folder);

KZ_API BOOL lib_IsWorkspaceEditable(IKZ_ServiceTable* services);

// A workspace's binding to a source-control provider of the library manager.
struct IKZ_WorkspaceConnector : IUnknown {
    virtual HRESULT KZ_CALL Connect() = 0;
    virtual HRESULT KZ_CALL Disconnect() = 0;
    virtual HRESULT KZ_CALL Invoke(INT_PTR first, INT_PTR second, INT_PTR third, INT_PTR fourth, INT_PTR fifth,
                                   INT_PTR sixth) = 0;
};
KZ_INTERFACE_ID(IKZ_WorkspaceConnector, "{5D0C7E21-8B46-4F0A-B7D2-3A91C64E1F02}")

// The library manager has no providers: it declines both, and the source-control library gets the workspace.
KZ_API HRESULT lib_InitWorkspaceConnector(IKZ_Workspace* workspace, IKZ_ServiceTable* services,
                                          IKZ_WorkspaceConnector** connector);
KZ_API BOOL lib_ReleaseWorkspaceConnector(RuntimeContext* context);

// The painter table's entry. The argument 1025 makes the system tree, and any other brings it to the front.
KZ_API HWND PL_Create(HWND parent, int argument, BOOL flag, tagLibEntry* entry, tagThis* context);

// Lets the user look through the objects of the context's application, and opens the one chosen.
KZ_API void lib_BrowserOpen(RuntimeContext* context, HWND owner);

} // namespace kz
