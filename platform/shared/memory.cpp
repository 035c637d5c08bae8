/*
 * Hands out zeroed memory, either plain or in blocks that a heap can track. A tracked block is
 * linked into its heap's ring by the header in front of it, so destroying the heap can free what
 * is left. The header also records the heap and the size, which freeing and resizing read back;
 * memory from shr_New has no header and must go to shr_Delete.
 */
#include "kz/shared/memory.h"

#include "platform/shared/caches.h"

#include <mutex>

namespace kz {

// Precedes every block of a heap, and links it into the heap's ring.
struct alignas(16) BlockHeader {
    // A header starts as a ring of one, so linking and unlinking need no null tests.
    BlockHeader* previous = this;
    BlockHeader* next = this;
    Heap* heap = nullptr;
    size_t size = 0;
};

struct Heap {
    std::wstring description;
    BlockHeader ring;
    size_t blocks = 0;
};

namespace {

std::mutex g_ringLock;

BlockHeader* HeaderOf(const void* block)
{
    return static_cast<BlockHeader*>(const_cast<void*>(block)) - 1;
}

} // namespace

KZ_API void* shr_New(size_t size)
{
    return calloc(1, std::max<size_t>(size, 1));
}

KZ_API void shr_Delete(void* block)
{
    free(block);
}

KZ_API Heap* shr_HeapCreate(const wchar_t* description)
{
    return new Heap{description ? description : L""};
}

KZ_API void shr_HeapDestroy(Heap* heap)
{
    while (heap && heap->blocks > 0)
        shr_MemFree(heap, heap->ring.next + 1);
    delete heap;
}

KZ_API size_t shr_HeapBlockCount(const Heap* heap)
{
    return heap ? heap->blocks : 0;
}

KZ_API void* shr_MemAlloc(Heap* heap, size_t size)
{
    // Adding the header to a size near SIZE_MAX would wrap to a small allocation.
    void* memory = size <= SIZE_MAX - sizeof(BlockHeader) ? calloc(1, sizeof(BlockHeader) + size) : nullptr;
    if (!memory)
        return nullptr;

    auto* header = new (memory) BlockHeader{.heap = heap, .size = size};
    if (heap) {
        const std::lock_guard lock(g_ringLock);
        header->previous = &heap->ring;
        header->next = heap->ring.next;
        header->next->previous = header->previous->next = header;
        ++heap->blocks;
    }
    return header + 1;
}

KZ_API void* shr_MemRealloc(Heap* heap, void* block, size_t size)
{
    // The data always moves to a new block; if none can be had, the old one stays valid. Growing
    // from 10 to 16 bytes copies 10 and leaves 6 zero.
    void* moved = shr_MemAlloc(heap, size);
    if (moved && block) {
        memcpy(moved, block, std::min(size, shr_MemSize(block)));
        shr_MemFree(heap, block);
    }
    return moved;
}

KZ_API void shr_MemFree(Heap*, const void* block)
{
    if (!block)
        return;
    BlockHeader* header = HeaderOf(block);
    // The heap comes from the header, not from the argument; a block made without one was never
    // linked.
    if (header->heap) {
        const std::lock_guard lock(g_ringLock);
        header->previous->next = header->next;
        header->next->previous = header->previous;
        --header->heap->blocks;
    }
    free(header);
}

KZ_API size_t shr_MemSize(const void* block)
{
    return block ? HeaderOf(block)->size : 0;
}

KZ_API wchar_t* shr_StrDup(Heap* heap, const wchar_t* text)
{
    if (!text)
        return nullptr;
    const size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    void* copy = shr_MemAlloc(heap, size);
    return static_cast<wchar_t*>(copy ? memcpy(copy, text, size) : nullptr);
}

KZ_API void shr_Shutdown()
{
    ForgetProfile();
    ForgetLibraryDirectories();
}

} // namespace kz
