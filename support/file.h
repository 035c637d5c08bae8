#pragma once

#include "support/encoding.h"

#include <windows.h>

#include <vector>

namespace kz {

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
bool IsFileReadOnly(const std::wstring& path);
// With the folders above it.
bool CreateFolder(const std::wstring& path);

struct FolderItem {
    std::wstring name;
    bool isFolder;
    DWORD attributes;
    uint64_t size;
    FILETIME modified;
};

// Without "." and "..". Empty when the folder cannot be read.
std::vector<FolderItem> ListFolder(const std::wstring& folder);

HRESULT LoadFile(const std::wstring& path, std::string& bytes);

// A file's bytes seen through a view of it while the view lives: a large file is read where the system keeps it,
// without first being copied into as much fresh memory. An empty file has no bytes.
class FileView {
public:
    FileView() = default;
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView();

    HRESULT Open(const std::wstring& path);
    std::string_view Bytes() const { return {m_bytes, m_size}; }

private:
    const char* m_bytes = nullptr;
    size_t m_size = 0;
};

// The one way to replace a file: write beside it, flush, rename over it. A failure leaves the old bytes. Each thread
// writes beside the file under a name of its own, so that two saves of one file at once never mix their bytes.
HRESULT SaveFile(const std::wstring& path, std::string_view bytes);
// A name that SaveFile writes under, such as "w_main.srw.1f4.2a~": no file of anyone's, and gone once the save ends.
bool IsBeingSaved(std::wstring_view name);

// By its byte order mark, or else in the given encoding.
HRESULT LoadTextFile(const std::wstring& path, std::wstring& text, Encoding unmarked = Encoding::Ansi);
// The offset in the file of its first byte that is not well-formed UTF-8, when the file is read as UTF-8 (by its
// mark, or unmarked); null when it is well formed, in another encoding or unreadable. LoadTextFile would have put
// replacement characters in such a byte's place.
std::optional<size_t> FirstInvalidUtf8InFile(const std::wstring& path);
// With the encoding's byte order mark.
HRESULT SaveTextFile(const std::wstring& path, std::wstring_view text, Encoding encoding);

// The system's words for a failure.
std::wstring ErrorText(HRESULT result);

} // namespace kz
