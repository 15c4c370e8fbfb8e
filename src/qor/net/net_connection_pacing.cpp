// NetConnection: when packets are sent. Rate limits, the congestion window, pings and the time-out.

#include "qor/net/net_connection.h"

#include "qor/base/log.h"
#include "qor/stream/bit_stream.h"

#include <algorithm>

namespace Qor {

namespace {

constexpr U32 MaxBandwidth = 65535;
constexpr U32 MinPeriodMs = 1;
constexpr U32 MaxPeriodMs = 2047;
constexpr F32 SecondsPerMs = 0.001f;
// Limits the catching up after a long delay. At a period of 96 ms, full credit pays for about ten
// packets in quick succession.
constexpr U32 MaxSendCreditMs = 1000;

constexpr F32 MinCongestionWindow = 2;

// An adaptive connection with nothing to send acknowledges four packets after 200 ms, more of them sooner, and
// in any case before the peer's window fills.
constexpr F32 PacketsPerAck = 4;
constexpr F32 AckDelayMs = 200;
constexpr S32 MaxUnacknowledgedPackets = 24;

// An adaptive connection may be silent for long, so it pings late while idle and soon while data is outstanding.
constexpr U32 AdaptiveBusyPingIntervalMs = 3000;
constexpr U32 AdaptiveFirstIdlePingMs = 25000;
constexpr U32 AdaptiveIdlePingRetries = 4;

}  // namespace

// `force` and the adaptive mode skip only the wait for the send period. A full window or a lack of
// data still prevents sending, and an adaptive connection then considers a bare acknowledgement
// instead.
void NetConnection::checkPacketSend(bool force, U32 time)
{
    if (!force && !isAdaptive() && !takeSendTurn(time))
        return;

    // Has to come before isDataToTransmit(), because a subclass may prepare here the data that the
    // test looks for.
    prepareWritePacket();
    if (windowFull() || !isDataToTransmit()) {
        if (isAdaptive())
            acknowledgeIfDue(time);
        return;
    }

    PacketStream stream(mSendSize);
    mLastSendTime = time;
    writeRawPacket(&stream, NetPacketType::DataPacket);
    sendPacket(&stream);
}

// Lateness is carried over. With a period of 96 ms, a turn taken after 100 ms leaves a credit of
// 4, so the next one is due after 92 ms.
bool NetConnection::takeSendTurn(U32 time)
{
    const U32 waited = time - mLastSendTime + mSendCredit;
    if (waited < mSendPeriod)
        return false;

    mSendCredit = std::min(waited - mSendPeriod, MaxSendCreditMs);
    return true;
}

bool NetConnection::windowFull() const
{
    const U32 inFlight = mSendSeq - mAckedSendSeq;
    // The fixed limit of 30 holds in both modes and stays below the 32 numbers that the
    // acknowledgement mask and mRecvSeqAtSend can tell apart. A congestion window of 2.5 lets a
    // third packet out but not a fourth.
    return inFlight >= MaxPacketsInFlight || (isAdaptive() && mCwnd <= F32(inFlight));
}

// Fixed rates

void NetConnection::setFixedRateParameters(U32 minPacketSendPeriod, U32 minPacketRecvPeriod, U32 maxSendBandwidth,
                                           U32 maxRecvBandwidth)
{
    mIsAdaptive = false;
    mOwnLimits = {minPacketSendPeriod, minPacketRecvPeriod, maxSendBandwidth, maxRecvBandwidth};
    // Makes the next data packet carry the new limits to the peer.
    mOwnLimitsChanged = true;
    computeNegotiatedRate();
}

void NetConnection::computeNegotiatedRate()
{
    const U32 bandwidth = std::min(mOwnLimits.maxSendBandwidth, mPeerLimits.maxRecvBandwidth);
    mSendPeriod = std::max(mOwnLimits.minPacketSendPeriod, mPeerLimits.minPacketRecvPeriod);
    // The size is what the bandwidth allows in one period: 2500 bytes per second at 96 ms gives
    // 240 bytes. Within the documented limits the integer product is at most 65535 * 2047, which
    // fits in 32 bits.
    mSendSize = std::min(U32(F32(bandwidth * mSendPeriod) * SecondsPerMs), MaxPacketDataSize);
}

void NetConnection::writePacketRateInfo(BitStream* stream, PacketNotify* notify)
{
    // The flag is cleared as the limits are written. The notify remembers that they were in this
    // packet, and handleNotify() raises the flag again if it is lost.
    notify->rateChanged = std::exchange(mOwnLimitsChanged, false);
    // Unchanged limits cost one bit. An adaptive sender writes two bits and no numbers, since its
    // window does the pacing.
    if (!stream->writeFlag(notify->rateChanged) || stream->writeFlag(mIsAdaptive))
        return;

    // Order and ranges must match readPacketRateInfo(), or the rest of the packet is read from the
    // wrong position.
    stream->writeRangedU32(mOwnLimits.maxRecvBandwidth, 0, MaxBandwidth);
    stream->writeRangedU32(mOwnLimits.maxSendBandwidth, 0, MaxBandwidth);
    stream->writeRangedU32(mOwnLimits.minPacketRecvPeriod, MinPeriodMs, MaxPeriodMs);
    stream->writeRangedU32(mOwnLimits.minPacketSendPeriod, MinPeriodMs, MaxPeriodMs);
}

void NetConnection::readPacketRateInfo(BitStream* stream)
{
    if (!stream->readFlag())
        return;
    if (stream->readFlag()) {
        mIsPeerAdaptive = true;
        return;
    }

    mPeerLimits.maxRecvBandwidth = stream->readRangedU32(0, MaxBandwidth);
    mPeerLimits.maxSendBandwidth = stream->readRangedU32(0, MaxBandwidth);
    mPeerLimits.minPacketRecvPeriod = stream->readRangedU32(MinPeriodMs, MaxPeriodMs);
    mPeerLimits.minPacketSendPeriod = stream->readRangedU32(MinPeriodMs, MaxPeriodMs);
    // The peer's receive limits bound this side's sending, so period and size are worked out anew.
    computeNegotiatedRate();
}

// The adaptive mode

void NetConnection::setIsAdaptive()
{
    mIsAdaptive = true;
    mOwnLimitsChanged = true;
}

void NetConnection::acknowledgeIfDue(U32 time)
{
    const S32 unacknowledged = S32(mRecvSeq - mRecvSeqAtLastAck);
    // More waiting packets shorten the delay in proportion: eight are acknowledged after a little
    // over 100 ms, where four take a little over 200. With none waiting the urgency is 0 and
    // nothing is sent.
    const F32 urgency = F32(time - mLastAckTime) * (F32(unacknowledged) / PacketsPerAck) / AckDelayMs;
    if (urgency <= 1 && unacknowledged <= MaxUnacknowledgedPackets)
        return;

    mRecvSeqAtLastAck = mRecvSeq;
    mLastAckTime = time;
    sendAckPacket();
}

// Runs for each delivered packet. Below the threshold the window grows by one, which about doubles
// it per round trip. Above it the step is 1 / mCwnd, for example 0.1 at a window of 10, or about
// one packet per round trip.
void NetConnection::growCongestionWindow()
{
    if (!isAdaptive())
        return;

    if (mCwnd < mSsthresh) {
        mCwnd += 1;
        logMessage(LogNetConnection, "PKT SSOK - ssthresh = %f     cwnd=%f", mSsthresh, mCwnd);
        return;
    }

    if (mCwnd < F32(MaxPacketsInFlight))
        mCwnd += 1 / mCwnd;
    logMessage(LogNetConnection, "PKT   OK - ssthresh = %f     cwnd=%f", mSsthresh, mCwnd);
}

void NetConnection::shrinkCongestionWindow()
{
    if (!isAdaptive())
        return;

    // A loss halves the threshold but takes only one packet off the window: 30 and 20 become 15
    // and 19. Neither falls below 2.
    mSsthresh = std::max(mSsthresh / 2, MinCongestionWindow);
    mCwnd = std::max(mCwnd - 1, MinCongestionWindow);
}

// Silence

bool NetConnection::checkTimeout(U32 time)
{
    // An accepted packet resets this to 0, so silence is measured from the first check after it,
    // not from the arrival itself.
    if (mLastPingTime == 0)
        mLastPingTime = time;

    U32 interval = mPingInterval;
    U32 retries = mPingRetries;
    // With the default settings a fixed-rate peer is given up about 55 s after counting starts:
    // ten pings 5 s apart and one more interval. An idle adaptive one takes about 45 s, and one
    // with data outstanding about 33 s.
    if (isAdaptive() && mSendSeq != mAckedSendSeq) {
        interval = AdaptiveBusyPingIntervalMs;
    } else if (isAdaptive()) {
        retries = AdaptiveIdlePingRetries;
        if (mPingsSent == 0)
            interval = AdaptiveFirstIdlePingMs;
    }

    if (time - mLastPingTime <= interval)
        return false;
    // A local peer is pinged too but never times out.
    if (!isLocalConnection() && mPingsSent >= retries)
        return true;

    mLastPingTime = time;
    ++mPingsSent;
    sendPingPacket();
    return false;
}

}  // namespace Qor
