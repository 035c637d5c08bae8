#pragma once

// The thread whose windows a test drives: its own, one of this process, or one of another.

#include "tests/harness/probe.h"

namespace kz::test {

void PumpMessages();

// Returns when the window's thread has handled everything that was posted or typed, and has painted; or when it has
// ended. A dialog or a menu that waits for the user counts as settled.
void Settle(HWND window);
// Does not fail, for threads that may be in a tracking loop which takes nothing but input.
bool TrySettle(DWORD thread, DWORD patienceMs);

// Call it when a thread has ended, since its id may be used again.
void ForgetThread(DWORD thread);

probe::Mailbox& MailboxOf(HWND window);

} // namespace kz::test
