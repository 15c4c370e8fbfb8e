/*
 * Checks how a Move is rounded, packed into bits and unpacked again. Both ends rely on the exact
 * layout and on prepare() giving the same values that arrive over the wire.
 */
#include "vorn/core/base/move.h"

#include "qor/stream/bit_stream.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(MoveTest, HasAFixedWireForm)
{
    Move move(0.5f, -1, -FloatHalfPi);
    move.fire = true;
    move.moduleSecondary[0] = true;
    move.modulePrimary[1] = true;
    move.time = 10;

    Qor::PacketStream stream;
    move.pack(&stream, nullptr, true);

    // From the right: not a repeat, x, its sign, y, its sign, angle, fire, the module flags, time.
    ASSERT_EQ(stream.getBitPosition(), 37u);
    stream.setBitPosition(0);
    // x is sent in 31 steps: 0.5 becomes 16, which is read back as 16/31 = 0.516129. The angle is
    // 3072 of 4096 steps, three quarters of a turn.
    EXPECT_EQ(stream.readInt64(37), 0b0001010'0110'1'110000000000'1'11111'0'10000'0u);

    Move received;
    stream.setBitPosition(0);
    received.unpack(&stream, true);
    EXPECT_EQ(received.toString(), "(0.516129, -1) | -1.570796 | FIRE!! | 01 | 10");
    EXPECT_EQ(received.time, 10u);
}

TEST(MoveTest, ARepeatCostsOneBitAndItsTime)
{
    const Move previous(1, 0, 0);
    // One bit and 7 bits of time make 8. From 127 on, 16 more bits follow, and times above MaxTime
    // are cut to it.
    for (const auto& [time, bits] : {std::pair(126u, 8u), {127u, 24u}, {Move::MaxTime, 24u}, {100000u, 24u}}) {
        Move move = previous;
        move.time = time;
        Qor::PacketStream stream;
        move.pack(&stream, &previous, true);
        EXPECT_EQ(stream.getBitPosition(), bits);

        Move received = previous;
        stream.setBitPosition(0);
        received.unpack(&stream, true);
        EXPECT_TRUE(received.isEqual(previous));
        EXPECT_EQ(received.time, std::min(time, Move::MaxTime));
    }
}

TEST(MoveTest, PrepareWrapsAndRoundsTheAngle)
{
    // 1.0 is nearest to step 652 of 4096. Pi itself wraps to -Pi.
    for (const auto& [angle, rounded] : {std::pair(1.0f, 1.0001554f), {FloatPi, -FloatPi}, {Float2Pi, 0.0f}}) {
        Move move(0, 0, angle);
        move.time = 500;
        move.prepare();
        EXPECT_FLOAT_EQ(move.angle, rounded);
        EXPECT_EQ(move.time, 500u);
    }
}

// The client predicts with the prepared move and then sends it, so sending must not change it again.
TEST(MoveTest, APreparedMoveSurvivesTheWire)
{
    for (S32 step = -3000; step <= 3000; step++) {
        // The angles reach 3.33 either way, past Pi, so wrapping is covered too.
        Move move(step / 3000.0f, 0, step / 900.0f);
        move.prepare();
        Move again = move;
        again.prepare();
        ASSERT_TRUE(again.isEqual(move)) << move.toString();
    }
}

}  // namespace
}  // namespace Vorn
