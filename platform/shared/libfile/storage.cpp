/*
 * Keeps a library consistent on disk: data and directory records are appended behind the current
 * commit, and a header copy names the new record only afterwards. Opening takes a byte-range lock,
 * finds where the library starts and picks the commit that everything else builds on. Reading the
 * directory follows the links from the newest record towards the oldest, then applies the records
 * in the opposite order. Publishing appends a record, flushes it, and replaces the two header
 * copies in turn. The locks last until the handle closes.
 */
#include "platform/shared/libfile/storage.h"

#include "support/bytes.h"
#include "support/program_file.h"

namespace kz::libfile {
namespace {

// Locks stand on bytes far beyond the end of any library.
constexpr DWORD kLockRegion = 0x4000;
// Writers exclude each other on one byte and readers share the other, so a reader can open the
// library while a writer holds it.
constexpr DWORD kWriterLock = 0;
constexpr DWORD kReadersLock = 1;
constexpr DWORD kLockWaitMs = 5000;
constexpr DWORD kLockPollMs = 5;

OVERLAPPED Position(uint64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

bool Seek(HANDLE file, uint64_t offset)
{
    LARGE_INTEGER position;
    position.QuadPart = offset;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
}

Commit MakeCommit(uint64_t generation, const Extent& directory)
{
    Commit commit{generation, directory};
    commit.checksum = commit.OwnChecksum();
    return commit;
}

LibStatus OpenFailure(LibMode mode)
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return LibStatus::NotFound;
    case ERROR_INVALID_NAME: return LibStatus::InvalidName;
    case ERROR_SHARING_VIOLATION: return LibStatus::Busy;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return mode == LibMode::Write ? LibStatus::ReadOnly : LibStatus::IoError;
    default: return LibStatus::IoError;
    }
}

} // namespace

