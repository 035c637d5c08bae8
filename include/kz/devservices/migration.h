#pragma once

// Libraries whose source entries are 8-bit text. A conversion writes a copy and never touches the library itself.

#include "kz/compiler/compiler.h"

namespace kz {

// One line pair of a conversion's report: the library, and an entry of it that held 8-bit text.
struct MigrationPair {
    const wchar_t* first;
    const wchar_t* second;
};

// Handed to each conversion zeroed: the libraries read, the copies written, the entries converted.
struct MigrationStatus {
    uint32_t libraries;
    uint32_t copies;
    uint32_t entries;
    uint32_t reserved[3];
};

// Where fListAnsiEntries hands each entry that holds 8-bit text.
struct AnsiEntryList {
    void (*callback)(const wchar_t* entry, void* userData);
    void* userData;
};

// Non-zero when the library could be read, and then the list's callback had each such entry. 0 as well when the
// list has no callback.
KZ_API int fListAnsiEntries(RuntimeSession* session, const wchar_t* library, const AnsiEntryList* result);

// Writes copies[i] for each library that has such entries. `failed` counts the libraries that could not be read or
// whose copy could not be written. Answers the report's pairs in one block for shr_Delete, with their number; null
// when there are none.
KZ_API MigrationPair* ConvertAsciiKzls(RuntimeSession* session, const wchar_t* const* libraries,
                                       const wchar_t* const* copies, int count, int reserved1, int reserved2,
                                       int* failed, MigrationStatus* status, int* pairCount);

// Writes a copy of every library, makes the copies the session's library list, and compiles them; the outcome
// (a RebuildOutcome) goes to `result`. The application's library, one of the copies, may be null.
KZ_API void ImportAsciiKzl(RuntimeSession* session, const wchar_t* const* libraries, const wchar_t* const* copies,
                           int count, const wchar_t* application, const wchar_t* applicationLibrary, int* result,
                           MigrationStatus* status);

} // namespace kz
