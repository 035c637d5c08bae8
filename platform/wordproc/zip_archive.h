#pragma once

// Zip archives as word-processing documents come in and go out: the members are found through the central directory
// and unpacked when they are stored or deflated; an archive is written with its members stored.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kz::wp {

// The data of a raw deflate stream; nothing when it is damaged, cut short or would unpack beyond the limit.
std::optional<std::string> Inflate(std::string_view deflated, size_t limit);

// The unpacked member of that name (case-sensitive, as the archive spells it); nothing when the archive is damaged,
// has no such member or packs it in another way.
std::optional<std::string> ZipMember(std::string_view archive, std::string_view name);

// An archive of these members (name and data), in this order, stored as they are.
std::string ZipStored(const std::vector<std::pair<std::string, std::string>>& members);

} // namespace kz::wp
