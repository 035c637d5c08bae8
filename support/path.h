#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kz {

// Without a trailing backslash, unless it is a drive's root. Empty for a bare name.
std::wstring FolderOf(std::wstring_view path);
std::wstring FileNameOf(std::wstring_view path);
// The file name without its extension.
std::wstring StemOf(std::wstring_view path);
// With its dot; empty when the file name has none.
std::wstring ExtensionOf(std::wstring_view path);
std::wstring WithExtension(std::wstring_view path, std::wstring_view extension);
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// Against the current folder, with "." and ".." resolved.
std::wstring FullPath(const std::wstring& path);
bool IsSamePath(const std::wstring& left, const std::wstring& right);

// Both take one path or a list separated by ";".
std::wstring MakeRelative(const std::wstring& paths, const std::wstring& folder);
std::wstring MakeAbsolute(const std::wstring& paths, const std::wstring& folder);

std::wstring ModulePath(HMODULE module);
// The folder of the product's DLLs.
std::wstring InstallFolder();
// Loads one of them, never from the current folder.
HMODULE LoadProductLibrary(std::wstring_view fileName);

template <typename Function>
Function* FindExport(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function*>(GetProcAddress(module, name)) : nullptr;
}

} // namespace kz
