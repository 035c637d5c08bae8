#pragma once

// Libraries whose source entries are 8-bit text. A conversion writes a copy and never touches the library itself.

#include "kz/compiler/compiler.h"

namespace kz {

using EntryNameCallback = void (*)(const wchar_t* library, const wchar_t* entry, void* userData);

// False when the library cannot be read.
KZ_API bool fListAnsiEntries(const wchar_t* library, EntryNameCallback callback, void* userData);

// Writes copies[i] for each library that has such entries, and reports them. False when one cannot be read or written.
KZ_API bool ConvertAsciiKzls(const wchar_t* const* libraries, const wchar_t* const* copies, int count,
                             EntryNameCallback callback, void* userData);

// Writes a copy of every library, makes the copies the session's library list, and compiles them. The application's
// library, one of the copies, may be null.
KZ_API RebuildOutcome ImportAsciiKzl(RuntimeSession* session, const wchar_t* const* libraries,
                                     const wchar_t* const* copies, int count, const wchar_t* application,
                                     const wchar_t* applicationLibrary);

} // namespace kz
