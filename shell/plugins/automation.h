#pragma once

// The shape of every automation object handed to plug-ins: a dual interface whose type information comes from the
// registered plug-in type library. Without the library the object still works by its table, and answers dispatch
// callers that the type library is not registered.

#include "kz/plugins/host.h"
#include "support/com_object.h"

namespace kz {

ComPtr<ITypeInfo> LoadPluginTypeInfo(REFIID id);

template <typename Interface>
class AutomationObject : public ComObject<Interface> {
public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == IID_IDispatch) {
            *object = static_cast<IDispatch*>(static_cast<Interface*>(this));
            this->AddRef();
            return S_OK;
        }
        return ComObject<Interface>::QueryInterface(id, object);
    }
    ULONG KZ_CALL AddRef() override { return ComObject<Interface>::AddRef(); }
    ULONG KZ_CALL Release() override { return ComObject<Interface>::Release(); }

    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = m_typeInfo ? 1 : 0;
        return S_OK;
    }
    HRESULT KZ_CALL GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0 || !m_typeInfo)
            return DISP_E_BADINDEX;
        return m_typeInfo.CopyTo(info);
    }
    HRESULT KZ_CALL GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (id != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!m_typeInfo)
            return TYPE_E_LIBNOTREGISTERED;
        return m_typeInfo->GetIDsOfNames(names, count, ids);
    }
    HRESULT KZ_CALL Invoke(DISPID member, REFIID id, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                           EXCEPINFO* exception, UINT* badArgument) override
    {
        if (id != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!m_typeInfo)
            return TYPE_E_LIBNOTREGISTERED;
        SetErrorInfo(0, nullptr);
        return m_typeInfo->Invoke(static_cast<Interface*>(this), member, flags, parameters, result, exception,
                                  badArgument);
    }

protected:
    AutomationObject() : m_typeInfo(LoadPluginTypeInfo(__uuidof(Interface))) {}

private:
    ComPtr<ITypeInfo> m_typeInfo;
};

} // namespace kz
