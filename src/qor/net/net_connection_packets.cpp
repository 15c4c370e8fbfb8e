// NetConnection: packet headers, acknowledgements, and the way packets leave and arrive.

#include "qor/net/net_connection.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "qor/crypto/symmetric_cipher.h"
#include "qor/net/net_interface.h"
#include "qor/net/packet_section.h"
#include "qor/net/seal.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Qor {

namespace {

constexpr U8 PacketTypeBits = 2;
// Indexed by NetPacketType, so the order must follow that enum. The size also serves
// parsePacketHeader() as the bound for valid types.
constexpr std::array PacketTypeNames{"DataPacket", "PingPacket", "AckPacket"};

// The sequence number is split around the data marker, which has to be the top bit of the first byte.
constexpr U8 SequenceLowBits = 5;
constexpr U8 SequenceHighBits = 6;
constexpr U8 AckSequenceBits = 10;

/// The fields above, which stay readable in a sealed packet.
constexpr U32 ClearHeaderBytes = 3;

// Four bytes hold 32 mask bits, one for each number in the acknowledgement window.
constexpr U32 MaxAckByteCount = 4;

// How long the sender has held on to the acknowledgement, so that the peer can take it off the round trip.
constexpr U8 HoldingDelayBits = 8;
constexpr U32 HoldingDelayStepMs = 8;
// The longest delay that fits: 2047 / 8 is 255, the highest value of eight bits.
constexpr U32 MaxHoldingDelayMs = 2047;

constexpr F32 OldRttWeight = 0.9f;
constexpr F32 NewRttWeight = 0.1f;

constexpr std::size_t MaxPacketErrorLength = 255;
// One variable serves every connection. beginReceivedPacket() clears it, readers set it and
// takePacketError() collects it, all within the reading of one packet.
std::optional<std::string> packetError;

/// The first number from `base` on that ends in the given bits.
constexpr U32 extendSequence(U32 base, U32 lowBits, U8 bitCount)
{
    // With base 2046, low bits 3 and 11 bits, the result is 2051. The result never lies before the
    // base, so an older number comes out far ahead: 99 seen from 100 becomes 2147, which the
    // window check then refuses.
    return base + ((lowBits - base) & ((1u << bitCount) - 1));
}

bool isLost(F32 lossChance)
{
    // A chance of 1 or more loses every packet, whatever range the random number has, and a chance
    // of 0 draws none.
    return lossChance > 0 && (lossChance >= 1 || Random::readF() < lossChance);
}

}  // namespace

// A parsed header, with sequence numbers already widened to 32 bits and the delay in milliseconds.
struct NetConnection::PacketHeader
{
    NetPacketType type;
    U32 sequence;
    U32 highestAck;
    U32 ackMask;  ///< Bit i: our packet highestAck - i arrived.
    U32 holdingDelay;
};

void NetConnection::setPacketError(const char* format, ...)
{
    std::array<char, MaxPacketErrorLength + 1> text;
    va_list arguments;
    va_start(arguments, format);
    // Longer messages are cut at 255 characters. A second error in the same packet replaces the
    // first.
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    packetError = text.data();
}

bool NetConnection::hasPacketError()
{
    return packetError.has_value();
}

std::optional<std::string> NetConnection::takePacketError(const BitStream* stream)
{
    // A reader that ran past the end without reporting anything still yields an error, but a
    // reader's own message takes precedence.
    if (!packetError && !stream->isValid())
        return BrokenStreamError;
    return std::exchange(packetError, std::nullopt);
}

// Writing

void NetConnection::writeRawPacket(BitStream* stream, NetPacketType type)
{
    // The header comes first because it gives a data packet its number. The notify queued next
    // then matches that number.
    writePacketHeader(stream, type);

    if (type == NetPacketType::DataPacket) {
        PacketNotify* notify = beginPacketBody(stream);
        // Precedes the class's own body because readRawPacket() reads the two in this order.
        writePacketRateInfo(stream, notify);

        const U32 bodyStart = stream->getBitPosition();
        logMessage(LogNetConnection, "NetConnection %s: START %s", getNetAddressString(), getClassName());
        writePacket(stream, notify);
        logMessage(LogNetConnection, "NetConnection %s: END %s - %d bits", getNetAddressString(), getClassName(),
                   stream->getBitPosition() - bodyStart);
        endPacketBody(stream);
    }

    if (mCipher) {
        // The counter takes the full 32-bit numbers. The packet carries only their low bits, in
        // the part left readable, so the reader can restore them and set up the same counter
        // before decrypting.
        mCipher->setupCounter(mSendSeq, mRecvSeq, U32(type), 0);
        stream->hashAndEncrypt(SealDigestSize, ClearHeaderBytes, mCipher);
    }

    // Measured after sealing, so that it reflects the bytes that are really sent.
    mLastSendBytes = stream->getBytePosition();
    mTotalSendBytes += mLastSendBytes;
    ++mSendPacketCount;
}

