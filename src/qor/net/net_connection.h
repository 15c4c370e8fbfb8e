#pragma once

#include "qor/base/class_registry.h"
#include "qor/base/log.h"
#include "qor/base/object.h"
#include "qor/net/address.h"
#include "qor/net/connection_parameters.h"
#include "qor/net/termination_reason.h"
#include "qor/stream/connection_string_table.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Qor {

class BitStream;
class NetInterface;
class SymmetricCipher;

enum class NetConnectionState : U32
{
    NotConnected,
    AwaitingChallengeResponse,
    SendingPunchPackets,
    ComputingPuzzleSolution,
    AwaitingConnectResponse,
    ConnectTimedOut,
    ConnectRejected,
    Connected,
    Disconnected,
    TimedOut,
};

/// What a connection remembers about a data packet until it learns whether the packet arrived. A layer that puts
/// something into packets derives its own record and returns it from allocNotify().
struct PacketNotify
{
    virtual ~PacketNotify() = default;

    bool rateChanged = false;  ///< The packet carried this side's rate limits.
    U32 sendTime = 0;
    ConnectionStringTable::PacketList stringEntries;
};

/// One end of a connection: an unreliable stream of numbered data packets, never duplicated or reordered, with a
/// notice for each packet sent, in order, of whether the peer received it.
///
/// It also paces the packets, pings a silent peer and seals packets after a key exchange. Subclasses fill the packet
/// bodies and take part in the handshake; every override calls the operation it overrides. Connections live on the
/// heap, and their interface holds a reference while they are pending or established. All times are the
/// interface's, in milliseconds, and may wrap.
class NetConnection : public Object
{
public:
    QOR_DECLARE_CLASS(NetConnection);

    enum class NetPacketType : U32
    {
        DataPacket,
        PingPacket,
        AckPacket,
    };

    NetConnection();
    ~NetConnection() override;

    /// A new connection of the named class, or null unless remote peers may create that class.
    static RefPtr<NetConnection> createByName(const char* className);

    // Starting and ending

    void connect(NetInterface* netInterface, const Address& address, bool requestKeyExchange = false,
                 bool requestCertificate = false);

    /// Connects to a peer that does the same at about the same time, with the nonces and the secret that a third
    /// party handed to both. Exactly one of the two is the initiator.
    void connectArranged(NetInterface* netInterface, const Vector<Address>& possibleAddresses, const Nonce& nonce,
                         const Nonce& serverNonce, const RefPtr<ByteBuffer>& arrangedSecret, bool isInitiator,
                         bool requestKeyExchange = false, bool requestCertificate = false);

    /// Connects at once to a new object of this class on another interface of this process.
    bool connectLocal(NetInterface* ownInterface, NetInterface* peerInterface);

    void disconnect(TerminationReason reason, const char* text);

    NetConnectionState getConnectionState() const { return mState; }
    void setConnectionState(NetConnectionState state) { mState = state; }
    bool isEstablished() const { return mState == NetConnectionState::Connected; }
    bool hasEnded() const
    {
        return mState == NetConnectionState::Disconnected || mState == NetConnectionState::TimedOut;
    }

    // The two ends

    bool isInitiator() const { return mParams.mIsInitiator; }
    bool isConnectionToServer() const { return mIsConnectionToServer; }
    bool isConnectionToClient() const { return mIsConnectionToClient; }
    void setIsConnectionToServer() { mIsConnectionToServer = true; }
    void setIsConnectionToClient() { mIsConnectionToClient = true; }

    bool isLocalConnection() const { return mRemoteConnection.isValid(); }
    NetConnection* getRemoteConnectionObject() const { return mRemoteConnection.get(); }
    void setRemoteConnectionObject(NetConnection* peer) { mRemoteConnection = peer; }

    const Address& getNetAddress() const { return mAddress; }
    const char* getNetAddressString() const { return mAddressString.c_str(); }
    void setNetAddress(const Address& address);

    NetInterface* getInterface() const;
    void setInterface(NetInterface* netInterface);

    ConnectionParameters& getConnectionParameters() { return mParams; }
    const ConnectionParameters& getConnectionParameters() const { return mParams; }
    U32 getInitialSendSequence() const { return mFirstSendSeq; }
    void setInitialRecvSequence(U32 sequence);
    void setSymmetricCipher(SymmetricCipher* cipher);

    /// The group whose classes this connection can carry.
    virtual U32 getNetClassGroup() const;

    /// Sends each StringTableEntry's text only until the peer knows it. Both ends must choose alike.
    void setTranslatesStrings();

    // Pacing

    /// Sends as fast as a congestion window allows, instead of at a fixed rate.
    void setIsAdaptive();
    bool isAdaptive() const { return mIsAdaptive || mIsPeerAdaptive; }

