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

// Bytes from the system's random source, for salts; null when it gives none.
std::optional<std::string> RandomBytes(size_t count);
// The SHA-256 of the salt followed by the secret's UTF-8, to compare a secret without keeping it; null when the system
// cannot hash.
std::optional<std::string> SaltedHash(std::string_view salt, std::wstring_view secret);

} // namespace kz
