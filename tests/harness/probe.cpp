#include "tests/harness/probe.h"

namespace kz::test::probe {
namespace {

thread_local Mailbox* t_mailbox = nullptr;
thread_local WPARAM t_ticket = 0;

// A timer is the last thing that a queue hands out: after posted messages, input and painting.
void CALLBACK OnQueueEmpty(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    t_mailbox->settledTicket = t_ticket;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHook(int code, WPARAM removal, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE && message.message == SettleMessage()) {
        if (!t_mailbox)
            t_mailbox = OpenMailbox(GetCurrentThreadId());
        t_mailbox->addressInTarget = t_mailbox;
        t_ticket = message.wParam;
        SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnQueueEmpty);
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

} // namespace kz::test::probe
