#pragma once

#include "kz/shared/library_file.h"
#include "support/handles.h"
#include "support/text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

struct LibraryEntry {
    std::wstring name;
    std::wstring comment;
    uint32_t time = 0;
    uint32_t size = 0;
};

// An open object library. Changes are lost unless Commit is called. When opening failed, every operation gives that
// failure.
class Library {
public:
    Library(const std::wstring& path, LibMode mode, Heap* heap = nullptr)
        : m_file(shr_LibOpen(heap, path.c_str(), mode, &m_status))
    {
    }

    explicit operator bool() const { return m_file != nullptr; }
    LibStatus Status() const { return m_status; }
    LibraryFile* Get() const { return m_file.get(); }

    std::vector<LibraryEntry> Entries(const wchar_t* pattern = nullptr) const;
    bool Has(const std::wstring& name) const;
    LibStatus Find(const std::wstring& name, LibraryEntry& entry) const;

    LibStatus Read(const std::wstring& name, std::string& bytes) const;
    // Source is stored as UTF-16LE, with or without a terminator.
    LibStatus ReadSource(const std::wstring& name, std::wstring& source) const;
    // The CRC-32 of the entry's data; 0 when it cannot be read.
    LibStatus Checksum(const std::wstring& name, uint32_t& checksum) const;

    // A null comment keeps the entry's own.
    LibStatus Write(const std::wstring& name, std::string_view bytes, const wchar_t* comment = nullptr);
    LibStatus WriteSource(const std::wstring& name, std::wstring_view source, const wchar_t* comment = nullptr);
    LibStatus Delete(const std::wstring& name);

    // Makes all changes at once, and closes the library.
    [[nodiscard]] LibStatus Commit();

private:
    LibStatus ReadInto(const std::wstring& name, const std::function<char*(uint32_t size)>& room) const;

    LibStatus m_status = LibStatus::Ok;
    Unique<LibraryFile*, shr_LibAbandon> m_file;
};

// Such as "The library is read-only."
const wchar_t* DescribeLibStatus(LibStatus status);

// The paths of a list that is separated, or ended, by ";".
inline std::vector<std::wstring> SplitLibraryList(std::wstring_view list)
{
    std::vector<std::wstring> paths;
    for (const std::wstring& part : Split(list, L';')) {
        if (!Trim(part).empty())
            paths.emplace_back(Trim(part));
    }
    return paths;
}

} // namespace kz
