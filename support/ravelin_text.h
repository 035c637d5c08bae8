#pragma once

// The descriptions that a Ravelin control gives of its object, as texts of the caller's.

#include "kz/ravelin/control.h"

#include <string>

namespace kz {

// The control's answer as it stands; empty when it gives none.
inline std::wstring RavelinDescribe(HWND control, const std::wstring& properties)
{
    wchar_t* answer = rve_Describe(control, properties.c_str());
    std::wstring text = answer ? answer : L"";
    rve_FreeString(answer);
    return text;
}

// The value of one property; empty as well when the control answers that it has none ("?" and why).
inline std::wstring RavelinValue(HWND control, const std::wstring& property)
{
    std::wstring text = RavelinDescribe(control, property);
    return text.starts_with(L'?') ? std::wstring() : text;
}

} // namespace kz
