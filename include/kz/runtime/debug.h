#pragma once

// The interpreter's debugging interface: breakpoints, frames, symbols and values at a stop.
//
// Line 1 of a script starts right after its header's ";", or after ";call super::event;".

#include "kz/runtime/types.h"

namespace kz {

enum class Resume : int { End = -2, Continue = -1, Run = 0, StepIn = 1, StepOver = 2, StepOut = 3, RunToLine = 4 };

enum class StopKind : std::int32_t {
    Breakpoint = 0,
    Watch = 1,
    Thrown = 0x7ffffffd,
    Step = 0x7ffffffe,
    RunTo = 0x7fffffff,
};

// Why the application stopped. For a line stop it is the record that vm_SetBreakpoint returned,
// whose condition (the caller's text) and pass count may be changed in place.
struct tagBreakHit {
    int line = 0;
    int watchId = 0;
    StopKind kind = StopKind::Breakpoint;
    const wchar_t* condition = nullptr;
    int passCount = 0; // stops from the Nth pass on that meets the condition
};
using tagVmBreakpoint = tagBreakHit;

struct DebugCallbacks {
    // Blocks for the time of the stop; it may pump messages and call everything below.
    Resume (*onBreak)(tagBreakHit* hit, void* debugger);
    // The watched variable no longer exists.
    void (*onWatchDropped)(int watchId, void* debugger);
};

struct tagFrameInfo {
    ClassHandle type; // the class that holds the script's text
    ScriptIndex script;
    int line;
};

constexpr int kMaxDimensions = 16;

struct ArrayBound {
    std::int32_t lower;
    std::int32_t upper;
};

struct tagArrayBounds {
    int dimensions;
    int elementCount;
    ArrayBound bounds[kMaxDimensions];
};

// A session has one debugger; it may register before or during a run.
KZ_API void vm_DebugRegister(RuntimeSession* session, const DebugCallbacks* callbacks, void* debugger);
// Does nothing when another debugger has registered since.
KZ_API void vm_DebugUnregister(RuntimeSession* session, void* debugger);
KZ_API void vm_DebugSetBreakState(RuntimeSession* session, bool stopped);

KZ_API bool vm_IsBreakableLine(RuntimeSession* session, ClassHandle type, ScriptIndex script, int line);
// The first breakable line from `line` on, or -1.
KZ_API int vm_NextBreakableLine(RuntimeSession* session, ClassHandle type, ScriptIndex script, int line);
// Makes the innermost frame go on at a breakable line.
KZ_API bool vm_SetNextLine(RuntimeSession* session, int line);
// Sets or clears a line stop. Null when the line is not breakable, and after clearing.
KZ_API tagVmBreakpoint* vm_SetBreakpoint(RuntimeSession* session, bool on, ClassHandle type, ScriptIndex script,
                                         int line, int passCount, const wchar_t* condition);
// Stops whenever the simple variable or element changes. Gives the watch id, or 0.
KZ_API int vm_WatchAdd(RuntimeSession* session, const tagVariableInfo* variable);
KZ_API void vm_WatchRemove(RuntimeSession* session, int watchId);

// The frame under the cursor, which every stop puts on the innermost frame. Locals, the current
// object, writes and evaluation follow the cursor; resuming does not.
KZ_API tagFrameInfo* vm_FrameGetInfo(RuntimeSession* session);
KZ_API bool vm_FrameUp(RuntimeSession* session, int frames);
KZ_API bool vm_FrameDown(RuntimeSession* session, int frames);

// Single records for vm_MemFree, null when there is no such variable.
KZ_API tagVariableInfo* vm_FindLocalVariable(RuntimeSession* session, const wchar_t* name);
KZ_API tagVariableInfo* vm_FindSharedVariable(RuntimeSession* session, GroupId group, const wchar_t* name);
KZ_API tagVariableInfo* vm_FindGlobalVariable(RuntimeSession* session, const wchar_t* name);
// "this" or "parent".
KZ_API tagVariableInfo* vm_FindSpecialVariable(RuntimeSession* session, const wchar_t* name);
KZ_API tagVariableInfo* vm_ListLocalVariables(RuntimeSession* session, int* count);
// The fields with the values that the object's window shows now.
KZ_API tagVariableInfo* vm_ObjectGetFields(RuntimeSession* session, RuntimeObject* object, int* count);
KZ_API tagVariableInfo* vm_ListOpenWindows(RuntimeSession* session, int* count);
KZ_API tagVariableInfo* vm_ListOpenMenus(RuntimeSession* session, int* count);
// Gives a group's shared and global variables their initial values, unless they have them.
KZ_API void vm_GroupPrepare(RuntimeSession* session, GroupId group);
// The groups whose main class has instances in the run, and those instances, oldest first.
KZ_API GroupId* vm_ListInstantiatedGroups(RuntimeSession* session, int* count);
KZ_API RuntimeObject** vm_ListInstances(RuntimeSession* session, GroupId group, int* count);
// Keeps the object until the stop ends.
KZ_API void vm_ObjectKeep(RuntimeSession* session, RuntimeObject* object);

KZ_API bool vm_ArrayGetInfo(RuntimeSession* session, const tagValueCell* array, tagArrayBounds* bounds);
// The element `number` (from 1, the first dimension varying fastest).
KZ_API tagValueCell vm_ArrayGetValue(RuntimeSession* session, RuntimeArray* array, int number);
// The element number (from 0) of the subscripts; -1 when they do not fit the bounds.
// A new array of that element type (a built-in type, or a class); `bounds` null gives one that grows. Inside an
// external call it lives until the call ends unless it is stored, else until the session ends.
KZ_API RuntimeArray* vm_ArrayCreate(RuntimeSession* session, ClassHandle elementType, const tagArrayBounds* bounds);
// Stores the value, converted, at the element `index` (from 0); a growing array grows to hold it.
KZ_API bool vm_ArrayElementAt(RuntimeSession* session, RuntimeArray* array, int index, const tagValueCell* value);
KZ_API int vm_ArrayFlatIndex(const tagArrayBounds* bounds, const std::int32_t* subscripts, int count);
// The value of a field of the object as it is now: an indirect field's getter is called, which is done only while
// the application is stopped. A value that could not be read is of no type (Void) and not null.
KZ_API tagValueCell vm_ObjectGetVariable(RuntimeSession* session, RuntimeObject* object,
                                         const tagVariableInfo* variable);
// A valid object reference.
KZ_API bool vm_ValueIsObject(const tagValueCell* value);

// Whom vm_MethodFind calls: the object, of that class.
struct tagCallTarget {
    ClassHandle type;
    RuntimeObject* object = nullptr;
    void* reserved1 = nullptr;
    void* reserved2 = nullptr;
};
// Finds the function of the target's class with that name that takes `count` arguments, which it is given converted
// to its parameters. `deferred` leaves the call to vm_MethodInvoke; else the call is made at once and its result is
// dropped. False when there is no such function, or the call failed. Only a stopped application, or the resident
// application of an instance (vm_AppInstanceCreate), is called.
KZ_API bool vm_MethodFind(RuntimeSession* session, const wchar_t* name, const tagCallTarget* target,
                          const tagValueCell* arguments, int count, int reserved, bool deferred);
// Makes the call that vm_MethodFind left. False when there is none or it failed.
KZ_API bool vm_MethodInvoke(RuntimeSession* session, tagValueCell* result);

// False for objects, arrays, blobs and values that could not be read. The text is cut to the buffer. Only an
// enumerated value needs the session.
KZ_API bool vm_ValueToText(RuntimeSession* session, const tagValueCell* value, wchar_t* buffer, int capacity);
// Reads a number, date or time of the given type; false when the text is none.
KZ_API bool vm_ValueFromText(const wchar_t* text, TypeId type, tagValueCell* value);
// Compiles and evaluates an expression in the selected frame; no stop happens meanwhile.
KZ_API bool vm_EvaluateExpression(RuntimeSession* session, const wchar_t* text, tagValueCell* value);

// Writes convert the value to the variable's type; false when that cannot be done.
KZ_API bool vm_SetLocalVariable(RuntimeSession* session, int id, const tagValueCell* value);
KZ_API bool vm_SetGroupVariable(RuntimeSession* session, GroupId group, int id, const tagValueCell* value);
KZ_API bool vm_SetObjectField(RuntimeSession* session, RuntimeObject* object, int id, const tagValueCell* value);
KZ_API bool vm_SetLocalArrayElement(RuntimeSession* session, int id, int number, const tagValueCell* value);
KZ_API bool vm_SetGroupArrayElement(RuntimeSession* session, GroupId group, int id, int number,
                                    const tagValueCell* value);
KZ_API bool vm_SetObjectArrayElement(RuntimeSession* session, RuntimeObject* object, int id, int number,
                                     const tagValueCell* value);
// Makes the object's window show a field that was written.
KZ_API void vm_ObjectFieldChanged(RuntimeSession* session, RuntimeObject* object, int id);

} // namespace kz
