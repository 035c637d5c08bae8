/*
 * Starts, stops and queries runs on a window host, and passes profiler calls on to the session's
 * profiler. A host is created, initialised, used for runs one at a time through
 * vm_RunApplicationLibrary, and destroyed by its owner. Its `busy` count tells whether a run is
 * on. One flag for the whole process records that the shell is closing.
 */
#include "kz/runtime/run.h"
#include "platform/runtime/interpreter/runtime.h"

namespace kz {

using namespace vm;

namespace {

bool shellIsEnding = false;

} // namespace

WindowHost* vm_WindowHostCreate(RuntimeSession* session, Heap* heap)
{
    // A host can be made without a session and then has no trace options. The functions that start
    // a run do need the session.
    return new WindowHost{.session = session, .heap = heap, .traceOptions = session ? session->traceOptions : nullptr};
}

void vm_WindowHostInit(WindowHost* host, Heap* heap, HINSTANCE instance, UINT)
{
    host->heap = heap;
    host->instance = instance;
}

void vm_WindowHostDestroy(WindowHost* host)
{
    delete host;
}

bool vm_RuntimeStart(void*, void*, HINSTANCE, HINSTANCE, BOOL)
{
    // Clears what an earlier vm_ShellEnding left, so that commands are allowed again after a
    // restart in the same process.
    shellIsEnding = false;
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&classes);
}

bool vm_RunApplicationLibrary(WindowHost* host, const wchar_t* library, const wchar_t* application, HICON largeIcon,
                              HICON smallIcon, std::uint32_t flags)
{
    // The test for a busy host comes before vm_ApplicationSet, so a refused start leaves the
    // session's current application as it was.
    if (!host || host->busy > 0 || !vm_ApplicationSet(host->session, library, application))
        return false;
    // The guards are named so that they last until Run has returned; unnamed ones would end at
    // once.
    const ScopedValue large(host->largeIcon, largeIcon);
    const ScopedValue little(host->smallIcon, smallIcon);
    return RuntimeOf(host->session).run.Run(*host, nullptr, flags);
}

bool vm_RunApplication(ClassHandle window, WindowHost* host, HINSTANCE, const wchar_t*, const AppRecord*,
                       std::uint32_t flags, ClassHandle, UINT)
{
    if (!host)
        return false;
    Runtime& runtime = RuntimeOf(host->session);
    // Comes before the lookup, so that the handle is resolved in the model as it stands after
    // synchronizing.
    runtime.Synchronize();
    Class* cls = runtime.ClassOf(window);
    // A handle that is unknown or names something other than a window gives false without a run.
    return cls && cls->IsA(objectkind::Window) && runtime.run.Run(*host, cls, flags);
}

void vm_RunRequestStop(WindowHost* host)
{
    if (host)
        RuntimeOf(host->session).run.Halt(false);
}

bool vm_WindowHostIsBusy(const WindowHost* host)
{
    return host && host->busy > 0;
}

bool vm_IsRunning(const WindowHost* host)
{
    // Busy alone isn't enough: a host whose interpreter has no frames, with no script under way,
    // gives false. The first test also keeps a null host from being read.
    return vm_WindowHostIsBusy(host) && !RuntimeOf(host->session).interpreter.Frames().empty();
}

bool vm_CommandsAllowed()
{
    // Commands are refused from vm_ShellEnding until the next vm_RuntimeStart, and also while a
    // run is being torn down.
    return !shellIsEnding && !ApplicationRun::IsTearingDown();
}

void vm_ShellEnding()
{
    shellIsEnding = true;
}

bool vm_ProfStart(RuntimeSession* session, const wchar_t* file, int timerKind)
{
    return RuntimeOf(session).profiler.Start(OrEmpty(file), timerKind);
}

void vm_ProfEnableActivity(RuntimeSession* session, int activity)
{
    RuntimeOf(session).profiler.SetActivity(activity, true);
}

void vm_ProfDisableActivity(RuntimeSession* session, int activity)
{
    RuntimeOf(session).profiler.SetActivity(activity, false);
}

bool vm_ProfSetLabel(RuntimeSession* session, const wchar_t* label)
{
    return RuntimeOf(session).profiler.SetLabel(OrEmpty(label));
}

bool vm_ProfFlush(RuntimeSession* session)
{
    return RuntimeOf(session).profiler.Flush();
}

void vm_ProfStop(RuntimeSession* session)
{
    RuntimeOf(session).profiler.Stop();
}

} // namespace kz
