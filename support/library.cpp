#include "support/library.h"

#include "support/checksum.h"
#include "support/encoding.h"

namespace kz {
namespace {

LibraryEntry ToEntry(const LibDirRecord& record)
{
    return {record.name, record.comment, record.time, record.size};
}

} // namespace

std::vector<LibraryEntry> Library::Entries(const wchar_t* pattern) const
{
    std::vector<LibraryEntry> entries;
    const auto add = [](const LibDirRecord* record, void* list) {
        static_cast<std::vector<LibraryEntry>*>(list)->push_back(ToEntry(*record));
    };
    shr_LibDirEnumEx(Get(), pattern, add, &entries);
    return entries;
}

bool Library::Has(const std::wstring& name) const
{
    return shr_LibEntryExists(Get(), name.c_str()) == LibStatus::Ok;
}

LibStatus Library::Find(const std::wstring& name, LibraryEntry& entry) const
{
    LibDirRecord record{};
    const LibStatus status = m_file ? shr_LibEntryGetDirInfo(Get(), name.c_str(), &record) : m_status;
    if (status == LibStatus::Ok)
        entry = ToEntry(record);
    return status;
}

// The entry's whole data, through its one open entry; the room is sized by the entry's information.
LibStatus Library::ReadInto(const std::wstring& name, const std::function<char*(uint32_t size)>& room) const
{
    if (!m_file)
        return m_status;
    if (const LibStatus status = shr_LibEntryOpen(Get(), name.c_str(), LibMode::Read, nullptr); status != LibStatus::Ok)
        return status;
    LibEntryInfo info{};
    LibStatus status = shr_LibEntryGetInfo(Get(), name.c_str(), &info);
    if (status == LibStatus::Ok && shr_LibEntryRead(Get(), room(info.size), info.size) != info.size)
        status = LibStatus::IoError;
    shr_LibEntryClose(Get());
    return status;
}

LibStatus Library::Read(const std::wstring& name, std::string& bytes) const
{
    return ReadInto(name, [&](uint32_t size) {
        bytes.resize(size);
        return bytes.data();
    });
}

// A source is stored as UTF-16LE, which is how the text is held, so it is read straight into the text's own room;
// an odd last byte is no character and is dropped. A caller that reads one source after another into the same
// text keeps reusing that room.
LibStatus Library::ReadSource(const std::wstring& name, std::wstring& source) const
{
    uint32_t bytes = 0;
    const LibStatus status = ReadInto(name, [&](uint32_t size) {
        bytes = size;
        source.resize((size + 1) / sizeof(wchar_t));
        return reinterpret_cast<char*>(source.data());
    });
    if (status != LibStatus::Ok) {
        source.clear();
        return status;
    }
    source.resize(bytes / sizeof(wchar_t));
    source.erase(source.find_last_not_of(L'\0') + 1);
    return LibStatus::Ok;
}

LibStatus Library::Checksum(const std::wstring& name, uint32_t& checksum) const
{
    std::string bytes;
    const LibStatus status = Read(name, bytes);
    checksum = status == LibStatus::Ok ? Crc32(bytes) : 0;
    return status;
}

LibStatus Library::Write(const std::wstring& name, std::string_view bytes, const wchar_t* comment)
{
    if (!m_file)
        return m_status;
    const LibCommentRecord record{{0, 0}, comment};
    if (const LibStatus status = shr_LibEntryOpen(Get(), name.c_str(), LibMode::Write, comment ? &record : nullptr);
        status != LibStatus::Ok)
        return status;
    if (bytes.size() > UINT32_MAX)
        return LibStatus::IoError;
    const auto size = static_cast<uint32_t>(bytes.size());
    const bool whole = shr_LibEntryWrite(Get(), bytes.data(), size) == size;
    const LibStatus closed = shr_LibEntryClose(Get());
    return whole ? closed : LibStatus::IoError;
}

LibStatus Library::WriteSource(const std::wstring& name, std::wstring_view source, const wchar_t* comment)
{
    return Write(name, Encode(source, Encoding::Utf16LE), comment);
}

LibStatus Library::Delete(const std::wstring& name)
{
    return m_file ? shr_LibEntryDelete(Get(), name.c_str()) : m_status;
}

LibStatus Library::Commit()
{
    const LibStatus status = m_file ? shr_LibClose(m_file.release()) : m_status;
    m_status = status == LibStatus::Ok ? LibStatus::IoError : status;
    return status;
}

const wchar_t* DescribeLibStatus(LibStatus status)
{
    switch (status) {
    case LibStatus::Ok: return L"";
    case LibStatus::Exists: return L"The library already exists.";
    case LibStatus::NotFound: return L"The library does not exist.";
    case LibStatus::Damaged: return L"The file is damaged or is not a library.";
    case LibStatus::ReadOnly: return L"The library is read-only.";
    case LibStatus::Busy: return L"Another program is using the library.";
    case LibStatus::InvalidName: return L"The name is not valid.";
    case LibStatus::NoEntry: return L"The library has no such entry.";
    default: return L"The library could not be read or written.";
    }
}

} // namespace kz
