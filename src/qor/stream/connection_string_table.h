#pragma once

#include "qor/base/string_table.h"

#include <array>

namespace Qor {

class BitStream;

/// One connection's cache of the strings it has sent and received. A string travels as a slot number, joined by
/// its text only until the peer has acknowledged a packet that carried it.
class ConnectionStringTable
{
public:
    static constexpr U8 SlotBitCount = 10;
    static constexpr U32 SlotCount = 1u << SlotBitCount;

    /// The note that one packet carried one slot's text.
    struct PacketEntry;

    /// The texts that one packet carried. It lives in the packet's notify record.
    class PacketList
    {
    public:
        PacketList() = default;
        ~PacketList() { truncateAfter(nullptr); }
        PacketList(const PacketList&) = delete;
        PacketList& operator=(const PacketList&) = delete;

        /// The mark for packetRewind() that keeps everything written so far.
        PacketEntry* getMark() const { return mLast; }

    private:
        friend class ConnectionStringTable;

        void append(U32 slot, const StringTableEntry& string);
        void truncateAfter(PacketEntry* mark);

        PacketEntry* mFirst = nullptr;
        PacketEntry* mLast = nullptr;
    };

    ConnectionStringTable();
    ConnectionStringTable(const ConnectionStringTable&) = delete;
    ConnectionStringTable& operator=(const ConnectionStringTable&) = delete;

    /// Names the list of the packet being written; null between packets.
    void setCurrentPacket(PacketList* list) { mCurrentPacket = list; }

    void writeStringTableEntry(BitStream* stream, const StringTableEntry& string);
    StringTableEntry readStringTableEntry(BitStream* stream);

    void packetReceived(PacketList* list);
    void packetDropped(PacketList* list);

    /// Forgets the texts noted after the mark, because they were taken back out of the packet.
    void packetRewind(PacketList* list, PacketEntry* mark);

private:
    struct Entry
    {
        StringTableEntry string;
        U32 slot = 0;
        Entry* nextInBucket = nullptr;
        Entry* nextLink = nullptr;  ///< Towards the most recently used.
        Entry* prevLink = nullptr;
        bool receiveConfirmed = false;
    };

    Entry*& bucketOf(const StringTableEntry& string);
    Entry* find(const StringTableEntry& string);
    Entry* replaceOldest(const StringTableEntry& string);
    void linkAsNewest(Entry* entry);

    std::array<Entry, SlotCount> mEntries;
    std::array<Entry*, SlotCount> mBuckets{};
    std::array<StringTableEntry, SlotCount> mRemoteStringTable;
    Entry mUseOrder;  ///< Closes the ring: the oldest entry follows it, the newest precedes it.
    PacketList* mCurrentPacket = nullptr;
};

}  // namespace Qor
