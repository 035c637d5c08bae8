#pragma once

// Counts the blocks in use in every heap of the process, for the rounds that show what an operation gives back.

#include <windows.h>

#include <map>
#include <new>
#include <string>

namespace kz::test {

// What the count keeps lives in a heap of its own that the count leaves out, so that neither a walk nor a result
// kept from an earlier one adds to what a later walk finds.
HANDLE CountingHeap();

template <typename T>
struct CountingAllocator {
    using value_type = T;

    CountingAllocator() = default;
    template <typename U>
    CountingAllocator(const CountingAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        if (void* block = HeapAlloc(CountingHeap(), 0, count * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) { HeapFree(CountingHeap(), 0, block); }
    bool operator==(const CountingAllocator&) const = default;
};

using BlocksBySize = std::map<SIZE_T, long, std::less<>, CountingAllocator<std::pair<const SIZE_T, long>>>;

BlocksBySize BusyHeapBlocks();
long TotalBlocks(const BlocksBySize& blocks);
// "24 bytes +50" for each size of which more blocks are in use after than before.
std::string GrownBlocks(const BlocksBySize& before, const BlocksBySize& after);

} // namespace kz::test
