#pragma once

// The context block, which every operation of the shell runs against, and the shell's start and end.

#include "kz/runtime/context.h"

namespace kz {

struct fn_toolthis;
struct tagFrameBlock;
struct tagLibEntry;
struct tagSheetBlock;

// One per process (the root) and one per target: the runtime's part, and the frame's, the sheets' and the debugger's.
// Like its runtime part it is not counted.
struct tagThis : RuntimeContext {
    tagFrameBlock* frameBlock = nullptr;
    tagSheetBlock* sheetBlock = nullptr;
    fn_toolthis* toolThis = nullptr;
    HWND hwndFrame = nullptr;
    HWND hwndClient = nullptr;
    HWND hwndActiveSheet = nullptr;
    int charWidth = 0;
    int charHeight = 0;
    void* transaction = nullptr;
    HINSTANCE hostInstance = nullptr;
    HINSTANCE resInstance = nullptr;
    tagLibEntry* lastEntry = nullptr;
    BOOL jitArmed = FALSE;
    // The debugger's sheet object while there is one.
    void* debugging = nullptr;
    void* underlyingDebugger = nullptr;
    int srcCtlParam = 0;
    HMODULE srcCtlLibrary = nullptr;

    HWND DialogOwner() const { return hwndActiveSheet ? hwndActiveSheet : hwndFrame; }
};
KZ_INTERFACE_ID(tagThis, "{00E541B0-AF00-11D1-BB3E-000086095DDA}")

// The host's three calls. KZ_SysInit answers null when start-up failed, after it has said why.
KZ_API tagThis* KZ_SysInit(HINSTANCE host, HINSTANCE previous, const wchar_t* commandLine, int show, UINT modeFlags);
KZ_API int KZ_SysMessageLoop(tagThis* context);
KZ_API int KZ_SysSwapAndRun(tagThis* context);
KZ_API void KZ_SysTerminate(tagThis* context);

// The table (borrowed) and the block of the active target, else of the current target, else of the root.
KZ_API IKZ_ServiceTable* KZ_GetContext();
KZ_API tagThis* KZ_GetKzThis();

// A target's block. It shares the frame with its parent, and its frame, client and active sheet stay current.
// Freeing it ends its sessions and revokes its services.
KZ_API tagThis* KZ_CreateSecondaryKZThis(tagThis* parent);
KZ_API void KZ_FreeSecondaryKZThis(tagThis* context);

// A root block without a frame, for library access. Its heap and sessions are the caller's.
KZ_API tagThis* KZ_SysAllocKelpKZThis();
KZ_API void KZ_SysFreeKelpKZThis(tagThis* context);

// Makes the block's runtime session and window host; with the compiler it also opens the application.
KZ_API HRESULT KZ_SysCreateSession(tagThis* context, const wchar_t* applicationName, const wchar_t* applicationLibrary,
                                   const wchar_t* libraryList, int reserved, BOOL withCompiler);

// Connects the development database. Null when no connection was made.
KZ_API void* KZ_Signon(tagThis* context);
// KZ_Signon as a compiler session calls it, with the runtime part of a block that the shell made.
inline void* SignonBlock(RuntimeContext* context)
{
    return KZ_Signon(static_cast<tagThis*>(context));
}
KZ_API void KZ_Signoff(void* connection);

// What the source-control library binds by name.
KZ_API BOOL KZ_SetSourceControlParam(int value, tagThis** context);
// E_FAIL means "written": the caller then restores the setting afterwards.
KZ_API HRESULT KZ_SourceControl_SetAutoClearOutput(BOOL clear);
KZ_API BOOL KZ_OpenWorkspace_SrcCtrl(tagThis* context, const wchar_t* path);
KZ_API BOOL KZ_CloseWorkspace_SrcCtrl(tagThis* context);

} // namespace kz
