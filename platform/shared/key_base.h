/*
 * Splits a key into the interface calls, which KeyBase answers, and the protected operations,
 * which a derived class provides. Four of those are pure and cover opening and reading; the three
 * that change something refuse by default. KeyValue carries the values between the two layers.
 */
#pragma once

#include "kz/shared/keys.h"
#include "support/com_object.h"

#include <optional>
#include <string>
#include <vector>

namespace kz {

// A value as the registry keeps it.
struct KeyValue {
    DWORD type = REG_SZ;
    // Raw bytes that may contain nulls, so their length comes from size().
    std::string data;

    static KeyValue FromText(std::wstring_view text);
    static KeyValue FromInt(int number);
    std::optional<std::wstring> Text() const;
    std::optional<int> Int() const;
};

// Derived classes can return the same code for a subkey that isn't there.
inline constexpr HRESULT kKeyNotFound = __HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// IKZ_Key over the few operations in which registry keys, file keys and merged keys differ.
class KeyBase : public ComObject<IKZ_Key> {
public:
    HRESULT KZ_CALL CreateKey(IKZ_String* name, REGSAM access, IKZ_Key** key) override;
    HRESULT KZ_CALL OpenKey(IKZ_String* name, REGSAM access, IKZ_Key** key) override;
    HRESULT KZ_CALL DeleteKey(IKZ_String* name) override;
    HRESULT KZ_CALL EnumKey(int index, IKZ_String** name) override;
    HRESULT KZ_CALL EnumValue(int index, IKZ_String** name, IKZ_String** text) override;
    HRESULT KZ_CALL CountValues(int* count) override;
    HRESULT KZ_CALL SetText(IKZ_String* name, IKZ_String* text) override;
    HRESULT KZ_CALL SetInt(IKZ_String* name, int value) override;
    HRESULT KZ_CALL SetValue(IKZ_String* name, DWORD type, const void* data, DWORD size) override;
    HRESULT KZ_CALL GetText(IKZ_String* name, IKZ_String** text) override;
    HRESULT KZ_CALL GetInt(IKZ_String* name, int* value) override;
    HRESULT KZ_CALL GetValue(IKZ_String* name, DWORD* type, void* data, DWORD* size) override;
    HRESULT KZ_CALL DeleteValue(IKZ_String* name) override;

protected:
    // CreateKey and OpenKey differ just in the create flag.
    virtual HRESULT Subkey(const wchar_t* path, REGSAM access, bool create, IKZ_Key** key) = 0;
    // Indexes start at 0, and an empty result ends the enumeration; the same goes for ValueName.
    virtual std::optional<std::wstring> KeyName(size_t index) = 0;
    virtual std::optional<std::wstring> ValueName(size_t index) = 0;
    // An empty result means there is no such value, which callers see as kKeyNotFound.
    virtual std::optional<KeyValue> Read(const wchar_t* name) = 0;

    // A key that overrides none of these is read-only.
    virtual HRESULT RemoveSubkey(const wchar_t*) { return E_ACCESSDENIED; }
    virtual HRESULT Write(const wchar_t*, const KeyValue&) { return E_ACCESSDENIED; }
    virtual HRESULT Remove(const wchar_t*) { return E_ACCESSDENIED; }
};

} // namespace kz
