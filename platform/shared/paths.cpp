/*
 * Converts lists of paths between absolute and relative form and finds the product's folders. Both
 * list functions share one loop over the semicolon-separated entries and differ in the conversion
 * passed to it. The relative form is built from the absolute one, so both inputs are first brought
 * to full paths and then compared step by step.
 */
#include "kz/shared/paths.h"

#include "kz/shared/memory.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

std::wstring Absolute(const std::wstring& path, const std::wstring& folder)
{
    const bool hasDrive = path.size() >= 2 && path[1] == L':';
    const bool rooted = path.starts_with(L'\\') || path.starts_with(L'/');
    const bool onNetwork = path.starts_with(L"\\\\") || path.starts_with(L"//");
    if (hasDrive || onNetwork)
        return FullPath(path);
    // A path that starts at the root borrows the folder's drive: "\x" against "C:\a\b" becomes
    // "C:\x".
    if (rooted)
        return FullPath(folder.size() >= 2 && folder[1] == L':' ? folder.substr(0, 2) + path : path);
    return FullPath(JoinPath(folder, path));
}

std::vector<std::wstring> Steps(const std::wstring& fullPath)
{
    std::vector<std::wstring> steps = Split(fullPath, L'\\');
    // Empty steps come from leading, doubled or trailing separators. Left in, they would upset the
    // comparison and the count of steps to climb.
    std::erase(steps, L"");
    return steps;
}

std::wstring Relative(const std::wstring& path, const std::wstring& folder)
{
    const std::wstring full = Absolute(path, folder);
    const std::vector<std::wstring> to = Steps(full);
    const std::vector<std::wstring> from = Steps(Absolute(L".", folder));
    // The mismatch stops at the end of the shorter list, so either path may be the ancestor of the
    // other.
    const auto [toRest, fromRest] = std::ranges::mismatch(to, from, EqualsNoCase);

    // A drive is one step; a network share is two, server and share.
    const ptrdiff_t rootSteps = full.starts_with(L"\\\\") ? 2 : 1;
    if (toRest - to.begin() < rootSteps)
        return full;

    // One ".." for each folder step that is not shared. From "C:\a\b\c" to "C:\a\x\f.txt" two
    // steps remain, which gives "..\..\x\f.txt".
    std::vector<std::wstring> steps(from.end() - fromRest, L"..");
    steps.insert(steps.end(), toRest, to.end());
    return steps.empty() ? L"." : Join(steps, L"\\");
}

wchar_t* ConvertEach(const wchar_t* paths, const wchar_t* folder, decltype(Absolute)* convert)
{
    std::vector<std::wstring> list = Split(OrEmpty(paths), L';');
    for (std::wstring& path : list) {
        // Blank entries are left as they are, so the list keeps its number of entries.
        if (!Trim(path).empty())
            path = convert(std::wstring(Trim(path)), OrEmpty(folder));
    }
    return NewSharedText(Join(list, L";"));
}

} // namespace

KZ_API wchar_t* shr_PathGetFolder(const wchar_t* path)
{
    return NewSharedText(FolderOf(OrEmpty(path)));
}

KZ_API wchar_t* shr_PathMakeRelative(const wchar_t* paths, const wchar_t* folder)
{
    return ConvertEach(paths, folder, Relative);
}

KZ_API wchar_t* shr_PathMakeAbsolute(const wchar_t* paths, const wchar_t* folder)
{
    return ConvertEach(paths, folder, Absolute);
}

KZ_API BOOL shr_GetProductFolder(wchar_t* buffer, int size, ProductFolder kind)
{
    // The kind is used directly as the index, so the order here must match the values of
    // ProductFolder.
    constexpr const wchar_t* kValueNames[] = {L"Location", L"SamplesLocation", L"InstallLocation"};
    const std::wstring folder = Key::Registry(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ)
                                    .Text(kValueNames[static_cast<int>(kind)])
                                    .value_or(InstallFolder());
    // A path that did not fit whole counts as a failure, as does a buffer size of zero or less.
    return size > 0 && CopyText(buffer, size, folder) == folder.size();
}

} // namespace kz
