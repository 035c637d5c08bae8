#pragma once

// What the four controls of the module share: a COM object that a container makes with the class factory,
// initialises with IPersistStreamInit::InitNew and places in its window with IOleObject::DoVerb, and whose
// members are reached by name through IDispatch.

#include "support/com_object.h"

#include <ocidl.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace kz::wp {

// One member of a control's dispatch interface.
struct Member {
    const wchar_t* name;
    DISPID id;
};

// Reads the arguments of an Invoke: index i counts in call order; a property put's value is Value().
class Arguments {
public:
    explicit Arguments(DISPPARAMS* parameters, bool put) : m_parameters(parameters), m_put(put) {}
    UINT Count() const { return m_parameters ? m_parameters->cArgs - (m_put ? 1 : 0) : 0; }
    bool Has(UINT i) const { return i < Count(); }
    int Int(UINT i, int fallback = 0) const;
    std::wstring Text(UINT i) const;
    int ValueInt() const;
    std::wstring ValueText() const;
    bool Put() const { return m_put; }
    const VARIANT* Value() const
    {
        return m_put && m_parameters && m_parameters->cArgs > 0 ? &m_parameters->rgvarg[0] : nullptr;
    }

private:
    const VARIANT* At(UINT i) const;
    static int ToInt(const VARIANT* value, int fallback);
    static std::wstring ToText(const VARIANT* value);
    DISPPARAMS* m_parameters;
    bool m_put;
};

void SetInt(VARIANT* result, int value, VARTYPE type = VT_I4);
void SetBool(VARIANT* result, bool value);
void SetText(VARIANT* result, std::wstring_view text);

class ControlBase : public ComObject<IDispatch, IPersistStreamInit, IOleObject> {
public:
    // IDispatch
    HRESULT KZ_CALL GetTypeInfoCount(UINT* count) override;
    HRESULT KZ_CALL GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT KZ_CALL GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT KZ_CALL Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                           UINT*) override;

    // IPersist, IPersistStreamInit
    HRESULT KZ_CALL GetClassID(CLSID* id) override;
    HRESULT KZ_CALL IsDirty() override { return S_FALSE; }
    HRESULT KZ_CALL Load(LPSTREAM) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL InitNew() override;

    // IOleObject: enough to be placed in a window.
    HRESULT KZ_CALL SetClientSite(IOleClientSite* site) override;
    HRESULT KZ_CALL GetClientSite(IOleClientSite** site) override;
    HRESULT KZ_CALL SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT KZ_CALL Close(DWORD) override;
    HRESULT KZ_CALL SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT bounds) override;
    HRESULT KZ_CALL EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Update() override { return S_OK; }
    HRESULT KZ_CALL IsUpToDate() override { return S_OK; }
    HRESULT KZ_CALL GetUserClassID(CLSID* id) override { return GetClassID(id); }
    HRESULT KZ_CALL GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT KZ_CALL EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetMiscStatus(DWORD, DWORD* status) override;
    HRESULT KZ_CALL SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

protected:
    ControlBase(const CLSID& id, std::span<const Member> members);
    ~ControlBase() override;

    // The control's window, made inside the container's when it is placed.
    virtual HWND CreateIn(HWND parent, const RECT& bounds) = 0;
    virtual void DestroyWindowOf() = 0;
    virtual HRESULT Call(DISPID id, WORD flags, const Arguments& arguments, VARIANT* result) = 0;

private:
    CLSID m_id;
    std::span<const Member> m_members;
    ComPtr<IOleClientSite> m_site;
};

} // namespace kz::wp
