#include "support/library.h"

#include "support/encoding.h"

namespace kz {
namespace {

LibraryEntry ToEntry(const LibEntryInfo& info)
{
    return {info.name, info.comment, info.time, info.size, info.checksum};
}

} // namespace

std::vector<LibraryEntry> Library::Entries(const wchar_t* pattern) const
{
    std::vector<LibraryEntry> entries;
    const auto add = [](const LibEntryInfo* info, void* list) {
        static_cast<std::vector<LibraryEntry>*>(list)->push_back(ToEntry(*info));
    };
    shr_LibDirEnum(Get(), pattern, add, &entries);
    return entries;
}

bool Library::Has(const std::wstring& name) const
{
    return shr_LibEntryExists(Get(), name.c_str()) == LibStatus::Ok;
}

LibStatus Library::Find(const std::wstring& name, LibraryEntry& entry) const
{
    LibEntryInfo info{};
    const LibStatus status = m_file ? shr_LibEntryGetInfo(Get(), name.c_str(), &info) : m_status;
    if (status == LibStatus::Ok)
        entry = ToEntry(info);
    return status;
}

LibStatus Library::Read(const std::wstring& name, std::string& bytes) const
{
    LibraryEntry entry;
    if (const LibStatus status = Find(name, entry); status != LibStatus::Ok)
        return status;
    bytes.resize(entry.size);
    return shr_LibEntryRead(Get(), name.c_str(), bytes.data(), bytes.size());
}

// A source is stored as UTF-16LE, which is how the text is held, so it is read straight into the text's own room;
// an odd last byte is no character and is dropped. A caller that reads one source after another into the same
// text asks the heap for no new block.
LibStatus Library::ReadSource(const std::wstring& name, std::wstring& source) const
{
    LibraryEntry entry;
    if (const LibStatus status = Find(name, entry); status != LibStatus::Ok)
        return status;
    source.resize((entry.size + 1) / sizeof(wchar_t));
    if (const LibStatus status = shr_LibEntryRead(Get(), name.c_str(), source.data(), entry.size);
        status != LibStatus::Ok) {
        source.clear();
        return status;
    }
    source.resize(entry.size / sizeof(wchar_t));
    source.erase(source.find_last_not_of(L'\0') + 1);
    return LibStatus::Ok;
}

LibStatus Library::Write(const std::wstring& name, std::string_view bytes, const wchar_t* comment)
{
    return m_file ? shr_LibEntryWrite(Get(), name.c_str(), bytes.data(), bytes.size(), comment) : m_status;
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
