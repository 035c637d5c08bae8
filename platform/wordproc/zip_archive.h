#pragma once

// Zip archives as word-processing documents come in: the members are found through the central directory and
// unpacked when they are stored or deflated.

#include <optional>
#include <string>
#include <string_view>

namespace kz::wp {

// The data of a raw deflate stream; nothing when it is damaged, cut short or would unpack beyond the limit.
std::optional<std::string> Inflate(std::string_view deflated, size_t limit);

// The unpacked member of that name (case-sensitive, as the archive spells it); nothing when the archive is damaged,
// has no such member or packs it in another way.
std::optional<std::string> ZipMember(std::string_view archive, std::string_view name);

} // namespace kz::wp
