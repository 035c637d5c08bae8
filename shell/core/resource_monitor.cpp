#include "shell/core/resource_monitor.h"

#include "shell/core/outside_libraries.h"
#include "support/handles.h"
#include "support/profile.h"

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"ResourceMonitor";
constexpr int kDefaultTimeout = 5000;
constexpr UINT kQueryMessage = 1124;

bool g_monitoring = false;
UINT g_timeout = kDefaultTimeout;

HWND MonitorWindow()
{
    return g_monitoring ? FindWindowW(L"ResourceMonitorFrame", L"Resource Monitor MDI Window") : nullptr;
}

} // namespace

void KZ_SysStartResourceMonitor()
{
    g_monitoring = ReadProfileText(kSection, L"PerformResourceMonitoring", L"0") != L"0";
    g_timeout = shr_ProfileGetInt(kSection, L"ResourceTestTimeout", kDefaultTimeout);
    if (!g_monitoring || UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, L"RSRCMONMUTEX")))
        return;
    StartProgram(nullptr, L"KZRESMON170.EXE", SW_HIDE);
}

bool ResourcesAreLow()
{
    const HWND monitor = MonitorWindow();
    DWORD_PTR answer = 0;
    return monitor
           && (!SendMessageTimeoutW(monitor, kQueryMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, g_timeout, &answer)
               || answer);
}

void KZ_CloseResourceMonitor()
{
    if (const HWND monitor = MonitorWindow())
        PostMessageW(monitor, WM_CLOSE, 0, 0);
}

} // namespace kz
