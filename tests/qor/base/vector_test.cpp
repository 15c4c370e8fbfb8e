/*
 * Covers removal with and without keeping order, bool elements that can be referenced, and fatal
 * index checks.
 */
#include "qor/base/vector.h"

#include <gtest/gtest.h>

namespace Qor {

TEST(VectorTest, EraseKeepsOrderAndEraseFastMovesTheLastItem)
{
    Vector<S32> numbers{1, 2, 3, 4, 5};

    numbers.erase(0);
    EXPECT_EQ(numbers, (Vector<S32>{2, 3, 4, 5}));
    numbers.eraseFast(0);
    EXPECT_EQ(numbers, (Vector<S32>{5, 3, 4}));
    numbers.eraseFast(2);
    EXPECT_EQ(numbers, (Vector<S32>{5, 3}));
}

TEST(VectorTest, FlagsAreRealElements)
{
    Vector<bool> flags;
    flags.resize(3);

    // Binding a bool& needs a real bool in storage; the proxy that std::vector<bool> returns would
    // not compile here.
    bool& middle = flags[1];
    middle = true;

    EXPECT_EQ(flags, (Vector<bool>{false, true, false}));
}

TEST(VectorDeathTest, BadIndexIsFatal)
{
    Vector<S32> numbers{1};

    EXPECT_DEATH(numbers[1], "out of range");
    EXPECT_DEATH(numbers.erase(-1), "out of range");
}

}  // namespace Qor
