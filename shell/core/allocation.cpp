// The shell's own blocks come from the shared utilities' heap, where the blocks that it hands to the other libraries
// live too.

#include "kz/shared/memory.h"

#include <new>

namespace kz {
namespace {

void* AllocBlock(size_t size)
{
    return shr_New(size);
}

void FreeBlock(void* block)
{
    shr_Delete(block);
}

} // namespace
} // namespace kz

void* operator new(size_t size)
{
    if (void* block = kz::AllocBlock(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return kz::AllocBlock(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return kz::AllocBlock(size);
}

void operator delete(void* block) noexcept
{
    kz::FreeBlock(block);
}

void operator delete[](void* block) noexcept
{
    kz::FreeBlock(block);
}

void operator delete(void* block, size_t) noexcept
{
    kz::FreeBlock(block);
}

void operator delete[](void* block, size_t) noexcept
{
    kz::FreeBlock(block);
}
