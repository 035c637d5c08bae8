#include "shell/workspace/key_names.h"

#include "support/file.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr size_t kMaxKeyName = 255;

// The path so far is settled, and each "$" of the rest is still open. Only existing folders are entered, which keeps
// the search short. The server of a network path cannot be tested by itself.
std::optional<std::wstring> FindReading(const std::wstring& settled, std::wstring_view rest)
{
    const size_t mark = rest.find(L'$');
    const std::wstring path = settled + std::wstring(rest.substr(0, mark));
    if (mark == std::wstring_view::npos)
        return FileExists(path) ? std::optional(path) : std::nullopt;

    const bool isServer = path.starts_with(L"\\\\") && path.find(L'\\', 2) == std::wstring::npos;
    if (isServer || FolderExists(path + L'\\')) {
        if (auto found = FindReading(path + L'\\', rest.substr(mark + 1)))
            return found;
    }
    return FindReading(path + L'$', rest.substr(mark + 1));
}

} // namespace

std::wstring KeyNameForPath(std::wstring_view path)
{
    std::wstring name(path.substr(0, kMaxKeyName));
    std::ranges::replace(name, L'\\', L'$');
    std::ranges::replace(name, L'/', L'$');
    return name;
}

std::optional<std::wstring> FindFileForKeyName(const std::wstring& name)
{
    if (name.starts_with(L"$$"))
        return FindReading(L"\\\\", std::wstring_view(name).substr(2));
    if (name.starts_with(L'$')) {
        if (auto found = FindReading(L"", std::wstring_view(name).substr(1)))
            return found;
    }
    return FindReading(L"", name);
}

std::wstring PathForKeyName(const std::wstring& name)
{
    return FindFileForKeyName(name).value_or(ReplaceAll(name, L"$", L"\\"));
}

} // namespace kz