    /// Periods are 1 to 2047 ms and bandwidths at most 65535 bytes per second. The stricter side's limit holds.
    void setFixedRateParameters(U32 minPacketSendPeriod, U32 minPacketRecvPeriod, U32 maxSendBandwidth,
                                U32 maxRecvBandwidth);

    // A bad link, simulated

    void setSimulatedNetParams(F32 sendLoss, U32 sendLag, F32 recvLoss, U32 recvLag);
    /// Loses packets both ways with the given chance and adds `lag` to the round trip.
    void setSimulatedNetParams(F32 loss, U32 lag);
    F32 getSendLoss() const { return mSimSendLoss; }
    F32 getReceiveLoss() const { return mSimRecvLoss; }
    U32 getSendLag() const { return mSimSendLag; }
    U32 getReceiveLag() const { return mSimRecvLag; }

    /// Whom the log counts what this peer's packets set off against, apart from every other peer.
    LogSource getLogSource() const { return {LogSource::Of::Peer, mLogNumber}; }

    // Statistics

    F32 getRoundTripTime() const { return mRtt; }
    U32 getTimeSinceLastReceive() const;
    U32 getRecvGapCount() const { return mRecvGapCount; }  ///< Packets of the peer that never arrived.
    U32 getDroppedCount() const { return mDroppedCount; }  ///< Own packets that never arrived.
    U32 getLastRecvBytes() const { return mLastRecvBytes; }
    U32 getLastSendBytes() const { return mLastSendBytes; }
    U32 getTotalRecvBytes() const { return mTotalRecvBytes; }
    U32 getTotalSendBytes() const { return mTotalSendBytes; }
    U32 getRecvPacketCount() const { return mRecvPacketCount; }
    U32 getSendPacketCount() const { return mSendPacketCount; }

    // Packets

    /// Sends at most one packet, if it is time to or `force` is set.
    void checkPacketSend(bool force, U32 time);

    /// Pings a silent peer. Returns true once it has been silent for too long.
    bool checkTimeout(U32 time);

    /// Takes in one datagram. It may end the connection, so the caller holds a reference.
    void readRawPacket(BitStream* stream);
    void writeRawPacket(BitStream* stream, NetPacketType type);

    /// Declares the packet being read malformed. The reader returns, and the connection ends with this text.
    [[gnu::format(printf, 1, 2)]] static void setPacketError(const char* format, ...);
    static bool hasPacketError();

protected:
    virtual void onConnectTerminated(TerminationReason /*reason*/, const char* /*text*/) {}
    virtual void onConnectionTerminated(TerminationReason /*reason*/, const char* /*text*/) {}
    virtual void onConnectionEstablished();

    virtual bool validateCertificate(Certificate* /*certificate*/, bool /*isInitiator*/) { return true; }
    virtual bool validatePublicKey(AsymmetricKey* /*key*/, bool /*isInitiator*/) { return true; }

    /// The class's own part of the handshake. A reader that refuses returns false and may give the reason.
    virtual void writeConnectRequest(BitStream* stream);
    virtual bool readConnectRequest(BitStream* stream, TerminationReason& reason);
    virtual void writeConnectAccept(BitStream* /*stream*/) {}
    virtual bool readConnectAccept(BitStream* /*stream*/, TerminationReason& /*reason*/) { return true; }

    /// Runs before each decision on whether to send.
    virtual void prepareWritePacket() {}
    virtual bool isDataToTransmit() { return false; }
    virtual std::unique_ptr<PacketNotify> allocNotify();
    virtual void writePacket(BitStream* /*stream*/, PacketNotify* /*notify*/) {}
    virtual void readPacket(BitStream* /*stream*/) {}
    virtual void packetReceived(PacketNotify* notify);
    virtual void packetDropped(PacketNotify* notify);

    /// Starts the body of a data packet: queues its notify and lets the stream use the string table.
    PacketNotify* beginPacketBody(BitStream* stream);
    void endPacketBody(BitStream* stream);

    /// Tells every layer the fate of the oldest packet in flight.
    void handleNotify(U32 sequence, bool delivered);

    /// Counts every packet in flight as lost. A layer's destructor calls this while its overrides still exist.
    void dropPacketsInFlight();
    const std::vector<std::unique_ptr<PacketNotify>>& getPacketsInFlight() const { return mNotifies; }

    /// Starts reading a packet: counts it and forgets any earlier packet error.
    void beginReceivedPacket(BitStream* stream);

    /// Why the packet body just read was malformed, if it was.
    static std::optional<std::string> takePacketError(const BitStream* stream);

    /// The bit position that the event and ghost sections stay below.
    U32 mMaxEventBits = 4480;
    U32 mPingInterval = 5000;
    U32 mPingRetries = 10;

private:
    friend class NetInterface;
    friend class PacketMark;

    struct RateLimits
    {
        U32 minPacketSendPeriod = 96;
        U32 minPacketRecvPeriod = 96;
        U32 maxSendBandwidth = 2500;
        U32 maxRecvBandwidth = 2500;
    };