LibStatus Storage::Open(const std::wstring& path, LibMode mode)
{
    const bool writes = mode == LibMode::Write;
    m_file = AdoptFile(CreateFileW(path.c_str(), GENERIC_READ | (writes ? GENERIC_WRITE : 0),
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!m_file)
        return OpenFailure(mode);
    // An administrator's rights may have opened it in spite of the attribute.
    if (BY_HANDLE_FILE_INFORMATION info{};
        writes && GetFileInformationByHandle(m_file.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return LibStatus::ReadOnly;

    const DWORD start = GetTickCount();
    while (!(writes ? Lock(kWriterLock, LOCKFILE_EXCLUSIVE_LOCK) : Lock(kReadersLock, 0))) {
        // Unsigned subtraction keeps the wait right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms.
        if (GetTickCount() - start > kLockWaitMs)
            return LibStatus::Busy;
        Sleep(kLockPollMs);
    }

    // Must come before the header is read. m_base is still 0 here, so the program test looks at
    // the start of the file itself.
    m_base = EndOfProgram();
    const auto commit = ReadAt(0, &m_header, sizeof m_header) ? m_header.Newest() : std::nullopt;
    if (!commit)
        return LibStatus::Damaged;
    m_commit = *commit;
    m_next = m_commit.directory.End();
    return LibStatus::Ok;
}

Storage::Version Storage::CurrentVersion() const
{
    // Not GetFileInformationByHandle: it also asks for the volume, which costs more than the rest of an open.
    LARGE_INTEGER size{};
    FILETIME written{};
    GetFileSizeEx(m_file.get(), &size);
    GetFileTime(m_file.get(), nullptr, nullptr, &written);
    return {m_commit, static_cast<uint64_t>(size.QuadPart),
            uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime};
}

LibStatus Storage::Read(const Extent& extent, char* bytes) const
{
    const bool sound = ReadAt(extent.offset, bytes, extent.size) && Checksum({bytes, extent.size}) == extent.checksum;
    return sound ? LibStatus::Ok : LibStatus::Damaged;
}

LibStatus Storage::ReadDirectory(Directory& directory) const
{
    std::vector<DirectoryRecord> chain = ReadChain(m_commit.directory);
    // The older copy of the commit names the record before, should the newest be beyond reading.
    if (const Commit& older = m_header.commits[m_header.commits[0] == m_commit ? 1 : 0];
        chain.empty() && older.checksum == older.OwnChecksum() && older.generation < m_commit.generation)
        chain = ReadChain(older.directory);
    if (chain.empty())
        return LibStatus::Damaged;
    // The chain runs from newest to oldest; applying it backwards lets later changes win.
    for (auto record = chain.rbegin(); record != chain.rend(); ++record)
        directory.Apply(*record);
    directory.damaged = m_damagedRecords;
    return LibStatus::Ok;
}

std::optional<DirectoryRecord> Storage::ReadRecord(const Extent& extent, uint64_t limit, Extent& previous) const
{
    previous = {};
    // Testing the offset by itself catches an End that wraps: an offset of 2^64 - 1 with size 16
    // ends at 15. The minimum size makes sure that the link copied below is there.
    if (extent.offset > limit || extent.End() > limit || extent.size < sizeof previous)
        return std::nullopt;
    std::string bytes(extent.size, 0);
    const bool sound = Read(extent, bytes.data()) == LibStatus::Ok;
    // Copied even when the checksum fails, because ReadChain can go on behind a damaged record if
    // this link proves sound.
    memcpy(&previous, bytes.data(), sizeof previous);
    auto record = sound ? DirectoryRecord::Read(bytes) : std::nullopt;
    const auto isMisplaced = [&](const auto& change) {
        return change.second && change.second->data.End() > extent.offset;
    };
    if (record && std::ranges::none_of(record->changes, isMisplaced))
        return record;
    return std::nullopt;
}

// Each record lies before the one that names it, and after the data that it lists. A damaged record loses only the
// changes it held: the chain goes on behind it when the link it starts with still matches the record it names.
std::vector<DirectoryRecord> Storage::ReadChain(const Extent& newest) const
{
    std::vector<DirectoryRecord> chain;
    m_damagedRecords = 0;
    uint64_t limit = CurrentVersion().size;
    for (Extent extent = newest, previous;; extent = previous) {
        if (auto record = ReadRecord(extent, limit, previous))
            chain.push_back(std::move(*record));
        else if (++m_damagedRecords, !IsLinkSound(previous, extent.offset))
            break;
        if (previous.size == 0)
            break;
        // The limit drops to the record just visited, so links cannot lead forwards or in a
        // circle, and the loop ends.
        limit = extent.offset;
    }
    return chain;
}

bool Storage::IsLinkSound(const Extent& link, uint64_t limit) const
{
    // The link may come from a damaged record, so its range is tested before a buffer of that size
    // is allocated.
    if (link.size == 0 || link.offset > limit || link.End() > limit || link.size > limit)
        return false;
    std::string bytes(link.size, 0);
    return Read(link, bytes.data()) == LibStatus::Ok;
}

std::optional<Extent> Storage::Append(std::string_view bytes)
{
    if (bytes.size() > INT32_MAX || !WriteAt(m_next, bytes.data(), bytes.size()))
        return std::nullopt;
    const Extent extent{m_next, static_cast<uint32_t>(bytes.size()), Checksum(bytes)};
    // Moves on only after a whole write, so a failed append is overwritten by the next one.
    m_next = extent.End();
    return extent;
}

bool Storage::Publish(const DirectoryRecord& record)
{
    const auto directory = Append(record.Write());
    // The record and the data appended before it must be on disk before a header copy names them.
    if (!directory || !FlushFileBuffers(m_file.get()))
        return false;

    const Commit commit = MakeCommit(m_commit.generation + 1, *directory);
    const auto writeCopy = [&](size_t index) {
        m_header.commits[index] = commit;
        return WriteAt(offsetof(Header, commits) + index * sizeof commit, &commit, sizeof commit);
    };
    // An interrupted commit leaves one copy behind. That one goes first, so that the good one outlives a failure.
    const size_t first = m_header.commits[0] == m_commit ? 1 : 0;
    // With generation 7 in both copies, copy 1 becomes 8 and is flushed while copy 0 still says 7.
    if (!writeCopy(first) || !FlushFileBuffers(m_file.get()))
        return false;
    m_commit = commit;
    // One flushed copy already names the new record, so failing to write the second does not undo
    // the commit.
    writeCopy(1 - first);
    return true;
}

void Storage::CutAfterCommit()
{
    // Seek takes a position in the file itself, so m_base is added here; ReadAt and WriteAt add it
    // on their own.
    if (Seek(m_file.get(), m_base + m_commit.directory.End()))
        SetEndOfFile(m_file.get());
}

bool Storage::TryExcludeReaders()
{
    // Tries once without waiting. It fails while a reader has the library open; once it holds, new
    // readers wait in Open and may get Busy.
    return Lock(kReadersLock, LOCKFILE_EXCLUSIVE_LOCK);
}

uint64_t Storage::EndOfProgram() const
{
    char start[4096];
    // Reads two bytes first, so that a plain library is not asked for 4096 bytes, which a small
    // one may not have.
    const bool isProgram = ReadAt(0, start, 2) && start[0] == 'M' && ReadAt(0, start, sizeof start);
    return isProgram ? ProgramSize({start, sizeof start}) : 0;
}

bool Storage::Lock(DWORD which, DWORD flags) const
{
    OVERLAPPED position = Position(uint64_t{kLockRegion} << 32 | which);
    return LockFileEx(m_file.get(), flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position);
}

bool Storage::ReadAt(uint64_t offset, void* bytes, size_t size) const
{
    // Under Wine, a read that carries its position waits for the server; a seek and a plain read do not.
    DWORD done = 0;
    return size == 0
           || (Seek(m_file.get(), m_base + offset)
               && ReadFile(m_file.get(), bytes, static_cast<DWORD>(size), &done, nullptr) && done == size);
}

bool Storage::WriteAt(uint64_t offset, const void* bytes, size_t size) const
{
    OVERLAPPED position = Position(m_base + offset);
    DWORD done = 0;
    return size == 0 || (WriteFile(m_file.get(), bytes, static_cast<DWORD>(size), &done, &position) && done == size);
}

std::string EmptyLibrary(const std::wstring& comment)
{
    const std::string directory = DirectoryRecord{{}, comment, {}}.Write();
    Header header;
    // Both copies name the same record, which lies directly behind the 80-byte header. Its
    // previous extent is empty, and that ends the chain.
    header.commits[0] = header.commits[1] =
        MakeCommit(1, {sizeof header, static_cast<uint32_t>(directory.size()), Checksum(directory)});
    ByteWriter writer;
    writer.Put(header);
    writer.PutBytes(directory);
    return writer.Bytes();
}

} // namespace kz::libfile
