/*
 * Sends chat lines to a ChatCheck and checks which ones it lets through: bursts, repeats of the
 * same text and lines sent while muted. Time moves only when a test advances the clock, so lines
 * sent in a row fall in the same moment.
 */
#include "vorn/game/protocol/chat_check.h"

#include "support/qor/manual_clock.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using enum ChatKind;

class ChatCheckTest : public ::testing::Test
{
protected:
    // Starts 5000 ms below the top of U32, so that both timed tests run across the wrap to zero.
    Vorn::Test::ManualClock clock{U32Max - 5000};
    ChatCheck guard;
};

TEST_F(ChatCheckTest, FourthLineOfABurstBlocksForTenSeconds)
{
    for (const char* line : {"one", "two", "three"})
        EXPECT_TRUE(guard.checkMessage(line, Global));
    EXPECT_FALSE(guard.checkMessage("four", Global));

    clock.advance(9999);
    // A private line is blocked too, and this refused try neither lengthens the block nor turns
    // the next "five" into a repeat.
    EXPECT_FALSE(guard.checkMessage("five", Private));
    clock.advance(1);
    EXPECT_TRUE(guard.checkMessage("five", Global));
}

TEST_F(ChatCheckTest, RepeatPassesOnceThePenaltyHasDrained)
{
    for (S32 i = 0; i < 10; i++) {
        EXPECT_TRUE(guard.checkMessage("h\xE9llo", Global));
        clock.advance(1999);
        // The refused try must not restart the 2000 ms wait, or the next round would fail.
        EXPECT_FALSE(guard.checkMessage("h\xE9llo", Global));
        clock.advance(1);
    }
}

TEST_F(ChatCheckTest, RepeatDependsOnTheAudience)
{
    const std::tuple<ChatKind, ChatKind, bool> cases[] = {
        {Global, Team, true},   {Team, Team, false},      {Team, Global, false},
        {Private, Team, false}, {Private, Private, true},
    };
    for (const auto& [first, second, passes] : cases) {
        ChatCheck fresh;
        fresh.checkMessage("again", first);
        EXPECT_EQ(fresh.checkMessage("again", second), passes) << U32(first) << " then " << U32(second);
    }
}

TEST_F(ChatCheckTest, MutedLinesCostNothing)
{
    guard.setChatMuted(true);
    for (const char* line : {"one", "two", "three", "four"})
        EXPECT_FALSE(guard.checkMessage(line, Global));

    guard.setChatMuted(false);
    // No time has passed, so the muted lines counted neither as a burst nor as a first "four".
    EXPECT_TRUE(guard.checkMessage("four", Global));
}

}  // namespace
}  // namespace Vorn
