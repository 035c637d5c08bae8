/*
 * Finds out when a window's thread is idle. The first use of another thread installs a message
 * hook from the probe library on it and opens a mailbox, which is kept by thread id. TrySettle
 * then posts numbered tickets to the thread and waits until the mailbox shows one of them as
 * settled; the calling thread just pumps its own messages.
 */
#include "tests/harness/ui_thread.h"

#include "support/handles.h"
#include "support/path.h"
#include "tests/harness/wait.h"

namespace kz::test {
namespace {

std::map<DWORD, probe::Mailbox*> g_mailboxes;

probe::Mailbox& Attach(DWORD thread)
{
    // The reference is to the map's own slot, so the hook is installed once per thread id until
    // ForgetThread erases the entry.
    probe::Mailbox*& mailbox = g_mailboxes[thread];
    if (!mailbox) {
        static const HMODULE module = LoadLibraryW(L"harness_probe.dll");
        SetWindowsHookExW(WH_GETMESSAGE, FindExport<std::remove_pointer_t<HOOKPROC>>(module, "ProbeHook"), module,
                          thread);
        mailbox = probe::OpenMailbox(thread);
    }
    return *mailbox;
}

} // namespace

void PumpMessages()
{
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool TrySettle(DWORD thread, DWORD patienceMs)
{
    if (thread == GetCurrentThreadId()) {
        PumpMessages();
        return true;
    }
    const UniqueHandle handle(OpenThread(SYNCHRONIZE, FALSE, thread));
    // A thread that can no longer be opened counts as settled.
    if (!handle)
        return true;

    static WPARAM lastTicket = 0;
    // An answer to any ticket of this call will do, but none to an earlier call. After ticket 7,
    // this call accepts 8 and later, even if it has meanwhile asked again with 9.
    const WPARAM firstTicket = lastTicket + 1;
    const probe::Mailbox& mailbox = Attach(thread);
    // Asked again now and then, because a tracking loop may swallow the timer.
    constexpr DWORD kAskAgainMs = 250;
    const auto settled = [&] {
        return mailbox.settledTicket >= firstTicket || WaitForSingleObject(handle.get(), 0) == WAIT_OBJECT_0;
    };
    for (DWORD waited = 0; waited < patienceMs; waited += kAskAgainMs) {
        PostThreadMessageW(thread, probe::SettleMessage(), ++lastTicket, 0);
        if (Eventually(settled, kAskAgainMs))
            return true;
    }
    return false;
}

void Settle(HWND window)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (thread && !TrySettle(thread, kPatienceMs))
        Fail(L"The user interface does not come to rest.");
}

void ForgetThread(DWORD thread)
{
    g_mailboxes.erase(thread);
}

probe::Mailbox& MailboxOf(HWND window)
{
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    probe::Mailbox& mailbox = Attach(thread);
    // Settling the own thread only pumps messages, so its address is filled in here.
    if (thread == GetCurrentThreadId())
        mailbox.addressInTarget = &mailbox;
    if (!mailbox.addressInTarget)
        Settle(window);
    return mailbox;
}

} // namespace kz::test
