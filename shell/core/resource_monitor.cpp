/*
 * Works through a separate program that is found by its window and asked by message.
 * KZ_SysReadResourceOptions fills the two globals from the profile. The query then uses the
 * timeout, while the on/off switch is merely handed out by IsResourceMonitoring and does not stop
 * a query.
 */
#include "shell/core/resource_monitor.h"

#include "shell/core/outside_libraries.h"
#include "support/handles.h"
#include "support/profile.h"

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"ResourceMonitor";
constexpr int kDefaultTimeout = 5000;
constexpr UINT kQueryMessage = 1124;
constexpr LRESULT kNoAnswer = 2;

bool g_monitoring = false;
UINT g_timeout = kDefaultTimeout;

HWND MonitorWindow()
{
    return FindWindowW(L"ResourceMonitorFrame", L"Resource Monitor MDI Window");
}

} // namespace

void KZ_SysReadResourceOptions(tagThis*)
{
    g_monitoring = ReadProfileText(kSection, L"PerformResourceMonitoring", L"0") != L"0";
    g_timeout = shr_ProfileGetInt(kSection, L"ResourceTestTimeout", kDefaultTimeout);
}

bool IsResourceMonitoring()
{
    return g_monitoring;
}

void KZ_SysStartResourceMonitor()
{
    // The mutex only tells whether a copy runs already: it is given back at once.
    const UniqueHandle mutex(CreateMutexW(nullptr, TRUE, L"RSRCMONMUTEX"));
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS)
        return;
    ReleaseMutex(mutex.get());
    StartProgram(nullptr, L"KZRESMON170.EXE", SW_HIDE);
}

LRESULT KZ_SysQueryResourceMonitor(UINT code)
{
    const HWND monitor = MonitorWindow();
    if (!monitor)
        return 0;
    DWORD_PTR answer = 0;
    // The call may hold up this thread for g_timeout milliseconds, 5000 by default. A monitor that
    // hangs or is too slow gives 2, so a caller that tests for nonzero treats it like a shortage.
    if (!SendMessageTimeoutW(monitor, kQueryMessage, code, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, g_timeout, &answer))
        return kNoAnswer;
    return static_cast<LRESULT>(answer);
}

void KZ_CloseResourceMonitor()
{
    if (const HWND monitor = MonitorWindow())
        PostMessageW(monitor, WM_CLOSE, 0, 0);
}

} // namespace kz
