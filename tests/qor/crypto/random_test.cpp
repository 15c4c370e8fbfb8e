/*
 * Checks the random generator and the nonces drawn from it: fresh sequences, inclusive ranges,
 * equality, and the byte and text forms.
 */
#include "qor/crypto/random.h"

#include "qor/crypto/nonce.h"
#include "support/qor/hex.h"

#include <gtest/gtest.h>
#include <set>

namespace Qor {
namespace {

TEST(Random, EveryStartGivesAnotherSequence)
{
    Nonce draws[2];
    for (Nonce& draw : draws) {
        Random::initialize();
        // Both rounds add the same entropy, so it can't be what makes the draws differ.
        Random::addEntropy("the same name every time", 24);
        draw.getRandom();
    }
    EXPECT_NE(draws[0].data, draws[1].data);
}

TEST(Random, RangesIncludeBothEnds)
{
    std::set<S32> small;
    std::set<bool> signsOfFullRange;
    for (int i = 0; i < 1000; ++i) {
        small.insert(Random::readI(-2, 1));
        // The full range holds 2^32 values, one more than a U32 can count, so its size must not
        // wrap to zero.
        signsOfFullRange.insert(Random::readI(S32Min, S32Max) < 0);
        ASSERT_NEAR(Random::readF(), 0.5f, 0.5f);
    }

    EXPECT_EQ(small, (std::set{-2, -1, 0, 1}));
    EXPECT_EQ(signsOfFullRange.size(), 2u);
    EXPECT_DEATH(Random::readI(1, 0), "invalid range");
}

TEST(Nonce, EqualsAnotherOnlyWhenBothAreSet)
{
    PacketStream zeros;
    Nonce zero;
    EXPECT_NE(zero, zero);

    // Reading marks the nonce as set even if its bytes are all zero.
    zero.read(&zeros);
    EXPECT_EQ(zero, Nonce(zero.toVector()));
    EXPECT_NE(zero, Nonce());
    EXPECT_FALSE(Nonce(Vector<U8>{1, 2, 3}).isSet);
}

TEST(Nonce, WireAndTextForms)
{
    const Nonce nonce(Vector<U8>{1, 2, 3, 4, 5, 6, 7, 8});
    PacketStream stream;
    nonce.write(&stream);

    EXPECT_EQ(Vorn::Test::hexOf(stream), "0102030405060708");
    EXPECT_EQ(nonce.toString(), "AQIDBAUGBwg=");
}

}  // namespace
}  // namespace Qor
