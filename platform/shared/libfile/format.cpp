#include "platform/shared/libfile/format.h"

#include "support/bytes.h"
#include "support/checksum.h"

namespace kz::libfile {
namespace {

// What follows an entry's name: nothing (deleted), the entry, or the entry and its recorded revision. Entries without
// a revision are written as before revisions were kept.
enum EntryTag : uint8_t { kDeleted = 0, kPlain = 1, kWithRevision = 2 };

uint64_t Footprint(const std::wstring& name, const Entry& entry)
{
    constexpr size_t kFixedFields = 29;
    return entry.data.size + (name.size() + entry.comment.size() + entry.revision.size()) * sizeof(wchar_t)
           + kFixedFields;
}

} // namespace

uint32_t Checksum(std::string_view bytes)
{
    return Crc32(bytes);
}

uint32_t Commit::OwnChecksum() const
{
    return Checksum({reinterpret_cast<const char*>(this), offsetof(Commit, checksum)});
}

std::optional<Commit> Header::Newest() const
{
    std::optional<Commit> newest;
    for (const Commit& commit : commits) {
        if (commit.checksum == commit.OwnChecksum() && (!newest || commit.generation > newest->generation))
            newest = commit;
    }
    return signature == Header().signature ? newest : std::nullopt;
}

std::string DirectoryRecord::Write() const
{
    ByteWriter writer;
    writer.Put(previous);
    writer.PutText(comment);
    for (const auto& [name, entry] : changes) {
        writer.PutText(name);
        writer.Put<uint8_t>(!entry ? kDeleted : entry->revision.empty() ? kPlain : kWithRevision);
        if (entry) {
            writer.PutText(entry->comment);
            writer.Put(entry->time);
            writer.Put(entry->data);
            if (!entry->revision.empty())
                writer.PutText(entry->revision);
        }
    }
    return writer.Bytes();
}

std::optional<DirectoryRecord> DirectoryRecord::Read(std::string_view bytes)
{
    ByteReader reader(bytes);
    DirectoryRecord record{reader.Get<Extent>(), reader.GetText(), {}};
    while (reader.Remaining() > 0) {
        auto& change = record.changes.emplace_hint(record.changes.end(), reader.GetText(), std::nullopt)->second;
        const auto tag = reader.Get<uint8_t>();
        if (tag > kWithRevision)
            return std::nullopt;
        if (tag != kDeleted)
            change = Entry{reader.GetText(), reader.Get<uint32_t>(), reader.Get<Extent>(), {}};
        if (tag == kWithRevision)
            change->revision = reader.GetText();
    }
    return reader.Failed() ? std::nullopt : std::optional(std::move(record));
}

void Directory::Apply(const DirectoryRecord& record)
{
    comment = record.comment;
    ++records;
    for (const auto& [name, entry] : record.changes) {
        auto place = entries.lower_bound(name);
        if (place != entries.end() && EqualsNoCase(place->first, name)) {
            liveBytes -= Footprint(place->first, place->second);
            place = entries.erase(place);
        }
        if (entry) {
            entries.emplace_hint(place, name, *entry);
            liveBytes += Footprint(name, *entry);
        }
    }
}

DirectoryRecord Directory::AsOneRecord() const
{
    return {{}, comment, Changes(entries.begin(), entries.end())};
}

} // namespace kz::libfile
