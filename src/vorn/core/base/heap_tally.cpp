#include "vorn/core/base/heap_tally.h"

#include <malloc.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace Vorn {
namespace {

thread_local bool tIsCounting = false;
thread_local std::ptrdiff_t tBytes = 0;
thread_local std::size_t tBlocksMade = 0;

}  // namespace

HeapTally::HeapTally() : mWasCounting(std::exchange(tIsCounting, true)), mStart(tBytes), mBlocksAtStart(tBlocksMade) {}

HeapTally::~HeapTally()
{
    tIsCounting = mWasCounting;
}

std::ptrdiff_t HeapTally::getGrowth() const
{
    return tBytes - mStart;
}

std::size_t HeapTally::getBlocksMade() const
{
    return tBlocksMade - mBlocksAtStart;
}

void HeapTally::stopAll()
{
    tIsCounting = false;
}

}  // namespace Vorn

// The block's usable size is what it holds of the heap, and the same figure is known again when it is freed. Every
// form of `new` and `delete` but the over-aligned ones is replaced, so that each pair matches whatever library else
// would provide them.

namespace {

void* allocate(std::size_t size) noexcept
{
    void* block = std::malloc(size ? size : 1);
    if (block && Vorn::tIsCounting) {
        Vorn::tBytes += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
        ++Vorn::tBlocksMade;
    }
    return block;
}

void* allocateOrThrow(std::size_t size)
{
    void* block = allocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void release(void* block) noexcept
{
    if (block && Vorn::tIsCounting)
        Vorn::tBytes -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return allocateOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* block) noexcept
{
    release(block);
}

void operator delete[](void* block) noexcept
{
    release(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    release(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    release(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    release(block);
}
