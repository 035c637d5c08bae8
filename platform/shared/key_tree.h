#pragma once

#include "platform/shared/key_base.h"
#include "support/text.h"

#include <algorithm>
#include <memory>

namespace kz {

// The keys of a key file, in the file's order, and their text form (docs/key-files.md).
struct KeyTree {
    std::vector<std::pair<std::wstring, KeyValue>> values;
    std::vector<std::pair<std::wstring, std::shared_ptr<KeyTree>>> subkeys;

    void Set(std::wstring_view name, const KeyValue& value);
};

template <typename Pairs>
auto FindNamed(Pairs& pairs, std::wstring_view name)
{
    return std::ranges::find_if(pairs, [name](const auto& pair) { return EqualsNoCase(pair.first, name); });
}

// Null when a step of the path is missing and is not to be created.
std::shared_ptr<KeyTree> Descend(std::shared_ptr<KeyTree> tree, std::wstring_view path, bool create);

std::string WriteKeyText(const KeyTree& root);
// Null for damaged text.
std::shared_ptr<KeyTree> ReadKeyText(std::string_view bytes);

} // namespace kz
