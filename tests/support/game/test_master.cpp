/*
 * Plays the master's side of the protocol within the fixture's ticks, without a thread of its own.
 * Each game that connects gets a Peer, which the handshake fills with what the game says of
 * itself; later calls update that Peer or pass messages on to others. The id given out in the
 * handshake ties a server's answer to the client that asked. Names are checked against the
 * accounts during the handshake, so an account has to be entered before its player connects.
 */
#include "support/game/test_master.h"

#include "qor/stream/bit_stream.h"
#include "support/game/game_fixture.h"
#include "vorn/core/base/string_utils.h"

namespace Vorn::Test {
namespace {

constexpr U32 NameNotVerified = 1;
constexpr U32 LongestWaitMs = 120'000;

}  // namespace

// Port 0 lets the system pick a free port, so tests that run side by side don't collide. The start
// method reads the real address back for the settings.
TestMaster::TestMaster(GameFixture& fixture) : NetInterface(Qor::Address("IP:127.0.0.1:0")), mFixture(fixture) {}

TestMaster& TestMaster::start(GameFixture& fixture)
{
    const RefPtr<TestMaster> master = new TestMaster(fixture);
    *fixture.settings().getMasterServerList() = {master->getFirstBoundInterfaceAddress().toString()};
    // The callback holds its own reference, which keeps the master alive after this method
    // returns, for as long as the fixture keeps the callback.
    fixture.onEachTick([master] {
        // Packets are taken off the socket even while the master is down, and processPacket drops
        // them. Otherwise they would queue up and be answered once it is back.
        master->checkIncomingPackets();
        if (!master->isDown)
            master->processConnections();
    });
    return *master;
}

TestMaster::Peer& TestMaster::waitFor(Game& game)
{
    game.setReadyToConnectToMaster(true);
    const auto isConnected = [&] {
        // Until there is a connection the game waits for a thread, which needs real time. Without
        // the sleep the steps could use up the limit before that thread has finished.
        if (!game.getConnectionToMaster())
            Qor::sleepMilliseconds(1);
        return game.isConnectedToMaster();
    };
    if (!mFixture.stepUntil(isConnected, LongestWaitMs))
        throw std::runtime_error("The game did not reach the master:\n" + mFixture.log().text());

    mFixture.settle();
    // The game's client id is the one that writeConnectAccept sent, so it finds the master's end
    // of the same connection.
    return *findPeer(game.getClientId());
}

Vector<TestMaster::Peer*> TestMaster::getPeers() const
{
    Vector<Peer*> peers;
    for (Qor::NetConnection* connection : getConnectionList())
        peers.push_back(static_cast<Peer*>(connection));
    return peers;
}

TestMaster::Peer* TestMaster::findPeer(S32 id) const
{
    const Vector<Peer*> peers = getPeers();
    const auto found = std::ranges::find(peers, id, &Peer::id);
    return found != peers.end() ? *found : nullptr;
}

RefPtr<Qor::NetConnection> TestMaster::createConnection(const std::string& className)
{
    // Only Peers are made here, which is why getPeers and the arranged connections can cast
    // without a check.
    return className == "MasterServerConnection" ? new Peer(*this) : nullptr;
}

void TestMaster::processPacket(const Qor::Address& from, BitStream* stream)
{
    if (!isDown)
        NetInterface::processPacket(from, stream);
}

// The handshake

bool TestMaster::Peer::readConnectRequest(BitStream* stream, Qor::TerminationReason& reason)
{
    if (!MasterServerInterface::readConnectRequest(stream, reason))
        return false;

    // A braced list is evaluated from left to right, so the three reads follow the order of the
    // stream.
    versions = {stream->readInt(32), stream->readInt(32), stream->readInt(32)};
    type = static_cast<MasterConnectionType>(stream->readInt(2));
    if (type == MasterConnectionType::Server)
        readServer(stream);
    else if (type == MasterConnectionType::Client)
        readClient(stream);

    // Ids count up from 1 and are not used again, so 0 means that a peer has not come this far.
    id = mMaster.mNextId++;
    setIsConnectionToClient();
    setIsAdaptive();
    return stream->isValid();
}

void TestMaster::Peer::readServer(BitStream* stream)
{
    // The order in both lists is the order in the stream, so neither can be rearranged.
    for (U32* number : {&robotCount, &playerCount, &maxPlayers, &flags})
        stream->readU32(number);
    for (std::string* text : {&levelName, &levelType, &name, &description})
        *text = stream->readString();
}

void TestMaster::Peer::readClient(BitStream* stream)
{
    // Not used further, but it has to be read to reach the fields behind it.
    const std::string controllerName = stream->readString();
    name = stream->readString();
    const std::string password = stream->readString();
    flags = stream->readInt(8);
    playerId.read(stream);

    // Like the real one, it knows a name in any letter case and answers with the account's own spelling.
    for (const auto& [accountName, accountPassword] : mMaster.accounts) {
        // The password has to match exactly. Without a match the name stays as it was sent,
        // unverified.
        if (stringsEqualNoCase(accountName, name) && accountPassword == password) {
            isVerified = true;
            name = accountName;
        }
    }
}

void TestMaster::Peer::writeConnectAccept(BitStream* stream)
{
    MasterServerInterface::writeConnectAccept(stream);
    stream->writeS32(id);
}

void TestMaster::Peer::onConnectionEstablished()
{
    MasterServerInterface::onConnectionEstablished();
    m2cSetMOTD(Name, Motd);
    if (type == MasterConnectionType::Client)
        m2cSetAuthenticated_019(isVerified ? Master::NameVerified : NameNotVerified, Badges, GamesPlayed, name);
}

// The calls

void TestMaster::Peer::c2mQueryServers_remote(U32 querySerial)
{
    // Each server gets a response of its own, and an empty one ends the list: two servers make
    // three responses, and none makes just the empty one.
    lastRequestSerial = querySerial;
    for (const Peer* peer : mMaster.getPeers())
        if (peer->type == MasterConnectionType::Server)
            m2cQueryServersResponse_019a(querySerial, {peer->getNetAddress().toIPAddress()}, {peer->id});
    m2cQueryServersResponse_019a(querySerial, {}, {});
}

void TestMaster::Peer::c2mRequestArrangedConnection_remote(U32 requestSerial, Qor::IPAddress serverAddress,
                                                           Qor::IPAddress ownAddress, Data connectData)
{
    lastRequestSerial = requestSerial;
    // Copies the bytes, so a test can still look at them after the buffer is gone.
    lastConnectData.assign(connectData->getBytes().begin(), connectData->getBytes().end());

    // The server is asked under the client's id, which its answer then carries back.
    if (auto* server = static_cast<Peer*>(mMaster.findConnection(Qor::Address(serverAddress))))
        server->m2sClientRequestedArrangedConnection(id, {ownAddress}, connectData);
}

void TestMaster::Peer::s2mAcceptArrangedConnection_remote(U32 clientId, Qor::IPAddress ownAddress, Data acceptData)
{
    // The server's answer names only the client, so the serial that the client expects comes from
    // its Peer. If the client has left meanwhile, the answer is dropped.
    if (Peer* client = mMaster.findPeer(clientId))
        client->m2cArrangedConnectionAccepted(client->lastRequestSerial, {ownAddress}, acceptData);
}

void TestMaster::Peer::s2mRejectArrangedConnection_remote(U32 clientId, Data refusalData)
{
    if (Peer* client = mMaster.findPeer(clientId))
        client->m2cArrangedConnectionRejected(client->lastRequestSerial, refusalData);
}

void TestMaster::Peer::s2mUpdateServerStatus_remote(StringTableEntry level, StringTableEntry typeName, U32 robots,
                                                    U32 players, U32 limit, U32 serverFlags)
{
    ++statusReportCount;
    levelName = level.getString();
    levelType = typeName.getString();
    robotCount = robots;
    playerCount = players;
    maxPlayers = limit;
    flags = serverFlags;
}

void TestMaster::Peer::s2mRequestAuthentication_remote(const Vector<U8>& idBytes, StringTableEntry playerName)
{
    ++verificationRequestCount;
    // The player is found by the id bytes alone. A match answers with the name from the client's
    // own handshake; the name that the server sent is used only in the refusal.
    for (const Peer* client : mMaster.getPeers())
        if (client->isVerified && client->playerId == Qor::Nonce(idBytes))
            return m2sSetAuthenticated_019(idBytes, client->name, Master::NameVerified, Badges, GamesPlayed);
    m2sSetAuthenticated_019(idBytes, playerName, NameNotVerified, 0, 0);
}

void TestMaster::Peer::c2mJoinGlobalChat_remote()
{
    // The old value tells whether this is a first join. Joining again returns the list once more
    // but isn't announced to the others a second time.
    const bool isNew = !std::exchange(isInLobby, true);
    Vector<StringTableEntry> others;
    for (Peer* peer : mMaster.getPeers()) {
        if (peer == this || !peer->isInLobby)
            continue;
        others.push_back(peer->name);
        if (isNew)
            peer->m2cPlayerJoinedGlobalChat(name);
    }
    m2cPlayersInGlobalChat(others);
}

void TestMaster::Peer::c2mLeaveGlobalChat_remote()
{
    // The flag is cleared before the loop, so the leaving player isn't told of its own departure,
    // and leaving twice announces nothing.
    if (!std::exchange(isInLobby, false))
        return;
    for (Peer* peer : mMaster.getPeers())
        if (peer->isInLobby)
            peer->m2cPlayerLeftGlobalChat(name);
}

void TestMaster::Peer::c2mSendChat_remote(Qor::StringPtr message)
{
    for (Peer* peer : mMaster.getPeers())
        if (peer != this && peer->type == MasterConnectionType::Client)
            peer->m2cSendChat(name, false, message);
}

}  // namespace Vorn::Test
