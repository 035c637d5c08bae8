// The developer's database profiles, as plug-ins see them: a thin layer over the profile store.

#include "kz/database/profile_service.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_objects.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <vector>

namespace kz {
namespace {

std::wstring TextOf(BSTR text)
{
    return std::wstring(BstrView(text));
}

class CKZP_Profile final : public AutomationObject<IKZPProfile> {
public:
    CKZP_Profile(IKZ_ServiceTable* services, IKZ_DbProfile* profile) : m_services(services), m_profile(profile) {}

    HRESULT KZ_CALL GetName(BSTR* name) override
    {
        if (!name)
            return E_INVALIDARG;
        *name = nullptr;
        if (!m_profile)
            return E_FAIL;
        KZStringPtr text;
        KZ_RETURN_IF_FAILED(m_profile->GetName(text.Out()));
        return ToBstr(text.View(), name);
    }
    HRESULT KZ_CALL GetValue(BSTR field, BSTR fallback, BSTR* value) override
    {
        if (!value)
            return E_INVALIDARG;
        *value = nullptr;
        if (!m_profile)
            return E_FAIL;
        KZStringPtr text;
        KZ_RETURN_IF_FAILED(
            m_profile->GetValue(TextOf(field).c_str(), fallback ? TextOf(fallback).c_str() : nullptr, text.Out()));
        return ToBstr(text.View(), value);
    }
    HRESULT KZ_CALL SetValue(BSTR field, BSTR value) override
    {
        return m_profile ? m_profile->SetValue(TextOf(field).c_str(), TextOf(value).c_str()) : E_FAIL;
    }
    HRESULT KZ_CALL SaveAs(BSTR name) override { return m_profile ? m_profile->SaveAs(TextOf(name).c_str()) : E_FAIL; }
    HRESULT KZ_CALL Save() override { return m_profile ? m_profile->Save() : E_FAIL; }
    HRESULT KZ_CALL SetPrompt(long prompt) override { return m_profile ? m_profile->SetPrompt(prompt) : E_FAIL; }
    HRESULT KZ_CALL Delete() override { return m_profile ? m_profile->Delete() : E_FAIL; }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_DbProfile> m_profile;
};

class CKZP_DBProfileManager final : public AutomationObject<IKZPDBProfileManager> {
public:
    CKZP_DBProfileManager(IKZ_ServiceTable* services, IKZ_DbProfileStore* store) : m_services(services), m_store(store)
    {
    }

    HRESULT KZ_CALL GetProfile(BSTR name, IKZPProfile** profile) override
    {
        if (SysStringLen(name) == 0 || !profile)
            return E_INVALIDARG;
        if (!m_store)
            return E_FAIL;
        ComPtr<IKZ_DbProfile> stored;
        KZ_RETURN_IF_FAILED(m_store->GetProfile(KZStringPtr(BstrView(name)), stored.GetAddressOf()));
        *profile = new (std::nothrow) CKZP_Profile(m_services.Get(), stored.Get());
        return *profile ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL GetProfileNames(long* count, BSTR** names) override
    {
        if (!names || !count)
            return E_INVALIDARG;
        ComPtr<IEnumUnknown> items;
        if (!m_store || FAILED(m_store->EnumProfileNames(items.GetAddressOf())) || !items)
            return E_FAIL;
        std::vector<std::wstring> texts;
        for (;;) {
            ComPtr<IUnknown> item;
            if (items->Next(1, item.GetAddressOf(), nullptr) != S_OK || !item)
                break;
            if (const auto text = QueryAs<IKZ_String>(item))
                texts.push_back(KZStringPtr(text.Get()).ToString());
        }
        auto* block = static_cast<BSTR*>(CoTaskMemAlloc(texts.size() * sizeof(BSTR)));
        if (!block && !texts.empty())
            return E_OUTOFMEMORY;
        for (size_t index = 0; index < texts.size(); ++index)
            block[index] = SysAllocStringLen(texts[index].data(), static_cast<UINT>(texts[index].size()));
        *count = static_cast<long>(texts.size());
        *names = block;
        return S_OK;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_DbProfileStore> m_store;
};

class CKZP_ProfileService final : public AutomationObject<IKZPProfileService> {
public:
    explicit CKZP_ProfileService(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL GetDBProfileManager(IKZPDBProfileManager** manager) override
    {
        if (!manager)
            return E_INVALIDARG;
        *manager = nullptr;
        ComPtr<IKZ_DbProfileStore> store;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), store));
        *manager = new (std::nothrow) CKZP_DBProfileManager(m_services.Get(), store.Get());
        return *manager ? S_OK : E_OUTOFMEMORY;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
};

} // namespace

HRESULT CreatePluginProfileService(IKZ_ServiceTable* services, IKZPProfileService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CKZP_ProfileService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
