#include "platform/shared/libfile/name_pattern.h"
#include "platform/shared/libfile/transaction.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"

#include <ctime>

namespace kz {
namespace {

using Entry = LibraryFile::Entry;

LibStatus FindEntry(const LibraryFile* library, const wchar_t* name, Entry& found)
{
    if (!library)
        return LibStatus::IoError;
    const auto keep = [&](const std::wstring&, const Entry& entry) { found = entry; };
    return library->Find(OrEmpty(name), keep) ? LibStatus::Ok : LibStatus::NoEntry;
}

LibDirRecord DirRecord(const std::wstring& name, const Entry& entry)
{
    LibDirRecord record{{}, entry.time, entry.data.size, name.c_str()};
    entry.comment.copy(record.comment, std::size(record.comment) - 1);
    return record;
}

bool IsValidLibraryPath(const std::wstring& path)
{
    return !StemOf(path).empty() && path.find_first_of(L"<>\"|?*") == path.npos;
}

} // namespace

KZ_API LibStatus shr_LibCreate(Heap*, const wchar_t* path, const wchar_t* comment)
{
    if (!IsValidLibraryPath(OrEmpty(path)))
        return LibStatus::InvalidName;
    if (FileExists(path))
        return LibStatus::Exists;
    return SUCCEEDED(SaveFile(path, libfile::EmptyLibrary(OrEmpty(comment)))) ? LibStatus::Ok : LibStatus::IoError;
}

KZ_API LibStatus shr_LibDelete(Heap*, const wchar_t* path)
{
    // Only ever a library, whatever the path names.
    if (const LibStatus status = libfile::Storage().Open(OrEmpty(path), LibMode::Write); status != LibStatus::Ok)
        return status;
    return DeleteFileW(path) ? LibStatus::Ok : LibStatus::IoError;
}

KZ_API LibStatus shr_LibCheck(Heap*, const wchar_t* path)
{
    return LibraryFile().Open(OrEmpty(path), LibMode::Read);
}

KZ_API LibraryFile* shr_LibOpen(Heap*, const wchar_t* path, LibMode mode, LibStatus* status)
{
    auto library = std::make_unique<LibraryFile>();
    const LibStatus opened = library->Open(OrEmpty(path), mode);
    if (status)
        *status = opened;
    return opened == LibStatus::Ok ? library.release() : nullptr;
}

KZ_API LibStatus shr_LibClose(LibraryFile* library)
{
    return library ? std::unique_ptr<LibraryFile>(library)->Commit() : LibStatus::IoError;
}

KZ_API void shr_LibAbandon(LibraryFile* library)
{
    delete library;
}

KZ_API LibStatus shr_LibGetComment(LibraryFile* library, LibCommentRecord* comment)
{
    if (!library || !comment)
        return LibStatus::IoError;
    *comment = {{0, 0}, library->Comment().c_str()};
    return LibStatus::Ok;
}

KZ_API LibStatus shr_LibSetComment(LibraryFile* library, const LibCommentRecord* comment)
{
    if (!library || !comment)
        return LibStatus::IoError;
    return library->SetComment(OrEmpty(comment->text));
}

KZ_API LibStatus shr_LibDirEnum(LibraryFile* library, const wchar_t* pattern, LibEntryCallback callback, void* userData)
{
    if (!library || !callback)
        return LibStatus::IoError;
    const std::wstring_view wanted = OrEmpty(pattern);
    library->ForEach([=](const std::wstring& name, const Entry& entry) {
        if (libfile::MatchesPattern(name, wanted)) {
            const LibDirEntry record{entry.time, entry.data.size, name.c_str()};
            callback(&record, userData);
        }
    });
    return LibStatus::Ok;
}

KZ_API LibStatus shr_LibDirEnumEx(LibraryFile* library, const wchar_t* pattern, LibDirCallback callback, void* userData)
{
    if (!library || !callback)
        return LibStatus::IoError;
    const std::wstring_view wanted = OrEmpty(pattern);
    library->ForEach([=](const std::wstring& name, const Entry& entry) {
        if (libfile::MatchesPattern(name, wanted)) {
            const LibDirRecord record = DirRecord(name, entry);
            callback(&record, userData);
        }
    });
    return LibStatus::Ok;
}

KZ_API LibStatus shr_LibEntryGetDirInfo(LibraryFile* library, const wchar_t* name, LibDirRecord* record)
{
    if (!library || !record)
        return LibStatus::IoError;
    const auto describe = [record](const std::wstring& stored, const Entry& entry) {
        *record = DirRecord(stored, entry);
    };
    return library->Find(OrEmpty(name), describe) ? LibStatus::Ok : LibStatus::NoEntry;
}

KZ_API LibStatus shr_LibEntryExists(LibraryFile* library, const wchar_t* name)
{
    LibEntryInfo info;
    return shr_LibEntryGetInfo(library, name, &info);
}

KZ_API LibStatus shr_LibEntryGetInfo(LibraryFile* library, const wchar_t* name, LibEntryInfo* info)
{
    if (!library || !info)
        return LibStatus::IoError;
    const auto describe = [info](const std::wstring&, const Entry& entry) { *info = {entry.time, entry.data.size}; };
    return library->Find(OrEmpty(name), describe) ? LibStatus::Ok : LibStatus::NoEntry;
}

KZ_API LibStatus shr_LibEntryOpen(LibraryFile* library, const wchar_t* name, LibMode mode,
                                  const LibCommentRecord* comment)
{
    if (!library)
        return LibStatus::IoError;
    std::optional<std::wstring> text;
    if (comment)
        text = OrEmpty(comment->text);
    return library->OpenEntry(OrEmpty(name), mode, text);
}

KZ_API uint32_t shr_LibEntryRead(LibraryFile* library, void* data, uint32_t size)
{
    return library ? library->ReadEntry(static_cast<char*>(data), size) : 0;
}

KZ_API uint32_t shr_LibEntryWrite(LibraryFile* library, const void* data, uint32_t size)
{
    return library ? library->WriteEntry(static_cast<const char*>(data), size) : 0;
}

KZ_API LibStatus shr_LibEntryClose(LibraryFile* library)
{
    return library ? library->CloseEntry() : LibStatus::IoError;
}

KZ_API LibStatus shr_LibEntryDelete(LibraryFile* library, const wchar_t* name)
{
    return library ? library->Delete(OrEmpty(name)) : LibStatus::IoError;
}

namespace {

// Copies the entry with its comment and time between two open libraries.
LibStatus CopyEntry(const LibraryFile& from, const wchar_t* name, LibraryFile& to)
{
    Entry entry;
    LibStatus status = FindEntry(&from, name, entry);
    std::string bytes(entry.data.size, 0);
    if (status == LibStatus::Ok)
        status = from.Read(entry, bytes.data());
    return status == LibStatus::Ok ? to.Write(name, bytes, entry.comment, entry.time) : status;
}

enum class Transfer { Copy, Move };

// The destination commits before a move deletes from the source.
LibStatus TransferEntry(Transfer transfer, const wchar_t* name, const wchar_t* fromPath, const wchar_t* toPath)
{
    const bool inPlace = IsSamePath(FullPath(OrEmpty(fromPath)), FullPath(OrEmpty(toPath)));
    const bool move = transfer == Transfer::Move;
    LibraryFile from;
    LibStatus status = from.Open(OrEmpty(fromPath), move && !inPlace ? LibMode::Write : LibMode::Read);
    Entry entry;
    if (status != LibStatus::Ok || inPlace)
        return status == LibStatus::Ok ? FindEntry(&from, name, entry) : status;
    LibraryFile to;
    status = to.Open(OrEmpty(toPath), LibMode::Write);
    if (status == LibStatus::Ok)
        status = CopyEntry(from, name, to);
    if (status == LibStatus::Ok)
        status = to.Commit();
    if (status != LibStatus::Ok || !move)
        return status;
    status = from.Delete(OrEmpty(name));
    return status == LibStatus::Ok ? from.Commit() : status;
}

} // namespace

KZ_API int shr_LibPathHasEntry(Heap*, const wchar_t* name, const wchar_t* path)
{
    LibraryFile library;
    return library.Open(OrEmpty(path), LibMode::Read) == LibStatus::Ok
           && library.Find(OrEmpty(name), [](auto&, auto&) {});
}

KZ_API LibStatus shr_LibEntryCopy(Heap*, const wchar_t* name, int, const wchar_t* fromPath, const wchar_t* toPath)
{
    return TransferEntry(Transfer::Copy, name, fromPath, toPath);
}

KZ_API LibStatus shr_LibEntryMove(Heap*, const wchar_t* name, int, const wchar_t* fromPath, const wchar_t* toPath)
{
    return TransferEntry(Transfer::Move, name, fromPath, toPath);
}

namespace {

LibStatus ChangeRevision(const wchar_t* path, const wchar_t* name, const wchar_t* revision)
{
    LibraryFile library;
    LibStatus status = library.Open(OrEmpty(path), LibMode::Write);
    if (status == LibStatus::Ok)
        status = library.SetRevision(OrEmpty(name), OrEmpty(revision));
    return status == LibStatus::Ok ? library.Commit() : status;
}

} // namespace

KZ_API LibStatus shr_LibEntrySetRevision(Heap*, const wchar_t* path, const wchar_t* name, const wchar_t* revision)
{
    return ChangeRevision(path, name, revision);
}

KZ_API LibStatus shr_LibEntryClearRevision(Heap*, const wchar_t* path, const wchar_t* name)
{
    return ChangeRevision(path, name, nullptr);
}

KZ_API int shr_ExeAddResources(RuntimeContext*, int, const wchar_t* output, const wchar_t* list)
{
    const std::wstring listPath(Trim(OrEmpty(list)));
    if (listPath.empty())
        return 0;
    std::wstring names;
    if (FAILED(LoadTextFile(listPath, names)))
        return static_cast<int>(LibStatus::IoError);
    Library library(OrEmpty(output), LibMode::Write);
    for (const std::wstring& line : SplitLines(names)) {
        const std::wstring name(Trim(line));
        if (name.empty())
            continue;
        std::string bytes;
        if (FAILED(LoadFile(MakeAbsolute(name, FolderOf(FullPath(listPath))), bytes)))
            return static_cast<int>(LibStatus::IoError);
        if (const LibStatus status = library.Write(name, bytes); status != LibStatus::Ok)
            return static_cast<int>(status);
    }
    return static_cast<int>(library.Commit());
}

} // namespace kz
