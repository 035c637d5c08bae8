#pragma once

// Texts as they cross to plug-ins: BSTRs that the receiver frees.

#include "support/handles.h"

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

} // namespace kz
