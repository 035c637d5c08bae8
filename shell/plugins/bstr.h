#pragma once

// Texts as they cross to plug-ins: BSTRs that the receiver frees.

#include "support/handles.h"
#include "support/services.h"

#include <oleauto.h>

#include <string>
#include <string_view>

namespace kz {

using UniqueBstr = Unique<BSTR, SysFreeString>;

inline HRESULT ToBstr(std::wstring_view text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

inline std::wstring_view BstrView(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

inline UniqueBstr MakeBstr(std::wstring_view text)
{
    return UniqueBstr(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// A service of a table that hands out services by the braced text of their id: the plug-in host's container, or a
// tools component's table, itself found in the shell's table under its own id.
template <typename Table>
HRESULT ServiceByIdText(IKZ_ServiceTable* services, REFGUID tableId, REFGUID serviceId, REFIID id, void** service)
{
    if (!service)
        return E_POINTER;
    wchar_t text[40] = {};
    if (!StringFromGUID2(serviceId, text, static_cast<int>(std::size(text))))
        return E_INVALIDARG;
    ComPtr<Table> table;
    KZ_RETURN_IF_FAILED(QueryService(services, tableId, table));
    const UniqueBstr name(SysAllocString(text));
    if (!name)
        return E_OUTOFMEMORY;
    ComPtr<IUnknown> object;
    KZ_RETURN_IF_FAILED(table->GetService(name.get(), object.GetAddressOf()));
    if (!object)
        return E_NOINTERFACE;
    return object->QueryInterface(id, service);
}

} // namespace kz
