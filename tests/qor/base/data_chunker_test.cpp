/*
 * Checks that the chunk allocators align their pieces, stay within blocks and hand freed memory
 * out again, with shared pointers showing when a record is destroyed.
 */
#include "qor/base/data_chunker.h"

#include <gtest/gtest.h>

#include <forward_list>

namespace Qor {
namespace {

TEST(DataChunker, PiecesAreAlignedAndNeverCrossABlock)
{
    // In blocks of 16 bytes a piece of 5 takes 8, so two fill a block and the third begins
    // another. The 8 bytes left there can't hold a piece of 16, which needs a new block.
    DataChunker chunker(16);
    const auto alloc = [&chunker](U32 size) { return reinterpret_cast<std::uintptr_t>(chunker.alloc(size)); };

    const auto first = alloc(5);
    EXPECT_EQ(alloc(5), first + 8);
    const auto third = alloc(5);
    EXPECT_NE(third, first + 16);
    EXPECT_NE(alloc(16), third + 8);
    EXPECT_DEATH(alloc(17), "Data chunk too large.");
}

TEST(ClassChunker, FreedRecordIsDestroyedAndReused)
{
    ClassChunker<std::shared_ptr<int>> chunker;
    const auto shared = std::make_shared<int>();
    auto* record = chunker.alloc();
    *record = shared;

    chunker.free(record);

    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_EQ(chunker.alloc(), record);
    // The reused record is constructed afresh and keeps nothing of its old value.
    EXPECT_EQ(*record, nullptr);
    EXPECT_NE(chunker.alloc(), record);
}

TEST(RecyclingAllocator, NodeThatOneListFreedServesTheNext)
{
    using Allocator = RecyclingAllocator<std::shared_ptr<int>>;
    if (!Allocator::Recycles)
        GTEST_SKIP() << "A build that checks addresses frees every node";
    using List = std::forward_list<std::shared_ptr<int>, Allocator>;
    const auto shared = std::make_shared<int>();
    List first;
    const auto* element = &first.emplace_front(shared);
    first.clear();
    EXPECT_EQ(shared.use_count(), 1);

    List second;
    // A different list gets the same address, so freed nodes are shared between lists.
    EXPECT_EQ(&second.emplace_front(), element);
    EXPECT_EQ(second.front(), nullptr);
    EXPECT_NE(&second.emplace_front(), element);
}

}  // namespace
}  // namespace Qor
