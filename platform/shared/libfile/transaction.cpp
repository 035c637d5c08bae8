/*
 * Gathers changes to a library in memory and turns them into one commit. Open takes the stored
 * directory from a process-wide cache or reads it; entry data is appended to the file at once,
 * while names, comments, deletions and revisions wait in m_pending, which lookups consult first.
 * Commit applies the pending record to the directory and publishes it, folding a long chain into
 * one record and reclaiming dead space when there is enough of it. Open libraries can share a
 * directory, so a shared one is copied before it is changed.
 */
#include "platform/shared/libfile/transaction.h"

#include "platform/shared/caches.h"
#include "support/path.h"

#include <ctime>
#include <mutex>

namespace kz {
namespace {

using namespace libfile;

constexpr size_t kShortChain = 64;
constexpr uint64_t kToleratedDeadBytes = 64 * 1024;

// The directories last seen, so that opening a library does not cost more the more it holds.
class DirectoryCache {
public:
    std::shared_ptr<Directory> Find(const std::wstring& key, const Storage::Version& version)
    {
        const std::lock_guard lock(m_lock);
        const auto found = m_known.find(key);
        // A path has one slot, and a directory stored for another version counts as absent, so the
        // caller reads it again.
        return found != m_known.end() && found->second.first == version ? found->second.second : nullptr;
    }

    void Put(const std::wstring& key, const Storage::Version& version, std::shared_ptr<Directory> directory)
    {
        const std::lock_guard lock(m_lock);
        m_known[key] = {version, std::move(directory)};
    }

