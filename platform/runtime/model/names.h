/*
 * Maps names to values whatever their case, by pairing a hash and an equality test that treat case
 * variants alike.
 */
#pragma once

// Quillon names ignore case: the map that is keyed by them.

#include <unordered_map>

#include "support/text.h"

namespace kz::vm {

struct NameHash {
    using is_transparent = void;

    size_t operator()(std::wstring_view name) const
    {
        // Setting this bit turns both L'A' (0x41) and L'a' (0x61) into 0x61 without a call to
        // FoldCase; symbols that it makes collide, such as L'[' and L'{', are told apart by
        // NameEqual.
        constexpr wchar_t kAsciiCaseBit = 0x20;
        size_t hash = 0;
        for (const wchar_t c : name)
            hash = hash * 31 + ((c < 0x80 ? c : FoldCase(c)) | kAsciiCaseBit);
        return hash;
    }
};

struct NameEqual {
    using is_transparent = void;

    bool operator()(std::wstring_view first, std::wstring_view second) const
    {
        return first == second || (first.size() == second.size() && EqualsNoCase(first, second));
    }
};

template <typename T>
using NameMap = std::unordered_map<std::wstring, T, NameHash, NameEqual>;

template <typename T>
T Lookup(const NameMap<T>& map, std::wstring_view name, T absent = {})
{
    const auto found = map.find(name);
    return found == map.end() ? absent : found->second;
}

} // namespace kz::vm
