#pragma once

/// A connection class, a replicated object and a fixture for the tests of the network layers.

#include "qor/ghost/ghost_connection.h"
#include "qor/net/net_interface.h"
#include "qor/stream/bit_stream.h"
#include "support/qor/manual_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Qor::NetTest {

using Bytes = std::vector<U8>;

struct Field
{
    U64 value;
    U32 bitCount;
};

/// Packs fields least significant bit first, without the help of the code under test.
Bytes packBits(const std::vector<Field>& fields);
Bytes getWrittenBytes(const BitStream& stream);
Bytes operator+(Bytes head, const Bytes& tail);

U32 getEventId(const std::string& className);
U32 getEventCount();
U32 getObjectCount();

/// How a connection or an attempt ended.
struct Ending
{
    TerminationReason reason;
    std::string text;

    bool operator==(const Ending&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ending& ending);

/// Ghosts from the accepting side to the initiator, and notes what happens to it.
class Peer : public GhostConnection
{
public:
    QOR_DECLARE_CLASS(Peer);

    Peer();

    U32 getNetClassGroup() const override { return NetClassGroupGame; }

    QOR_DECLARE_RPC(s2rOrdered, (U32 number));
    QOR_DECLARE_RPC(s2rGuaranteed, (U32 number));
    QOR_DECLARE_RPC(s2rUnguaranteed, (U32 number));
    QOR_DECLARE_RPC(s2rBig, (const Vector<U8>& bytes));
    QOR_DECLARE_RPC(s2rText, (StringTableEntry name, const std::string& text, const Vector<U8>& padding));
    QOR_DECLARE_RPC(s2cOneWay, ());
    QOR_DECLARE_RPC(s2rHangUp, ());
    QOR_DECLARE_RPC(s2rNewerA, ());
    QOR_DECLARE_RPC(s2rNewerB, ());

    using GhostConnection::prepareWritePacket;
    using GhostConnection::readConnectAccept;
    using GhostConnection::readRecordedPacket;
    using GhostConnection::rpcReadyForNormalGhosts_remote;
    using GhostConnection::s2rQorSendDataParts;
    using GhostConnection::setEventClassCount;
    using GhostConnection::setGhostClassCount;
    using GhostConnection::writeRecordedPacket;
    using NetConnection::mMaxEventBits;

    bool readConnectRequest(BitStream* stream, TerminationReason& reason) override;

    /// Makes every Peer refuse connect requests.
    static inline std::optional<TerminationReason> sRefusal;

    std::vector<U32> ordered;
    std::vector<U32> guaranteed;
    std::vector<U32> unguaranteed;
    std::vector<Vector<U8>> big;
    std::vector<std::string> texts;
    std::vector<bool> fates;  ///< Of the packets sent.
    std::vector<Ending> failedAttempts;
    std::vector<Ending> endings;
    bool alwaysSends = false;

protected:
    void onConnectionEstablished() override;
    void onConnectTerminated(TerminationReason reason, const char* text) override;
    void onConnectionTerminated(TerminationReason reason, const char* text) override;
    bool isDataToTransmit() override { return alwaysSends || GhostConnection::isDataToTransmit(); }
    void packetReceived(PacketNotify* notify) override;
    void packetDropped(PacketNotify* notify) override;
};

/// A replicated object with two independent parts.
class Dot : public NetObject
{
public:
    QOR_DECLARE_CLASS(Dot);

    static constexpr U32 PositionMask = 1;
    static constexpr U32 LabelMask = 2;
    static constexpr U16 RefusedPosition = 0xDEAD;

    Dot() { setNetFlags(Ghostable); }

    void moveTo(U16 newPosition);
    void setLabel(const std::string& newLabel);

    F32 getUpdatePriority(GhostConnection* connection, U32 mask, S32 skips) override;
    U32 packUpdate(GhostConnection* connection, U32 mask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
    bool onGhostAdd(GhostConnection* connection) override;
    void onGhostAvailable(GhostConnection*) override { ++timesAvailable; }

    QOR_DECLARE_RPC(s2cPoke, (U32 number));
    QOR_DECLARE_RPC(c2sPoke, (U32 number));

    U16 position = 0;
    std::string label;
    Vector<U8> padding;  ///< Travels with the label.
    F32 urgency = 0;

    std::vector<U32> packedMasks;
    std::vector<U32> pokes;
    GhostConnection* lastCaller = nullptr;
    bool wasAdded = false;
    S32 timesAvailable = 0;
};

/// A scope object that shows its dots.
struct Scene : NetObject
{
    Dot& add(U16 position = 0);
    void performScopeQuery(GhostConnection* connection) override;

    std::vector<std::unique_ptr<Dot>> dots;
    std::vector<const Dot*> hidden;
};

/// An interface on a free loopback port.
class Endpoint : public NetInterface
{
public:
    Endpoint() : NetInterface(Address(TransportIP, Address::Localhost, 0)) {}

    Address getAddress() { return getSocket().getBoundAddress(); }
    Peer* getPeer(S32 index = 0) const;

    /// Takes the next datagram out of the socket unhandled; empty when none comes in time.
    Bytes intercept(U32 waitMs = 5000);
    bool isQuiet() { return intercept(1).empty(); }

    /// Handles a datagram as if it had just arrived.
    void deliver(const Address& from, Bytes datagram);
};

/// Writes the connection's next data packet without sending it.
Bytes takePacket(Peer& connection);
void givePacket(NetConnection& connection, Bytes packet);

class NetworkTest : public testing::Test
{
protected:
    static constexpr U32 TickMs = 10;

    explicit NetworkTest(U32 startMs = 1'000'000) : mClock(startMs) {}
    ~NetworkTest() override { Peer::sRefusal.reset(); }

    void tick();
    void run(U32 ms);
    [[nodiscard]] bool runUntil(const std::function<bool()>& isDone, U32 limitMs = 120'000);

    void connectLocally();
    void connectOverLoopback(bool requestKeyExchange = false, bool requestCertificate = false);
    void startGhosting();

    /// Carries one packet by hand from the server to the client, and one back.
    void exchange();

    Dot* findGhost(const Dot& dot) const;
    S32 countGhosts() const;

    Vorn::Test::ManualClock mClock;
    Scene mScene;
    Endpoint mServerNet;
    Endpoint mClientNet;
    RefPtr<Peer> mClient = new Peer;
    RefPtr<Peer> mServer;
};

}  // namespace Qor::NetTest
