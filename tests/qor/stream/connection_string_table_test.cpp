/*
 * Runs strings through a sending and a receiving table and looks at how each one travelled: as a
 * slot number alone or with its text. The packet lists note which strings a packet carried, and
 * the tests then report those packets as delivered, dropped or rewound. Text may be left out only
 * once a packet that carried it has arrived.
 */
#include "qor/stream/connection_string_table.h"

#include "qor/stream/bit_stream.h"

#include <gtest/gtest.h>

namespace Qor {
namespace {

class ConnectionStringTableTest : public testing::Test
{
protected:
    using PacketList = ConnectionStringTable::PacketList;

    struct Field
    {
        U32 slot;
        bool hasText;
        bool operator==(const Field&) const = default;
    };

    /// Sends the string as part of the packet, checks that it arrives, and tells how it travelled.
    Field send(const StringTableEntry& string, PacketList& packet)
    {
        PacketStream stream;
        stream.setStringTable(&sender);
        // The table notes the string in this list, which is what a later delivery or loss refers
        // to.
        sender.setCurrentPacket(&packet);
        stream.writeStringTableEntry(string);

        StringTableEntry received;
        stream.reset();
        stream.setStringTable(&receiver);
        stream.readStringTableEntry(&received);
        EXPECT_EQ(received, string);

        // Reads the same bits again, raw. Braces evaluate from left to right, so the ten bits of
        // the slot come before the flag, which is set when no text follows.
        stream.reset();
        return {stream.readInt(10), !stream.readFlag()};
    }

    void sendDistinctStrings(U32 count, PacketList& packet)
    {
        for (U32 i = 0; i < count; ++i)
            send("filler " + std::to_string(i), packet);
    }

    ConnectionStringTable sender;
    ConnectionStringTable receiver;
    PacketList first;
    PacketList second;
};

TEST_F(ConnectionStringTableTest, TextTravelsUntilAPacketWithItIsDelivered)
{
    EXPECT_EQ(send("Ann", first), (Field{0, true}));
    sender.packetDropped(&first);
    EXPECT_EQ(send("", second), (Field{1, true}));
    EXPECT_EQ(send("Ann", second), (Field{0, true}));
    sender.packetReceived(&second);

    EXPECT_EQ(send("Ann", first), (Field{0, false}));
    EXPECT_EQ(send("", first), (Field{1, false}));
}

TEST_F(ConnectionStringTableTest, LeastRecentlyUsedStringGivesUpItsSlot)
{
    send("Ann", first);
    send("Bob", first);
    send("Ann", first);
    sender.packetReceived(&first);

    // Ann has slot 0 and Bob slot 1. The fillers take the free slots from 2 upwards, and the last
    // one takes Bob's, which has gone unused the longest.
    sendDistinctStrings(ConnectionStringTable::SlotCount - 1, second);

    // Ann must come first: this use renews slot 0, which leaves slot 2 as the oldest for Bob.
    EXPECT_EQ(send("Ann", second), (Field{0, false}));
    EXPECT_EQ(send("Bob", second), (Field{2, true}));
}

TEST_F(ConnectionStringTableTest, LateDeliveryDoesNotConfirmTheSlotsNewString)
{
    send("Ann", first);
    sendDistinctStrings(ConnectionStringTable::SlotCount - 1, first);
    EXPECT_EQ(send("Bob", second), (Field{0, true}));

    // This packet carried Ann in slot 0, which now belongs to Bob.
    sender.packetReceived(&first);

    EXPECT_EQ(send("Bob", second), (Field{0, true}));
}

TEST_F(ConnectionStringTableTest, TextThatWasTakenBackIsNotConfirmed)
{
    send("taken back first", first);
    // A null mark takes back all of the packet's strings; a real mark keeps those noted before it.
    sender.packetRewind(&first, nullptr);
    send("kept", first);
    auto* mark = first.getMark();
    send("taken back later", first);
    sender.packetRewind(&first, mark);
    send("added", first);

    sender.packetReceived(&first);

    EXPECT_TRUE(send("taken back first", second).hasText);
    EXPECT_TRUE(send("taken back later", second).hasText);
    EXPECT_FALSE(send("kept", second).hasText);
    EXPECT_FALSE(send("added", second).hasText);
}

}  // namespace
}  // namespace Qor
