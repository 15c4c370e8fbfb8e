/*
 * Keeps a game in touch with the master server, as a game server, as a player's client or
 * anonymously. On connecting it describes the game in the form that its type calls for; after that
 * most work is done in handlers that the master calls, which first check whether they concern a
 * server or a client. Server queries and arranged connections share one request counter, and an
 * answer with an old number is ignored. For an arranged connection the server makes up random
 * data, and both ends derive the same nonces and secret from it. Names that the master sends are
 * cleaned before the game uses them.
 */
#include "vorn/game/protocol/master_server_connection.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/player_name.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/media/input/joystick.h"

namespace Vorn {

QOR_IMPLEMENT_CONNECTION(MasterServerConnection, false);

namespace {

using Qor::Address, Qor::ByteBuffer, Qor::Nonce;

constexpr U8 PlayerFlags = 1;

/// Travels with its closing zero byte, and the refusal without.
constexpr char ConnectData[] = "VORN!";
constexpr std::string_view NotAServerText = "Not a server";

// The data of an arranged connection: two nonces, then the secret.
constexpr U32 SecretOffset = 2 * Nonce::Size;
// The least that startArrangedConnection may be given, and exactly what a server makes up.
constexpr U32 ArrangementSize = SecretOffset + 32;

// The master's answers on a player's name, beside NameVerified.
constexpr U32 NameNotVerified = 1;
constexpr U32 VerificationPending = 2;
/// A player's own login may reach the master after the server's question, so "no" is not taken at once.
constexpr U32 MaxVerificationRetries = 1;

// The fields carry no labels, so their order and types are the format itself and cannot change on
// one side alone.
void writeServerDescription(BitStream* stream, const ServerGame& server)
{
    stream->writeU32(server.getRobotCount());
    stream->writeU32(server.getPlayerCount());
    stream->writeU32(server.getMaxPlayers());
    stream->writeU32(server.getStatusFlags());
    stream->writeString(server.getCurrentLevelName().getString());
    stream->writeString(server.getCurrentLevelTypeName().getString());
    stream->writeString(server.getSettings()->getHostName());
    stream->writeString(server.getSettings()->getHostDescr());
}

void writePlayerDescription(BitStream* stream, const GameClient& client)
{
    const Vector<std::string>& joysticks = Joystick::detectedJoystickNames;
    // Without a joystick an empty string is sent, as the fields after it are found by their
    // position.
    stream->writeString(joysticks.empty() ? "" : joysticks.front());
    stream->writeString(client.getPlayerName());
    stream->writeString(client.getPlayerPassword());
    stream->writeU8(PlayerFlags);
    client.getLocalClientInfo()->getId().write(stream);
}

void startArrangedConnection(GameConnection& connection, Qor::NetInterface* netInterface,
                             const Vector<Qor::IPAddress>& peerAddresses, const ByteBuffer& arrangement,
                             bool isInitiator)
{
    const U8* bytes = arrangement.getBuffer();
    // All that follows the two nonces is the secret. The buffer must hold at least ArrangementSize
    // bytes, or the unsigned subtraction would wrap; the accepting client checks this before it
    // calls.
    const auto secret = ByteBuffer::copyOf(bytes + SecretOffset, arrangement.getBufferSize() - SecretOffset);
    const Vector<Address> addresses(peerAddresses.begin(), peerAddresses.end());
    // Both ends pass the nonces in the same order, and only isInitiator tells them apart.
    connection.connectArranged(netInterface, addresses, Nonce(bytes), Nonce(bytes + Nonce::Size), secret, isInitiator);
}

RefPtr<ClientInfo> findPlayerById(const Game& game, const Nonce& id)
{
    const auto found =
        std::ranges::find_if(game.getClientInfos(), [&](ClientInfo* info) { return info->getId() == id; });
    return found != game.getClientInfos().end() ? *found : nullptr;
}

/// A verified name belongs to its owner: an earlier login of his is ended, and anybody else is renamed.
void freeName(Game& game, const StringTableEntry& name, const ClientInfo& owner)
{
    const RefPtr<ClientInfo> holder = game.findClientInfo(name);
    // Nothing to do if the name is free, or if its holder is the owner himself, recognised by the
    // object or by the same id.
    if (!holder || holder.get() == &owner || holder->getId() == owner.getId())
        return;

    // Only a holder who is verified and has a connection is taken for an earlier login. Any other
    // holder keeps playing under a variant, which makeUniqueName finds because the name is still
    // taken by him.
    if (holder->isAuthenticated() && holder->getConnection())
        holder->getConnection()->disconnect(TerminationReason::ReasonNone, "Another login was detected");
    else
        game.getGameType()->announceNameChange(holder, game.makeUniqueName(name.getString()));
}

/// The master's spelling of a name is a name from a peer like any other. One that cleans to nothing leaves the player
/// with the name that he has.
void giveVerifiedName(Game& game, ClientInfo& player, const std::string& verifiedName)
{
    const std::string name = cleanPlayerName(verifiedName);
    if (name.empty())
        return;

    // The name is freed first, so that its owner can get it unaltered below.
    freeName(game, name, player);

    // His present name must not count as taken.
    const StringTableEntry presentName = player.getName();
    // If Bob is verified as Bob, makeUniqueName would otherwise find the name in use by himself
    // and alter it. The old name is put back at once, since the change itself is left to
    // announceNameChange.
    player.setName("");
    const StringTableEntry newName = game.makeUniqueName(name);
    player.setName(presentName);

    if (newName != presentName)
        game.getGameType()->announceNameChange(&player, newName);
}

}  // namespace

// Without a game the type is that of a client. The anonymous type is set only later, by the
// derived class.
MasterServerConnection::MasterServerConnection(Game* game)
    : mGame(game),
      mConnectionType(game && game->isServer() ? MasterConnectionType::Server : MasterConnectionType::Client)
{
    setIsConnectionToServer();
    setIsAdaptive();
}

// Connecting

void MasterServerConnection::writeConnectRequest(BitStream* stream)
{
    MasterServerInterface::writeConnectRequest(stream);
    stream->writeU32(MasterProtocolVersion);
    stream->writeU32(GameProtocolVersion);
    stream->writeU32(BuildNumber);
    stream->writeEnum(static_cast<U32>(mConnectionType), ConnectionTypeCount);

    // An anonymous connection sends its type and no description, so it gives away neither a
    // player's name nor his password.
    if (mConnectionType == MasterConnectionType::Server)
        writeServerDescription(stream, mGame->server());
    else if (mConnectionType == MasterConnectionType::Client)
        writePlayerDescription(stream, mGame->client());
}

bool MasterServerConnection::readConnectAccept(BitStream* stream, TerminationReason& reason)
{
    if (!MasterServerInterface::readConnectAccept(stream, reason))
        return false;

    // The id follows what the base class reads, so it can be read only after that has succeeded.
    stream->readS32(&mAssignedId);
    return true;
}

void MasterServerConnection::onConnectionEstablished()
{
    MasterServerInterface::onConnectionEstablished();
    mGame->onConnectedToMaster();
}

void MasterServerConnection::onConnectTerminated(TerminationReason reason, const char* text)
{
    // The last argument tells a connection that never came about, here false, from one that was
    // lost, which onConnectionTerminated reports with true. A server is not told of either.
    if (GameClient* client = mGame->asClient())
        client->onConnectionToMasterTerminated(reason, text, false);
}

void MasterServerConnection::onConnectionTerminated(TerminationReason reason, const char* text)
{
    if (GameClient* client = mGame->asClient())
        client->onConnectionToMasterTerminated(reason, text, true);
}

// The server list

U32 MasterServerConnection::beginRequest()
{
    // Starts any request whose answer carries a number, and so makes all earlier ones out of date.
    // If a server query has number 5 and an arranged connection then takes 6, late answers to 5
    // are dropped, and the servers gathered for it are already gone.
    mServerList.clear();
    return ++mRequestCounter;
}

void MasterServerConnection::startServerQuery()
{
    c2mQueryServers(beginRequest());
}

void MasterServerConnection::m2cQueryServersResponse_remote(U32 querySerial, const Addresses& addresses)
{
    // This form of the answer carries no ids, so a list of equal length stands in for them and
    // satisfies the size check in the handler that does the work.
    Vector<S32> noIds;
    noIds.resize(addresses.size());
    m2cQueryServersResponse_019a_remote(querySerial, addresses, noIds);
}

void MasterServerConnection::m2cQueryServersResponse_019a_remote(U32 querySerial, const Addresses& addresses,
                                                                 const Vector<S32>& serverIds)
{
    // Ids and addresses are matched by position, so lists of different length are of no use.
    if (mGame->isServer() || querySerial != mRequestCounter || addresses.size() != serverIds.size())
        return;

    for (S32 i = 0; i < addresses.size(); ++i)
        mServerList.push_back({addresses[i], serverIds[i]});
    // The list may come in several answers, and an empty one marks its end: after 30, 30 and 0
    // addresses the client gets 60 servers at once. The exchange leaves the list empty for the
    // next query.
    if (addresses.empty())
        mGame->client().gotServerListFromMaster(std::exchange(mServerList, {}));
}

void MasterServerConnection::updateServerStatus(const StringTableEntry& levelName,
                                                const StringTableEntry& levelTypeName, U32 robotCount, U32 playerCount,
                                                U32 maxPlayers, U32 serverFlags)
{
    s2mUpdateServerStatus(levelName, levelTypeName, robotCount, playerCount, maxPlayers, serverFlags);
}

// Arranged connections

Qor::IPAddress MasterServerConnection::getOwnAddress() const
{
    return getInterface()->getFirstBoundInterfaceAddress().toIPAddress();
}

void MasterServerConnection::requestArrangedConnection(const Address& serverAddress)
{
    c2mRequestArrangedConnection(beginRequest(), serverAddress.toIPAddress(), getOwnAddress(),
                                 ByteBuffer::copyOf(ConnectData, sizeof ConnectData));
}

void MasterServerConnection::cancelArrangedConnection()
{
    // The master is not told. Taking a new number is enough, as an answer to the old request then
    // no longer matches.
    beginRequest();
}

void MasterServerConnection::m2sClientRequestedArrangedConnection_remote(U32 requestSerial, const Addresses& addresses,
                                                                         Data)
{
    if (addresses.empty())
        return;

    // The first address names the client in the log and on the connection, while the attempt to
    // connect is given all of them.
    const Address clientAddress(addresses.front());
    if (!mGame->isServer()) {
        Qor::logMessage(Qor::LogConnection, "Rejecting arranged connection from %s, We're not a server!",
                        clientAddress.toString());
        s2mRejectArrangedConnection(requestSerial, ByteBuffer::copyOf(NotAServerText.data(), NotAServerText.size()));
        return;
    }

    // New random data for each connection. The client gets it by way of the master, so both ends
    // can cut the same nonces and secret out of it.
    const auto arrangement = Qor::makeRef<ByteBuffer>(ArrangementSize);
    Qor::Random::read(arrangement->getBuffer(), ArrangementSize);
    s2mAcceptArrangedConnection(requestSerial, getOwnAddress(), arrangement);

    const auto connection = Qor::makeRef<GameConnection>();
    connection->setNetAddress(clientAddress);
    Qor::logMessage(Qor::LogConnection, "Accepting arranged connection from %s", clientAddress.toString());
    startArrangedConnection(*connection, getInterface(), addresses, *arrangement, false);
}

void MasterServerConnection::m2cArrangedConnectionAccepted_remote(U32 requestSerial, const Addresses& addresses,
                                                                  Data acceptData)
{
    GameClient* client = mGame->asClient();
    // Besides late answers, this ignores one that comes when the client already has a server, so
    // that it does not replace a running connection.
    if (!client || requestSerial != mRequestCounter || client->getConnectionToServer())
        return;
    // Shorter data would make startArrangedConnection read past its end.
    if (addresses.empty() || acceptData->getBufferSize() < ArrangementSize)
        return;

    Qor::logMessage(Qor::LogConnection, "Remote host accepted arranged connection.");
    const auto connection = Qor::makeRef<GameConnection>(client);
    // The client takes the connection before it is started, as the local reference ends with this
    // function.
    client->setConnectionToServer(connection);
    startArrangedConnection(*connection, getInterface(), addresses, *acceptData, true);
}

void MasterServerConnection::m2cArrangedConnectionRejected_remote(U32 requestSerial, Data refusalData)
{
    if (mGame->isServer() || requestSerial != mRequestCounter)
        return;

    const std::span<const U8> bytes = refusalData->getBytes();
    // The text ends at the first zero byte, or with the data if there is none, since a server
    // sends its refusal without one.
    const std::string reason(bytes.begin(), std::ranges::find(bytes, 0));
    Qor::logMessage(Qor::LogConnection, "Arranged connection rejected: %s", reason.c_str());
    mGame->client().onArrangedConnectionRejected(reason);
}

// Verified names

void MasterServerConnection::requestAuthentication(const Nonce& playerId, const StringTableEntry& name)
{
    // A player whose id is not set is sent as an empty list, not as the bytes of an unset nonce.
    s2mRequestAuthentication(playerId.isSet ? playerId.toVector() : Vector<U8>(), name);
}

void MasterServerConnection::m2cSetAuthenticated_019_remote(Master::VerifyStatus status, Master::BadgeSet badges,
                                                            U16 gamesPlayed, StringPtr verifiedName)
{
    GameClient* client = mGame->asClient();
    if (!client)
        return;
    // On a client any other answer, even a pending one, takes away the badges and the verified
    // mark. The retries exist only on the server's side.
    if (status != Master::NameVerified)
        return client->getLocalClientInfo()->setAuthenticated(false, 0, 0);

    // It becomes the name that the player is saved under and that he gives the servers he joins.
    if (const std::string name = cleanPlayerName(verifiedName.getString()); !name.empty())
        client->updatePlayerName(name);
    client->getLocalClientInfo()->setAuthenticated(true, badges, gamesPlayed);
    // Tells the game server as well, if the player is on one, and only once his own record is up
    // to date.
    if (client->getConnectionToServer())
        client->getConnectionToServer()->c2sSetAuthenticated();
}

void MasterServerConnection::m2sSetAuthenticated_019_remote(const Vector<U8>& playerIdBytes,
                                                            StringTableEntry playerName, Master::VerifyStatus status,
                                                            Master::BadgeSet badges, U16 gamesPlayed)
{
    // The player is found by his id and not by his name, which may have changed since the
    // question. He may also have left, and then the answer is ignored.
    const RefPtr<ClientInfo> player = mGame->isServer() ? findPlayerById(*mGame, Nonce(playerIdBytes)) : nullptr;
    const RefPtr<GameConnection> connection = player ? player->getConnection() : nullptr;
    if (!connection)
        return;

    if (status == Master::NameVerified) {
        player->setAuthenticated(true, badges, gamesPlayed);
        // The name in the master's spelling may differ from the one he joined with, and others may
        // have to give way to it.
        giveVerifiedName(*mGame, *player, playerName.getString());
    } else if (status == NameNotVerified && connection->getAuthenticationCounter() > MaxVerificationRetries) {
        player->setAuthenticated(false, 0, 0);
    } else if (status == NameNotVerified || status == VerificationPending) {
        // Puts off the decision. A "no" gets here while the authentication counter is 0 or 1 and
        // becomes final from 2 on, but a pending answer is never taken as a refusal.
        connection->resetAuthenticationTimer();
    }
}

// News and the lobby

void MasterServerConnection::m2cSetMOTD_remote(StringPtr masterName, StringPtr motdText)
{
    if (mGame->isServer())
        return;

    mMasterName = masterName.getString();
    mGame->client().setMOTD(motdText.getString());
    // An anonymous connection has what it came for once the message of the day is in, so it closes
    // itself.
    if (mConnectionType == MasterConnectionType::Anonymous)
        disconnect(TerminationReason::ReasonAnonymous, "");
}

void MasterServerConnection::m2cSendUpdgradeStatus_remote(bool upgradeAvailable)
{
    if (GameClient* client = mGame->asClient())
        client->setNeedToUpgrade(upgradeAvailable);
}

void MasterServerConnection::m2cSendChat_remote(StringTableEntry senderName, bool isPrivate, StringPtr message)
{
    // Only the sender's name is cleaned; the message is passed on as it came.
    if (GameClient* client = mGame->asClient())
        client->gotGlobalChatMessage(cleanPlayerName(senderName.getString()), message.getString(), isPrivate);
}

void MasterServerConnection::m2cPlayersInGlobalChat_remote(const Vector<StringTableEntry>& names)
{
    if (GameClient* client = mGame->asClient())
        client->setPlayersInGlobalChat(cleanPlayerNames(names));
}

void MasterServerConnection::m2cPlayerJoinedGlobalChat_remote(StringTableEntry name)
{
    if (GameClient* client = mGame->asClient())
        client->playerJoinedGlobalChat(cleanPlayerName(name.getString()));
}

void MasterServerConnection::m2cPlayerLeftGlobalChat_remote(StringTableEntry name)
{
    if (GameClient* client = mGame->asClient())
        client->playerLeftGlobalChat(cleanPlayerName(name.getString()));
}

// High scores and level ratings

void MasterServerConnection::m2cSendHighScores_remote(const Vector<StringTableEntry>& categoryNames,
                                                      const Vector<std::string>& names,
                                                      const Vector<std::string>& scores)
{
    if (GameClient* client = mGame->asClient())
        client->setHighScores(categoryNames, cleanPlayerNames(names), scores);
}

GameClient* MasterServerConnection::getClientOnLevel(U32 levelDbId) const
{
    // Null unless this is a client that still plays the level in question, so a rating that
    // arrives after a level change is dropped. An id of zero matches nothing, even if the current
    // level has that id too.
    return levelDbId != 0 && levelDbId == mGame->getLevelDatabaseId() ? mGame->asClient() : nullptr;
}

void MasterServerConnection::m2cSendPlayerLevelRating_remote(U32 levelDbId, Master::WireRating rating)
{
    // Ratings travel shifted up by one, so that 0 on the wire means -1 and 1 means 0. The value is
    // made signed before the subtraction, so that 0 does not wrap.
    if (GameClient* client = getClientOnLevel(levelDbId); client && rating.isInRange())
        client->gotPlayerLevelRating(static_cast<S32>(rating.value) - 1);
}

void MasterServerConnection::m2cSendTotalLevelRating_remote(U32 levelDbId, S16 totalRating)
{
    GameClient* client = getClientOnLevel(levelDbId);
    if (!client)
        return;

    // One value of the total is set aside to say that the level is unknown, and must not be shown
    // as a rating.
    if (totalRating == Master::LevelNotInDatabase)
        client->levelNotInDatabase();
    else
        client->gotTotalLevelRating(totalRating);
}

// AnonymousMasterServerConnection

AnonymousMasterServerConnection::AnonymousMasterServerConnection(Game* game, Callback onConnected)
    : MasterServerConnection(game), mOnConnected(std::move(onConnected))
{
    // Replaces the type that the base constructor chose. It has to be set before connecting,
    // because writeConnectRequest sends it.
    setConnectionType(MasterConnectionType::Anonymous);
}

void AnonymousMasterServerConnection::onConnectionEstablished()
{
    MasterServerConnection::onConnectionEstablished();
    // The callback is taken out of the member before it runs, so it is called once at most,
    // whatever it does with this connection.
    if (const Callback callback = std::exchange(mOnConnected, nullptr))
        callback(this);
}

}  // namespace Vorn