    void Clear()
    {
        const std::lock_guard lock(m_lock);
        m_known.clear();
    }

private:
    std::mutex m_lock;
    std::map<std::wstring, std::pair<Storage::Version, std::shared_ptr<Directory>>> m_known;
} g_directories;

} // namespace

void ForgetLibraryDirectories()
{
    g_directories.Clear();
}

LibStatus LibraryFile::Open(const std::wstring& path, LibMode mode)
{
    if (const LibStatus status = m_storage.Open(path, mode); status != LibStatus::Ok)
        return status;

    // Lower-cased and made full, so that different spellings of a path share one slot.
    m_cacheKey = ToLower(FullPath(path));
    const Storage::Version version = m_storage.CurrentVersion();
    m_directory = g_directories.Find(m_cacheKey, version);
    if (!m_directory) {
        m_directory = std::make_shared<Directory>();
        if (const LibStatus status = m_storage.ReadDirectory(*m_directory); status != LibStatus::Ok)
            return status;
        g_directories.Put(m_cacheKey, version, m_directory);
    }
    // Writing would build on a directory that misses what its damaged records held.
    if (mode == LibMode::Write && m_directory->damaged > 0)
        return LibStatus::Damaged;
    m_writable = mode == LibMode::Write;
    // Naming the current directory as the previous one makes this record the next link of the
    // chain.
    m_pending = {m_storage.Current().directory, m_directory->comment, {}};
    return LibStatus::Ok;
}

LibStatus LibraryFile::SetComment(std::wstring comment)
{
    if (!m_writable)
        return LibStatus::ReadOnly;
    m_pending.comment = std::move(comment);
    return LibStatus::Ok;
}

bool LibraryFile::Find(std::wstring_view name, const Visitor& visit) const
{
    // A pending change without a value is a deletion and hides the stored entry.
    if (const auto changed = m_pending.changes.find(name); changed != m_pending.changes.end()) {
        if (changed->second)
            visit(changed->first, *changed->second);
        return changed->second.has_value();
    }
    const auto stored = m_directory->entries.find(name);
    if (stored != m_directory->entries.end())
        visit(stored->first, stored->second);
    return stored != m_directory->entries.end();
}

void LibraryFile::ForEach(const Visitor& visit) const
{
    auto directory = m_directory;
    if (!m_pending.changes.empty()) {
        // Merged into a copy, because m_directory may be shared and must stay as it was opened
        // until Commit.
        directory = std::make_shared<Directory>(*m_directory);
        directory->Apply(m_pending);
    }
    for (const auto& [name, entry] : directory->entries)
        visit(name, entry);
}

LibStatus LibraryFile::Write(const std::wstring& name, std::string_view bytes, std::wstring comment, uint32_t time)
{
    if (!m_writable)
        return LibStatus::ReadOnly;
    // The data reaches the file now, but no directory lists it until Commit. A failure is
    // remembered and makes Commit refuse.
    const auto data = m_storage.Append(bytes);
    if (!data) {
        m_writeFailed = true;
        return LibStatus::IoError;
    }
    // The entry's new data keeps the revision that source control recorded for it.
    std::wstring revision;
    Find(name, [&](auto&, const Entry& entry) { revision = entry.revision; });
    m_pending.changes[name] = Entry{std::move(comment), time, *data, std::move(revision)};
    return LibStatus::Ok;
}

LibStatus LibraryFile::Delete(const std::wstring& name)
{
    if (!m_writable)
        return LibStatus::ReadOnly;
    if (!Find(name, [](auto&, auto&) {}))
        return LibStatus::NoEntry;
    // The key stays, without a value: erasing it would bring the stored entry back into view.
    m_pending.changes[name].reset();
    return LibStatus::Ok;
}

LibStatus LibraryFile::SetRevision(const std::wstring& name, std::wstring revision)
{
    if (!m_writable)
        return LibStatus::ReadOnly;
    std::optional<Entry> found;
    Find(name, [&](auto&, const Entry& entry) { found = entry; });
    if (!found || (revision.empty() && found->revision.empty()))
        return LibStatus::NoEntry;
    found->revision = std::move(revision);
    // The copied entry still points at the same data, so none of it is written again.
    m_pending.changes[name] = std::move(*found);
    return LibStatus::Ok;
}

LibStatus LibraryFile::OpenEntry(const std::wstring& name, LibMode mode, const std::optional<std::wstring>& comment)
{
    if (m_entry)
        return LibStatus::Busy;
    OpenedEntry opened{name, mode == LibMode::Write, {}, 0, comment};
    if (opened.writing) {
        if (!m_writable)
            return LibStatus::ReadOnly;
        if (name.empty())
            return LibStatus::InvalidName;
    } else {
        std::optional<Entry> found;
        Find(name, [&](auto&, const Entry& entry) { found = entry; });
        if (!found)
            return LibStatus::NoEntry;
        opened.bytes.resize(found->data.size);
        if (const LibStatus status = Read(*found, opened.bytes.data()); status != LibStatus::Ok)
            return status;
    }
    // Set last, so a failed open leaves the handle free for another.
    m_entry = std::move(opened);
    return LibStatus::Ok;
}

uint32_t LibraryFile::ReadEntry(char* bytes, uint32_t size)
{
    if (!m_entry || m_entry->writing || !bytes)
        return 0;
    // Ten bytes read eight at a time come as 8, 2 and then 0.
    const size_t moved = std::min<size_t>(size, m_entry->bytes.size() - m_entry->position);
    std::copy_n(m_entry->bytes.data() + m_entry->position, moved, bytes);
    m_entry->position += moved;
    return static_cast<uint32_t>(moved);
}

uint32_t LibraryFile::WriteEntry(const char* bytes, uint32_t size)
{
    if (!m_entry || !m_entry->writing || (!bytes && size > 0))
        return 0;
    m_entry->bytes.append(bytes, size);
    return size;
}

LibStatus LibraryFile::CloseEntry()
{
    if (!m_entry)
        return LibStatus::IoError;
    OpenedEntry closed = std::move(*m_entry);
    // Released before the write, so a failure there does not keep the entry open.
    m_entry.reset();
    if (!closed.writing)
        return LibStatus::Ok;
    std::wstring comment;
    // A comment that was given wins even when it is empty; otherwise the entry's present one is
    // kept.
    if (closed.comment)
        comment = std::move(*closed.comment);
    else
        Find(closed.name, [&](auto&, const Entry& entry) { comment = entry.comment; });
    return Write(closed.name, closed.bytes, std::move(comment), static_cast<uint32_t>(time(nullptr)));
}

LibStatus LibraryFile::Commit()
{
    // A failed write in here is not lost: it sets m_writeFailed, which is tested next.
    if (m_entry)
        CloseEntry();
    if (m_writeFailed)
        return LibStatus::IoError;
    if (m_pending.changes.empty() && m_pending.comment == m_directory->comment)
        return LibStatus::Ok;

    // Readers keep the directory that they opened; when there are none it is changed in place.
    g_directories.Put(m_cacheKey, {}, nullptr);
    // The cache has just let go of its reference, so a count above one means that somebody else
    // still uses the directory. Were the cache still holding it, a copy would be made without
    // need.
    if (m_directory.use_count() > 1)
        m_directory = std::make_shared<Directory>(*m_directory);
    m_directory->Apply(m_pending);

    // With 100 entries a count of 65 records triggers the folding, with 1000 entries a count of
    // 501.
    if (m_directory->records > std::max(kShortChain, m_directory->entries.size() / 2)) {
        m_pending = m_directory->AsOneRecord();
        m_directory->records = 1;
    }
    if (!m_storage.Publish(m_pending))
        return LibStatus::IoError;

    ReclaimDeadSpace();
    // Stored after the reclaim, since that can alter the commit, the size and the write time that
    // make up the version.
    g_directories.Put(m_cacheKey, m_storage.CurrentVersion(), m_directory);
    return LibStatus::Ok;
}

bool LibraryFile::RewriteLiveData()
{
    DirectoryRecord record = m_directory->AsOneRecord();
    std::string bytes;
    for (auto& [name, entry] : record.changes) {
        bytes.resize(entry->data.size);
        const auto moved = Read(*entry, bytes.data()) == LibStatus::Ok ? m_storage.Append(bytes) : std::nullopt;
        if (!moved)
            return false;
        entry->data = *moved;
    }
    // Until this succeeds the earlier commit still names the earlier data, so the return above
    // loses nothing.
    if (!m_storage.Publish(record))
        return false;
    m_directory = std::make_shared<Directory>();
    m_directory->Apply(record);
    return true;
}

// The live data moves behind the end and then to the front, so the file holds a whole commit at every moment.
void LibraryFile::ReclaimDeadSpace()
{
    const uint64_t needed = m_directory->liveBytes + m_directory->comment.size() * sizeof(wchar_t);
    // For 100 KiB of live data the commit must end at 264 KiB or later. The copy made first starts
    // behind that point, so moving the data to the front afterwards does not run into it.
    if (m_storage.Current().directory.End() < 2 * needed + kToleratedDeadBytes || !m_storage.TryExcludeReaders())
        return;
    if (!RewriteLiveData())
        return;
    // The commit now lies at the end and no reader is left, so the front may be overwritten.
    m_storage.MoveTo(sizeof(Header));
    if (RewriteLiveData())
        m_storage.CutAfterCommit();
}

} // namespace kz
