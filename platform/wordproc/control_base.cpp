/*
 * Carries the COM plumbing that the controls share. A container looks a name up with
 * GetIDsOfNames, which searches the member table given to the constructor, and passes the id to
 * Invoke; that wraps the raw DISPPARAMS in Arguments and hands over to the derived control's Call.
 * The Set helpers write an answer into a result VARIANT. Placement runs through DoVerb, which has
 * the derived control make its window with CreateIn, and Close takes it down with DestroyWindowOf.
 */
#include "platform/wordproc/control_base.h"

#include "platform/wordproc/module.h"

namespace kz::wp {

const VARIANT* Arguments::At(UINT i) const
{
    // Count() leaves out a put's value, so for a put with cArgs 3, At(0) reads rgvarg[2], At(1)
    // reads rgvarg[1] and At(2) is null.
    if (!m_parameters || i >= Count())
        return nullptr;
    // Arguments come last first; a put's value is element 0 and comes before them all.
    return &m_parameters->rgvarg[m_parameters->cArgs - 1 - i];
}

int Arguments::ToInt(const VARIANT* value, int fallback)
{
    if (!value)
        return fallback;
    VARIANT copy;
    VariantInit(&copy);
    const VARIANT* source = value;
    if (V_VT(value) == (VT_VARIANT | VT_BYREF))
        source = V_VARIANTREF(value);
    if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(source), 0, VT_I4))) {
        // Values above 0x7FFFFFFF do not fit VT_I4, so they get a second try as unsigned and keep
        // their bits: 4278190080 (0xFF000000) comes back as -16777216.
        VARIANT unsigned32;
        VariantInit(&unsigned32);
        if (FAILED(VariantChangeType(&unsigned32, const_cast<VARIANT*>(source), 0, VT_UI4)))
            return fallback;
        return static_cast<int>(V_UI4(&unsigned32));
    }
    return V_I4(&copy);
}

std::wstring Arguments::ToText(const VARIANT* value)
{
    if (!value)
        return {};
    if (V_VT(value) == VT_BSTR)
        return V_BSTR(value) ? std::wstring(V_BSTR(value), SysStringLen(V_BSTR(value))) : std::wstring{};
    VARIANT copy;
    VariantInit(&copy);
    if (FAILED(VariantChangeType(&copy, const_cast<VARIANT*>(value), 0, VT_BSTR)))
        return {};
    std::wstring text = V_BSTR(&copy) ? std::wstring(V_BSTR(&copy), SysStringLen(V_BSTR(&copy))) : std::wstring{};
    // The conversion allocated this string, so it is freed once the text is copied.
    VariantClear(&copy);
    return text;
}

int Arguments::Int(UINT i, int fallback) const
{
    return ToInt(At(i), fallback);
}

std::wstring Arguments::Text(UINT i) const
{
    return ToText(At(i));
}

int Arguments::ValueInt() const
{
    return m_put && m_parameters && m_parameters->cArgs > 0 ? ToInt(&m_parameters->rgvarg[0], 0) : 0;
}

std::wstring Arguments::ValueText() const
{
    return m_put && m_parameters && m_parameters->cArgs > 0 ? ToText(&m_parameters->rgvarg[0]) : std::wstring{};
}

void SetInt(VARIANT* result, int value, VARTYPE type)
{
    if (!result)
        return;
    // VariantInit frees nothing, so the result must not hold a value that still needs releasing.
    VariantInit(result);
    V_VT(result) = type;
    switch (type) {
    case VT_I2: V_I2(result) = static_cast<SHORT>(value); break;
    case VT_UI4: V_UI4(result) = static_cast<ULONG>(value); break;
    default: V_VT(result) = VT_I4; V_I4(result) = value;
    }
}

void SetBool(VARIANT* result, bool value)
{
    if (!result)
        return;
    VariantInit(result);
    V_VT(result) = VT_BOOL;
    V_BOOL(result) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT* result, std::wstring_view text)
{
    if (!result)
        return;
    VariantInit(result);
    V_VT(result) = VT_BSTR;
    // The length is passed because a string_view need not end in a null; whoever receives the
    // VARIANT frees the string.
    V_BSTR(result) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

ControlBase::ControlBase(const CLSID& id, std::span<const Member> members) : m_id(id), m_members(members)
{
    ModuleLock(true);
}

ControlBase::~ControlBase()
{
    ModuleLock(false);
}

HRESULT ControlBase::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ControlBase::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

HRESULT ControlBase::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count == 0)
        return E_POINTER;
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (i > 0) { // named arguments are not taken
            result = DISP_E_UNKNOWNNAME;
            continue;
        }
        // Case is ignored, and there is no early exit, so a later duplicate name in the table
        // would win.
        for (const Member& member : m_members)
            if (names[0] && _wcsicmp(member.name, names[0]) == 0)
                ids[0] = member.id;
        if (ids[0] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT ControlBase::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                            UINT*)
{
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // Count() subtracts one for a put, so with cArgs 0 it would wrap to a huge UINT; such a call
    // is refused before Arguments is built.
    if (put && (!parameters || parameters->cArgs == 0))
        return DISP_E_BADPARAMCOUNT;
    // Stands in when the caller wants no result, so that Call has a VARIANT to write to; clearing
    // it afterwards frees a string left there.
    VARIANT ignored;
    VariantInit(&ignored);
    const HRESULT outcome = Call(id, flags, Arguments(parameters, put), result ? result : &ignored);
    VariantClear(&ignored);
    return outcome;
}

HRESULT ControlBase::GetClassID(CLSID* id)
{
    if (!id)
        return E_POINTER;
    *id = m_id;
    return S_OK;
}

HRESULT ControlBase::InitNew()
{
    return S_OK;
}

HRESULT ControlBase::SetClientSite(IOleClientSite* site)
{
    m_site = site;
    return S_OK;
}

HRESULT ControlBase::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site.Get();
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

HRESULT ControlBase::Close(DWORD)
{
    DestroyWindowOf();
    m_site.Reset();
    return S_OK;
}

HRESULT ControlBase::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND parent, LPCRECT bounds)
{
    // OLEOBJ_S_INVALIDVERB is a success code, so a caller testing with FAILED does not notice a
    // refused verb.
    if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_SHOW && verb != OLEIVERB_UIACTIVATE)
        return OLEOBJ_S_INVALIDVERB;
    if (!parent)
        return E_INVALIDARG;
    RECT area{};
    if (bounds)
        area = *bounds;
    else
        GetClientRect(parent, &area);
    return CreateIn(parent, area) ? S_OK : E_FAIL;
}

HRESULT ControlBase::GetMiscStatus(DWORD, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

} // namespace kz::wp
