#include "kz/shared/property_page.h"

#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <optional>
#include <string>
#include <vector>

namespace kz {
namespace {

class PropertyDescription final : public ComObject<IKZ_PropDesc> {
public:
    PropertyDescription(int kind, std::wstring name, std::wstring_view description)
        : m_kind(kind), m_name(std::move(name))
    {
        for (const std::wstring& attribute : Split(description, L'\t')) {
            const size_t equals = attribute.find(L'=');
            if (equals != std::wstring::npos)
                m_attributes.push_back({attribute.substr(0, equals), attribute.substr(equals + 1)});
        }
    }

    HRESULT KZ_CALL GetName(IKZ_String** name) override { return ReturnText(m_name, name); }
    HRESULT KZ_CALL GetKind(int* kind) override { return Answer(kind, m_kind); }

    HRESULT KZ_CALL GetAttribute(const wchar_t* key, IKZ_String** value) override
    {
        if (!key || !value)
            return E_POINTER;
        *value = nullptr;
        for (const Attribute& attribute : m_attributes)
            if (EqualsNoCase(attribute.key, key))
                return ReturnText(attribute.value, value);
        return S_FALSE;
    }

    HRESULT KZ_CALL SetValue(IKZ_String* value) override
    {
        if (value)
            m_value = std::wstring(TextOf(value));
        else
            m_value.reset();
        return S_OK;
    }

    HRESULT KZ_CALL GetValue(IUnknown** value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!m_value)
            return S_FALSE;
        const KZStringPtr text{std::wstring_view(*m_value)};
        return text.GetValue(value);
    }

    HRESULT KZ_CALL SetChoices(IKZ_String* choices, int count, IKZ_String* selected) override
    {
        if (m_kind != prop_kind::Choice || count < 0)
            return E_INVALIDARG;
        m_choices = std::wstring(TextOf(choices));
        m_count = m_choices.empty() ? 0 : count;
        return SetValue(selected);
    }

    HRESULT KZ_CALL GetChoices(IKZ_String** choices, int* count) override
    {
        if (!count)
            return E_POINTER;
        *count = m_count;
        return ReturnText(m_choices, choices);
    }

private:
    struct Attribute {
        std::wstring key;
        std::wstring value;
    };

    const int m_kind;
    const std::wstring m_name;
    std::vector<Attribute> m_attributes;
    std::optional<std::wstring> m_value;
    std::wstring m_choices;
    int m_count = 0;
};

class PropertyPage final : public ComObject<IKZ_PropPage> {
public:
    explicit PropertyPage(std::vector<ComPtr<IKZ_PropDesc>> properties) : m_properties(std::move(properties)) {}

    HRESULT KZ_CALL GetCount(int* count) override { return Answer(count, m_properties.size()); }

    HRESULT KZ_CALL GetProperty(int index, IKZ_PropDesc** property) override
    {
        if (index < 0 || static_cast<size_t>(index) >= m_properties.size())
            return E_INVALIDARG;
        return HandOut(m_properties[static_cast<size_t>(index)].Get(), property);
    }

private:
    const std::vector<ComPtr<IKZ_PropDesc>> m_properties;
};

} // namespace

KZ_API HRESULT shr_PropDescCreate(int kind, const wchar_t* name, const wchar_t* description, IKZ_PropDesc** property)
{
    if (!property)
        return E_POINTER;
    *property = nullptr;
    if ((kind != prop_kind::Text && kind != prop_kind::Choice) || !name || !*name)
        return E_INVALIDARG;
    return CreateCom<PropertyDescription>(property, kind, name, OrEmpty(description));
}

KZ_API HRESULT shr_PropPageBuild(IKZ_PropDesc** properties, int count, int flags, IKZ_PropPageSink* sink)
{
    if (!sink || flags != 0 || count < 0 || (count > 0 && !properties))
        return E_INVALIDARG;
    std::vector<ComPtr<IKZ_PropDesc>> held;
    for (int i = 0; i < count; ++i) {
        if (!properties[i])
            return E_INVALIDARG;
        held.emplace_back(properties[i]);
    }
    const ComPtr<IKZ_PropPage> page = MakeCom<PropertyPage>(std::move(held));
    return sink->ShowPage(page.Get());
}

} // namespace kz
