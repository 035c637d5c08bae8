/*
 * Converts browse items from and to URLs and property sets, and lists what lies below them.
 * FromUrl checks the place against the disk or the library's contents, and ToPropertySet writes a
 * URL with the same keys, so an item can travel through a property set and come back through From.
 * Children leads down from the computer to drives, folders and files, and from a library to its
 * applications; LeadsTo tells which child to follow towards a given item.
 */
#include "platform/library/browse_item.h"

#include "platform/library/objects.h"
#include "support/collections.h"
#include "support/path.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

using Type = BrowseItem::Type;

constexpr wchar_t kUrlProperty[] = L"URL";

// By Type.
constexpr const wchar_t* kTypeNames[] = {browse_type::Folder,  browse_type::Drive, browse_type::Folder,
                                         browse_type::Library, browse_type::File,  browse_type::Application};

BrowseItem FileItem(const std::wstring& path, bool isFolder)
{
    // A path without a file name is taken for a drive root: "C:\" gets the label "C:".
    if (FileNameOf(path).empty())
        return {Type::Drive, path, path.substr(0, path.size() - 1)};
    return {isFolder                        ? Type::Folder
            : EndsWithNoCase(path, L".kzl") ? Type::Library
                                            : Type::File,
            path, FileNameOf(path)};
}

std::vector<BrowseItem> Drives()
{
    std::vector<BrowseItem> drives;
    const DWORD present = GetLogicalDrives();
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
        // Bit 0 stands for A, bit 2 for C.
        if (present & 1u << (letter - L'A'))
            drives.push_back(FileItem(letter + std::wstring(L":\\"), true));
    }
    return drives;
}

std::vector<BrowseItem> Applications(const std::wstring& library)
{
    std::vector<BrowseItem> applications;
    for (const LibraryObject& object : ListObjects(library)) {
        // The path is that of the library, so the applications of one library differ by label
        // alone.
        if (object.kind->kind == ObjectKind::Application)
            applications.push_back({Type::Application, library, object.name});
    }
    return applications;
}

} // namespace

std::optional<BrowseItem> BrowseItem::FromUrl(std::wstring_view url)
{
    UrlKeys keys = ParseUrl(url).value_or(UrlKeys());
    std::wstring path = keys[L"path"];
    // A service without a path means the computer itself, which is what a default item is.
    if (path.empty())
        return keys[L"service"].empty() ? std::nullopt : std::optional(BrowseItem());
    // To Windows a bare "C:" is the current folder of that drive, not its root.
    if (path.ends_with(L':'))
        path += L'\\';
    path = FullPath(path);
    // Drops the backslash at the end of "C:\src\", which FileItem would otherwise take for a
    // drive.
    if (FileNameOf(path).empty() && !PathIsRootW(path.c_str()))
        path.pop_back();

    if (keys[L"object"].empty())
        return FileExists(path) || FolderExists(path) ? std::optional(FileItem(path, FolderExists(path)))
                                                      : std::nullopt;
    // The label comes back in the library's own spelling, whatever case the URL used.
    for (const BrowseItem& application : Applications(path)) {
        if (EqualsNoCase(application.label, keys[L"object"]))
            return application;
    }
    return std::nullopt;
}

std::optional<BrowseItem> BrowseItem::From(IKZ_PropertySet* properties)
{
    KZStringPtr url;
    // Null properties leave the URL empty and go on to FromUrl like that.
    if (properties)
        properties->Get(KZStringPtr(kUrlProperty), url.Out());
    return FromUrl(url.View());
}

ComPtr<IKZ_PropertySet> BrowseItem::ToPropertySet() const
{
    UrlKeys keys{{L"service", L"file"}, {L"path", path}};
    if (type == Type::Application)
        keys = {{L"service", L"kzl"}, {L"path", path}, {L"object", label}};

    ComPtr<IKZ_PropertySet> properties;
    shr_CollectionCreate(&properties);
    properties->Put(KZStringPtr(kUrlProperty), KZStringPtr(FormatUrl(keys)));
    // Indexed by the enumerator, so the table must keep the order of Type.
    properties->Put(KZStringPtr(L"Type"), KZStringPtr(kTypeNames[static_cast<size_t>(type)]));
    properties->Put(KZStringPtr(L"Label"), KZStringPtr(label));
    return properties;
}

std::vector<BrowseItem> BrowseItem::Children(const std::wstring& patterns) const
{
    if (type == Type::Computer)
        return Drives();
    if (type == Type::Library)
        return Applications(path);

    std::vector<BrowseItem> children;
    for (const FolderItem& item : ListFolder(path)) {
        // The patterns hold back files but not folders, so the way down stays open. PathMatchSpecW
        // accepts several, separated by semicolons, as in "*.kzl;*.kzt".
        if (item.isFolder || PathMatchSpecW(item.name.c_str(), patterns.c_str()))
            children.emplace_back(FileItem(JoinPath(path, item.name), item.isFolder)).file = item;
    }
    std::ranges::sort(children, [](const BrowseItem& left, const BrowseItem& right) {
        return left.IsFolder() != right.IsFolder() ? left.IsFolder() : CompareNoCase(left.label, right.label) < 0;
    });
    return children;
}

bool BrowseItem::LeadsTo(const BrowseItem& other) const
{
    if (type == Type::Application)
        return other.type == type && EqualsNoCase(label, other.label);
    // The added backslash keeps "C:\src" from leading to "C:\srcold". A library leads to its
    // applications because their paths are equal.
    return EqualsNoCase(path, other.path) || StartsWithNoCase(other.path, path.ends_with(L'\\') ? path : path + L'\\');
}

int BrowseItem::ImageIn(const Images& images) const
{
    switch (type) {
    case Type::Drive: return images.IndexOf(Images::DriveIcon);
    case Type::Library: return images.IndexOf(Images::LibraryIcon);
    case Type::Application: return images.IndexOf(*FindObjectKind(ObjectKind::Application));
    case Type::File: return images.IndexOf(EndsWithNoCase(path, L".kzt") ? Images::TargetIcon : Images::FileIcon);
    default: return images.IndexOf(Images::FolderIcon);
    }
}

HRESULT lib_BindUrl(IKZ_String* url, IKZ_PropertySet** item)
{
    const auto found = BrowseItem::FromUrl(TextOf(url));
    // The temporary ComPtr lives until the end of the statement, so the pointer holds while
    // HandOut runs.
    return HandOut(found ? found->ToPropertySet().Get() : nullptr, item);
}

} // namespace kz
