#pragma once

// Allocators for many small, long-lived records.

#include "qor/base/types.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Qor {

/// Hands out pieces of large blocks. Pieces are never freed one by one, only all together.
class DataChunker
{
public:
    static constexpr U32 DefaultBlockSize = 16376;
    static constexpr U32 Alignment = 8;

    explicit DataChunker(U32 blockSize = DefaultBlockSize);

    /// A piece of 1 byte up to a whole block.
    void* alloc(U32 size);

    /// Releases every piece handed out.
    void freeBlocks();

private:
    void addBlock();

    U32 mBlockSize;
    U32 mUsedBytes = 0;  ///< Of the last block.
    std::vector<std::unique_ptr<std::byte[]>> mBlocks;
};

/// A DataChunker with a free list, for records of one type that come and go individually.
/// Records still in use when the chunker dies lose their memory without being destroyed.
template <class T>
class ClassChunker
{
public:
    explicit ClassChunker(U32 blockSize = DataChunker::DefaultBlockSize) : mChunker(blockSize) {}

    T* alloc()
    {
        static_assert(alignof(T) <= DataChunker::Alignment);
        ++mElementCount;
        return new (takeMemory()) T();
    }

    void free(T* record)
    {
        record->~T();
        --mElementCount;
        mFreeList = new (record) FreeRecord{mFreeList};
    }

    /// The records handed out and not freed.
    U32 getElementCount() const { return mElementCount; }

private:
    struct FreeRecord
    {
        FreeRecord* next;
    };

    void* takeMemory()
    {
        if (!mFreeList)
            return mChunker.alloc(std::max(sizeof(T), sizeof(FreeRecord)));

        FreeRecord* record = mFreeList;
        mFreeList = record->next;
        return record;
    }

    DataChunker mChunker;
    U32 mElementCount = 0;
    FreeRecord* mFreeList = nullptr;
};

#if defined(__SANITIZE_ADDRESS__)
#define QOR_CHECKS_ADDRESSES
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_CHECKS_ADDRESSES
#endif
#endif

/// A standard allocator for the nodes of lists that are filled and emptied all the time, such as those of a packet in
/// flight: a freed node goes to a free list that all lists of the type share, and the next node comes from there.
/// A build that checks addresses frees each node, so that a pointer kept to a freed one is caught.
template <class T>
class RecyclingAllocator
{
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& /*other*/)
    {}

    T* allocate(std::size_t count)
    {
        return count == 1 && Recycles ? reinterpret_cast<T*>(nodes().alloc()) : std::allocator<T>().allocate(count);
    }

    void deallocate(T* pointer, std::size_t count)
    {
        if (count == 1 && Recycles)
            nodes().free(reinterpret_cast<Node*>(pointer));
        else
            std::allocator<T>().deallocate(pointer, count);
    }

    bool operator==(const RecyclingAllocator& /*other*/) const { return true; }

#ifdef QOR_CHECKS_ADDRESSES
    static constexpr bool Recycles = false;
#else
    static constexpr bool Recycles = true;
#endif

private:
    struct Node
    {
        alignas(T) std::byte bytes[sizeof(T)];
    };

    /// Never destroyed, so that it outlives lists that static objects hold.
    static ClassChunker<Node>& nodes()
    {
        static auto& chunker = *new ClassChunker<Node>;
        return chunker;
    }
};

}  // namespace Qor
