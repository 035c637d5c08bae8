#pragma once

#include "platform/shared/libfile/storage.h"

#include <functional>
#include <memory>
#include <optional>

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

    // The one entry open through the handle. Reading takes the whole data at once; writing gathers it, and closing
    // the entry writes it (with the comment given, or else the entry's own).
    LibStatus OpenEntry(const std::wstring& name, LibMode mode, const std::optional<std::wstring>& comment);
    uint32_t ReadEntry(char* bytes, uint32_t size);
    uint32_t WriteEntry(const char* bytes, uint32_t size);
    LibStatus CloseEntry();

    // Closes an entry left open first.
    LibStatus Commit();

private:
    struct OpenedEntry {
        std::wstring name;
        bool writing = false;
        std::string bytes;
        size_t position = 0;
        std::optional<std::wstring> comment;
    };

    bool RewriteLiveData();
    void ReclaimDeadSpace();

    std::wstring m_cacheKey;
    libfile::Storage m_storage;
    std::shared_ptr<libfile::Directory> m_directory;
    libfile::DirectoryRecord m_pending;
    bool m_writable = false;
    bool m_writeFailed = false;
    std::optional<OpenedEntry> m_entry;
};

} // namespace kz
