/*
 * Hands out the source of one sample structure and reports success for index 0 alone.
 */
#include <windows.h>

extern "C" __declspec(dllexport) BOOL KZX_GetObject(int index, const wchar_t** entry, const wchar_t** source)
{
    *entry = L"s_point.srs";
    *source = L"global type s_point from structure\r\n\tlong\t\tx\r\nend type\r\n";
    return index == 0;
}