    struct PacketHeader;

    /// How far apart sequence numbers can be and still be told by the acknowledgement mask.
    static constexpr U32 AckWindowSize = 32;
    static constexpr U32 MaxPacketsInFlight = 30;

    U32 getCurrentTime() const;
    void pairLocally(NetConnection& peer, NetInterface* ownInterface);
    bool exchangeLocalHandshake(NetConnection& peer);

    void writePacketHeader(BitStream* stream, NetPacketType type);
    bool readPacketHeader(BitStream* stream);
    std::optional<PacketHeader> parsePacketHeader(BitStream* stream) const;
    void recordArrival(const PacketHeader& header);
    void setAckedRecvSeq(U32 sequence);
    void processAcknowledgements(const PacketHeader& header);

    void sendPacket(BitStream* stream);
    void sendToLocalPeer(BitStream* stream);
    void sendPingPacket();
    void sendAckPacket();

    void writePacketRateInfo(BitStream* stream, PacketNotify* notify);
    void readPacketRateInfo(BitStream* stream);
    void computeNegotiatedRate();
    bool takeSendTurn(U32 time);
    bool windowFull() const;
    void acknowledgeIfDue(U32 time);
    void growCongestionWindow();
    void shrinkCongestionWindow();

    NetConnectionState mState = NetConnectionState::NotConnected;
    ConnectionParameters mParams;
    Address mAddress;
    std::string mAddressString;
    SafePtr<NetInterface> mInterface;
    SafePtr<NetConnection> mRemoteConnection;
    RefPtr<SymmetricCipher> mCipher;
    std::unique_ptr<ConnectionStringTable> mStringTable;
    bool mIsConnectionToServer = false;
    bool mIsConnectionToClient = false;

    U32 mConnectSendCount = 0;  ///< Handshake packets sent in the current phase.
    U32 mConnectLastSendTime = 0;

    U32 mLogNumber;
    U32 mFirstSendSeq;
    U32 mSendSeq;       ///< The last data packet written.
    U32 mAckedSendSeq;  ///< The last one whose fate the peer has told.
    U32 mRecvSeq = 0;
    U32 mRecvMask = 0;      ///< Bit i: data packet mRecvSeq - i arrived.
    U32 mAckedRecvSeq = 0;  ///< The peer is known to hold our acknowledgements up to here.
    std::array<U32, AckWindowSize> mRecvSeqAtSend{};
    std::vector<std::unique_ptr<PacketNotify>> mNotifies;  ///< One for each packet in flight, oldest first.

    U32 mLastDataRecvTime = 0;
    U32 mLastPingTime = 0;  ///< 0: start counting at the next check.
    U32 mPingsSent = 0;
    F32 mRtt = 0;

    RateLimits mOwnLimits;
    RateLimits mPeerLimits;
    bool mOwnLimitsChanged = true;
    U32 mSendPeriod = 0;
    U32 mSendSize = 0;
    U32 mLastSendTime = 0;
    U32 mSendCredit = 0;  ///< Lateness of earlier packets, which lets the next ones catch up.

    bool mIsAdaptive = false;
    bool mIsPeerAdaptive = false;
    F32 mCwnd = 2;       ///< Congestion window, in packets.
    F32 mSsthresh = 30;  ///< Below this the window grows fast.
    U32 mRecvSeqAtLastAck = 0;
    U32 mLastAckTime = 0;

    F32 mSimSendLoss = 0;
    F32 mSimRecvLoss = 0;
    U32 mSimSendLag = 0;
    U32 mSimRecvLag = 0;

    U32 mRecvGapCount = 0;
    U32 mDroppedCount = 0;
    U32 mLastRecvBytes = 0;
    U32 mLastSendBytes = 0;
    U32 mTotalRecvBytes = 0;
    U32 mTotalSendBytes = 0;
    U32 mRecvPacketCount = 0;
    U32 mSendPacketCount = 0;
};

/// An entry in the list of connection classes that a connect request can name.
class ConnectionClassRep
{
public:
    ConnectionClassRep(NetClassRep* classRep, bool isRemotelyCreatable);

private:
    friend class NetConnection;

    static inline constinit const ConnectionClassRep* sFirst = nullptr;

    const ConnectionClassRep* mNext;
    NetClassRep* mClassRep;
    bool mIsRemotelyCreatable;
};

}  // namespace Qor

/// Registers a connection class that has QOR_DECLARE_CLASS in its body. With `isRemotelyCreatable` a peer's connect
/// request may ask for it. The class overrides getNetClassGroup() to say what it carries.
#define QOR_IMPLEMENT_CONNECTION(Class, isRemotelyCreatable)                                                           \
    QOR_IMPLEMENT_CLASS(Class, 0, ::Qor::NetClassTypeObject, 0);                                                       \
    static const ::Qor::ConnectionClassRep connectionClassRepOf##Class(&Class::sClassRep, isRemotelyCreatable)
