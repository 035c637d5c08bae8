#pragma once

// Classes, types and their variables.

#include "kz/runtime/types.h"

namespace kz {

struct IKZ_PropertySet;

struct EnumValueInfo {
    const wchar_t* name; // without the "!"
    std::int32_t value;
};

enum class VariableConflict : int { None, Global, Shared, Property };

// A class of a group by name; the group's own name gives its main class.
KZ_API ClassHandle vm_ClassFind(RuntimeSession* session, GroupId group, const wchar_t* name);
// A system class, or the main class of an object of the library list. `group` may be null.
KZ_API ClassHandle vm_ClassFindGlobal(RuntimeSession* session, const wchar_t* name, GroupId* group);
KZ_API ClassHandle vm_ClassFindOfKind(RuntimeSession* session, const wchar_t* name, TypeId kind);
// Any type: built-in, enumerated or class. kNoClass when unknown. `isEnum` may be null.
KZ_API ClassHandle vm_TypeFind(RuntimeSession* session, const wchar_t* name, bool* isEnum);
// The same, with the classes of a group (or kNoGroup) looked at first.
KZ_API ClassHandle vm_TypeFindByName(RuntimeSession* session, GroupId scope, const wchar_t* name);
// The one handle by which a type is known; kNoClass when it names nothing.
KZ_API ClassHandle vm_TypeResolve(RuntimeSession* session, ClassHandle type);
KZ_API bool vm_TypeIsEnum(RuntimeSession* session, ClassHandle type);
KZ_API const wchar_t* vm_TypeGetName(RuntimeSession* session, GroupId group, TypeId type);
KZ_API EnumValueInfo* vm_EnumListValues(RuntimeSession* session, ClassHandle type, int* count);
KZ_API bool vm_IsSystemClassName(RuntimeSession* session, const wchar_t* name);
// The help topics of the system functions and classes, in the order of the help file's table: each function name
// (alphabetical) as "Name_func", then "name_func_syn1" ... for its further signatures; each class (alphabetical) as
// "name_control" for what stands on a window, else "name_object", then "name_properties", "name_events" and
// "name_functions" where it has its own; then the parts of a Ravelin object as "ravelin_part". Stays valid.
KZ_API const wchar_t* const* vm_SystemHelpTopics(int* count);

// A group's first class is its main class; `enclosing` is the index of the class that holds a
// further one (kNoType: the main class). A nested class may take the name of one that waits in the
// undo history: the name then means the newer class. Creating a structure again empties it.
KZ_API ClassHandle vm_ClassCreate(RuntimeSession* session, GroupId group, const wchar_t* name, TypeId kind,
                                  TypeId enclosing);
// A main class also gets a nested class for every control or item of its ancestor.
KZ_API ClassHandle vm_ClassCreateInherited(RuntimeSession* session, GroupId group, const wchar_t* name,
                                           ClassHandle ancestor, TypeId enclosing);
KZ_API bool vm_ClassRename(RuntimeSession* session, ClassHandle type, const wchar_t* name);
KZ_API bool vm_ClassDelete(RuntimeSession* session, ClassHandle type);
// Deletes the class only when vm_GroupListOrphans lists it.
KZ_API bool vm_ClassDeleteOrphan(RuntimeSession* session, ClassHandle type);
// The ancestors have controls or items for which the class's group has no class yet.
KZ_API bool vm_ClassNeedsUpdate(RuntimeSession* session, ClassHandle type);
KZ_API void vm_ClassUpdate(RuntimeSession* session, ClassHandle type);

// Lower case; works for every type. Null when the handle names nothing.
KZ_API const wchar_t* vm_ClassGetName(RuntimeSession* session, ClassHandle type);
// For a nested class "object`class", else the name.
KZ_API const wchar_t* vm_ClassGetFullName(RuntimeSession* session, ClassHandle type);
// The nearest system class; kNoType when there is none.
KZ_API TypeId vm_ClassGetType(RuntimeSession* session, ClassHandle type);
KZ_API ClassHandle vm_ClassGetAncestor(RuntimeSession* session, ClassHandle type);
// The enclosing class.
KZ_API ClassHandle vm_ClassGetParent(RuntimeSession* session, ClassHandle type);
// The user object from which a nested class (a control, tab page or non-visual object) was made,
// here or in an ancestor; kNoClass for one made from a system class, and for main classes.
KZ_API ClassHandle vm_ClassGetInheritedFrom(RuntimeSession* session, ClassHandle type);
// A main class: it descends from a user-defined class. A nested class: it was taken over from the
// object's ancestor, whose class of that name is then its vm_ClassGetAncestor.
KZ_API bool vm_ClassIsInherited(RuntimeSession* session, ClassHandle type);
// A nested class that is declared here and descends from a user-defined class.
KZ_API bool vm_ClassIsInheritedControl(RuntimeSession* session, ClassHandle type);
KZ_API bool vm_ClassIsAutoInstantiate(RuntimeSession* session, ClassHandle type);
// Also true for the class itself.
KZ_API bool vm_ClassIsDescendant(RuntimeSession* session, ClassHandle ancestor, ClassHandle type);
KZ_API bool vm_ClassEquals(RuntimeSession* session, ClassHandle first, ClassHandle second);
// Puts the descriptors of the class, its ancestors' included, into the set.
KZ_API void vm_ClassFillProperties(RuntimeSession* session, ClassHandle type, IKZ_PropertySet* properties);

// All fields in field order, the inherited ones first. The records carry no values.
KZ_API tagVariableInfo* vm_ClassListVariables(RuntimeSession* session, ClassHandle type, int* count);
// Only the variables of the class's own instance variables section.
KZ_API tagVariableInfo* vm_ClassGetVariableDecls(RuntimeSession* session, ClassHandle type, int* count);
// The shared or global variables that a group declares, with their values during a stop. The
// variable that bears the object's own name is left out.
KZ_API tagVariableInfo* vm_ScopeListVariables(RuntimeSession* session, GroupId group, bool shared, bool global,
                                              int* count);
// The same, only the variables of one type (datatype::Cursor, datatype::DbProc, ...).
KZ_API tagVariableInfo* vm_ScopeListByKind(RuntimeSession* session, GroupId group, bool shared, bool global,
                                           TypeId kind, int* count);
// The global variables of one type that the groups of the session declare, each name once.
KZ_API tagVariableInfo* vm_GlobalListByKind(RuntimeSession* session, TypeId kind, int* count);
// Puts the descriptors of a listed variable (a structure member's "comment") into the set.
KZ_API void vm_VariableFillProperties(RuntimeSession* session, ClassHandle type, const tagVariableInfo* variable,
                                      IKZ_PropertySet* properties);
// "[]", "[3]" or "[0 to 2, 4]"; empty when the variable is no array. Free it with vm_MemFree.
KZ_API wchar_t* vm_VariableBoundsText(RuntimeSession* session, const tagVariableInfo* variable);
// What an argument of that name would hide in the scripts of the class.
KZ_API VariableConflict vm_FindVariableConflict(RuntimeSession* session, ClassHandle type, const wchar_t* name,
                                                bool globalsOnly);

} // namespace kz
