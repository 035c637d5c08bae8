#pragma once

// Object libraries, the .kzl files (docs/library-files.md). An entry is "name.ext", ignoring case, with data, a
// comment and a time. support/library.h is the convenient way in.
//
// A program that Korvane has built carries a library behind its last section, and opens like one.
//
// What is done through a handle is one transaction: shr_LibClose commits it atomically, and the handle sees its own
// changes. A reader keeps seeing the state at which it opened. A second writer waits a few seconds and is then refused.
// Texts that a call hands out stay the library's until the handle is changed or closed.

#include "kz/base.h"

namespace kz {

struct LibraryFile;
struct Heap;
struct RuntimeContext;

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

// A comment as it crosses: two words, 0 when a comment is set, then the text.
struct LibCommentRecord {
    uint32_t reserved[2];
    const wchar_t* text;
};

// An entry's time and data size.
struct LibEntryInfo {
    uint32_t time; // seconds since 1970
    uint32_t size;
};

// What shr_LibDirEnum hands over for an entry: its time, data size and name with extension.
struct LibDirEntry {
    uint32_t time; // seconds since 1970
    uint32_t size;
    const wchar_t* name;
};

using LibEntryCallback = void (*)(const LibDirEntry* entry, void* userData);

// An entry's directory record: its comment (cut to 255 characters), time, data size and name with extension.
struct LibDirRecord {
    wchar_t comment[256];
    uint32_t time; // seconds since 1970
    uint32_t size;
    const wchar_t* name;
};

using LibDirCallback = void (*)(const LibDirRecord* entry, void* userData);

// The heap that the calls take is the caller's; nothing that they answer lives on it.
KZ_API LibStatus shr_LibCreate(Heap* heap, const wchar_t* path, const wchar_t* comment);
KZ_API LibStatus shr_LibDelete(Heap* heap, const wchar_t* path);
// Whether the library opens for reading: Ok, or why not. Never 1, which would hand the library to another manager.
KZ_API LibStatus shr_LibCheck(Heap* heap, const wchar_t* path);

// Null on failure, and then the reason in the status when one is given (callers that want none pass 0). Opening is
// cheap: the directory of an unchanged library is not read again.
KZ_API LibraryFile* shr_LibOpen(Heap* heap, const wchar_t* path, LibMode mode, LibStatus* status);
// Commits, after closing an entry left open. After a failed write nothing is committed, and the failure is returned
// here.
KZ_API LibStatus shr_LibClose(LibraryFile* library);
// Closes without committing.
KZ_API void shr_LibAbandon(LibraryFile* library);

KZ_API LibStatus shr_LibGetComment(LibraryFile* library, LibCommentRecord* comment);
KZ_API LibStatus shr_LibSetComment(LibraryFile* library, const LibCommentRecord* comment);

// In the order of the names. The pattern is a regular expression of ^ $ . * [] and \, such as "^.*\.srw$"; null
// means all.
KZ_API LibStatus shr_LibDirEnum(LibraryFile* library, const wchar_t* pattern, LibEntryCallback callback,
                                void* userData);
// As shr_LibDirEnum, with directory records.
KZ_API LibStatus shr_LibDirEnumEx(LibraryFile* library, const wchar_t* pattern, LibDirCallback callback,
                                  void* userData);
KZ_API LibStatus shr_LibEntryGetDirInfo(LibraryFile* library, const wchar_t* name, LibDirRecord* record);
KZ_API LibStatus shr_LibEntryGetInfo(LibraryFile* library, const wchar_t* name, LibEntryInfo* info);
KZ_API LibStatus shr_LibEntryExists(LibraryFile* library, const wchar_t* name);

// One entry is open at a time per handle. Opening for reading takes the whole data, so damage shows here; opening
// for writing starts the data anew, and the entry holds what was written once it is closed. A null comment record
// keeps the entry's own comment.
KZ_API LibStatus shr_LibEntryOpen(LibraryFile* library, const wchar_t* name, LibMode mode,
                                  const LibCommentRecord* comment);
// The bytes moved: fewer than asked at the end of the data, and for a write that failed.
KZ_API uint32_t shr_LibEntryRead(LibraryFile* library, void* data, uint32_t size);
KZ_API uint32_t shr_LibEntryWrite(LibraryFile* library, const void* data, uint32_t size);
KZ_API LibStatus shr_LibEntryClose(LibraryFile* library);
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

// Packs the files that a list names, a line each (blank lines aside), into a library or a built program that opens as
// one, each under the name by which the list gives it; a relative name is found from the list's folder. 0 when all
// went in, or when no list is given; else nothing is packed and the answer is the failure. The caller's context block
// may be null; the reserved word is not used.
KZ_API int shr_ExeAddResources(RuntimeContext* context, int reserved, const wchar_t* output, const wchar_t* list);

} // namespace kz
