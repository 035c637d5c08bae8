#pragma once

#include "kz/shared/keys.h"
#include "support/com_object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// A key object, spoken to in standard strings. A null Key reads as empty and refuses writes, so calls can be chained:
// store.Open(L"Targets").Text(L"0").
class Key {
public:
    Key() = default;
    explicit Key(ComPtr<IKZ_Key> key) : m_key(std::move(key)) {}
    static Key Registry(HKEY root, const std::wstring& path, REGSAM access);

    explicit operator bool() const { return m_key.Get() != nullptr; }
    IKZ_Key* Get() const { return m_key.Get(); }
    IKZ_Key** Out() { return m_key.ReleaseAndGetAddressOf(); }

    Key Open(std::wstring_view name, REGSAM access = KEY_READ) const;
    Key Create(std::wstring_view name) const;
    HRESULT DeleteKey(std::wstring_view name) const;
    std::vector<std::wstring> KeyNames() const;

    std::optional<std::wstring> Text(std::wstring_view name) const;
    std::optional<int> Int(std::wstring_view name) const;
    std::optional<std::string> Bytes(std::wstring_view name) const;
    HRESULT SetText(std::wstring_view name, std::wstring_view text) const;
    HRESULT SetInt(std::wstring_view name, int value) const;
    HRESULT SetBytes(std::wstring_view name, std::string_view bytes) const;
    HRESULT DeleteValue(std::wstring_view name) const;
    std::vector<std::wstring> ValueNames() const;

    // The values "0", "1", ... up to the first missing number.
    std::vector<std::wstring> NumberedTexts() const;

    // Writes a key file. The registry needs no flush.
    HRESULT Flush() const;

private:
    ComPtr<IKZ_Key> m_key;
};

} // namespace kz
