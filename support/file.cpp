/*
 * Reads, maps, lists and replaces files, and reports failures as HRESULTs or as empty answers.
 * LoadFile and FileView share OpenToRead, which sets the sharing and the size limit, and the text
 * functions add byte order marks and encodings on top of the byte ones. Saving goes through a
 * temporary file in the same folder, whose name SaveFile makes and IsBeingSaved recognizes, so the
 * two must agree on its form.
 */
#include "support/file.h"

#include "support/handles.h"
#include "support/path.h"
#include "support/result.h"
#include "support/text.h"

#include <shlobj.h>

namespace kz {
namespace {

// 1,073,741,824 bytes, which keeps each accepted size within the DWORD that ReadFile takes.
constexpr LONGLONG kLargestFile = 1 << 30;

// A path that cannot be queried gives false whatever is expected, so a missing file is neither a
// file, a folder nor read-only.
bool HasAttributes(const std::wstring& path, DWORD mask, DWORD expected)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & mask) == expected;
}

HRESULT WriteAndFlush(const std::wstring& path, std::string_view bytes)
{
    const UniqueHandle file =
        AdoptFile(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    // The error is read before the handle closes on return, as closing could change it.
    if (!file || !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return LastErrorResult();
    if (written != bytes.size())
        return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
    // The bytes must reach the disk before SaveFile renames over the old file, or a crash could
    // leave a name with unwritten contents.
    return FlushFileBuffers(file.get()) ? S_OK : LastErrorResult();
}

} // namespace

bool FileExists(const std::wstring& path)
{
    return HasAttributes(path, FILE_ATTRIBUTE_DIRECTORY, 0);
}

bool FolderExists(const std::wstring& path)
{
    return HasAttributes(path, FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFileReadOnly(const std::wstring& path)
{
    return HasAttributes(path, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
}

bool CreateFolder(const std::wstring& path)
{
    return FolderExists(path) || SHCreateDirectoryExW(nullptr, path.c_str(), nullptr) == ERROR_SUCCESS;
}

std::vector<FolderItem> ListFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    const HANDLE first = FindFirstFileW(JoinPath(folder, L"*").c_str(), &data);
    // The failure value is not null, so it must be caught before the owner takes it.
    if (first == INVALID_HANDLE_VALUE)
        return {};

    const Unique<HANDLE, FindClose> search(first);
    std::vector<FolderItem> items;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") {
            items.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, data.dwFileAttributes,
                             uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow, data.ftLastWriteTime});
        }
    } while (FindNextFileW(search.get(), &data));
    return items;
}

namespace {

// The file opened to read, whoever else has it open, and its size; a file of more than a gigabyte is refused.
HRESULT OpenToRead(const std::wstring& path, UniqueHandle& file, DWORD& size)
{
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    file = AdoptFile(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER length{};
    if (!file || !GetFileSizeEx(file.get(), &length))
        return LastErrorResult();
    if (length.QuadPart > kLargestFile)
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    size = length.LowPart;
    return S_OK;
}

} // namespace

HRESULT LoadFile(const std::wstring& path, std::string& bytes)
{
    UniqueHandle file;
    DWORD size = 0;
    KZ_RETURN_IF_FAILED(OpenToRead(path, file, size));
    bytes.resize(size);
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), size, &read, nullptr))
        return LastErrorResult();
    // Another program may shorten the file after its size was taken; the bytes then end where the
    // read did.
    bytes.resize(read);
    return S_OK;
}

FileView::~FileView()
{
    if (m_bytes)
        UnmapViewOfFile(m_bytes);
}

HRESULT FileView::Open(const std::wstring& path)
{
    UniqueHandle file;
    DWORD size = 0;
    KZ_RETURN_IF_FAILED(OpenToRead(path, file, size));
    // Windows cannot map a file of no bytes; the view stays null with size 0, which the destructor
    // skips.
    if (size == 0)
        return S_OK;
    // The view keeps the mapping alive after both handles close here.
    const UniqueHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    m_bytes = mapping ? static_cast<const char*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0)) : nullptr;
    if (!m_bytes)
        return LastErrorResult();
    m_size = size;
    return S_OK;
}

HRESULT SaveFile(const std::wstring& path, std::string_view bytes)
{
    // A rename would replace a read-only file.
    if (IsFileReadOnly(path))
        return E_ACCESSDENIED;

    // Process 500 and thread 42 give "w_main.srw.1f4.2a~".
    const std::wstring beside = Format(L"%s.%lx.%lx~", path, GetCurrentProcessId(), GetCurrentThreadId());
    HRESULT result = WriteAndFlush(beside, bytes);
    if (SUCCEEDED(result)
        && !MoveFileExW(beside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = LastErrorResult();
    // result already holds the first error, which the deletion cannot overwrite.
    if (FAILED(result))
        DeleteFileW(beside.c_str());
    return result;
}

bool IsBeingSaved(std::wstring_view name)
{
    if (!name.ends_with(L'~'))
        return false;
    name.remove_suffix(1);
    // The thread's number after the process's; older saves wrote the process's alone.
    int numbers = 0;
    // "w_main.srw.1f4.2a" loses 2a, then 1f4, and leaves "w_main.srw".
    for (size_t dot; numbers < 2 && (dot = name.find_last_of(L'.')) != name.npos; ++numbers) {
        const std::wstring_view digits = name.substr(dot + 1);
        if (digits.empty() || digits.find_first_not_of(L"0123456789abcdef") != digits.npos)
            break;
        name = name.substr(0, dot);
    }
    // What is left must still have an extension: "notes.abc~" loses abc as a number, and "notes"
    // alone is refused.
    return numbers > 0 && name.find(L'.') != name.npos;
}

HRESULT LoadTextFile(const std::wstring& path, std::wstring& text, Encoding unmarked)
{
    std::string bytes;
    KZ_RETURN_IF_FAILED(LoadFile(path, bytes));
    std::string_view content = bytes;
    const Encoding encoding = TakeByteOrderMark(content).value_or(unmarked);
    text = Decode(content, encoding);
    return S_OK;
}

std::optional<size_t> FirstInvalidUtf8InFile(const std::wstring& path)
{
    std::string bytes;
    if (FAILED(LoadFile(path, bytes)))
        return std::nullopt;
    std::string_view content = bytes;
    if (TakeByteOrderMark(content).value_or(Encoding::Utf8) != Encoding::Utf8)
        return std::nullopt;
    const auto offset = FirstInvalidUtf8(content);
    // The scan starts after the mark, so its 3 bytes are added back: offset 4 in the content is 7
    // in the file.
    return offset ? std::optional<size_t>(*offset + (bytes.size() - content.size())) : std::nullopt;
}

HRESULT SaveTextFile(const std::wstring& path, std::wstring_view text, Encoding encoding)
{
    return SaveFile(path, std::string(ByteOrderMark(encoding)) + Encode(text, encoding));
}

std::wstring ErrorText(HRESULT result)
{
    // 0x80070005 is looked up as 5; a result of another facility goes in whole.
    const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : result;
    wchar_t text[512];
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                        ARRAYSIZE(text), nullptr))
        return Format(L"Error 0x%08lX.", result);
    return std::wstring(Trim(text));
}

} // namespace kz
