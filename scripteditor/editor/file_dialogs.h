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

struct ChosenFile {
    std::wstring path;
    std::wstring title;
    int encoding = 0; // of wed::encoding, chosen in the save dialog; 0 where the dialog offers no choice
};

// In a hosted environment the host's dialogs ask, and nothing is chosen when the host has none.
std::optional<ChosenFile> AskFileToOpen(const FileRequest& request);
std::optional<ChosenFile> AskFileToSave(const FileRequest& request, const std::wstring& proposal);

} // namespace kz
