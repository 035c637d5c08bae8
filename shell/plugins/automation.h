#pragma once

// The shape of every automation object handed to plug-ins: a dual interface whose type information comes from the
// registered plug-in type library. Without the library the object still works by its table, and answers dispatch
// callers, for its one type information too, that the type library is not registered.

#include "kz/plugins/generic.h"
#include "kz/plugins/host.h"
#include "support/com_object.h"

namespace kz {

// Of the registered plug-in type library, or of another one of version 17.2; null when it is not registered.
ComPtr<ITypeInfo> LoadPluginTypeInfo(REFIID id, REFGUID library = plugin::LibraryId);

// The dispatch part of such an object: whatever its type information answers.
class PluginDispatch {
public:
    explicit PluginDispatch(REFIID id, REFGUID library = plugin::LibraryId)
        : m_typeInfo(LoadPluginTypeInfo(id, library)),
          m_unregistered(library == generic::LibraryId ? E_FAIL : TYPE_E_LIBNOTREGISTERED)
    {
    }

    HRESULT GetTypeInfoCount(UINT* count) const
    {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** info) const
    {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (index != 0)
            return DISP_E_BADINDEX;
        if (!m_typeInfo)
            return m_unregistered;
        return m_typeInfo.CopyTo(info);
    }
    HRESULT GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, DISPID* ids) const
    {
        if (id != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!m_typeInfo)
            return m_unregistered;
        return m_typeInfo->GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(void* object, DISPID member, REFIID id, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* badArgument) const
    {
        if (id != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (!m_typeInfo)
            return m_unregistered;
        SetErrorInfo(0, nullptr);
        return m_typeInfo->Invoke(object, member, flags, parameters, result, exception, badArgument);
    }

private:
    ComPtr<ITypeInfo> m_typeInfo;
    // What the dispatch calls answer without the type library: the web target objects' callers expect E_FAIL.
    HRESULT m_unregistered;
};

// The dispatch half of an automation object over Base, which is the dual interface itself or a class that gives it
// its identity and count.
template <typename Interface, typename Base, const GUID& Library>
class DispatchOver : public Base {
public:
    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override { return m_dispatch.GetTypeInfoCount(count); }
    HRESULT KZ_CALL GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        return m_dispatch.GetTypeInfo(index, info);
    }
    HRESULT KZ_CALL GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return m_dispatch.GetIDsOfNames(id, names, count, ids);
    }
    HRESULT KZ_CALL Invoke(DISPID member, REFIID id, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                           EXCEPINFO* exception, UINT* badArgument) override
    {
        return m_dispatch.Invoke(static_cast<Interface*>(this), member, id, flags, parameters, result, exception,
                                 badArgument);
    }

protected:
    DispatchOver() : m_dispatch(__uuidof(Interface), Library) {}

private:
    PluginDispatch m_dispatch;
};

template <typename Interface, const GUID& Library = plugin::LibraryId>
class AutomationObject : public DispatchOver<Interface, ComObject<Interface>, Library> {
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

protected:
    AutomationObject() = default;
};

// An automation object that lives inside another object, whose identity and count it has.
template <typename Interface, const GUID& Library = plugin::LibraryId>
class AutomationPart : public DispatchOver<Interface, Interface, Library> {
public:
    using Shown = Interface;

    explicit AutomationPart(IUnknown* owner) : m_owner(owner) {}

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override { return m_owner->QueryInterface(id, object); }
    ULONG KZ_CALL AddRef() override { return m_owner->AddRef(); }
    ULONG KZ_CALL Release() override { return m_owner->Release(); }

private:
    IUnknown* m_owner;
};

} // namespace kz
