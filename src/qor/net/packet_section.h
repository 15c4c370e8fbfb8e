#pragma once

/// What the event section and the ghost section of a packet have in common.

#include "qor/net/net_connection.h"
#include "qor/stream/bit_stream.h"

namespace Qor {

/// A place in the packet being written, to which writing goes back when an item does not fit.
class PacketMark
{
public:
    PacketMark(NetConnection& connection, BitStream* stream, PacketNotify& notify);

    U32 getBitsWritten() const { return mStream->getBitPosition() - mCheckpoint.bitPosition; }

    /// The least room that the item written since needs: what it wrote, or, where writing it spoilt the stream, more
    /// than was left. A broken item, such as a buffer too long for its field, is then taken for one that just missed.
    U32 getLeastBitsNeeded() const;

    /// Undoes everything written since, including what later strings would have built on.
    void takeBack();

private:
    BitStream* mStream;
    BitStream::Checkpoint mCheckpoint;
    ConnectionStringTable* mStringTable;
    ConnectionStringTable::PacketList& mStringEntries;
    ConnectionStringTable::PacketEntry* mStringMark;
};

/// With size markers on, each section opens with a fixed word.
void writeSectionMarker(const NetConnection& connection, BitStream* stream);

/// Records a packet error and returns false when the word is wrong.
bool readSectionMarker(const NetConnection& connection, BitStream* stream);

/// With size markers on, each event or update is preceded by the low bits of the position at which it ends.
/// Without them these two do nothing.
class EndPositionWriter
{
public:
    /// Leaves room for the field.
    EndPositionWriter(const NetConnection& connection, BitStream* stream);

    /// Fills it in, once the item is written.
    void finish();

private:
    BitStream* mStream;
    std::optional<U32> mFieldPosition;
};

class EndPositionReader
{
public:
    EndPositionReader(const NetConnection& connection, BitStream* stream);

    U32 getExpected() const { return mExpected.value_or(0); }

    /// Whether the stream stands where the writer said the item would end.
    bool matches() const;

private:
    const BitStream* mStream;
    std::optional<U16> mExpected;
};

/// Whether reading can go on: the stream has not run out and no packet error is recorded.
inline bool isPacketSound(const BitStream* stream)
{
    return stream->isValid() && !NetConnection::hasPacketError();
}

constexpr char BrokenStreamError[] = "Invalid Packet -- broken bstream";

}  // namespace Qor
