#pragma once

// The state of every changed file of a working copy, from one run of the status command. Files that are not listed
// are unchanged, ignored or absent.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kz::vcs {

// The flags of one file, as the status entry point reports them.
enum GitStatusFlag : uint32_t {
    kIndexNew = 0x1,
    kIndexModified = 0x2,
    kIndexDeleted = 0x4,
    kIndexRenamed = 0x8,
    kWorkingNew = 0x80,
    kWorkingModified = 0x100,
    kWorkingDeleted = 0x200,
    kUnreadable = 0x1000,
    kConflicted = 0x8000,
};

// Keys are paths relative to the working copy's root, with forward slashes.
using StatusMap = std::map<std::string, uint32_t>;

// Reads the NUL-separated short form of the status command. A conflicted file is reported as conflicted alone.
StatusMap ParseStatus(std::string_view output);

// The flags of a file, or of a folder as the union of the files below it (a conflict below it makes it conflicted
// alone). Absent from the map: 0.
uint32_t StatusOf(const StatusMap& map, const std::string& path);

} // namespace kz::vcs
