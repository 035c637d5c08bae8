// The database interfaces installed for the product: each driver enters its id and description when it is
// registered and takes them out when it is unregistered.

#include "kz/database/layer.h"

namespace kz::db {
namespace {

constexpr wchar_t kInterfacesKey[] = L"Software\\Korvane\\Database Interfaces";

} // namespace

KZ_API HRESULT shr_RegisterInterface(const wchar_t* id, const wchar_t* description)
{
    if (!id || !*id)
        return E_INVALIDARG;
    HKEY key = nullptr;
    LSTATUS status =
        RegCreateKeyExW(HKEY_CURRENT_USER, kInterfacesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    const wchar_t* text = description ? description : L"";
    status = RegSetValueExW(key, id, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return HRESULT_FROM_WIN32(status);
}

KZ_API HRESULT shr_UnregisterInterface(const wchar_t* id)
{
    if (!id || !*id)
        return E_INVALIDARG;
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kInterfacesKey, id);
    return status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

} // namespace kz::db
