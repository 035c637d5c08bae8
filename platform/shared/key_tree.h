#pragma once

#include "platform/shared/key_base.h"
#include "support/text.h"

#include <memory>
#include <unordered_map>

namespace kz {

// Named items in the order they came, found by name without regard to case in constant time, so that reading a file
// costs in proportion to its size.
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
        const auto found = m_index.find(ToLower(name));
        return found == m_index.end() ? nullptr : &m_pairs[found->second].second;
    }

    // The name must not be there yet.
    T& Add(std::wstring_view name, T value)
    {
        m_index.emplace(ToLower(name), m_pairs.size());
        return m_pairs.emplace_back(name, std::move(value)).second;
    }

    // Replaces the value of that name, or adds it at the end.
    void Put(std::wstring_view name, T value)
    {
        const auto [place, added] = m_index.try_emplace(ToLower(name), m_pairs.size());
        if (added)
            m_pairs.emplace_back(name, std::move(value));
        else
            m_pairs[place->second].second = std::move(value);
    }

    bool Erase(std::wstring_view name)
    {
        const auto found = m_index.find(ToLower(name));
        if (found == m_index.end())
            return false;
        const size_t at = found->second;
        m_index.erase(found);
        m_pairs.erase(m_pairs.begin() + static_cast<ptrdiff_t>(at));
        for (auto& [key, index] : m_index)
            index -= index > at;
        return true;
    }

private:
    std::vector<Pair> m_pairs;
    std::unordered_map<std::wstring, size_t> m_index;
};

// The keys of a key file, in the file's order, and their text form (docs/key-files.md).
struct KeyTree {
    NamedList<KeyValue> values;
    NamedList<std::shared_ptr<KeyTree>> subkeys;

    void Set(std::wstring_view name, const KeyValue& value);
};

// Null when a step of the path is missing and is not to be created.
std::shared_ptr<KeyTree> Descend(std::shared_ptr<KeyTree> tree, std::wstring_view path, bool create);

std::string WriteKeyText(const KeyTree& root);
// Null for damaged text.
std::shared_ptr<KeyTree> ReadKeyText(std::string_view bytes);

} // namespace kz
