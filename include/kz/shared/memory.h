#pragma once

// Memory that crosses libraries. One library allocates a block and another frees it, so both go through KZSHR170.

#include "kz/base.h"

namespace kz {

// Owns its blocks: destroying the heap frees those that are left.
struct Heap;

KZ_API void* shr_New(size_t size);
KZ_API void shr_Delete(void* block);

KZ_API Heap* shr_HeapCreate(const wchar_t* description);
KZ_API void shr_HeapDestroy(Heap* heap);
KZ_API size_t shr_HeapBlockCount(const Heap* heap);

// Blocks come zero-filled. A block knows its heap, so freeing it through another heap is harmless; so is freeing null.
KZ_API void* shr_MemAlloc(Heap* heap, size_t size);
KZ_API void* shr_MemRealloc(Heap* heap, void* block, size_t size);
KZ_API void shr_MemFree(Heap* heap, const void* block);
KZ_API size_t shr_MemSize(const void* block);

// Null for null.
KZ_API wchar_t* shr_StrDup(Heap* heap, const wchar_t* text);

// The last call of the shell's teardown: drops what the library has cached.
KZ_API void shr_Shutdown();

} // namespace kz
