#pragma once

// Secrets at rest: protected with the key that Windows keeps for the user, so that no other user, and nothing that
// reads the registry or a file, sees them in the clear.

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Null when the system cannot protect it.
std::optional<std::string> ProtectSecret(std::wstring_view secret);
// Null when the bytes were not protected by this user, or are damaged.
std::optional<std::wstring> UnprotectSecret(std::string_view bytes);

} // namespace kz
