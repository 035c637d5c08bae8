/*
 * Turns the status output into a map from path to flags, and answers for a file or a folder from
 * that map. ParseStatus splits the output at its NULs and then reads the fields as records;
 * StatusOf relies on the map's sorted order to find a folder's files side by side.
 */
#include "platform/vcsclient/git/status_snapshot.h"

#include <vector>

namespace kz::vcs {
namespace {

uint32_t IndexFlag(char code)
{
    switch (code) {
    case 'A': return kIndexNew;
    case 'M':
    case 'T': return kIndexModified;
    case 'D': return kIndexDeleted;
    case 'R':
    case 'C': return kIndexRenamed | kIndexNew;
    default: return 0;
    }
}

uint32_t WorkingFlag(char code)
{
    switch (code) {
    case 'M':
    case 'T': return kWorkingModified;
    case 'D': return kWorkingDeleted;
    default: return 0;
    }
}

// These pairs are git's codes for an unmerged file. They must be tested before the single letters,
// which would read AA as a plain new file.
bool IsConflict(char index, char working)
{
    return index == 'U' || working == 'U' || (index == 'A' && working == 'A') || (index == 'D' && working == 'D');
}

} // namespace

StatusMap ParseStatus(std::string_view output)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\0', start);
        if (end == std::string_view::npos)
            end = output.size();
        fields.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    StatusMap map;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        if (field.size() < 4 || field[2] != ' ')
            continue;
        const char index = field[0], working = field[1];
        const std::string path(field.substr(3));
        // A rename or copy names its source in the next field; the source is gone from the working copy.
        if (index == 'R' || index == 'C') {
            // R  b.txt followed by a.txt gives a.txt 0x4 and b.txt 0x9. A copy leaves its source
            // unflagged, but that field is skipped too, or it would be read as a record.
            if (i + 1 < fields.size() && index == 'R')
                map[std::string(fields[i + 1])] |= kIndexDeleted;
            ++i;
        }
        if (index == '?' && working == '?')
            map[path] = kWorkingNew;
        else if (index == '!')
            continue;
        else if (IsConflict(index, working))
            map[path] = kConflicted;
        else
            map[path] |= IndexFlag(index) | WorkingFlag(working);
    }
    return map;
}

uint32_t StatusOf(const StatusMap& map, const std::string& path)
{
    if (const auto found = map.find(path); found != map.end())
        return found->second;
    // The slash keeps src from taking in src2/a.c, and the empty path takes in the whole map. With
    // src/a.c at 0x100 and src/b.c at 0x80, src gives 0x180.
    const std::string folder = path.empty() ? std::string() : path + "/";
    uint32_t flags = 0;
    for (auto item = map.lower_bound(folder); item != map.end() && item->first.starts_with(folder); ++item) {
        if (item->second & kConflicted)
            return kConflicted;
        flags |= item->second;
    }
    return flags;
}

} // namespace kz::vcs
