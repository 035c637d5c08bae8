#include "support/path.h"

#include "kz/shared/paths.h"
#include "support/handles.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr size_t kLongestPath = 32768;

size_t NameStart(std::wstring_view path)
{
    return path.find_last_of(L"\\/:") + 1;
}

size_t ExtensionStart(std::wstring_view path)
{
    const size_t dot = path.rfind(L'.');
    return dot != path.npos && dot >= NameStart(path) ? dot : path.size();
}

} // namespace

std::wstring FolderOf(std::wstring_view path)
{
    std::wstring_view folder = path.substr(0, NameStart(path));
    if (folder.size() > 1 && !folder.ends_with(L':') && folder[folder.size() - 2] != L':')
        folder.remove_suffix(1);
    return std::wstring(folder);
}

std::wstring FileNameOf(std::wstring_view path)
{
    return std::wstring(path.substr(NameStart(path)));
}

std::wstring StemOf(std::wstring_view path)
{
    return FileNameOf(path.substr(0, ExtensionStart(path)));
}

std::wstring ExtensionOf(std::wstring_view path)
{
    return std::wstring(path.substr(ExtensionStart(path)));
}

std::wstring WithExtension(std::wstring_view path, std::wstring_view extension)
{
    return std::wstring(path.substr(0, ExtensionStart(path))).append(extension);
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    std::wstring path(folder);
    if (!path.empty() && !path.ends_with(L'\\') && !path.ends_with(L'/'))
        path += L'\\';
    return path.append(name);
}

std::wstring FullPath(const std::wstring& path)
{
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), 0);
    full.resize(GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full.empty() ? path : full;
}

bool IsSamePath(const std::wstring& left, const std::wstring& right)
{
    return EqualsNoCase(FullPath(left), FullPath(right));
}

std::wstring MakeRelative(const std::wstring& paths, const std::wstring& folder)
{
    return OrEmpty(SharedBlock<wchar_t>(shr_PathMakeRelative(paths.c_str(), folder.c_str())).get());
}

std::wstring MakeAbsolute(const std::wstring& paths, const std::wstring& folder)
{
    return OrEmpty(SharedBlock<wchar_t>(shr_PathMakeAbsolute(paths.c_str(), folder.c_str())).get());
}

std::wstring ModulePath(HMODULE module)
{
    std::vector<wchar_t> path(kLongestPath);
    return {path.data(), GetModuleFileNameW(module, path.data(), kLongestPath)};
}

std::wstring InstallFolder()
{
    return FolderOf(ModulePath(GetModuleHandleW(L"kzshr170.dll")));
}

HMODULE LoadProductLibrary(std::wstring_view fileName)
{
    return LoadLibraryExW(JoinPath(InstallFolder(), fileName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace kz
