#pragma once

// Runtime sessions, their library list and the lookups over it.

#include "kz/runtime/types.h"

namespace kz {

struct Heap;
struct IKZ_ServiceTable;
struct TraceOptions;

// The part of a session that its users may read, and where noted write.
struct ob_this {
    Heap* heap = nullptr;
    TraceOptions* traceOptions = nullptr; // the creator's to replace and free
    IKZ_ServiceTable* services = nullptr; // set with a reference, which vm_SessionEnd releases
    std::uint32_t options = 0;            // the host's option word
    ClassHandle applicationClass;         // stands for the global scope; set by vm_ApplicationSet
    bool error = false;                   // an instance could not be built
    HWND ownerWindow = nullptr;           // of an application instance: what its dialogs are owned by

    // While an application is stopped in the debugger.
    bool breakState = false;
    bool evaluationAllowed = false;
    RuntimeObject* currentObject = nullptr;    // of the selected frame
    RuntimeObject* currentException = nullptr; // clear it to drop the exception
    int runToLine = 0;                         // written by the debugger
};

// A block's runtime session as a service of its table, so that whoever holds only the table reaches the session.
struct IKZ_RuntimeSession : IUnknown {
    // Null once the session has ended.
    virtual RuntimeSession* KZ_CALL GetSession() = 0;
};
KZ_INTERFACE_ID(IKZ_RuntimeSession, "{AC290FA1-E35D-11D1-97BB-00805F8A4832}")

// In this mode the session reads many objects and does not look for changed library files.
constexpr int kSessionModeDesign = 9;

// False when the process cannot host the runtime.
KZ_API bool vm_LibraryInit(HINSTANCE host);
KZ_API RuntimeSession* vm_SessionCreate(TraceOptions* traceOptions, Heap* heap);
// A session for tools without a user interface: script errors show no message box. The types that no library of the
// list holds are looked for in the type-definition library, when one is named (a path from the current folder).
KZ_API RuntimeSession* vm_BatchSessionCreate(TraceOptions* traceOptions, Heap* heap, const wchar_t* typeLibrary);
KZ_API void vm_SessionEnd(RuntimeSession* session);

// Gives the previous mode.
KZ_API int vm_SessionSetMode(RuntimeSession* session, int mode);
KZ_API void vm_SessionResetError(RuntimeSession* session);
// Forgets the groups that are not open and whose library changed on disk.
KZ_API void vm_SessionRefresh(RuntimeSession* session);
// Makes every class pick up the changes of its ancestors.
KZ_API void vm_SessionRefreshClasses(RuntimeSession* session);
// Drops the unsaved changes of every group that is not open. Does nothing during a run.
KZ_API void vm_SessionReleaseUnused(RuntimeSession* session);
KZ_API void vm_MemFree(RuntimeSession* session, const void* block);

KZ_API void vm_LibListSet(RuntimeSession* session, const wchar_t* const* libraries, int count);
KZ_API const wchar_t** vm_LibListGet(RuntimeSession* session, int* count);
// False when the library does not hold the application; the names are kept all the same.
KZ_API bool vm_ApplicationSet(RuntimeSession* session, const wchar_t* library, const wchar_t* name);

// The sorted object names of one kind (objectkind), over the library list or in one library.
KZ_API const wchar_t** vm_ListObjectsOfKind(RuntimeSession* session, TypeId kind, int* count);
KZ_API const wchar_t** vm_LibraryListObjects(RuntimeSession* session, TypeId kind, int* count, const wchar_t* library);
KZ_API const wchar_t** vm_LibListGlobalFunctions(RuntimeSession* session, const wchar_t* library, int* count);
KZ_API bool vm_ObjectsOfKindExist(RuntimeSession* session, TypeId kind);
// The names of the application's global external functions.
KZ_API const wchar_t** vm_ListExternalFunctions(RuntimeSession* session, int* count);
// 0 when the library holds the entry ("w_main.win"), else -1.
KZ_API int vm_LibraryFindEntry(RuntimeSession* session, const wchar_t* library, const wchar_t* entry);

} // namespace kz
