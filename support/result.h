#pragma once

#include <windows.h>

#define KZ_RETURN_IF_FAILED(expression)                                                                                \
    do {                                                                                                               \
        if (const HRESULT kzResult = (expression); FAILED(kzResult))                                                   \
            return kzResult;                                                                                           \
    } while (false)

namespace kz {

// For a call that has just failed; never a success, even when the call left no error.
inline HRESULT LastErrorResult()
{
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

// Stores an answer in a caller's out argument.
template <typename T, typename Value>
HRESULT Answer(T* out, Value value)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<T>(value);
    return S_OK;
}

} // namespace kz
