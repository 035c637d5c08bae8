/*
 * Keeps, for each library file asked about, a directory of object names and the kinds found under
 * each. DirectoryOf reads a library at the first question about it, and Find, Has and Names all go
 * through it. Refresh compares the stored size and write time with the file and drops the
 * directories that differ, so the next question reads them again.
 */
#include "platform/runtime/model/catalog.h"

namespace kz::vm {

Catalog::Stamp Catalog::StampOf(const std::wstring& library)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A file that cannot be queried gets the zero stamp, so one that vanishes after it was read
    // counts as changed.
    if (!GetFileAttributesExW(library.c_str(), GetFileExInfoStandard, &data))
        return {};
    return {std::uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow,
            std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime};
}

Catalog::Directory& Catalog::DirectoryOf(const std::wstring& library)
{
    const auto [position, isNew] = m_directories.try_emplace(library);
    Directory& directory = position->second;
    if (isNew) {
        // The stamp is taken before the objects are read: a write in between leaves an old stamp,
        // which Refresh then notices.
        directory.stamp = StampOf(library);
        for (const ObjectName& object : ObjectsOf(Library(library, LibMode::Read)))
            directory.kinds[object.name].push_back(object.kind);
    }
    return directory;
}

std::optional<CatalogEntry> Catalog::Find(std::wstring_view name, TypeId kind)
{
    std::vector<std::wstring> libraries = m_list;
    if (!m_typeLibrary.empty())
        libraries.push_back(m_typeLibrary);
    for (const std::wstring& library : libraries) {
        const auto& kinds = DirectoryOf(library).kinds;
        const auto found = kinds.find(name);
        if (found != kinds.end() && (kind == kNoType || std::ranges::count(found->second, kind) > 0))
            return CatalogEntry{library, kind == kNoType ? found->second.front() : kind};
    }
    return std::nullopt;
}

bool Catalog::Has(const std::wstring& library, std::wstring_view name, TypeId kind)
{
    return std::ranges::count(Lookup(DirectoryOf(library).kinds, name), kind) > 0;
}

std::vector<std::wstring> Catalog::Names(const std::wstring& library, TypeId kind)
{
    std::set<std::wstring> names;
    for (const std::wstring& path : library.empty() ? m_list : std::vector{library}) {
        for (const auto& [name, kinds] : DirectoryOf(path).kinds) {
            if (std::ranges::count(kinds, kind) > 0)
                names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

std::vector<std::wstring> Catalog::Refresh()
{
    std::vector<std::wstring> changed;
    for (const auto& [library, directory] : m_directories) {
        if (directory.stamp != StampOf(library))
            changed.push_back(library);
    }
    for (const std::wstring& library : changed)
        m_directories.erase(library);
    return changed;
}

void Catalog::NoteWritten(const std::wstring& library, const ObjectName& object)
{
    if (!Has(library, object.name, object.kind))
        DirectoryOf(library).kinds[object.name].push_back(object.kind);
    // Stamped anew even when the object was already listed, or Refresh would report the session's
    // own write as a change.
    DirectoryOf(library).stamp = StampOf(library);
}

} // namespace kz::vm
