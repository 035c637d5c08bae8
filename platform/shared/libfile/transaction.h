#pragma once

#include "platform/shared/libfile/storage.h"

#include <functional>
#include <memory>

namespace kz {

// An open library: the state it was opened in, and the changes made since.
struct LibraryFile {
public:
    using Entry = libfile::Entry;
    using Visitor = std::function<void(const std::wstring& name, const Entry& entry)>;

    LibStatus Open(const std::wstring& path, LibMode mode);

    const std::wstring& Comment() const { return m_pending.comment; }
    LibStatus SetComment(std::wstring comment);

    bool Find(std::wstring_view name, const Visitor& visit) const;
    void ForEach(const Visitor& visit) const;
    LibStatus Read(const Entry& entry, char* bytes) const { return m_storage.Read(entry.data, bytes); }

    LibStatus Write(const std::wstring& name, std::string_view bytes, std::wstring comment, uint32_t time);
    LibStatus Delete(const std::wstring& name);
    // An empty revision clears the one recorded; NoEntry when the entry is absent or, for a clear, has none.
    LibStatus SetRevision(const std::wstring& name, std::wstring revision);
    LibStatus Commit();

private:
    bool RewriteLiveData();
    void ReclaimDeadSpace();

    std::wstring m_cacheKey;
    libfile::Storage m_storage;
    std::shared_ptr<libfile::Directory> m_directory;
    libfile::DirectoryRecord m_pending;
    bool m_writable = false;
    bool m_writeFailed = false;
};

} // namespace kz
