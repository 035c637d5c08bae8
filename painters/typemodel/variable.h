#pragma once

#include "painters/typemodel/description.h"

namespace kz {

// A variable of a class, an argument of a method or a local variable. Its value is a text; setting it tells the
// sinks, any of which may refuse, and records an undo item.
class CDS_Variable : public Description<IMT_VariableQuery, IMT_VariableModify, IMT_Notify> {
public:
    // The type and the value may be null.
    CDS_Variable(IKZ_ServiceTable* services, IMT_TypeQuery* owner, IMT_TypeQuery* type, IKZ_String* name,
                 IKZ_String* value);

    static HRESULT Create(IKZ_ServiceTable* services, IMT_TypeQuery* owner, IMT_TypeQuery* type, IKZ_String* name,
                          IKZ_String* value, IMT_VariableQuery** variable);

    HRESULT KZ_CALL QueryType(REFIID iid, void** type) override { return QueryOptional(m_type.Get(), iid, type); }
    HRESULT KZ_CALL GetValue(IKZ_String** value) override;
    HRESULT KZ_CALL GetInteger(int32_t* value) override;
    HRESULT KZ_CALL GetBoolean(int32_t* value) override;
    HRESULT KZ_CALL QueryOwner(REFIID iid, void** owner) override { return QueryOptional(m_owner.Get(), iid, owner); }

    HRESULT KZ_CALL SetName(IKZ_String* name) override;
    HRESULT KZ_CALL SetFromString(IKZ_String* value) override;
    HRESULT KZ_CALL SetInteger(int32_t value) override { return SetConverted(&IDS_Convert::IntegerToText, value); }
    HRESULT KZ_CALL SetBoolean(int32_t value) override { return SetConverted(&IDS_Convert::BooleanToText, value); }

    HRESULT KZ_CALL Advise(REFIID, IUnknown* sink, Cookie* cookie) override { return m_sinks.Advise(sink, cookie); }
    HRESULT KZ_CALL Unadvise(Cookie cookie) override { return m_sinks.Unadvise(cookie); }

protected:
    ComPtr<IMT_TypeQuery> m_owner;

private:
    HRESULT SetConverted(decltype(&IDS_Convert::IntegerToText) convert, int32_t value);

    ComPtr<IMT_TypeQuery> m_type;
    ComPtr<IDS_Convert> m_convert; // null for a class type
    KZStringPtr m_value;
    SinkList<IMT_VariableCallback> m_sinks;
};

} // namespace kz
