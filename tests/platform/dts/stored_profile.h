#pragma once

// What the registry holds of a profile, as bytes, to show that a secret is not among them.

#include "kz/shared/keys.h"
#include "support/encoding.h"
#include "support/path.h"

#include <string>

namespace kz::test {

inline std::string StoredProfileBytes(const std::wstring& name)
{
    const std::wstring path = JoinPath(kProductKey, L"DatabaseProfiles\\Korvane\\" + name);
    HKEY key = nullptr;
    std::string all;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return all;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD nameLength = 256;
        BYTE data[4096];
        DWORD size = sizeof data;
        if (RegEnumValueW(key, index, valueName, &nameLength, nullptr, nullptr, data, &size) != ERROR_SUCCESS)
            break;
        all.append(reinterpret_cast<char*>(data), size);
    }
    RegCloseKey(key);
    return all;
}

inline bool HoldsSecret(const std::string& bytes, const std::wstring& secret)
{
    const std::string wide(reinterpret_cast<const char*>(secret.data()), secret.size() * sizeof(wchar_t));
    return bytes.find(wide) != std::string::npos || bytes.find(ToUtf8(secret)) != std::string::npos;
}

} // namespace kz::test
