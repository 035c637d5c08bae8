#pragma once

// The editor's Open and Save dialogs. They start in the folder where the last one ended.

#include <windows.h>

#include <optional>
#include <string>

namespace kz {

struct tagThis;

struct FileRequest {
    tagThis* context;
    HWND owner;
    const wchar_t* title;
    const wchar_t* filter; // its parts separated by commas
    const wchar_t* defaultExtension;
};

struct FileToSave {
    std::wstring path;
    int encoding; // of wed::encoding
};

std::optional<std::wstring> AskFileToOpen(const FileRequest& request);
std::optional<FileToSave> AskFileToSave(const FileRequest& request, const std::wstring& proposal);

} // namespace kz
