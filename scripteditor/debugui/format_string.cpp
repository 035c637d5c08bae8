#include "kz/scripteditor/debugger.h"

#include <cstdarg>
#include <strsafe.h>

namespace kz {

KZ_API HRESULT PD_FormatString(wchar_t* destination, size_t size, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const HRESULT result = StringCchVPrintfW(destination, size, format, arguments);
    va_end(arguments);
    return result;
}

} // namespace kz
