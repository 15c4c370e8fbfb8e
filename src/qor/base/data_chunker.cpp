/*
 * Carves aligned pieces off the last block and starts a new block when a request doesn't fit,
 * leaving the old one's tail unused.
 */
#include "qor/base/data_chunker.h"

#include "qor/base/assert.h"

namespace Qor {

DataChunker::DataChunker(U32 blockSize) : mBlockSize(blockSize)
{
    addBlock();
}

void* DataChunker::alloc(U32 size)
{
    QOR_ASSERT(size <= mBlockSize, "Data chunk too large.");
    QOR_ASSERT(size > 0, "Cannot allocate a 0 byte block!");

    if (mBlocks.empty() || mUsedBytes + size > mBlockSize)
        addBlock();

    std::byte* piece = mBlocks.back().get() + mUsedBytes;
    // Rounds up to keep the next piece aligned: 13 bytes advance it by 16.
    mUsedBytes += (size + Alignment - 1) / Alignment * Alignment;
    return piece;
}

void DataChunker::freeBlocks()
{
    mBlocks.clear();
}

void DataChunker::addBlock()
{
    mBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(mBlockSize));
    mUsedBytes = 0;
}

}  // namespace Qor
