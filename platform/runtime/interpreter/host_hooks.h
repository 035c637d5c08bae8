#pragma once

// Where the interpreter and the window host meet.

#include "kz/runtime/form_run.h"
#include "kz/runtime/run.h"
#include "platform/runtime/model/object.h"
#include "platform/runtime/model/system_table.h"

namespace kz::vm {

// What the system classes and the window host supply.

// Must hold kRootClass, the objectkind classes, "throwable" (with `string Text`), "runtimeerror"
// (with `integer Number; integer Line; string ObjectName; string Class; string RoutineName`),
// "dividebyzeroerror" and "nullobjecterror". The application class has `string AppName` and the
// events `open ( string commandline )`, `close ( )` and `systemerror ( )`. The interpreter adds
// kSystemFunctionsClass, and ClassName, GetParent, TriggerEvent and PostEvent to the root.
const SystemTable& SystemClassTable();
// Shows a new window instance as Open does.
bool OpenWindow(Session& session, Object& window);
// Shows it as a sheet of a host's frame, subclassed by the host's procedure; gives the window, or null.
HWND OpenHostedWindow(Session& session, Object& window, const FormRunRecord& host);
// Accelerators and dialog keys of the application's windows; true when the message is used up.
bool TranslateApplicationMessage(Session& session, MSG& message);
// The run ends: destroys its windows and timers. No script runs any more.
void CloseAllWindows(Session& session);

// What the interpreter supplies.

Session& SessionOf(RuntimeSession* session);
// The host of the current run, else null.
WindowHost* RunningHost(Session& session);
Object* ApplicationObject(Session& session);

// The run lasts while a window is open. The list keeps the instances alive.
void WindowOpened(Session& session, Object& window);
void WindowClosed(Session& session, Object& window);
const std::vector<ObjectRef>& OpenWindows(Session& session);
// Pumps messages until the window is closed or the run ends: for response windows.
void PumpWhileOpen(Session& session, Object& window);

// Runs the event's script and gives its result: null without a script, at design time and when the
// run is ending. An exception that no script catches is reported here. Missing arguments get their
// type's default; `ref` arguments are written back.
Value FireEvent(Object& object, std::wstring_view event, std::span<Value> arguments = {});
// The same for every event of the object, system or user event, that is mapped to the event id.
Value FireEventId(Object& object, std::wstring_view eventId, std::span<Value> arguments = {});
// The positions, in SystemTable::eventIds, of the ids for which the object has a script.
std::vector<int> ScriptedEventIds(Object& object);

// As the statements `create using` and `destroy`. Null when the class is unknown or its script fails.
ObjectRef CreateObject(Session& session, std::wstring_view className);
void DestroyObject(Object& object);
// From a system function: throws a runtime error at the calling statement once the function returns.
void RaiseError(Session& session, std::wstring text);

} // namespace kz::vm
