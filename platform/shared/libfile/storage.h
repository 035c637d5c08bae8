#pragma once

#include "kz/shared/library_file.h"
#include "platform/shared/libfile/format.h"
#include "support/handles.h"

namespace kz::libfile {

// A library's open file: locks, checksummed reads, and the writes that make a commit atomic.
class Storage {
public:
    // What tells one state of the file from another without reading its directory.
    struct Version {
        Commit commit;
        uint64_t size = 0;
        uint64_t writeTime = 0;
        bool operator==(const Version&) const = default;
    };

    LibStatus Open(const std::wstring& path, LibMode mode);

    const Commit& Current() const { return m_commit; }
    Version CurrentVersion() const;

    LibStatus Read(const Extent& extent, char* bytes) const;
    LibStatus ReadDirectory(Directory& directory) const;

    // Writes go one after the other, from the end of the current commit or from where MoveTo says.
    std::optional<Extent> Append(std::string_view bytes);
    void MoveTo(uint64_t offset) { m_next = offset; }
    // Appends the record and makes it the library's state.
    bool Publish(const DirectoryRecord& record);
    void CutAfterCommit();

    // Bytes of earlier commits may be overwritten only while no reader is there. Lasts until the file is closed.
    bool TryExcludeReaders();

private:
    std::optional<DirectoryRecord> ReadRecord(const Extent& extent, uint64_t limit, Extent& previous) const;
    std::vector<DirectoryRecord> ReadChain(const Extent& newest) const;
    bool IsLinkSound(const Extent& link, uint64_t limit) const;
    uint64_t EndOfProgram() const;
    bool Lock(DWORD which, DWORD flags) const;
    bool ReadAt(uint64_t offset, void* bytes, size_t size) const;
    bool WriteAt(uint64_t offset, const void* bytes, size_t size) const;

    UniqueHandle m_file;
    // Where the library starts: at 0, or behind the program that carries it. All other offsets count from here.
    uint64_t m_base = 0;
    Header m_header;
    Commit m_commit;
    uint64_t m_next = 0;
    mutable size_t m_damagedRecords = 0;
};

// The bytes of a library without entries.
std::string EmptyLibrary(const std::wstring& comment);

} // namespace kz::libfile
