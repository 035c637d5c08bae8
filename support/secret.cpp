#include "support/secret.h"

#include "support/encoding.h"
#include "support/handles.h"

#include <wincrypt.h>

namespace kz {
namespace {

template <typename Transform>
std::optional<std::string> ApplyProtection(Transform transform, std::string bytes)
{
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    DATA_BLOB out{};
    if (!transform(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    const Unique<HLOCAL, LocalFree> block(out.pbData);
    std::string result(reinterpret_cast<char*>(out.pbData), out.cbData);
    SecureZeroMemory(bytes.data(), bytes.size());
    return result;
}

} // namespace

std::optional<std::string> ProtectSecret(std::wstring_view secret)
{
    return ApplyProtection(CryptProtectData, ToUtf8(secret));
}

std::optional<std::wstring> UnprotectSecret(std::string_view bytes)
{
    auto plain = ApplyProtection(CryptUnprotectData, std::string(bytes));
    if (!plain)
        return std::nullopt;
    std::wstring secret = FromUtf8(*plain);
    SecureZeroMemory(plain->data(), plain->size());
    return secret;
}

} // namespace kz
