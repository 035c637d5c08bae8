/*
 * Keeps a variable's value as text and converts it through its type's IDS_Convert when it is read
 * or set as a number. Each way of setting the value ends in SetFromString, which lets the sinks
 * refuse and records the undo item.
 */
#include "painters/typemodel/variable.h"

#include "painters/surface/undo_items.h"

namespace kz {

CDS_Variable::CDS_Variable(IKZ_ServiceTable* services, IMT_TypeQuery* owner, IMT_TypeQuery* type, IKZ_String* name,
                           IKZ_String* value)
    : Description(services, name), m_owner(owner), m_type(type), m_convert(QueryAs<IDS_Convert>(type)), m_value(value)
{
}

HRESULT CDS_Variable::Create(IKZ_ServiceTable* services, IMT_TypeQuery* owner, IMT_TypeQuery* type, IKZ_String* name,
                             IKZ_String* value, IMT_VariableQuery** variable)
{
    return CreateCom<CDS_Variable>(variable, services, owner, type, name, value);
}

HRESULT CDS_Variable::GetValue(IKZ_String** value)
{
    // Without a converter the caller gets the null answer, even when m_value holds a text.
    return HandOut(m_convert ? m_value.Get() : nullptr, value);
}

HRESULT CDS_Variable::GetInteger(int32_t* value)
{
    return m_convert && m_value ? m_convert->TextToInteger(m_value, value) : E_FAIL;
}

HRESULT CDS_Variable::GetBoolean(int32_t* value)
{
    return m_convert && m_value ? m_convert->TextToBoolean(m_value, value) : E_FAIL;
}

HRESULT CDS_Variable::SetName(IKZ_String* name)
{
    const auto owner = QueryAs<IMT_TypeModify>(m_owner);
    if (!owner)
        return E_FAIL;
    const ComPtr<IMT_VariableQuery> self(this);
    // The owner removes the variable while it still has its old name and adds it under the new
    // one. The reference in self keeps the object alive if the owner held the last one.
    owner->RemoveVariable(this);
    m_name = name;
    return owner->AddVariable(this);
}

HRESULT CDS_Variable::SetFromString(IKZ_String* value)
{
    // The item is made first, since it notes the selection, and recorded only once the change has been accepted.
    const auto undo = FindService<IUndoService>(m_services.Get());
    ComPtr<IKZ_Undo> item;
    if (undo && IsRecording(*undo.Get()))
        item = KZWS_UndoPropertyCreate(m_services.Get(), this, m_value, value);

    const ComPtr<IMT_VariableQuery> self(this);
    // The new value is in place before the sinks are told, so a sink that reads the variable sees
    // it.
    const KZStringPtr oldValue = std::exchange(m_value, value);
    HRESULT answer = S_OK;
    if (const auto* refusing =
            m_sinks.CallWhile([&](auto& sink) { return (answer = sink.OnValueChanged(this)) == S_OK; })) {
        m_value = oldValue;
        // The old value is back by now, and the answers of this second round are ignored.
        m_sinks.CallWhile([&](auto& sink) { return sink.OnValueChanged(this), true; }, refusing);
        return answer == E_ABORT ? E_ABORT : E_FAIL;
    }
    if (item)
        undo->Add(item.Get());
    return S_OK;
}

HRESULT CDS_Variable::SetConverted(decltype(&IDS_Convert::IntegerToText) convert, int32_t value)
{
    // A type that cannot convert answers E_NOINTERFACE, a missing type E_FAIL.
    if (!m_convert)
        return m_type ? E_NOINTERFACE : E_FAIL;
    KZStringPtr text;
    KZ_RETURN_IF_FAILED((m_convert.Get()->*convert)(value, text.Out()));
    return SetFromString(text);
}

} // namespace kz
