#pragma once

// An object in its library: the source entry and the compiled entry beside it (docs/object-source.md).

#include "kz/runtime/types.h"
#include "support/library.h"

#include <optional>

namespace kz::vm {

struct ObjectName {
    std::wstring name;
    TypeId kind;
};

std::wstring SourceEntryName(std::wstring_view name, TypeId kind);
std::wstring CompiledEntryName(std::wstring_view name, TypeId kind);
// Nothing for an entry that is neither the source nor the compiled entry of a script object.
std::optional<ObjectName> ObjectOfEntry(std::wstring_view entry);
// Each object once, in lower case and sorted.
std::vector<ObjectName> ObjectsOf(const Library& library);

// The source that another object had when this one was compiled.
struct Dependency {
    std::wstring name;
    std::uint32_t checksum;
};

struct CompiledEntry {
    std::uint32_t options = 0;
    std::uint32_t sourceChecksum = 0;
    // Unknown for an object that a painter saved.
    std::optional<std::vector<Dependency>> dependencies;
    std::string text; // UTF-8
};

std::optional<CompiledEntry> ReadCompiledEntry(const Library& library, const ObjectName& object);
LibStatus WriteCompiledEntry(Library& library, const ObjectName& object, const CompiledEntry& entry);
// 0 without a source entry.
std::uint32_t SourceChecksum(const Library& library, const ObjectName& object);

struct StoredObject {
    std::wstring source;
    std::optional<std::uint32_t> options; // set when there was only the compiled entry
};

// Sets `damaged` when the library or the object's entries cannot be read for damage, rather than being absent.
std::optional<StoredObject> ReadStoredObject(const std::wstring& library, const std::wstring& name, TypeId kind,
                                             bool* damaged = nullptr);

} // namespace kz::vm
