#pragma once

// What the tests share with harness_probe.dll, which a hook brings into the thread that they drive.

#include <windows.h>

#include <string>

namespace kz::test::probe {

// Posted to the thread, with a ticket in wParam. Once the thread's queue is empty, the ticket appears in the Mailbox.
inline UINT SettleMessage()
{
    static const UINT message = RegisterWindowMessageW(L"KorvaneProbeSettle");
    return message;
}

// Mapped in both processes; messages that take a pointer are given one into the buffer.
struct Mailbox {
    volatile WPARAM settledTicket;
    Mailbox* addressInTarget;
    alignas(16) char buffer[64 * 1024];
};

// Stays mapped until the process ends.
inline Mailbox* OpenMailbox(DWORD thread)
{
    const std::wstring name = L"KorvaneProbe" + std::to_wstring(thread);
    const HANDLE section =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(Mailbox), name.c_str());
    return static_cast<Mailbox*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0));
}

} // namespace kz::test::probe
