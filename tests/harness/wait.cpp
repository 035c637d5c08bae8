/*
 * Polls conditions while pumping the calling thread's messages, so that windows on that thread
 * keep working during the wait. WaitFor turns a timeout into Fail, which saves the screenshot,
 * lists the open windows and throws.
 */
#include "tests/harness/wait.h"

#include "support/encoding.h"
#include "tests/harness/control.h"
#include "tests/harness/screenshot.h"

namespace kz::test {

bool Eventually(const std::function<bool()>& condition, DWORD patienceMs)
{
    constexpr DWORD kPollMs = 10;
    const DWORD start = GetTickCount();
    while (!condition()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start > patienceMs)
            return false;
        PumpMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
    }
    return true;
}

void Fail(const std::wstring& message)
{
    SaveFailureScreenshot();
    std::wstring report = message;
    for (const Control& window : TopLevelWindows()) {
        report += L"\n  open: " + window.ClassName() + L" \"" + window.Text() + L'"';
        if (window.IsDialog())
            report += L": " + window.AllText();
    }
    throw std::runtime_error(ToUtf8(report));
}

void WaitFor(const std::wstring& what, const std::function<bool()>& condition)
{
    if (!Eventually(condition))
        Fail(L"Waited in vain for " + what);
}

} // namespace kz::test
