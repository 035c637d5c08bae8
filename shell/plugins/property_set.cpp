// A registry key as a plug-in's set of properties.

#include "kz/plugins/generic.h"
#include "kz/shared/keys.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr HRESULT kMissing = __HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
constexpr HRESULT kNoMore = __HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
// What key objects of other makers answer past their last item.
constexpr HRESULT kNoMoreItems = static_cast<HRESULT>(0x80040401);

// A missing key or value, and the end of a list, are answers and not failures. Any failure coded 2 is a missing
// name, whatever its facility.
HRESULT Answered(HRESULT result)
{
    if (SUCCEEDED(result))
        return result;
    const bool missing = (static_cast<ULONG>(result) & 0xFFFF) == ERROR_FILE_NOT_FOUND;
    return missing || result == kNoMore || result == kNoMoreItems ? S_FALSE : result;
}

KZStringPtr Name(BSTR name)
{
    return KZStringPtr(BstrView(name));
}

// The plug-ins' and the generic property set are one object under two interfaces of two libraries.
template <typename Interface, const GUID& Library>
class PropertySet final : public AutomationObject<Interface, Library> {
public:
    PropertySet(IKZ_ServiceTable* services, IKZ_Key* key) : m_services(services), m_key(key) {}

    static HRESULT Create(IKZ_ServiceTable* services, IKZ_Key* key, Interface** set)
    {
        if (!services || !key || !set)
            return E_INVALIDARG;
        *set = new (std::nothrow) PropertySet(services, key);
        return *set ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT KZ_CALL CreateSubSet(BSTR name, Interface** set) override { return SubSet(name, set, &IKZ_Key::CreateKey); }
    HRESULT KZ_CALL OpenSubSet(BSTR name, Interface** set) override { return SubSet(name, set, &IKZ_Key::OpenKey); }
    HRESULT KZ_CALL DeleteSubSet(BSTR name) override { return Answered(m_key->DeleteKey(Name(name))); }
    HRESULT KZ_CALL EnumSubSets(long index, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        KZStringPtr text;
        const HRESULT result = m_key->EnumKey(index, text.Out());
        return SUCCEEDED(result) ? ToBstr(text.View(), name) : Answered(result);
    }
    HRESULT KZ_CALL EnumValues(long index, BSTR* name, BSTR* text) override
    {
        if (!name || !text)
            return E_POINTER;
        *name = *text = nullptr;
        KZStringPtr valueName, valueText;
        const HRESULT result = m_key->EnumValue(index, valueName.Out(), valueText.Out());
        if (FAILED(result))
            return Answered(result);
        KZ_RETURN_IF_FAILED(ToBstr(valueName.View(), name));
        return ToBstr(valueText.View(), text);
    }
    HRESULT KZ_CALL SetString(BSTR name, BSTR text) override
    {
        return m_key->SetText(Name(name), KZStringPtr(BstrView(text)));
    }
    HRESULT KZ_CALL SetInteger(BSTR name, long value) override
    {
        const DWORD number = static_cast<DWORD>(value);
        return m_key->SetValue(Name(name), REG_DWORD, &number, sizeof number);
    }
    HRESULT KZ_CALL GetString(BSTR name, BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        KZStringPtr value;
        const HRESULT result = m_key->GetText(Name(name), value.Out());
        return SUCCEEDED(result) ? ToBstr(value.View(), text) : Answered(result);
    }
    HRESULT KZ_CALL GetInteger(BSTR name, long* value) override
    {
        if (!value)
            return E_POINTER;
        DWORD type = REG_DWORD;
        DWORD number = 0;
        DWORD size = sizeof number;
        const HRESULT result = m_key->GetValue(Name(name), &type, &number, &size);
        if (FAILED(result))
            return Answered(result);
        if (type != REG_DWORD || size != sizeof number)
            return DISP_E_TYPEMISMATCH;
        *value = static_cast<long>(number);
        return S_OK;
    }
    HRESULT KZ_CALL DeleteValue(BSTR name) override { return Answered(m_key->DeleteValue(Name(name))); }

private:
    ~PropertySet() override
    {
        if (const auto flush = QueryAs<IKZ_KeyFlush>(m_key))
            flush->Flush();
    }

    HRESULT SubSet(BSTR name, Interface** set, HRESULT (KZ_CALL IKZ_Key::*open)(IKZ_String*, REGSAM, IKZ_Key**))
    {
        if (!set)
            return E_POINTER;
        *set = nullptr;
        ComPtr<IKZ_Key> key;
        const HRESULT result = (m_key.Get()->*open)(Name(name), KEY_ALL_ACCESS, key.GetAddressOf());
        if (FAILED(result) || !key)
            return Answered(FAILED(result) ? result : kMissing);
        return Create(m_services.Get(), key.Get(), set);
    }

    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_Key> m_key;
};

using CKZP_PropertySet = PropertySet<IKZPPropertySet, plugin::LibraryId>;
using CGS_PropertySet = PropertySet<IPropertySet, generic::LibraryId>;

} // namespace

HRESULT KZ_CreatePluginPropertySet(IKZ_ServiceTable* services, IKZ_Key* key, IKZPPropertySet** set)
{
    return CKZP_PropertySet::Create(services, key, set);
}

HRESULT KZ_CreatePropertySet(IKZ_ServiceTable* services, IKZ_Key* key, IPropertySet** set)
{
    return CGS_PropertySet::Create(services, key, set);
}

} // namespace kz
