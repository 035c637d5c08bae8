#pragma once

#include "kz/base.h"
#include "support/result.h"

#include <wrl/client.h>

#include <iterator>
#include <string>
#include <utility>

#ifdef __MINGW32__
namespace Microsoft::WRL {

// MinGW's ComPtr lacks this, and two of them would be compared as Booleans.
template <typename T, typename U>
bool operator==(const ComPtr<T>& left, const ComPtr<U>& right)
{
    return left.Get() == right.Get();
}

} // namespace Microsoft::WRL
#endif

namespace kz {

using Microsoft::WRL::ComPtr;

// Implements IUnknown for a class and its interfaces, of which the first is its identity. A new object has one
// reference. To answer further ids, override QueryInterface and end in this one.
template <typename First, typename... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id == IID_IUnknown)
            *object = Identity();
        else if (!(Offer<First>(id, object) || ... || Offer<Rest>(id, object)))
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG KZ_CALL AddRef() override { return InterlockedIncrement(&m_references); }

    ULONG KZ_CALL Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            // References that the destructor takes and drops must not destroy the object again.
            m_references = kDying;
            delete this;
        }
        return left;
    }

    IUnknown* Identity() { return static_cast<First*>(this); }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    static constexpr LONG kDying = 0x40000000;

    template <typename Interface>
    bool Offer(REFIID id, void** object)
    {
        if (id == __uuidof(Interface))
            *object = static_cast<Interface*>(this);
        return *object != nullptr;
    }

    LONG m_references = 1;
};

// Adds interfaces to a class that is a COM object already.
template <typename Base, typename... Added>
class ComExtension : public Base, public Added... {
public:
    using Base::Base;

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (!object || !(... || (id == __uuidof(Added) && (*object = static_cast<Added*>(this)))))
            return Base::QueryInterface(id, object);
        AddRef();
        return S_OK;
    }

    ULONG KZ_CALL AddRef() override { return Base::AddRef(); }
    ULONG KZ_CALL Release() override { return Base::Release(); }
};

template <typename T, typename... Arguments>
ComPtr<T> MakeCom(Arguments&&... arguments)
{
    ComPtr<T> object;
    *object.GetAddressOf() = new T(std::forward<Arguments>(arguments)...);
    return object;
}

// The body of a factory: makes a T and hands its reference to the caller.
template <typename T, typename Interface, typename... Arguments>
HRESULT CreateCom(Interface** out, Arguments&&... arguments)
{
    if (!out)
        return E_POINTER;
    *out = new T(std::forward<Arguments>(arguments)...);
    return S_OK;
}

// Hands out a further reference. Fails, with a null out, when there is no object.
template <typename Interface, typename T>
HRESULT HandOut(T* object, Interface** out)
{
    if (!out)
        return E_POINTER;
    *out = object;
    if (!object)
        return E_FAIL;
    object->AddRef();
    return S_OK;
}

// A record that a service table holds only as an IUnknown: it answers no id of its own, and the id it is registered
// under says what it is.
template <typename Interface>
concept KnownByRegistration = Interface::kKnownByRegistration;

// Null when the object is null or lacks the interface.
template <typename Interface, typename T>
ComPtr<Interface> QueryAs(T* object)
{
    ComPtr<Interface> result;
    if (!object)
        return result;
    if constexpr (KnownByRegistration<Interface>) {
        IUnknown* identity = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))))
            result.Attach(static_cast<Interface*>(identity));
    } else {
        object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(result.GetAddressOf()));
    }
    return result;
}

template <typename Interface, typename T>
ComPtr<Interface> QueryAs(const ComPtr<T>& object)
{
    return QueryAs<Interface>(object.Get());
}

// An id as the registry and type libraries write it: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
inline std::wstring GuidText(REFGUID id)
{
    wchar_t text[40] = {};
    StringFromGUID2(id, text, static_cast<int>(std::size(text)));
    return text;
}

} // namespace kz
