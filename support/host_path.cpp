/*
 * Asks Wine's own kernel32 export for the Unix path, looked up once per process.
 */
#include "support/host_path.h"

#include "support/encoding.h"
#include "support/path.h"

namespace kz {

std::wstring HostFileName(const std::wstring& path)
{
    using UnixName = char* __cdecl(const wchar_t* path);
    static UnixName* const unixName =
        FindExport<UnixName>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (!unixName)
        return path;
    char* const host = unixName(path.c_str());
    if (!host)
        return {};
    std::wstring name = FromUtf8(host);
    // Wine allocates the name on the process heap, so it is freed there.
    HeapFree(GetProcessHeap(), 0, host);
    return name;
}

} // namespace kz
