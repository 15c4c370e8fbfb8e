#include "qor/net/packet_section.h"

namespace Qor {

namespace {

constexpr U32 SectionMarker = 0xF00DBAAD;
constexpr U8 SectionMarkerBits = 32;
constexpr U8 EndPositionBits = 16;

bool hasSizeMarkers(const NetConnection& connection)
{
    return connection.getConnectionParameters().mDebugSizeMarkers;
}

}  // namespace

PacketMark::PacketMark(NetConnection& connection, BitStream* stream, PacketNotify& notify)
    : mStream(stream), mCheckpoint(stream->getCheckpoint()), mStringTable(connection.mStringTable.get()),
      mStringEntries(notify.stringEntries), mStringMark(notify.stringEntries.getMark())
{}

U32 PacketMark::getLeastBitsNeeded() const
{
    if (mStream->isValid())
        return getBitsWritten();
    // A stream that grows never runs out of room, so only a broken item spoils it.
    if (mStream->ownsData())
        return U32Max;
    return mStream->getMaxWriteBitPosition() - mCheckpoint.bitPosition + 1;
}

void PacketMark::takeBack()
{
    mStream->rewind(mCheckpoint);
    if (mStringTable)
        mStringTable->packetRewind(&mStringEntries, mStringMark);
}

void writeSectionMarker(const NetConnection& connection, BitStream* stream)
{
    if (hasSizeMarkers(connection))
        stream->writeInt(SectionMarker, SectionMarkerBits);
}

bool readSectionMarker(const NetConnection& connection, BitStream* stream)
{
    if (!hasSizeMarkers(connection) || stream->readInt(SectionMarkerBits) == SectionMarker)
        return true;

    NetConnection::setPacketError("Invalid checksum.");
    return false;
}

EndPositionWriter::EndPositionWriter(const NetConnection& connection, BitStream* stream) : mStream(stream)
{
    if (!hasSizeMarkers(connection))
        return;

    mFieldPosition = stream->getBitPosition();
    stream->writeInt(0, EndPositionBits);
}

void EndPositionWriter::finish()
{
    if (mFieldPosition && mStream->isValid())
        mStream->writeIntAt(U16(mStream->getBitPosition()), EndPositionBits, *mFieldPosition);
}

EndPositionReader::EndPositionReader(const NetConnection& connection, BitStream* stream) : mStream(stream)
{
    if (hasSizeMarkers(connection))
        mExpected = U16(stream->readInt(EndPositionBits));
}

bool EndPositionReader::matches() const
{
    return !mExpected || *mExpected == U16(mStream->getBitPosition());
}

}  // namespace Qor
