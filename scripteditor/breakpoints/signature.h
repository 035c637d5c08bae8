#pragma once

#include "kz/base.h"

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Reduces a function prototype to what tells it from its overloads: "total ( ref integer a, string b[5] ) returns
// long" gives "total(int,string[)". On failure `error` gets the id of the message.
std::optional<std::wstring> NormalizeSignature(std::wstring_view prototype, TextId& error);

} // namespace kz
