/*
 * Checks that tallies count blocks made, freed or not, and can be nested.
 */
#include "vorn/core/base/heap_tally.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorn::Test {
namespace {

TEST(HeapTallyTest, CountsTheBlocksMadeEvenWhenTheyAreFreedAgain)
{
    const HeapTally outer;
    {
        const HeapTally inner;
        auto kept = std::make_unique<int>(1);
        std::make_unique<int[]>(100).reset();
        EXPECT_EQ(inner.getBlocksMade(), 2u);
        kept.reset();
        EXPECT_EQ(inner.getBlocksMade(), 2u);
        // Both blocks are freed by now, so no growth may remain.
        EXPECT_LE(inner.getGrowth(), 0);
    }
    EXPECT_EQ(outer.getBlocksMade(), 2u);
}

}  // namespace
}  // namespace Vorn::Test
