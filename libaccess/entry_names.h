#pragma once

// The library entries that make up an object.

#include "kz/runtime/types.h"

#include <optional>
#include <string>
#include <vector>

namespace kz::libaccess {

struct EntryKind {
    int type;
    wchar_t letter;
    const wchar_t* compiledSuffix;
    bool isCompiled;
    // The runtime's code for objects of this kind, or 0.
    TypeId objectKind;
};

// An unknown type is a window.
const EntryKind& KindOfType(int type);
int TypeOfObjectKind(TypeId objectKind);

std::wstring SourceEntry(const std::wstring& name, int type);
std::wstring CompiledEntry(const std::wstring& name, int type);
std::wstring BinaryEntry(const std::wstring& name);
std::wstring PropertiesEntry(const std::wstring& name, int type);

struct ObjectEntry {
    std::wstring name;
    bool required;
};

std::vector<ObjectEntry> EntriesOfObject(const std::wstring& name, int type);

struct ListedEntry {
    std::wstring name;
    int type;
    bool isSource;
};

// Nothing for an entry that is neither source nor compiled.
std::optional<ListedEntry> ClassifyEntry(std::wstring_view entry);

// By its characters alone; whether it is reserved is the compiler's to say.
bool IsWellFormedName(std::wstring_view name);

} // namespace kz::libaccess
