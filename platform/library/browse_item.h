#pragma once

#include "kz/library/browse_view.h"
#include "platform/library/images.h"
#include "support/file.h"

namespace kz {

// A place that the browse views show.
struct BrowseItem {
    enum class Type { Computer, Drive, Folder, Library, File, Application };

    // None when there is no such place.
    static std::optional<BrowseItem> FromUrl(std::wstring_view url);
    static std::optional<BrowseItem> From(IKZ_PropertySet* properties);
    ComPtr<IKZ_PropertySet> ToPropertySet() const;

    bool IsFolder() const { return type <= Type::Folder; }
    // Folders first, then the files that match one of the patterns; in a library, its applications.
    std::vector<BrowseItem> Children(const std::wstring& patterns) const;
    // Whether it is that item, or lies on the way to it.
    bool LeadsTo(const BrowseItem& other) const;
    int ImageIn(const Images& images) const;

    Type type = Type::Computer;
    std::wstring path;
    std::wstring label;
    FolderItem file{};
};

} // namespace kz
