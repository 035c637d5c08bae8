// A .NET debugger library of the tests' own: a fixed list of processes, two of them web server workers.

#include "kz/shell/dotnet_attach.h"

#include <iterator>

namespace {

kz::DotNetProcessRecord g_records[] = {
    {101, L"Orders", L"C:\\apps\\orders.exe"},
    {303, L"", L"C:\\Windows\\System32\\inetsrv\\W3WP.EXE"},
    {202, L"", L"C:\\Windows\\Microsoft.NET\\aspnet_wp.exe"},
    {404, L"Plain", L"plain.exe"},
};
kz::DotNetProcessRecord* g_list[] = {&g_records[0], &g_records[1], &g_records[2], &g_records[3]};

} // namespace

extern "C" BOOL __stdcall KZ_EnumProcesses(kz::DotNetProcessRecord*** records, int* count)
{
    *records = g_list;
    *count = static_cast<int>(std::size(g_list));
    return TRUE;
}

extern "C" void __stdcall KZ_ReleaseEnumProcessesMem(kz::DotNetProcessRecord**, int) {}
