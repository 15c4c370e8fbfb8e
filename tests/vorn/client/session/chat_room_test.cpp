/*
 * Checks a bare chat room for how long its history is and how it colours senders.
 */
#include "vorn/client/session/chat_room.h"

#include <gtest/gtest.h>

namespace Vorn::Test {
namespace {

TEST(ChatRoomTest, KeepsTheLatestEightyLines)
{
    ChatRoom room;
    // 81 lines go in, so "80" takes the place of "0", and index 1 still finds "1".
    for (S32 i = 0; i <= 80; ++i)
        room.addMessage({"Ann", std::to_string(i), "12:00", Colors::White});

    EXPECT_EQ(room.getMessage(0).message, "80");
    EXPECT_EQ(room.getMessage(1).message, "1");
}

TEST(ChatRoomTest, NamesKeepTheirColoursAndThePaletteRepeats)
{
    ChatRoom room;
    const Color first = room.getSenderColor("1");
    EXPECT_EQ(first, Color(1, 0.55, 0.55));

    // With 19 colours, the twentieth name is back at the first.
    for (S32 i = 2; i <= 19; ++i)
        EXPECT_NE(room.getSenderColor(std::to_string(i)), first);
    EXPECT_EQ(room.getSenderColor("1"), first);
    EXPECT_EQ(room.getSenderColor("20"), first);
}

}  // namespace
}  // namespace Vorn::Test
