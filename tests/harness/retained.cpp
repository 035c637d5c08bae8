/*
 * Counts the windows, GDI objects and heap blocks that the process holds, and reports how far they
 * grew over repeated rounds. ReportRoundsLeft takes one count before the measured rounds and one
 * after, and ReportLeft reports the differences against a limit of zero.
 */
#include "tests/harness/retained.h"

#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "tests/harness/benchmark.h"

namespace kz::test {
namespace {

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // EnumWindows passes the top-level windows of other processes too. EnumChildWindows goes down
    // through nested children by itself, so CountChild need not.
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<long*>(count);
        EnumChildWindows(window, CountChild, count);
    }
    return TRUE;
}

} // namespace

Retained CountRetained(const HostedIde& ide)
{
    ide.Settle();
    Retained held;
    ide.Run([&](tagThis* context) {
        EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&held.windows));
        held.gdiObjects = CountGdiObjects();
        held.heapBlocksBySize = BusyHeapBlocks();
        held.heapBlocks = TotalBlocks(held.heapBlocksBySize);
        held.sessionBlocks = static_cast<long>(shr_HeapBlockCount(context->heap));
    });
    return held;
}

void ReportLeft(const std::string& left, const Retained& before, const Retained& after, int rounds)
{
    ReportAtMost("windows" + left, after.windows - before.windows, 0, "windows");
    ReportAtMost("GDI objects" + left, after.gdiObjects - before.gdiObjects, 0, "objects");
    ReportAtMost("session heap blocks" + left, after.sessionBlocks - before.sessionBlocks, 0, "blocks");
    // Only this figure is an average: 120 more blocks after 50 rounds report 2.4. Dividing as
    // double keeps a growth below one block a round from becoming zero.
    ReportAtMost("process heap blocks" + left + ", a round", (after.heapBlocks - before.heapBlocks) / double(rounds), 0,
                 "blocks");
    if (after.heapBlocks > before.heapBlocks)
        printf("grown: %s\n", GrownBlocks(before.heapBlocksBySize, after.heapBlocksBySize).c_str());
}

void ReportRoundsLeft(const HostedIde& ide, const std::string& left, int rounds, const std::function<void()>& round)
{
    constexpr int kWarmingRounds = 3;
    // What the first rounds set up once and keep is already in the first count, so it does not
    // show as growth.
    for (int warming = 0; warming < kWarmingRounds; ++warming)
        round();
    const Retained before = CountRetained(ide);
    for (int count = 0; count < rounds; ++count)
        round();
    ReportLeft(left, before, CountRetained(ide), rounds);
}

} // namespace kz::test
