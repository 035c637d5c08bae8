#pragma once

// Calls a member of an automation object by its name, for objects whose interface is known only by its type library.

#include "support/com_object.h"

#include <oaidl.h>
#include <oleauto.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kz {

// The arguments in the member's order. The variants stay the caller's, and so does the result, when asked for.
inline HRESULT CallByName(IUnknown* object, const wchar_t* member, std::initializer_list<VARIANT> arguments,
                          VARIANT* result = nullptr)
{
    const auto dispatch = QueryAs<IDispatch>(object);
    if (!dispatch)
        return E_NOINTERFACE;
    DISPID id = DISPID_UNKNOWN;
    auto* name = const_cast<LPOLESTR>(member);
    KZ_RETURN_IF_FAILED(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id));
    // Automation takes the arguments last first.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    std::ranges::reverse(reversed);
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result, nullptr, nullptr);
}

inline VARIANT LongArgument(LONG value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = value;
    return argument;
}

// The string is the caller's to free.
inline VARIANT StringArgument(BSTR value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = value;
    return argument;
}

// An argument the member reads and may replace: the string is the caller's before and after the call.
inline VARIANT StringReference(BSTR* value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR | VT_BYREF;
    argument.pbstrVal = value;
    return argument;
}

// A number the member writes.
inline VARIANT LongReference(LONG* value)
{
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4 | VT_BYREF;
    argument.plVal = value;
    return argument;
}

} // namespace kz
