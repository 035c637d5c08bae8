#pragma once

#include "support/com_object.h"

#include <oaidl.h>

namespace kz {

// An object of dual interfaces that has no type information: it answers IDispatch with its first interface, and
// tells callers that go by name that it has no names. Callers reach it through its tables.
template <typename First, typename... Rest>
class UntypedDispatch : public ComObject<First, Rest...> {
public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == IID_IDispatch) {
            *object = static_cast<First*>(this);
            this->AddRef();
            return S_OK;
        }
        return ComObject<First, Rest...>::QueryInterface(id, object);
    }
    ULONG KZ_CALL AddRef() override { return ComObject<First, Rest...>::AddRef(); }
    ULONG KZ_CALL Release() override { return ComObject<First, Rest...>::Release(); }

    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT KZ_CALL GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT KZ_CALL GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT KZ_CALL Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    UntypedDispatch() = default;
};

} // namespace kz