void NetConnection::writePacketHeader(BitStream* stream, NetPacketType type)
{
    // Pings and acks repeat the last number, so that they need no notify.
    if (type == NetPacketType::DataPacket)
        mRecvSeqAtSend[++mSendSeq % AckWindowSize] = mRecvSeq;

    // From here to the acknowledged sequence the fields take 2 + 5 + 1 + 6 + 10 = 24 bits, exactly
    // ClearHeaderBytes. A change to one width has to keep that sum and the place of the marker.
    stream->writeInt(U32(type), PacketTypeBits);
    stream->writeInt(mSendSeq, SequenceLowBits);
    stream->writeFlag(true);
    stream->writeInt(mSendSeq >> SequenceLowBits, SequenceHighBits);
    stream->writeInt(mRecvSeq, AckSequenceBits);

    // Only the part of the mask that the peer may not know yet is sent: nine open numbers take two
    // bytes, none take zero. setAckedRecvSeq() keeps the difference at 32 or less, so four bytes
    // suffice.
    const U32 ackByteCount = bytesForBits(mRecvSeq - mAckedRecvSeq);
    stream->writeRangedU32(ackByteCount, 0, MaxAckByteCount);
    stream->writeInt(mRecvMask, U8(ackByteCount * BitsPerByte));
    stream->writeInt(std::min(getTimeSinceLastReceive(), MaxHoldingDelayMs) / HoldingDelayStepMs, HoldingDelayBits);

    logMessage(LogConnectionProtocol, "build hdr %d %d", mSendSeq, U32(type));
}

std::unique_ptr<PacketNotify> NetConnection::allocNotify()
{
    return std::make_unique<PacketNotify>();
}

PacketNotify* NetConnection::beginPacketBody(BitStream* stream)
{
    // Each data packet number gets exactly one record, in sending order. handleNotify() relies on
    // this when it takes the front one.
    PacketNotify* notify = mNotifies.emplace_back(allocNotify()).get();
    notify->sendTime = getCurrentTime();

    stream->setStringTable(mStringTable.get());
    if (mStringTable)
        mStringTable->setCurrentPacket(&notify->stringEntries);
    return notify;
}

void NetConnection::endPacketBody(BitStream* stream)
{
    // The table must stop recording into this notify, since later strings belong to another
    // packet.
    if (mStringTable)
        mStringTable->setCurrentPacket(nullptr);

    // The last byte may still hold bits of an item that was taken back.
    stream->zeroToByteBoundary();
}

// The peer answers a ping with an ack, and that answer ends the silence checkTimeout() is
// counting.
void NetConnection::sendPingPacket()
{
    PacketStream stream;
    writeRawPacket(&stream, NetPacketType::PingPacket);
    logMessage(LogConnectionProtocol, "send ping %d", mSendSeq);
    sendPacket(&stream);
}

void NetConnection::sendAckPacket()
{
    PacketStream stream;
    writeRawPacket(&stream, NetPacketType::AckPacket);
    logMessage(LogConnectionProtocol, "send ack %d", mSendSeq);
    sendPacket(&stream);
}

void NetConnection::sendPacket(BitStream* stream)
{
    // The packet is already numbered and its notify queued, so a simulated loss is later reported
    // just like a real one.
    if (isLost(mSimSendLoss)) {
        logMessage(LogNetConnection, "NetConnection %s: SENDDROP - %d", getNetAddressString(), mSendSeq);
        return;
    }
    if (!mInterface)
        return;

    logMessage(LogNetConnection, "NetConnection %s: SEND - %d bytes", getNetAddressString(), stream->getBytePosition());
    // Both tests are needed: when the other object of a local pair is gone, mIsLocal still keeps
    // the packet off the network, and sendToLocalPeer() discards it.
    if (mParams.mIsLocal || isLocalConnection())
        sendToLocalPeer(stream);
    else if (mSimSendLag)
        mInterface->sendtoDelayed(&mAddress, nullptr, stream, mSimSendLag);
    else
        mInterface->sendto(mAddress, stream);
}

void NetConnection::sendToLocalPeer(BitStream* stream)
{
    // The reference keeps the peer alive while it reads, because reading may end its connection.
    const RefPtr<NetConnection> peer = mRemoteConnection.get();
    if (!peer)
        return;

    // The peer's receiving lag is added here, since its read path applies only loss.
    if (const U32 lag = mSimSendLag + peer->mSimRecvLag) {
        mInterface->sendtoDelayed(nullptr, peer, stream, lag);
        return;
    }

    // Covers only the bytes written. The peer reads them before this call returns, so its answer
    // may arrive within the call as well.
    BitStream received(stream->getBuffer(), stream->getBytePosition(), 0);
    peer->readRawPacket(&received);
}

