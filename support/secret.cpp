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

// The system's provider of hashes and random bytes, released by its owner.
class CryptoProvider {
public:
    CryptoProvider()
    {
        if (!CryptAcquireContextW(&m_handle, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT | CRYPT_SILENT))
            m_handle = 0;
    }
    ~CryptoProvider()
    {
        if (m_handle)
            CryptReleaseContext(m_handle, 0);
    }
    CryptoProvider(const CryptoProvider&) = delete;
    CryptoProvider& operator=(const CryptoProvider&) = delete;

    HCRYPTPROV get() const { return m_handle; }

private:
    HCRYPTPROV m_handle = 0;
};

} // namespace

std::optional<std::string> RandomBytes(size_t count)
{
    const CryptoProvider provider;
    std::string bytes(count, '\0');
    if (!provider.get()
        || !CryptGenRandom(provider.get(), static_cast<DWORD>(count), reinterpret_cast<BYTE*>(bytes.data())))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> SaltedHash(std::string_view salt, std::wstring_view secret)
{
    const CryptoProvider provider;
    HCRYPTHASH hash = 0;
    if (!provider.get() || !CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, &hash))
        return std::nullopt;
    std::string bytes(salt);
    AppendUtf8(secret, bytes);
    std::string digest(32, '\0');
    DWORD size = static_cast<DWORD>(digest.size());
    const bool hashed =
        CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0)
        && CryptGetHashParam(hash, HP_HASHVAL, reinterpret_cast<BYTE*>(digest.data()), &size, 0);
    SecureZeroMemory(bytes.data(), bytes.size());
    CryptDestroyHash(hash);
    if (!hashed)
        return std::nullopt;
    digest.resize(size);
    return digest;
}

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
