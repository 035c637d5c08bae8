#include "kz/shell/frame.h"
#include "shell/core/context_blocks.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

// An item is "flag&project&library", the library relative to the target's folder.
bool IsHeldByOneOf(const std::wstring& item, const std::vector<std::wstring>& libraries, const std::wstring& folder)
{
    const size_t nameStart = item.find(L'&') + 1;
    const size_t nameEnd = item.find(L'&', nameStart);
    if (nameEnd == item.npos)
        return false;
    const std::wstring name = item.substr(nameStart, nameEnd - nameStart);
    return std::ranges::any_of(libraries, [&](const std::wstring& path) {
        if (path.empty() || !EqualsNoCase(MakeRelative(path, folder), item.substr(nameEnd + 1)))
            return false;
        const Library library(path, LibMode::Read);
        return library.Has(name) || library.Has(name + L".srj");
    });
}

} // namespace

int KZ_sync_registry_to_liblist(tagThis* context, const wchar_t* libraryList)
{
    const Key store(FindService<IKZ_Key>(context->services, service::TargetStoreWrite));
    const Key projects = store.Open(L"Projects", KEY_ALL_ACCESS);
    KZStringPtr targetPath;
    if (const auto target = FindService<IKZ_Target>(context->services))
        target->GetPath(targetPath.Out());

    const std::vector<std::wstring> libraries = Split(OrEmpty(libraryList), L';');
    const std::vector<std::wstring> items = projects.NumberedTexts();
    size_t kept = 0;
    // Without gaps, because every reader stops at the first.
    for (const std::wstring& item : items) {
        if (IsHeldByOneOf(item, libraries, FolderOf(targetPath.View())))
            projects.SetText(std::to_wstring(kept++), item);
    }
    for (size_t surplus = kept; surplus < items.size(); ++surplus)
        projects.DeleteValue(std::to_wstring(surplus));
    store.Flush();
    return 0;
}

} // namespace kz
