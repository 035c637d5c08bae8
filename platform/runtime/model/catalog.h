#pragma once

// The library list, and which objects its libraries hold. Directories are read once and again when their file changes.

#include "platform/runtime/model/names.h"
#include "platform/runtime/model/stored_object.h"

namespace kz::vm {

struct CatalogEntry {
    std::wstring library;
    TypeId kind;
};

class Catalog {
public:
    const std::vector<std::wstring>& LibraryList() const { return m_list; }
    void SetLibraryList(std::vector<std::wstring> libraries) { m_list = std::move(libraries); }
    // A library of type definitions, searched after the list; it is not part of the list.
    void SetTypeLibrary(std::wstring library) { m_typeLibrary = std::move(library); }

    // The first library of the list, or else the type library, that has an object of the name, of that kind or
    // (kNoType) of any.
    std::optional<CatalogEntry> Find(std::wstring_view name, TypeId kind);
    bool Has(const std::wstring& library, std::wstring_view name, TypeId kind);
    // Sorted; an empty library means the whole list.
    std::vector<std::wstring> Names(const std::wstring& library, TypeId kind);

    // Gives the libraries whose files changed since they were read.
    std::vector<std::wstring> Refresh();
    // The session itself wrote the object: no need to read the directory again.
    void NoteWritten(const std::wstring& library, const ObjectName& object);

private:
    struct Stamp {
        std::uint64_t size = 0;
        std::uint64_t time = 0;

        bool operator==(const Stamp&) const = default;
    };

    struct Directory {
        Stamp stamp;
        NameMap<std::vector<TypeId>> kinds;
    };

    static Stamp StampOf(const std::wstring& library);
    Directory& DirectoryOf(const std::wstring& library);

    std::vector<std::wstring> m_list;
    std::wstring m_typeLibrary;
    NameMap<Directory> m_directories;
};

} // namespace kz::vm