// Reading

void NetConnection::readRawPacket(BitStream* stream)
{
    if (isLost(mSimRecvLoss)) {
        logMessage(LogNetConnection, "NetConnection %s: RECVDROP - %d", getNetAddressString(), mSendSeq);
        return;
    }

    beginReceivedPacket(stream);
    // Processing acknowledgements runs callbacks, which may have ended the connection before the
    // body is reached.
    if (!readPacketHeader(stream) || hasEnded())
        return;

    // Only new data packets get this far, so the holding delay sent to the peer counts from the
    // last data and not from a ping or ack.
    mLastDataRecvTime = getCurrentTime();
    readPacketRateInfo(stream);
    // Rate information that was cut short keeps the body from being read, and the broken stream is
    // reported below.
    if (stream->isValid())
        readPacket(stream);

    // Collected even without an interface, which also clears it.
    const std::optional<std::string> error = takePacketError(stream);
    if (error && mInterface)
        mInterface->handleConnectionError(this, error->c_str());
}

void NetConnection::beginReceivedPacket(BitStream* stream)
{
    mLastRecvBytes = stream->getBufferSize();
    mTotalRecvBytes += mLastRecvBytes;
    ++mRecvPacketCount;
    logMessage(LogNetConnection, "NetConnection %s: RECV- %d bytes", getNetAddressString(), mLastRecvBytes);

    packetError.reset();
    stream->setStringTable(mStringTable.get());
}

/// Returns true for a new data packet, whose body is still to be read.
bool NetConnection::readPacketHeader(BitStream* stream)
{
    const std::optional<PacketHeader> header = parsePacketHeader(stream);
    if (!header)
        return false;

    recordArrival(*header);
    processAcknowledgements(*header);
    // Any accepted packet, whether data, ping or ack, proves that the peer is alive and starts the
    // count of silence again.
    mLastPingTime = 0;
    mPingsSent = 0;

    // Only pings are answered. An answer to an ack would set off an endless exchange.
    if (header->type == NetPacketType::PingPacket)
        sendAckPacket();
    return header->type == NetPacketType::DataPacket;
}

/// Changes nothing, so that a header that is stale, forged or cut short leaves no trace.
std::optional<NetConnection::PacketHeader> NetConnection::parsePacketHeader(BitStream* stream) const
{
    const U32 type = stream->readInt(PacketTypeBits);
    const U32 sequenceLow = stream->readInt(SequenceLowBits);
    const bool hasDataMarker = stream->readFlag();
    const U32 sequenceBits = sequenceLow | stream->readInt(SequenceHighBits) << SequenceLowBits;
    const U32 sequence = extendSequence(mRecvSeq, sequenceBits, SequenceLowBits + SequenceHighBits);
    const U32 highestAck = extendSequence(mAckedSendSeq, stream->readInt(AckSequenceBits), AckSequenceBits);

    // A data packet must bring a new number, while pings and acks repeat the last one: after
    // number 100, data 100 is refused but a ping with 100 is taken.
    const bool isRepeat = NetPacketType(type) == NetPacketType::DataPacket && sequence == mRecvSeq;
    // The sequence may run at most 31 ahead. An acknowledgement of a number not yet sent makes the
    // second difference wrap: 50 - 52 is 4294967294, far outside the window.
    const bool isInWindow = sequence - mRecvSeq < AckWindowSize && mSendSeq - highestAck <= AckWindowSize;
    if (!hasDataMarker || isRepeat || !isInWindow)
        return std::nullopt;

    // Comes after the window check, so that duplicates and stale packets are dropped without any
    // decryption. The fields read below are inside the sealed part.
    if (mCipher) {
        mCipher->setupCounter(sequence, highestAck, type, 0);
        if (!stream->decryptAndCheckHash(SealDigestSize, ClearHeaderBytes, mCipher)) {
            logMessage(LogNetConnection, "Packet failed crypto");
            return std::nullopt;
        }
    }

    const U32 ackByteCount = stream->readRangedU32(0, MaxAckByteCount);
    // A larger count would ask for more than 32 mask bits, and a fourth type value would index
    // past PacketTypeNames.
    if (ackByteCount > MaxAckByteCount || type >= PacketTypeNames.size())
        return std::nullopt;

    const U32 ackMask = stream->readInt(U8(ackByteCount * BitsPerByte));
    // Half a step is added to land in the middle of the rounded range: 96 to 103 ms are all sent
    // as 12 and read as 100.
    const U32 holdingDelay = stream->readInt(HoldingDelayBits) * HoldingDelayStepMs + HoldingDelayStepMs / 2;
    if (!stream->isValid())
        return std::nullopt;

    return PacketHeader{NetPacketType(type), sequence, highestAck, ackMask, holdingDelay};
}

