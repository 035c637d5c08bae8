#pragma once

// The events and functions of classes: their prototypes and their stored texts.

#include "kz/runtime/types.h"

namespace kz {

enum class RoutineKind : int { Function = 0, Event = 1 };
enum class Passing : std::uint32_t { Value, Reference, VariableList, ReadOnly };

// A system event id ("kzm_...") by its position among all of them.
using EventId = std::uint16_t;
constexpr EventId kNoEventId = 0xFFFF;

// The texts belong to the session: only the array of records is freed.
struct ArgumentInfo {
    const wchar_t* name = nullptr;
    const wchar_t* typeName = nullptr;
    Passing passing = Passing::Value;
    bool isArray = false;
    const wchar_t* bounds = nullptr; // with its brackets; null when no array
};

struct ScriptInfo {
    int argumentCount = 0;
    const wchar_t* name = nullptr;       // null when the class has no such script
    const wchar_t* returnType = nullptr; // kVoidTypeName for none
    Access access = Access::Public;
    bool external = false; // a function of a prototypes section
    bool hidden = false;   // the create and destroy scripts
    EventId eventId = kNoEventId;
    RoutineKind kind = RoutineKind::Function;
    bool inherited = false; // declared by an ancestor, with or without code here
};

struct EventEntry {
    const wchar_t* name;
    const wchar_t* eventId; // empty when the event is not mapped
    ClassHandle declaringClass;
    ScriptIndex script;
};

struct EventDeclaration {
    const wchar_t* name = nullptr;
    const wchar_t* eventId = nullptr;        // when set, it gives the arguments and the return type
    const wchar_t* returnType = nullptr;     // null, empty or void: none
    const ArgumentInfo* arguments = nullptr; // a name may carry its array bounds
    int argumentCount = 0;
    bool external = false;
    const wchar_t* throws = nullptr; // class names joined by ","
};

enum class OverloadConflict : int { Same, PassingDiffers, ReturnTypeDiffers };

// Both list the inherited events too, after kFirstEventEntry entries that are no events.
KZ_API EventEntry* vm_ClassListEventEntries(RuntimeSession* session, ClassHandle type, int* count);
KZ_API ScriptIndex* vm_ClassListEvents(RuntimeSession* session, ClassHandle type, int* count);
// The class itself declares an event or holds code for one.
KZ_API bool vm_ClassHasEventEntries(RuntimeSession* session, ClassHandle type);
// Sorted by name. Without `withForeign`, system and external functions are left out; without
// `withInherited`, those that the class neither declares nor overrides.
KZ_API ScriptIndex* vm_ClassListFunctions(RuntimeSession* session, ClassHandle type, bool withForeign,
                                          bool withInherited, int* count);
// The class knows the script, with or without code.
KZ_API bool vm_ClassHasScript(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// The class itself holds a text for the script.
KZ_API bool vm_ScriptHasCode(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// The event to open first: of those for which the class holds code, the one stored last.
KZ_API bool vm_ClassHasDefaultEvent(RuntimeSession* session, ClassHandle type);
KZ_API ScriptIndex vm_ClassGetDefaultEvent(RuntimeSession* session, ClassHandle type);
// The class or an ancestor holds code for the event of that name ("open").
KZ_API bool vm_ClassEventScript(RuntimeSession* session, ClassHandle type, const wchar_t* event);
// An event by name; kNoScript when the class has none.
KZ_API ScriptIndex vm_ScriptFindByName(RuntimeSession* session, ClassHandle type, const wchar_t* event);
// A function of the class itself with that name and those argument types.
KZ_API bool vm_ClassFindFunction(RuntimeSession* session, ClassHandle type, const wchar_t* name,
                                 const wchar_t* returnType, const ArgumentInfo* arguments, int argumentCount,
                                 OverloadConflict* conflict, ScriptIndex* script);
// A global function by name (anything from "(" on is ignored); kNoScript when there is none.
KZ_API ScriptIndex vm_FunctionGetScript(RuntimeSession* session, const wchar_t* name, ClassHandle* functionClass);

// Both give the arguments, null when there are none. The outs of the second may be null.
KZ_API ArgumentInfo* vm_ScriptGetInfo(RuntimeSession* session, ClassHandle type, ScriptIndex script, ScriptInfo* info);
KZ_API ArgumentInfo* vm_ScriptGetSignature(RuntimeSession* session, ClassHandle type, ScriptIndex script, int* count,
                                           const wchar_t** returnType, Access* access);
KZ_API const wchar_t* vm_ScriptGetName(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// Hidden: not offered for pasting.
KZ_API const wchar_t* vm_ScriptGetNameAndHidden(RuntimeSession* session, ClassHandle type, ScriptIndex script,
                                                bool* hidden);
KZ_API RoutineKind vm_ScriptGetKind(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// Non-zero for an event that is declared "External".
KZ_API int vm_ScriptGetEventId(RuntimeSession* session, ClassHandle type, ScriptIndex script);
KZ_API ClassHandle* vm_ScriptGetThrows(RuntimeSession* session, ClassHandle type, ScriptIndex script, int* count);
// The class's text of an inherited event names other arguments than the ancestor now declares.
KZ_API bool vm_ScriptPrototypeChangedInAncestor(RuntimeSession* session, ClassHandle type, ScriptIndex script);

// The text that the class itself holds, from the header to the end line; null when it holds none.
// The first stays the runtime's until the script changes; the others are copies for vm_MemFree.
KZ_API const wchar_t* vm_ScriptGetSource(RuntimeSession* session, ClassHandle type, ScriptIndex script);
KZ_API wchar_t* vm_ScriptGetStoredText(RuntimeSession* session, ClassHandle type, ScriptIndex script);
KZ_API wchar_t* vm_ScriptGetFullText(RuntimeSession* session, ClassHandle type, ScriptIndex script);

// Store the text of an event, and of a function, whose prototype then follows the text's header.
KZ_API bool vm_ScriptSetSource(RuntimeSession* session, ClassHandle type, ScriptIndex script, const wchar_t* text);
KZ_API bool vm_ScriptSetFullText(RuntimeSession* session, ClassHandle type, ScriptIndex script, const wchar_t* text);
// Removes an event's text and keeps its declaration.
KZ_API void vm_ScriptClearSource(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// Removes the class's text of a function or event and, when it is the class's own, the declaration.
// The other scripts keep their indexes.
KZ_API bool vm_ScriptDelete(RuntimeSession* session, ClassHandle type, ScriptIndex script);
// The script that the last cmp_CompileScript declared or changed; kNoScript after a bad header.
KZ_API ScriptIndex vm_LastCompiledScript(RuntimeSession* session);

// These give kNoScript or false for a name that is taken or a declaration that cannot be read.
KZ_API ScriptIndex vm_EventDeclare(RuntimeSession* session, ClassHandle type, const EventDeclaration* event);
KZ_API ScriptIndex vm_EventDeclareWithSource(RuntimeSession* session, ClassHandle type, const EventDeclaration* event,
                                             const wchar_t* text);
// The event keeps its index, also under a new name.
KZ_API bool vm_EventUpdate(RuntimeSession* session, ClassHandle type, ScriptIndex script,
                           const EventDeclaration* event);

KZ_API int vm_EventIdCount(RuntimeSession* session);
// Null beyond the count.
KZ_API const wchar_t* vm_EventIdName(RuntimeSession* session, EventId id);
KZ_API EventId vm_EventIdFind(RuntimeSession* session, const wchar_t* name);
// Gives the number of arguments of an event id (which always returns long), and fills `argument`
// unless `index` is -1.
KZ_API int vm_EventIdGetArgument(RuntimeSession* session, EventId id, int index, ArgumentInfo* argument);
// The class's event that is mapped to the id; kNoScript when it has none.
KZ_API ScriptIndex vm_ClassMapEventId(RuntimeSession* session, ClassHandle type, EventId id);

} // namespace kz
