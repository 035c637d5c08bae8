#pragma once

// What the descriptions of types, methods and variables have in common.

#include "kz/devservices/editable_session.h"
#include "support/collections.h"
#include "support/services.h"
#include "support/string_ptr.h"

#include <algorithm>
#include <vector>

namespace kz {

// A description with a name and a set of attributes. A simple type makes its set with itself; the others make it when
// first asked for: a window has tens of thousands of variables, and few of them are ever looked at.
template <class... Interfaces>
class Description : public ComObject<Interfaces..., IKZ_PropertySet> {
public:
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return m_name.CopyTo(name); }
    std::wstring_view Name() const { return m_name.View(); }

    HRESULT KZ_CALL Get(IKZ_String* key, IKZ_String** value) override { return Attributes().Get(key, value); }
    HRESULT KZ_CALL Put(IKZ_String* key, IKZ_String* value) override { return Attributes().Put(key, value); }
    HRESULT KZ_CALL Remove(IKZ_String* key) override { return Attributes().Remove(key); }
    HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) override { return Attributes().EnumerateKeys(keys); }
    HRESULT KZ_CALL GetInt(IKZ_String* key, int* value) override { return Attributes().GetInt(key, value); }
    HRESULT KZ_CALL PutInt(IKZ_String* key, int value) override { return Attributes().PutInt(key, value); }
    HRESULT KZ_CALL GetObjectValue(IKZ_String* key, IUnknown** value) override
    {
        return Attributes().GetObjectValue(key, value);
    }
    HRESULT KZ_CALL PutObjectValue(IKZ_String* key, IUnknown* value) override
    {
        return Attributes().PutObjectValue(key, value);
    }

protected:
    Description(IKZ_ServiceTable* services, IKZ_String* name) : m_services(services), m_name(name) {}

    virtual void FillAttributes(IKZ_PropertySet&) {}

    IKZ_PropertySet& Attributes()
    {
        if (!m_attributes) {
            shr_CollectionCreate(&m_attributes);
            FillAttributes(*m_attributes.Get());
        }
        return *m_attributes.Get();
    }

    ComPtr<IKZ_ServiceTable> m_services;
    KZStringPtr m_name;

private:
    ComPtr<IKZ_PropertySet> m_attributes;
};

// The sinks of a description, in the order in which they registered. They are not held.
template <class Callback>
class SinkList {
public:
    HRESULT Advise(IUnknown* sink, IMT_Notify::Cookie* cookie)
    {
        const ComPtr<Callback> callback = QueryAs<Callback>(sink);
        if (!callback)
            return E_NOINTERFACE;
        *cookie = m_sinks.emplace_back(callback.Get());
        return S_OK;
    }

    HRESULT Unadvise(IMT_Notify::Cookie cookie)
    {
        const auto found = std::ranges::find(m_sinks, static_cast<Callback*>(cookie));
        if (found == m_sinks.end())
            return E_FAIL;
        m_sinks.erase(found);
        return S_OK;
    }

    // Calls the sinks in front of `last`, or all for null, until one gives false; that one is returned.
    // A sink that leaves meanwhile is passed over.
    template <class Call>
    Callback* CallWhile(Call call, const Callback* last = nullptr) const
    {
        for (Callback* sink : std::vector(m_sinks)) {
            if (sink == last)
                break;
            if (std::ranges::count(m_sinks, sink) && !call(*sink))
                return sink;
        }
        return nullptr;
    }

    void Clear() { m_sinks.clear(); }

private:
    std::vector<Callback*> m_sinks;
};

// Walks a snapshot of descriptions and hands out one interface of each.
class CDS_QIEnum : public ComObject<IEnumUnknown> {
public:
    using Items = std::vector<ComPtr<IUnknown>>;

    CDS_QIEnum(REFIID iid, Items items, size_t position = 0)
        : m_iid(iid), m_items(std::move(items)), m_position(position)
    {
    }

    template <class Descriptions>
    static HRESULT Create(REFIID iid, const Descriptions& descriptions, IEnumUnknown** enumerator)
    {
        Items items;
        items.reserve(descriptions.size());
        for (const auto& description : descriptions)
            items.emplace_back(description.Get());
        return CreateCom<CDS_QIEnum>(enumerator, iid, std::move(items));
    }

    HRESULT KZ_CALL Next(ULONG count, IUnknown** items, ULONG* fetched) override;
    HRESULT KZ_CALL Skip(ULONG count) override;
    HRESULT KZ_CALL Reset() override;
    HRESULT KZ_CALL Clone(IEnumUnknown** clone) override;

private:
    IID m_iid;
    Items m_items;
    size_t m_position;
};

// QueryInterface on an object that may be absent, which gives `absent`.
HRESULT QueryOptional(IUnknown* object, REFIID iid, void** result, HRESULT absent = E_FAIL);

// Whether the attribute holds that text.
bool HasAttribute(IUnknown* description, IKZ_String* key, IKZ_String* value);

// Stores the access of a method or variable, and marks a name that begins with two underscores as hidden.
void PutMemberAttributes(IKZ_PropertySet& attributes, std::wstring_view name, Access access);

} // namespace kz