void NetConnection::recordArrival(const PacketHeader& header)
{
    // This is 0 for a ping or ack that repeats a known number. The window check keeps it below 32,
    // so the mask shift is defined.
    const U32 advance = header.sequence - mRecvSeq;
    // Going from 100 to 103 counts 101 and 102 as missing. They stay missing, because a packet
    // with a lower number is no longer accepted.
    for (U32 skipped = 1; skipped < advance; ++skipped) {
        ++mRecvGapCount;
        logMessage(LogConnectionProtocol, "Not recv %d", mRecvSeq + skipped);
    }
    logMessage(LogConnectionProtocol, "Recv %d %s", header.sequence, PacketTypeNames[U32(header.type)]);

    // A mask of binary 1 becomes 1001 when data arrives three numbers later. A ping that overtakes
    // its data packet leaves a 0 for that number, and the data is then refused as a repeat, which
    // agrees with the loss the peer is told of.
    mRecvMask = mRecvMask << advance | (header.type == NetPacketType::DataPacket);
    mRecvSeq = header.sequence;
    setAckedRecvSeq(mAckedRecvSeq);
}

/// What lies further back than the mask reaches counts as known to the peer.
void NetConnection::setAckedRecvSeq(U32 sequence)
{
    // With mRecvSeq at 100, a sequence of 60 is raised to 68, while 90 stays as it is.
    mAckedRecvSeq = mRecvSeq - std::min(mRecvSeq - sequence, AckWindowSize);
}

void NetConnection::processAcknowledgements(const PacketHeader& header)
{
    while (S32(header.highestAck - mAckedSendSeq) > 0 && !mNotifies.empty()) {
        const U32 sequence = ++mAckedSendSeq;
        // If 7 was the last number settled and highestAck is 10, then 8, 9 and 10 are looked up in
        // bits 2, 1 and 0. A missing bit means the packet was lost.
        const bool delivered = header.ackMask >> (header.highestAck - sequence) & 1;
        logMessage(LogConnectionProtocol, "Ack %d %d", sequence, delivered);

        if (delivered) {
            // Signed, because the holding delay is rounded and can exceed the time elapsed: 98 ms
            // less 100 gives -2. The average is kept from falling below 0.
            const S32 roundTrip = S32(getCurrentTime() - mNotifies.front()->sendTime - header.holdingDelay);
            mRtt = std::max(mRtt * OldRttWeight + F32(roundTrip) * NewRttWeight, 0.0f);
            // The delivered packet carried our acknowledgements up to this number, so later
            // headers can leave them out. The slot still belongs to this packet, since at most 30
            // are in flight and there are 32 slots.
            setAckedRecvSeq(mRecvSeqAtSend[sequence % AckWindowSize]);
        }
        handleNotify(sequence, delivered);
    }
}

void NetConnection::handleNotify(U32 sequence, bool delivered)
{
    logMessage(LogNetConnection, "NetConnection %s: NOTIFY %d %s", getNetAddressString(), sequence,
               delivered ? "RECVD" : "DROPPED");

    // The record stays in the queue meanwhile, so that a callback that resets a layer reaches it too.
    PacketNotify* notify = mNotifies.front().get();
    if (delivered) {
        growCongestionWindow();
        packetReceived(notify);
    } else {
        // Limits that were in a lost packet go out again with the next data packet.
        mOwnLimitsChanged |= notify->rateChanged;
        shrinkCongestionWindow();
        packetDropped(notify);
        ++mDroppedCount;
    }
    mNotifies.erase(mNotifies.begin());
}

void NetConnection::dropPacketsInFlight()
{
    // The acknowledged number advances with each record removed, so the numbers in flight and the
    // queue stay in step.
    while (!mNotifies.empty())
        handleNotify(++mAckedSendSeq, false);
}

// An override has to call this, or the string table never learns that the peer now knows the
// strings in the packet.
void NetConnection::packetReceived(PacketNotify* notify)
{
    if (mStringTable)
        mStringTable->packetReceived(&notify->stringEntries);
}

// Lets the string table know that the strings sent in this packet did not reach the peer.
void NetConnection::packetDropped(PacketNotify* notify)
{
    if (mStringTable)
        mStringTable->packetDropped(&notify->stringEntries);
}

}  // namespace Qor
