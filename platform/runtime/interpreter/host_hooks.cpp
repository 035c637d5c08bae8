/*
 * Lets code outside the interpreter fire events, create and destroy objects and follow the open
 * windows of a session. Functions that run scripts do so inside the run's Guard and pass their
 * result out through a captured variable. The run's openWindows list is the shared state:
 * WindowOpened and WindowClosed change it, and PumpWhileOpen waits on it.
 */
#include "platform/runtime/interpreter/host_hooks.h"

#include "platform/runtime/interpreter/runtime.h"

namespace kz::vm {
namespace {

bool CanReceiveEvents(const Object& object)
{
    return object.session && !object.destroyed && !object.designTime && RuntimeOf(object.session).EventsRun();
}

// A missing slot or one without a body gives an empty Value, as does a call that yields no result.
// Callers check CanReceiveEvents first, because the session is used here unchecked.
Value Fire(Object& object, ScriptIndex script, std::span<Value> arguments)
{
    const Slot* slot = object.cls.Scripts().At(script);
    Value result;
    if (!slot || !slot->body)
        return result;
    Runtime& runtime = RuntimeOf(object.session);
    runtime.run.Guard([&] { result = runtime.interpreter.Invoke(object, script, arguments).value_or(Value()); });
    return result;
}

} // namespace

Session& SessionOf(RuntimeSession* session)
{
    return ModelOf(session);
}

WindowHost* RunningHost(Session& session)
{
    return RuntimeOf(&session).run.Host();
}

Object* ApplicationObject(Session& session)
{
    return RuntimeOf(&session).run.Application();
}

const std::vector<ObjectRef>& OpenWindows(Session& session)
{
    return RuntimeOf(&session).run.openWindows;
}

void WindowOpened(Session& session, Object& window)
{
    // Keeps one entry per window, however often it is reported as opened.
    if (std::ranges::count(OpenWindows(session), &window, &ObjectRef::Get) == 0)
        RuntimeOf(&session).run.openWindows.emplace_back(&window);
}

void WindowClosed(Session& session, Object& window)
{
    // The list may hold the last reference, so this one keeps the window alive until the erasing
    // is over.
    const ObjectRef keep(&window);
    std::erase_if(RuntimeOf(&session).run.openWindows, [&](const ObjectRef& open) { return open.Get() == &window; });
}

void PumpWhileOpen(Session& session, Object& window)
{
    // The window is only compared by address, and the wait ends once WindowClosed has removed it
    // from the list.
    RuntimeOf(&session).run.PumpWhile(
        [&] { return std::ranges::count(OpenWindows(session), &window, &ObjectRef::Get) > 0; });
}

Value FireEvent(Object& object, std::wstring_view event, std::span<Value> arguments)
{
    return CanReceiveEvents(object) ? Fire(object, object.cls.Scripts().FindEvent(event), arguments) : Value();
}

Value FireEventId(Object& object, std::wstring_view eventId, std::span<Value> arguments)
{
    const ObjectRef keep(&object);
    Value result;
    // The condition is tested before each script, since the one before may have destroyed the
    // object; `keep` holds its memory meanwhile. All scripts with the event id run, and the last
    // one's result is returned.
    for (ScriptIndex script = 0; CanReceiveEvents(object) && script < object.cls.Scripts().slots.size(); ++script) {
        const Slot* slot = object.cls.Scripts().At(script);
        if (slot && slot->body && EqualsNoCase(slot->prototype->eventId, eventId))
            result = Fire(object, script, arguments);
    }
    return result;
}

std::vector<int> ScriptedEventIds(Object& object)
{
    std::vector<int> ids;
    if (!object.session)
        return ids;
    for (const Slot& slot : object.cls.Scripts().slots) {
        // Only events with a script body count, and ids that the system does not know are left
        // out.
        const EventId id = slot.body ? object.session->System().IndexOfEventId(slot.prototype->eventId) : kNoEventId;
        if (id != kNoEventId)
            ids.push_back(id);
    }
    return ids;
}

ObjectRef CreateObject(Session& session, std::wstring_view className)
{
    Runtime& runtime = RuntimeOf(&session);
    Class* cls = runtime.FindClass(className, nullptr);
    if (!cls || cls->IsEnum())
        return nullptr;
    // Outside a run the object is made for design and no Guard is entered.
    if (!runtime.isRunning)
        return runtime.interpreter.InstantiateForDesign(*cls);
    ObjectRef object;
    runtime.run.Guard([&] { object = runtime.interpreter.Instantiate(*cls); });
    return object;
}

void DestroyObject(Object& object)
{
    // An object that cannot receive events is only invalidated, without going through the
    // interpreter.
    if (!CanReceiveEvents(object))
        return object.Invalidate();
    Runtime& runtime = RuntimeOf(object.session);
    runtime.run.Guard([&] { runtime.interpreter.Destroy(object); });
}

void RaiseError(Session& session, std::wstring text)
{
    // The error is left with the interpreter, and control returns to the caller, which must then
    // stop its own work.
    RuntimeOf(&session).interpreter.Raise(ErrorNumber::SystemFunction, std::move(text));
}

} // namespace kz::vm
