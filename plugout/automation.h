#pragma once

// What every object of the server shares: the module's lock count, the type library that answers IDispatch for the
// dual interfaces, and the owners of automation strings and arrays.

#include "support/com_object.h"

#include <kzvsx_plugout.h>

#include <oleauto.h>

#include <string>
#include <string_view>
#include <vector>

namespace kz::plugout {

// Each live object and each lock of a class object holds one count; the module may unload at 0.
void LockModule();
void UnlockModule();
LONG ModuleLocks();

struct ModuleLock {
    ModuleLock() { LockModule(); }
    ~ModuleLock() { UnlockModule(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
};

// The description of one interface of the server's type library; null when the library cannot be read.
ITypeInfo* InterfaceTypeInfo(REFIID id);

// IUnknown and IDispatch for one dual interface, through the type library. Further interfaces are answered by
// OtherInterface. Objects live in their creator's apartment.
template <typename Interface>
class Automation : public Interface {
public:
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Inside an aggregate, the outer object answers for identity and references.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        return m_outer ? m_outer->QueryInterface(id, object) : OwnQuery(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_outer ? m_outer->AddRef() : ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return m_outer ? m_outer->Release() : OwnRelease(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = InterfaceTypeInfo(__uuidof(Interface)) ? 1 : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        if (!info)
            return E_POINTER;
        *info = index == 0 ? InterfaceTypeInfo(__uuidof(Interface)) : nullptr;
        if (!*info)
            return index == 0 ? TYPE_E_CANTLOADLIBRARY : DISP_E_BADINDEX;
        (*info)->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        ITypeInfo* info = InterfaceTypeInfo(__uuidof(Interface));
        return info ? DispGetIDsOfNames(info, names, count, ids) : TYPE_E_CANTLOADLIBRARY;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override
    {
        ITypeInfo* info = InterfaceTypeInfo(__uuidof(Interface));
        return info ? DispInvoke(static_cast<Interface*>(this), info, member, flags, parameters, result, exception,
                                 badArgument)
                    : TYPE_E_CANTLOADLIBRARY;
    }

    // Makes the object a part of `outer`; the answer is the object's own IUnknown, which only the outer object holds.
    IUnknown* Aggregate(IUnknown* outer)
    {
        m_outer = outer;
        return &m_inner;
    }

protected:
    Automation() = default;
    virtual ~Automation() = default;
    virtual void* OtherInterface(REFIID) { return nullptr; }

private:
    // The object's own IUnknown when it is part of an aggregate.
    class Inner final : public IUnknown {
    public:
        explicit Inner(Automation& owner) : m_owner(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
        {
            return m_owner.OwnQuery(id, object);
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++m_owner.m_references; }
        ULONG STDMETHODCALLTYPE Release() override { return m_owner.OwnRelease(); }

    private:
        Automation& m_owner;
    };

    HRESULT OwnQuery(REFIID id, void** object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id == IID_IUnknown && m_outer)
            *object = &m_inner;
        else if (id == IID_IUnknown || id == IID_IDispatch || id == __uuidof(Interface))
            *object = static_cast<Interface*>(this);
        else
            *object = OtherInterface(id);
        if (!*object)
            return E_NOINTERFACE;
        static_cast<IUnknown*>(*object)->AddRef();
        return S_OK;
    }
    ULONG OwnRelease()
    {
        const ULONG left = --m_references;
        if (left == 0) {
            m_references = kDying;
            delete this;
        }
        return left;
    }

    static constexpr ULONG kDying = 0x40000000;
    ULONG m_references = 1;
    IUnknown* m_outer = nullptr;
    Inner m_inner{*this};
    ModuleLock m_lock;
};

// Makes an object of a server class, plain or as a part of `outer` (which may ask only for IUnknown), and queries it
// for `id`.
template <typename Object>
HRESULT MakeObject(IUnknown* outer, REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer && id != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    auto* made = new Object;
    if (outer) {
        *object = made->Aggregate(outer);
        return S_OK;
    }
    const HRESULT result = made->QueryInterface(id, object);
    made->Release();
    return result;
}

// Owns a system string.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR Get() const { return m_text; }
    BSTR* Out()
    {
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    // For an argument that the callee reads and replaces.
    BSTR* InOut() { return &m_text; }
    BSTR Detach() { return std::exchange(m_text, nullptr); }
    std::wstring Text() const { return m_text ? std::wstring(m_text, SysStringLen(m_text)) : std::wstring(); }
    bool Empty() const { return !m_text || SysStringLen(m_text) == 0; }

private:
    BSTR m_text = nullptr;
};

inline std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// A new string for an out argument; a null text gives a null string.
inline BSTR NewBstr(const wchar_t* text)
{
    return text ? SysAllocString(text) : nullptr;
}
inline BSTR NewBstr(const std::wstring& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// One-dimensional arrays, from 0.
SAFEARRAY* NewStringArray(const std::vector<std::wstring>& texts);
SAFEARRAY* NewLongArray(const std::vector<LONG>& numbers);
// The elements of a string array; a null or damaged array gives none.
std::vector<std::wstring> StringsOf(SAFEARRAY* array);
std::vector<LONG> LongsOf(SAFEARRAY* array);

// Publishes a text as the thread's error information for the interface, and answers the status.
HRESULT ReportError(HRESULT status, REFIID id, UINT textId);
HRESULT ReportError(HRESULT status, REFIID id, const std::wstring& text);

} // namespace kz::plugout
