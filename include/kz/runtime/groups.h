#pragma once

// Object groups: finding, opening, editing and saving the objects of the libraries.

#include "kz/runtime/types.h"

namespace kz {

enum class GroupMode : int { Read = 'R', Write = 'W' };

// `kind` is an objectkind. A null or empty library means the library list. An object whose source
// cannot be read is not found.
KZ_API GroupId vm_GroupFind(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind);
// Gives the object's main class. `group` may be null.
KZ_API ClassHandle vm_GroupLoad(RuntimeSession* session, const wchar_t* name, const wchar_t* library, GroupId* group,
                                TypeId kind);
// Finds a global function: its script index, or -1. `functionClass` may be null.
KZ_API int vm_GroupFindInLibrary(RuntimeSession* session, const wchar_t* name, const wchar_t* library,
                                 ClassHandle* functionClass);
// An empty group; it takes the place of a loaded one of that library, name and kind.
KZ_API GroupId vm_GroupCreate(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind);
// Both forget the group's content in the session. The library is not touched, and the handles of a
// stored object stay good: it is read again when next needed.
KZ_API void vm_GroupDestroy(RuntimeSession* session, GroupId group);
KZ_API void vm_GroupDrop(RuntimeSession* session, const wchar_t* library, const wchar_t* name, TypeId kind);

// A group has any number of readers and one editor; a second editor is refused.
KZ_API bool vm_GroupOpen(RuntimeSession* session, GroupId group, bool edit);
KZ_API void vm_GroupClose(RuntimeSession* session, GroupId group);
// Open at all, for reading or for editing.
KZ_API bool vm_GroupIsOpenForRead(RuntimeSession* session, GroupId group);
KZ_API bool vm_GroupIsOpenForWrite(RuntimeSession* session, GroupId group);
// The group or one of its descendants is open in that mode.
KZ_API bool vm_GroupIsOpenInMode(RuntimeSession* session, GroupId group, GroupMode mode);
// The group or one of its ancestors is open in that mode.
KZ_API bool vm_GroupIsOpenForModify(RuntimeSession* session, GroupId group, GroupMode mode);
KZ_API int vm_GroupCountInUse(RuntimeSession* session);

// Names are in lower case. Null for an unknown group.
KZ_API const wchar_t* vm_GroupGetName(RuntimeSession* session, GroupId group);
KZ_API const wchar_t* vm_GroupGetLibrary(RuntimeSession* session, GroupId group);
KZ_API bool vm_GroupRename(RuntimeSession* session, GroupId group, const wchar_t* name);
KZ_API bool vm_GroupSetLibrary(RuntimeSession* session, GroupId group, const wchar_t* library);

// Picks up changed libraries, and gives the group a class for every control or item that its
// ancestors have gained.
KZ_API void vm_GroupRefresh(RuntimeSession* session, GroupId group);
// The group's classes, the main class included, that are or descend from the system class `kind`.
KZ_API NamedClass* vm_GroupListClasses(RuntimeSession* session, GroupId group, TypeId kind, int* count);
// The classes inherited from controls or items that the ancestor no longer has.
KZ_API NamedClass* vm_GroupListOrphans(RuntimeSession* session, GroupId group, int* count);
KZ_API bool vm_LibraryEntryHasOrphans(RuntimeSession* session, const wchar_t* library, const wchar_t* entry);

// Writes the source entry and the compiled entry. A null comment keeps the stored one.
KZ_API bool vm_GroupSave(RuntimeSession* session, GroupId group, const wchar_t* library, const wchar_t* comment);
// Copies the group, in the session only, to another name and library. The copy's main class keeps
// its name until vm_ClassRename; vm_GroupSave stores it.
KZ_API bool vm_GroupSaveAs(RuntimeSession* session, GroupId group, const wchar_t* name, const wchar_t* library);
// Remembers the content of one group, until it is put back or discarded.
KZ_API void vm_GroupBackup(RuntimeSession* session, GroupId group);
KZ_API void vm_GroupBackupRestore(RuntimeSession* session);
KZ_API void vm_GroupBackupDiscard(RuntimeSession* session);
// The text that vm_GroupSave would store; free it with vm_MemFree.
KZ_API wchar_t* vm_GroupGetSource(RuntimeSession* session, GroupId group);

// The blocks of an object's source (docs/object-source.md). A null text clears a block. A text
// that is handed out is null for an absent block and stays valid until the block changes.

// The forward declarations, without the lines "forward" and "end forward".
KZ_API void vm_GroupSetScriptSource(RuntimeSession* session, GroupId group, const wchar_t* text);
// The type declaration of a class.
KZ_API void vm_GroupSetSource(RuntimeSession* session, ClassHandle type, const wchar_t* text);
KZ_API void vm_ClassSetCreateSource(RuntimeSession* session, ClassHandle type, const wchar_t* text);
KZ_API void vm_ClassSetDestroySource(RuntimeSession* session, ClassHandle type, const wchar_t* text);
// The instance variables.
KZ_API void vm_GroupSetSectionSource(RuntimeSession* session, ClassHandle type, const wchar_t* text);
KZ_API const wchar_t* vm_ClassGetInstanceVariablesText(RuntimeSession* session, ClassHandle type);
// The external functions; those of the application class are global.
KZ_API void vm_GroupSetPrototypesSource(RuntimeSession* session, ClassHandle type, const wchar_t* text);
KZ_API const wchar_t* vm_GroupGetPrototypesText(RuntimeSession* session, ClassHandle type);
KZ_API void vm_GroupSetSharedVariablesSource(RuntimeSession* session, GroupId group, const wchar_t* text);
KZ_API const wchar_t* vm_GroupGetSharedVariablesText(RuntimeSession* session, GroupId group);
KZ_API void vm_GroupSetGlobalVariablesSource(RuntimeSession* session, GroupId group, const wchar_t* text);
KZ_API const wchar_t* vm_GroupGetGlobalVariablesText(RuntimeSession* session, GroupId group);
KZ_API void vm_GroupSetNamespaceSource(RuntimeSession* session, GroupId group, const wchar_t* text);
KZ_API const wchar_t* vm_GroupGetNamespaceText(RuntimeSession* session, GroupId group);

} // namespace kz
