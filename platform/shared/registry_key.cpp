#include "platform/shared/caches.h"
#include "platform/shared/key_base.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr DWORD kLongestName = 16384;

HRESULT ResultOf(LSTATUS status)
{
    return HRESULT_FROM_WIN32(status);
}

class RegistryKey final : public KeyBase {
public:
    explicit RegistryKey(HKEY key) : m_key(key) {}

    static HRESULT Open(HKEY parent, const wchar_t* path, REGSAM access, bool create, IKZ_Key** key)
    {
        HKEY opened = nullptr;
        KZ_RETURN_IF_FAILED(
            ResultOf(create ? RegCreateKeyExW(parent, path, 0, nullptr, 0, access, nullptr, &opened, nullptr)
                            : RegOpenKeyExW(parent, path, 0, access, &opened)));
        return CreateCom<RegistryKey>(key, opened);
    }

private:
    HRESULT Subkey(const wchar_t* path, REGSAM access, bool create, IKZ_Key** key) override
    {
        return Open(m_key.get(), path, access, create, key);
    }

    std::optional<std::wstring> KeyName(size_t index) override { return EnumName(RegEnumKeyExW, index); }
    std::optional<std::wstring> ValueName(size_t index) override { return EnumName(RegEnumValueW, index); }

    std::optional<KeyValue> Read(const wchar_t* name) override
    {
        KeyValue value;
        DWORD size = 512;
        LSTATUS status = ERROR_MORE_DATA;
        while (status == ERROR_MORE_DATA) {
            value.data.resize(size);
            status = RegQueryValueExW(m_key.get(), name, nullptr, &value.type,
                                      reinterpret_cast<BYTE*>(value.data.data()), &size);
        }
        value.data.resize(size);
        return status == ERROR_SUCCESS ? std::optional(value) : std::nullopt;
    }

    HRESULT RemoveSubkey(const wchar_t* path) override { return ResultOf(SHDeleteKeyW(m_key.get(), path)); }
    HRESULT Remove(const wchar_t* name) override { return ResultOf(RegDeleteValueW(m_key.get(), name)); }

    HRESULT Write(const wchar_t* name, const KeyValue& value) override
    {
        return ResultOf(RegSetValueExW(m_key.get(), name, 0, value.type,
                                       reinterpret_cast<const BYTE*>(value.data.data()),
                                       static_cast<DWORD>(value.data.size())));
    }

    template <typename Enumerate>
    std::optional<std::wstring> EnumName(Enumerate enumerate, size_t index) const
    {
        wchar_t name[kLongestName];
        DWORD length = kLongestName;
        if (enumerate(m_key.get(), static_cast<DWORD>(index), name, &length, nullptr, nullptr, nullptr, nullptr))
            return std::nullopt;
        return std::wstring(name, length);
    }

    UniqueRegistryKey m_key;
};

} // namespace

KZ_API HRESULT shr_RegKeyOpen(HKEY root, const wchar_t* path, REGSAM access, IKZ_Key** key)
{
    KZ_RETURN_IF_FAILED(Answer(key, nullptr));
    return RegistryKey::Open(root, OrEmpty(path), access, access & KEY_SET_VALUE, key);
}

KZ_API BOOL shr_RegGetProductString(const wchar_t* name, IKZ_String** text)
{
    const auto found = Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_READ).Text(OrEmpty(name));
    return found && SUCCEEDED(ReturnText(*found, text));
}

KZ_API BOOL shr_RegSetProductString(const wchar_t* name, const wchar_t* text)
{
    // The value may be the one that says where the profile is.
    ForgetProfile();
    return SUCCEEDED(Key::Registry(HKEY_CURRENT_USER, kProductKey, KEY_WRITE).SetText(OrEmpty(name), OrEmpty(text)));
}

} // namespace kz
