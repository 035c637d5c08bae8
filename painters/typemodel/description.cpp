#include "painters/typemodel/description.h"

#include "painters/designobjects/names.h"

namespace kz {

HRESULT CDS_QIEnum::Next(ULONG count, IUnknown** items, ULONG* fetched)
{
    ULONG given = 0;
    for (; given < count && m_position < m_items.size(); ++given) {
        const HRESULT result = m_items[m_position++]->QueryInterface(m_iid, reinterpret_cast<void**>(items + given));
        if (FAILED(result)) {
            while (given > 0)
                std::exchange(items[--given], nullptr)->Release();
            return result;
        }
    }
    if (fetched)
        *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT CDS_QIEnum::Skip(ULONG count)
{
    const size_t skipped = std::min<size_t>(count, m_items.size() - m_position);
    m_position += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT CDS_QIEnum::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT CDS_QIEnum::Clone(IEnumUnknown** clone)
{
    return CreateCom<CDS_QIEnum>(clone, m_iid, m_items, m_position);
}

HRESULT QueryOptional(IUnknown* object, REFIID iid, void** result, HRESULT absent)
{
    *result = nullptr;
    return object ? object->QueryInterface(iid, result) : absent;
}

bool HasAttribute(IUnknown* description, IKZ_String* key, IKZ_String* value)
{
    const auto attributes = QueryAs<IKZ_PropertySet>(description);
    KZStringPtr held;
    return attributes && SUCCEEDED(attributes->Get(key, held.Out())) && held.View() == TextOf(value);
}

void PutMemberAttributes(IKZ_PropertySet& attributes, std::wstring_view name, Access access)
{
    constexpr InternedName kAccessNames[] = {qualifier::Public, qualifier::Private, qualifier::Protected,
                                             qualifier::System};
    attributes.Put(qualifier::AccessQualifier, kAccessNames[static_cast<size_t>(access)]);
    if (name.starts_with(L"__"))
        attributes.Put(qualifier::Hidden, qualifier::True);
}

} // namespace kz
