#pragma once

// The records of a library file (docs/library-files.md).

#include "support/text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kz::libfile {

uint32_t Checksum(std::string_view bytes);

// A run of bytes in the file.
struct Extent {
    uint64_t offset = 0;
    uint32_t size = 0;
    uint32_t checksum = 0;

    uint64_t End() const { return offset + size; }
    bool operator==(const Extent&) const = default;
};
static_assert(sizeof(Extent) == 16);

// Names the newest directory record, and with it one state of the library.
struct Commit {
    uint64_t generation = 0;
    Extent directory;
    uint32_t unused = 0;
    uint32_t checksum = 0;

    uint32_t OwnChecksum() const;
    bool operator==(const Commit&) const = default;
};
static_assert(sizeof(Commit) == 32);

struct Header {
    std::array<char, 16> signature{"Korvane lib 1\r\n"};
    // Twice, so that one is whole while the other is being written.
    Commit commits[2];

    std::optional<Commit> Newest() const;
};
static_assert(sizeof(Header) == 80);

struct Entry {
    std::wstring comment;
    uint32_t time = 0;
    Extent data;
    // The revision that source control recorded for the entry; empty when none is.
    std::wstring revision;
};

// Entries to add or replace; one without a value is deleted.
using Changes = std::map<std::wstring, std::optional<Entry>, LessNoCase>;

// What one commit changed. The oldest record of the chain has no previous one and lists every entry.
struct DirectoryRecord {
    Extent previous;
    std::wstring comment;
    Changes changes;

    std::string Write() const;
    static std::optional<DirectoryRecord> Read(std::string_view bytes);
};

// A library's state: its chain of records, applied in order.
struct Directory {
    std::wstring comment;
    std::map<std::wstring, Entry, LessNoCase> entries;
    size_t records = 0;
    // About what a file with no dead space would take.
    uint64_t liveBytes = 0;
    // Records that could not be read; the changes they held are lost, and the library is not to be written.
    size_t damaged = 0;

    void Apply(const DirectoryRecord& record);
    DirectoryRecord AsOneRecord() const;
};

} // namespace kz::libfile
