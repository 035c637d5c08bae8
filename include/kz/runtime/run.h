#pragma once

// Running an application or a single window on the calling thread, and profiling the run.

#include "kz/runtime/types.h"

namespace kz {

struct AppRecord;

struct Heap;
struct TraceOptions;
namespace db {
struct tagDBRequest;
} // namespace db

// What a session's windows and runs hang on.
struct WindowHost {
    RuntimeSession* session = nullptr;
    Heap* heap = nullptr;
    HINSTANCE instance = nullptr;
    TraceOptions* traceOptions = nullptr;
    HICON largeIcon = nullptr; // of the running application
    HICON smallIcon = nullptr;
    bool justInTime = false; // a debugger waits for a runtime error; written by the shell
    bool attached = false;   // the user turned to that debugger while the run went on; written by the shell
    int busy = 0;
    int formCount = 0; // forms running in the environment; raised and lowered by whoever runs one
};

enum RunFlags : std::uint32_t {
    kRunOptimized = 0x1, // changes nothing: there is one kind of code
    kRunInEnvironment = 0x2,
    kRunPreview = 0x4, // the window is shown, but no event runs
};

KZ_API WindowHost* vm_WindowHostCreate(RuntimeSession* session, Heap* heap);
// The last word is kept for the caller; nothing reads it.
KZ_API void vm_WindowHostInit(WindowHost* host, Heap* heap, HINSTANCE instance, UINT reserved);
KZ_API void vm_WindowHostDestroy(WindowHost* host);
// Prepares the process for runs (the common controls). The two leading words, the host's and the shell's instances
// and whether the reporting product runs are kept for the caller: runs here need neither.
KZ_API bool vm_RuntimeStart(void* reserved1, void* reserved2, HINSTANCE host, HINSTANCE resources, BOOL reporting);

// Creates the application object with fresh globals, triggers its open event, pumps messages while
// windows are open and triggers its close event. False when it could not be started.
KZ_API bool vm_RunApplicationLibrary(WindowHost* host, const wchar_t* library, const wchar_t* application,
                                     HICON largeIcon, HICON smallIcon, std::uint32_t flags);
// The same for one window class, without the application's open and close events. The run belongs to the session's
// application, which the instance, library and record name as the caller has them; the second class and the last word
// are kept for the caller.
KZ_API bool vm_RunApplication(ClassHandle window, WindowHost* host, HINSTANCE instance, const wchar_t* library,
                              const AppRecord* application, std::uint32_t flags, ClassHandle shown, UINT reserved);
// Ends the run at its next statement or message, past every catch, and closes its windows.
KZ_API void vm_RunRequestStop(WindowHost* host);
// True throughout a run, stops included. A null host is not busy.
KZ_API bool vm_WindowHostIsBusy(const WindowHost* host);
// A script is executing, or is stopped in the debugger.
KZ_API bool vm_IsRunning(const WindowHost* host);
// The timer procedure of every timer that a running application sets: the debugger knows the application's timers
// by it, and holds them while the application is stopped.
KZ_API void CALLBACK obTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
// False while an application is being torn down and after vm_ShellEnding.
KZ_API bool vm_CommandsAllowed();
KZ_API void vm_ShellEnding();

// The profiler writes a table of the routines (activity 1) and lines (activity 2) that ran.
// `timerKind`: 1 the clock, 2 the process's time, 3 the thread's time, else none.
KZ_API bool vm_ProfStart(RuntimeSession* session, const wchar_t* file, int timerKind);
KZ_API void vm_ProfEnableActivity(RuntimeSession* session, int activity);
KZ_API void vm_ProfDisableActivity(RuntimeSession* session, int activity);
KZ_API bool vm_ProfSetLabel(RuntimeSession* session, const wchar_t* label);
KZ_API bool vm_ProfFlush(RuntimeSession* session);
KZ_API void vm_ProfStop(RuntimeSession* session);

} // namespace kz
