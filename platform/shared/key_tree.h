#pragma once

#include "platform/shared/key_base.h"
#include "support/text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kz {

// Named items in the order they came, found by name without regard to case in constant time, so that reading a file
// costs in proportion to its size. The index is an open-addressed table of positions in the list: a name costs no
// room beyond its place in the list.
template <typename T>
class NamedList {
public:
    using Pair = std::pair<std::wstring, T>;

    auto begin() const { return m_pairs.begin(); }
    auto end() const { return m_pairs.end(); }
    size_t size() const { return m_pairs.size(); }
    const Pair& operator[](size_t index) const { return m_pairs[index]; }

    T* Find(std::wstring_view name)
    {
        const size_t slot = SlotOf(name);
        return m_slots.empty() || m_slots[slot] == kEmpty ? nullptr : &m_pairs[m_slots[slot]].second;
    }

    // The name must not be there yet.
    T& Add(std::wstring_view name, T value)
    {
        Grow();
        m_slots[SlotOf(name)] = m_pairs.size();
        return m_pairs.emplace_back(name, std::move(value)).second;
    }

    // Replaces the value of that name, or adds it at the end.
    void Put(std::wstring_view name, T value)
    {
        if (T* found = Find(name))
            *found = std::move(value);
        else
            Add(name, std::move(value));
    }

    bool Erase(std::wstring_view name)
    {
        if (!Find(name))
            return false;
        m_pairs.erase(m_pairs.begin() + static_cast<ptrdiff_t>(m_slots[SlotOf(name)]));
        Reindex(m_slots.size());
        return true;
    }

private:
    static constexpr size_t kEmpty = SIZE_MAX;

    static uint64_t Hash(std::wstring_view name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const wchar_t character : name)
            hash = (hash ^ FoldCase(character)) * 1099511628211ull;
        return hash;
    }

    static bool SameName(std::wstring_view a, std::wstring_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
                   return x == y || FoldCase(x) == FoldCase(y);
               });
    }

    // The slot that holds the name, or the empty one where it would go. The table is never full.
    size_t SlotOf(std::wstring_view name) const
    {
        if (m_slots.empty())
            return 0;
        const size_t mask = m_slots.size() - 1;
        size_t slot = static_cast<size_t>(Hash(name)) & mask;
        while (m_slots[slot] != kEmpty && !SameName(m_pairs[m_slots[slot]].first, name))
            slot = (slot + 1) & mask;
        return slot;
    }

    // Keeps the table at most half full.
    void Grow()
    {
        if ((m_pairs.size() + 1) * 2 > m_slots.size())
            Reindex(std::max<size_t>(16, m_slots.size() * 2));
    }

    void Reindex(size_t slots)
    {
        m_slots.assign(slots, kEmpty);
        for (size_t index = 0; index < m_pairs.size(); ++index)
            m_slots[SlotOf(m_pairs[index].first)] = index;
    }

    std::vector<Pair> m_pairs;
    std::vector<size_t> m_slots;
};

// The keys of a key file, in the file's order, and their text form (docs/key-files.md).
struct KeyTree {
    NamedList<KeyValue> values;
    NamedList<std::shared_ptr<KeyTree>> subkeys;

    void Set(std::wstring_view name, KeyValue value);
};

// Null when a step of the path is missing and is not to be created.
std::shared_ptr<KeyTree> Descend(std::shared_ptr<KeyTree> tree, std::wstring_view path, bool create);

std::string WriteKeyText(const KeyTree& root);
// Null for damaged text.
std::shared_ptr<KeyTree> ReadKeyText(std::string_view bytes);

} // namespace kz
