/*
 * Tallies the busy blocks of the process's heaps by size, so that two tallies can be compared. The
 * tally's own containers allocate from CountingHeap, which the walk skips.
 */
#include "tests/harness/heap_blocks.h"

#include <vector>

namespace kz::test {

HANDLE CountingHeap()
{
    static const HANDLE heap = HeapCreate(0, 0, 0);
    return heap;
}

BlocksBySize BusyHeapBlocks()
{
    // The allocator's first use creates the counting heap after this count is taken, so the list
    // needs spare room.
    std::vector<HANDLE, CountingAllocator<HANDLE>> heaps(GetProcessHeaps(0, nullptr) + 8);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    BlocksBySize busy;
    for (const HANDLE heap : heaps) {
        if (heap == CountingHeap() || !HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                ++busy[entry.cbData];
        }
        HeapUnlock(heap);
    }
    return busy;
}

long TotalBlocks(const BlocksBySize& blocks)
{
    long total = 0;
    for (const auto& [size, count] : blocks)
        total += count;
    return total;
}

std::string GrownBlocks(const BlocksBySize& before, const BlocksBySize& after)
{
    std::string grown;
    for (const auto& [size, count] : after) {
        const auto was = before.find(size);
        // A size missing before counts from 0: 100 blocks before and 150 after give +50. Sizes
        // that shrank are left out.
        const long more = count - (was == before.end() ? 0 : was->second);
        if (more > 0)
            grown += (grown.empty() ? "" : ", ") + std::to_string(size) + " bytes +" + std::to_string(more);
    }
    return grown;
}

} // namespace kz::test
