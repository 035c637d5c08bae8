#pragma once

// Object libraries, the .kzl files (docs/library-files.md). An entry is "name.ext", ignoring case, with data, a
// comment and a time. support/library.h is the convenient way in.
//
// A program that Korvane has built carries a library behind its last section, and opens like one.
//
// What is done through a handle is one transaction: shr_LibClose commits it atomically, and the handle sees its own
// changes. A reader keeps seeing the state at which it opened. A second writer waits a few seconds and is then refused.

#include "kz/base.h"

namespace kz {

struct LibraryFile;
struct Heap;

enum class LibMode { Read = 1, Write = 3 };

enum class LibStatus {
    Ok = 0,
    IoError = -1,
    Exists = -2,
    NotFound = -3,
    Damaged = -4,
    ReadOnly = -5,
    Busy = -6,
    InvalidName = -10,
    NoEntry = -12,
};

// The texts stay the library's until the handle is changed or closed.
struct LibEntryInfo {
    const wchar_t* name;
    const wchar_t* comment;
    uint32_t time; // seconds since 1970
    uint32_t size;
    uint32_t checksum; // of the data
};

using LibEntryCallback = void (*)(const LibEntryInfo* entry, void* userData);

// An entry's directory record: its comment (cut to 255 characters), time, data size and name with extension. The name
// stays the library's as in LibEntryInfo.
struct LibDirRecord {
    wchar_t comment[256];
    uint32_t time; // seconds since 1970
    uint32_t size;
    const wchar_t* name;
};

using LibDirCallback = void (*)(const LibDirRecord* entry, void* userData);

// The heap that the path-based calls take is the caller's; nothing that they answer lives on it.
KZ_API LibStatus shr_LibCreate(Heap* heap, const wchar_t* path, const wchar_t* comment);
KZ_API LibStatus shr_LibDelete(Heap* heap, const wchar_t* path);
// Whether the library opens for reading: Ok, or why not. Never 1, which would hand the library to another manager.
KZ_API LibStatus shr_LibCheck(Heap* heap, const wchar_t* path);

// Null on failure. Opening is cheap: the directory of an unchanged library is not read again.
KZ_API LibraryFile* shr_LibOpen(const wchar_t* path, LibMode mode, LibStatus* status = nullptr);
// After a failed write nothing is committed, and the failure is returned here.
KZ_API LibStatus shr_LibClose(LibraryFile* library);
// Closes without committing.
KZ_API void shr_LibAbandon(LibraryFile* library);

KZ_API const wchar_t* shr_LibGetComment(LibraryFile* library);
KZ_API LibStatus shr_LibSetComment(LibraryFile* library, const wchar_t* comment);

// In the order of the names. The pattern is a regular expression of ^ $ . * [] and \, such as "^.*\.srw$"; null
// means all.
KZ_API LibStatus shr_LibDirEnum(LibraryFile* library, const wchar_t* pattern, LibEntryCallback callback,
                                void* userData);

// As shr_LibDirEnum, with directory records.
KZ_API LibStatus shr_LibDirEnumEx(LibraryFile* library, const wchar_t* pattern, LibDirCallback callback,
                                  void* userData);
KZ_API LibStatus shr_LibEntryGetDirInfo(LibraryFile* library, const wchar_t* name, LibDirRecord* record);

KZ_API LibStatus shr_LibEntryExists(LibraryFile* library, const wchar_t* name);
KZ_API LibStatus shr_LibEntryGetInfo(LibraryFile* library, const wchar_t* name, LibEntryInfo* info);

// Reads the whole entry; the size is the one that shr_LibEntryGetInfo gave.
KZ_API LibStatus shr_LibEntryRead(LibraryFile* library, const wchar_t* name, void* data, size_t size);
// Adds or replaces the entry. A null comment keeps the one it has.
KZ_API LibStatus shr_LibEntryWrite(LibraryFile* library, const wchar_t* name, const void* data, size_t size,
                                   const wchar_t* comment);
KZ_API LibStatus shr_LibEntryDelete(LibraryFile* library, const wchar_t* name);

// The revision that source control recorded for an entry, kept with it in the library and across new writes of it.
// An empty revision clears it; clearing answers NoEntry when the entry is absent or has no revision.
KZ_API LibStatus shr_LibEntrySetRevision(Heap* heap, const wchar_t* path, const wchar_t* name, const wchar_t* revision);
KZ_API LibStatus shr_LibEntryClearRevision(Heap* heap, const wchar_t* path, const wchar_t* name);

// 1 when the library at the path holds the entry, else 0 (also when it does not open).
KZ_API int shr_LibPathHasEntry(Heap* heap, const wchar_t* name, const wchar_t* path);

// Between two libraries by path, with its comment and time; the destination commits before the source lets the entry
// go. Onto its own library it stays where it is. NoEntry when the source does not hold it. Neither library may be
// open for writing meanwhile. The reserved word is not used.
KZ_API LibStatus shr_LibEntryCopy(Heap* heap, const wchar_t* name, int reserved, const wchar_t* fromPath,
                                  const wchar_t* toPath);
KZ_API LibStatus shr_LibEntryMove(Heap* heap, const wchar_t* name, int reserved, const wchar_t* fromPath,
                                  const wchar_t* toPath);

} // namespace kz
