#pragma once

#include "platform/shared/key_base.h"
#include "support/text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace kz {

// Named items in the order they came, found by name without regard to case in constant time, so that reading a file
// costs in proportion to its size. The index is an open-addressed table of positions in the list, each beside the
// hash of its name: a name costs no room beyond its place in the list, a probe compares names only when their hashes
// agree, and the table grows without hashing the names again.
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
        const size_t slot = SlotOf(name, Hash(name));
        return m_slots.empty() || m_slots[slot] == kEmpty ? nullptr : &m_pairs[IndexIn(m_slots[slot])].second;
    }

    // The name must not be there yet.
    T& Add(std::wstring_view name, T value)
    {
        const uint32_t hash = Hash(name);
        Grow();
        return Place(SlotOf(name, hash), hash, name, std::move(value));
    }

    // Replaces the value of that name, or adds it at the end.
    void Put(std::wstring_view name, T value)
    {
        const uint32_t hash = Hash(name);
        size_t slot = SlotOf(name, hash);
        if (!m_slots.empty() && m_slots[slot] != kEmpty) {
            m_pairs[IndexIn(m_slots[slot])].second = std::move(value);
            return;
        }
        if (NeedsRoom()) {
            Grow();
            slot = SlotOf(name, hash);
        }
        Place(slot, hash, name, std::move(value));
    }

    // Room for that many names in all, made at once.
    void Reserve(size_t count)
    {
        if (count == 0)
            return;
        m_pairs.reserve(count);
        size_t slots = std::max<size_t>(16, m_slots.size());
        while (slots < count * 2)
            slots *= 2;
        if (slots > m_slots.size())
            Rehash(slots);
    }

    bool Erase(std::wstring_view name)
    {
        const size_t slot = SlotOf(name, Hash(name));
        if (m_slots.empty() || m_slots[slot] == kEmpty)
            return false;
        m_pairs.erase(m_pairs.begin() + static_cast<ptrdiff_t>(IndexIn(m_slots[slot])));
        Reindex();
        return true;
    }

private:
    // A slot holds the name's hash in its high half and the place in the list in its low half.
    static constexpr uint64_t kEmpty = UINT64_MAX;

    static uint32_t Hash(std::wstring_view name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const wchar_t character : name)
            hash = (hash ^ FoldCase(character)) * 1099511628211ull;
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }

    static size_t IndexIn(uint64_t slot) { return static_cast<size_t>(slot & UINT32_MAX); }
    static uint32_t HashIn(uint64_t slot) { return static_cast<uint32_t>(slot >> 32); }

    static bool SameName(std::wstring_view a, std::wstring_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
                   return x == y || FoldCase(x) == FoldCase(y);
               });
    }

    // The slot that holds the name, or the empty one where it would go. The table is never full.
    size_t SlotOf(std::wstring_view name, uint32_t hash) const
    {
        if (m_slots.empty())
            return 0;
        const size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        while (m_slots[slot] != kEmpty
               && (HashIn(m_slots[slot]) != hash || !SameName(m_pairs[IndexIn(m_slots[slot])].first, name)))
            slot = (slot + 1) & mask;
        return slot;
    }

    // The slot of a hash that is known not to be in the table yet.
    size_t FreeSlot(uint32_t hash) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = hash & mask;
        while (m_slots[slot] != kEmpty)
            slot = (slot + 1) & mask;
        return slot;
    }

    T& Place(size_t slot, uint32_t hash, std::wstring_view name, T value)
    {
        m_slots[slot] = static_cast<uint64_t>(hash) << 32 | m_pairs.size();
        return m_pairs.emplace_back(name, std::move(value)).second;
    }

    // Keeps the table at most half full.
    bool NeedsRoom() const { return (m_pairs.size() + 1) * 2 > m_slots.size(); }

    void Grow()
    {
        if (NeedsRoom())
            Rehash(std::max<size_t>(16, m_slots.size() * 2));
    }

    void Rehash(size_t slots)
    {
        std::vector<uint64_t> old(slots, kEmpty);
        old.swap(m_slots);
        for (const uint64_t slot : old) {
            if (slot != kEmpty)
                m_slots[FreeSlot(HashIn(slot))] = slot;
        }
    }

    // After a name is gone the places behind it have moved.
    void Reindex()
    {
        m_slots.assign(m_slots.size(), kEmpty);
        for (size_t index = 0; index < m_pairs.size(); ++index) {
            const uint32_t hash = Hash(m_pairs[index].first);
            m_slots[FreeSlot(hash)] = static_cast<uint64_t>(hash) << 32 | index;
        }
    }

    std::vector<Pair> m_pairs;
    std::vector<uint64_t> m_slots;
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
