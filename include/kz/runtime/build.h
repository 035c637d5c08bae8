#pragma once

// Compiling library entries, their references, and packing compiled objects for delivery.

#include "kz/runtime/types.h"

namespace kz {

struct EntryLocation {
    const wchar_t* library;
    const wchar_t* entry;
};

struct ObjectReference {
    const wchar_t* name;
    const wchar_t* library;
    TypeId kind;
    bool isAncestor; // inherited from, or placed as a control
};

// `entry` is the name of the compiled entry ("w_main.win"). Messages go to the compiler session
// that was made over this session. The first checks only that the source can be read; the second
// compiles the source entry and, without errors, writes the compiled entry.
KZ_API bool vm_EntryCompileStage1(RuntimeSession* session, const wchar_t* library, const wchar_t* entry);
KZ_API bool vm_EntryRegenerate(RuntimeSession* session, const wchar_t* library, const wchar_t* entry);
// Either of the two for many entries, with one commit per library. It stops at the first that fails, and gives the
// number of those before it.
KZ_API int vm_EntryListCompile(RuntimeSession* session, const EntryLocation* entries, int count, bool stage1Only);

// The objects that an object's declarations and scripts name. `count` is -1 when it is not found.
KZ_API ObjectReference* vm_GetObjectReferences(RuntimeSession* session, const wchar_t* library, const wchar_t* name,
                                               TypeId kind, int* count);

// Writes a new library that holds the compiled entries (and binary parts) of the given libraries
// and no sources; of two objects of one name the first counts. Every object is compiled first: one
// that fails is a link error and nothing is written. Such a library runs like any other.
KZ_API bool vm_LinkLibraries(RuntimeSession* session, const wchar_t* const* libraries, int count,
                             const wchar_t* output);
// The errors of the last link, valid until vm_BuildEnd; null when there are none.
KZ_API const wchar_t* const* vm_GetLinkErrors(RuntimeSession* session, int* count);
KZ_API void vm_BuildEnd(RuntimeSession* session);

} // namespace kz
