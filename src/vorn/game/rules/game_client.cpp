/*
 * Runs a player's side of a game: it opens and closes the connection to a server, and on each tick
 * turns the player's controls into a move that both goes to the server and drives the local ship.
 * Control enters through `idle`, through the join and close methods, and through the `on...` and
 * `got...` handlers that bring news from servers. They share `mConnectionToServer`, which is null
 * between games, so most methods test it first. Joining passes through `beginJoining`, which
 * leaves the old server before a new connection is made. What the player should see or hear goes
 * out through virtual functions or the sound system.
 */
#include "vorn/game/rules/game_client.h"

#include "qor/base/log.h"
#include "qor/base/text_cut.h"
#include "vorn/core/base/random_range.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/master_refusal.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

using Qor::TerminationReason;

// Applies to ordinary messages and command replies; errors and successes are held to the shorter
// limit below.
constexpr size_t MaxMessageLength = 2047;
constexpr size_t MaxStatusMessageLength = 255;

/// The exit of a teleporter, which is paid for with its entrance.
constexpr U32 EngineeredTeleporterExit = 3;

constexpr F32 ShipExplosionSize = 0.9f;
constexpr Color ShipExplosionColors[] = {
    Colors::Red, {0.9, 0.5, 0}, Colors::White, Colors::Yellow, Colors::Red,   {0.8, 1, 0},
    {1, 0.5, 0}, Colors::White, Colors::Red,   {0.9, 0.5, 0},  Colors::White, Colors::Yellow,
};

}  // namespace

// `settings` has been moved into the base by the time the record is created, so the name is read
// back through `getSettings()` and not from the parameter.
GameClient::GameClient(const Qor::Address& bindAddress, GameSettingsPtr settings)
    : Game(bindAddress, std::move(settings)),
      mClientInfo(new FullClientInfo(this, nullptr, getPlayerName(), ClientClass::Human))
{
    // This id is drawn again if the master ends the connection because of a duplicate.
    mClientInfo->getId().getRandom();
}

GameClient::~GameClient() = default;

// Has to run while the subclass still exists: closing the game connection calls
// `disableLevelLoadDisplay`, which is pure virtual here and would have no body to reach from this
// class's own destructor.
void GameClient::shutDown()
{
    disconnectFromMaster();
    closeConnectionToGameServer();
    cleanUp();
}

// Answers for a server in this process. On a remote server the result is false, whatever kind of
// server that is.
bool GameClient::isTestServer() const
{
    return getServerGame() && getServerGame()->isTestServer();
}

std::string GameClient::getCurrentLevelFileName() const
{
    return getServerGame() ? getServerGame()->getCurrentLevelFileName() : "Unknown Levelfile";
}

GridDatabase* GameClient::getBotZoneDatabase() const
{
    QOR_ASSERT(getServerGame(), "Expect a ServerGame here!");
    return getServerGame()->getBotZoneDatabase();
}

// Packets are read first, so that prediction starts from the latest news, and connections are
// processed last, so that a move queued in this tick can leave with it. Both happen without a game
// connection too.
void GameClient::idle(U32 timeDelta)
{
    Game::idle(timeDelta);
    getNetInterface()->checkIncomingPackets();
    checkConnectionToMaster(timeDelta);
    mCurrentTime += timeDelta;

    if (mConnectionToServer) {
        mConnectionToServer->update(timeDelta);
        computeWorldObjectExtents();
        // While suspended, no move is queued and no object idles, but packets, extents and the
        // delete list are still handled.
        if (!isSuspended())
            advanceWorld(timeDelta);
        processDeleteList(timeDelta);
    }

    getNetInterface()->processConnections();
}

void GameClient::advanceWorld(U32 timeDelta)
{
    // Predicting with anything but the rounded move that the server will read would make the two disagree.
    Move move = getCurrentMove();
    // The time goes in before `prepare` and the move is queued after it, so the server and the
    // local ship are given the same finished values.
    move.time = timeDelta;
    move.prepare();
    mConnectionToServer->addPendingMove(move);

    // May be null, in which case the loop treats all objects as other objects. It is tested again
    // after the loop, because idling can change what exists.
    const SafePtr<Ship> localShip = getLocalPlayerShip();
    forEachObjectToIdle([&](QbObject* object) {
        if (object == localShip) {
            object->setCurrentMove(move);
            object->idle(IdleCallPath::ClientLocalShip);
        } else {
            // Other objects get the elapsed time but not the player's controls.
            object->setCurrentMoveTime(timeDelta);
            object->idle(IdleCallPath::ClientOtherObject);
        }
    });

    if (getGameType())
        getGameType()->idle(IdleCallPath::ClientOtherObject, timeDelta);
    if (localShip)
        SoundSystem::setListenerParams(localShip->getPos(), localShip->getVel());
}

// The old connection has to go first, since `setConnectionToServer` asserts that there is none.
void GameClient::beginJoining(ClientRole role)
{
    if (mConnectionToServer)
        closeConnectionToGameServer();

    useOwnTeamManager();
    mClientInfo->setRole(role);
    onJoiningGame();
}

// The member does not keep the connection alive, so the caller must hold the returned reference
// until it has started connecting. The connection is registered before that, so that anything it
// reports meanwhile finds it in place.
RefPtr<GameConnection> GameClient::createConnection()
{
    const auto connection = Qor::makeRef<GameConnection>(this);
    setConnectionToServer(connection);
    return connection;
}

void GameClient::joinLocalGame(Qor::NetInterface* serverInterface)
{
    beginJoining(ClientRole::Owner);

    const RefPtr<GameConnection> connection = createConnection();
    if (!connection->connectLocal(getNetInterface(), serverInterface))
        return;

    // The remote object is the server's end of the same link within this process, so the set-up
    // that follows is done on that end and not on ours.
    auto* peer = dynamic_cast<GameConnection*>(connection->getRemoteConnectionObject());
    QOR_ASSERT(peer, "This should never be NULL here -- if it is, it means our connection to ourselves has failed for "
                     "some reason");
    peer->setUpLocalHostConnection();
}

// When the master arranges the connection, this returns without having created one. Without a
// connected master, `viaMaster` is ignored and the address is tried directly.
void GameClient::joinRemoteGame(const Qor::Address& address, bool viaMaster)
{
    beginJoining(ClientRole::Player);

    if (viaMaster && isConnectedToMaster())
        getConnectionToMaster()->requestArrangedConnection(address);
    else
        createConnection()->connect(getNetInterface(), address);
}

// Can be called with nothing joined. A pending arrangement is cancelled as well, or it could still
// produce a connection after the player has left.
void GameClient::closeConnectionToGameServer(const char* reason)
{
    if (getConnectionToMaster())
        getConnectionToMaster()->cancelArrangedConnection();
    if (mConnectionToServer)
        mConnectionToServer->disconnect(TerminationReason::ReasonSelfDisconnect, reason);

    disableLevelLoadDisplay(false);
    onEndGhosting();
}

void GameClient::setConnectionToServer(GameConnection* connection)
{
    QOR_ASSERT(connection, "Passing null connection.  Bah!");
    QOR_ASSERT(!mConnectionToServer, "Error, a connection already exists here.");
    mConnectionToServer = connection;
    connection->setClientGame(this);
}

// A connection object exists from the start of an attempt, so a pointer that is not null does not
// yet mean connected.
bool GameClient::isConnectedToServer() const
{
    return mConnectionToServer && mConnectionToServer->isEstablished();
}

// Hosting alone is not enough: if this process runs a server while the client plays on a remote
// one, the result is null.
ServerGame* GameClient::getServerGame() const
{
    return mConnectionToServer && mConnectionToServer->isLocalConnection() ? GameManager::getServerGame() : nullptr;
}

// The password is stored first because joining starts the connection attempt before it returns.
void GameClient::submitServerAccessPassword(const Qor::Address& address, const std::string& password)
{
    mEnteredServerAccessPassword = password;
    joinRemoteGame(address, false);
}

// True means that the password was handed to a connection, not that it was accepted; the outcome
// comes later through `gotPermissionsReply`.
bool GameClient::submitServerPermissionsPassword(const std::string& password)
{
    if (mConnectionToServer)
        mConnectionToServer->submitPassword(password);
    return mConnectionToServer.isValid();
}

Ship* GameClient::getLocalPlayerShip() const
{
    QbObject* controlled = mConnectionToServer ? mConnectionToServer->getControlObject() : nullptr;
    // The controlled object need not be a ship, and `static_cast` does not check, so the type
    // number decides first.
    return controlled && isShipType(controlled->getObjectTypeNumber()) ? static_cast<Ship*>(controlled) : nullptr;
}

std::string GameClient::getPlayerName() const
{
    return getSettings()->getPlayerName();
}

std::string GameClient::getPlayerPassword() const
{
    return getSettings()->getPlayerPassword();
}

// Both copies must change together: the record is used to find the player in the server's list,
// while `getPlayerName` reads the settings.
void GameClient::updatePlayerName(const std::string& name)
{
    mClientInfo->setName(name);
    getSettings()->updatePlayerName(name);
}

void GameClient::requestSpawnDelayed(bool incursPenalty) const
{
    if (mConnectionToServer)
        mConnectionToServer->c2sPlayerRequestSpawnDelayed(incursPenalty);
}

// Nothing is sent or remembered while the wait is running, so the caller has to ask again once it
// is over.
void GameClient::undelaySpawn() const
{
    if (mConnectionToServer && isSpawnDelayed() && !isReturnToGameTimeRunning())
        mConnectionToServer->c2sPlayerSpawnUndelayed();
}

bool GameClient::isSpawnDelayed() const
{
    return mClientInfo->isSpawnDelayed();
}

U32 GameClient::getReturnToGameTime() const
{
    return mClientInfo->getReturnToGameTime();
}

void GameClient::onStartGhosting()
{
    getGameObjDatabase()->removeEverythingFromDatabase();
}

void GameClient::onEndGhosting()
{
    clearClientList();
    getGameObjDatabase()->removeEverythingFromDatabase();
}

void GameClient::onConnectionTerminated(const Qor::Address&, TerminationReason, const std::string&, bool)
{
    clearClientList();
    // A suspension left over from this game would keep the next one from advancing.
    setGameSuspended(false);
}

void GameClient::onLevelInfoReceived(bool)
{
    mObjectsAdded = 0;
}

void GameClient::onSyncMessagesComplete()
{
    computeWorldObjectExtents();
    Barrier::prepareRenderingGeometry(this);
}

void GameClient::onPlayerJoined(ClientInfo* clientInfo, bool isLocalClient, bool playAlert, bool showMessage)
{
    // Added before the search by name below, so that the newcomer can be found too.
    addToClientList(clientInfo);

    // The server may have changed the name to make it unique, so a name alone does not overrule what it said.
    if (isLocalClient) {
        // Replaces an earlier guess by name. If our record says "Ann" and another Ann is listed
        // first, the name search picks her; when our own entry arrives as "Ann.1" with the flag
        // set, it takes over, and later arrivals leave it alone.
        mLocalRemoteClientInfo = clientInfo;
        mClientInfo->setShowLevelUpMessage(-1);
    } else if (!mLocalRemoteClientInfo) {
        mLocalRemoteClientInfo = findClientInfo(mClientInfo->getName());
    }

    if (showMessage && isLocalClient)
        displayMessage(Colors::SlateBlue, "Welcome to the game!");
    else if (showMessage)
        displayMessage(Colors::SlateBlue, "%s joined the game.", clientInfo->getName().getString());
    if (playAlert)
        playSoundEffect(SFXPlayerJoined);

    if (getGameType())
        getGameType()->updateLeadingPlayerAndScore();
}

void GameClient::onPlayerQuit(const StringTableEntry& name)
{
    displayMessage(Colors::SlateBlue, "%s left the game.", name.getString());
    playSoundEffect(SFXPlayerLeft);
    removeFromClientList(name);
}

void GameClient::gotEngineerResponseEvent(U32 response)
{
    Ship* ship = getLocalPlayerShip();
    // Responses 0, 1 and 2 are charged by crediting a negative amount; 3 is not, so a teleporter
    // costs one use and not two.
    if (ship && response < EngineeredTeleporterExit) {
        ship->creditEnergy(-ModuleInfo::getModuleInfo(ModuleEngineer).getPrimaryUseCost());
        ship->resetFastRecharge();
    }
}

void GameClient::gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData)
{
    // Voice from a name that is not in the player list is dropped.
    if (ClientInfo* speaker = findClientInfo(name))
        speaker->playVoiceChat(voiceData);
}

void GameClient::onConnectedToMaster()
{
    Game::onConnectedToMaster();
    // Starts from an empty list, so that names from an earlier connection to the master do not
    // linger.
    setPlayersInGlobalChat({});
    Qor::logMessage(Qor::LogConnection, "Client established connection with Master Server");
}

void GameClient::onConnectionToMasterTerminated(TerminationReason reason, const std::string&, bool)
{
    // Another attempt with the same id could be refused again. Other reasons leave the id as it
    // is.
    if (reason == ReasonDuplicateId)
        mClientInfo->getId().getRandom();
}

void GameClient::onArrangedConnectionRejected(const std::string&)
{
    closeConnectionToGameServer();
}

// The limit applies to the finished text, after the arguments are filled in: an error that formats
// to 300 is cut to at most 255.
void GameClient::showFormattedMessage(const Color& color, size_t maxLength, const char* format, va_list args)
{
    showMessage(color, std::string(Qor::cutAtCharacter(formatStringV(format, args), maxLength)));
}

void GameClient::displayMessage(const Color& color, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormattedMessage(color, MaxMessageLength, format, args);
    va_end(args);
}

void GameClient::displayCommandReply(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormattedMessage(Colors::Red, MaxMessageLength, format, args);
    va_end(args);
}

void GameClient::displayErrorMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormattedMessage(Colors::Red, MaxStatusMessageLength, format, args);
    va_end(args);
}

void GameClient::displaySuccessMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    showFormattedMessage(Colors::PaleGreen, MaxStatusMessageLength, format, args);
    va_end(args);
}

RefPtr<SoundEffect> GameClient::playSoundEffect(U32 soundId, F32 gain)
{
    return SoundSystem::playSoundEffect(soundId, gain);
}

RefPtr<SoundEffect> GameClient::playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                        F32 gain)
{
    return SoundSystem::playSoundEffectAtPosVel(soundId, position, velocity, gain);
}

RefPtr<SoundEffect> GameClient::playSoundEffectAtPos(U32 soundId, const Point& position)
{
    // Goes through the virtual function, so a subclass that overrides that one also governs sounds
    // without a velocity.
    return playSoundEffectAtPosVel(soundId, position, {});
}

void GameClient::queueVoiceChatBuffer(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples)
{
    SoundSystem::queueVoiceChatBuffer(effect, samples);
}

void GameClient::emitShipExplosion(const Point& pos)
{
    playSoundEffectAtPos(SFXShipExplode, pos);

    UI::FxManager& effects = getFxManager();
    effects.emitExplosion(pos, ShipExplosionSize, ShipExplosionColors);
    // Width and height are drawn separately, so explosions differ. This burst is flat, at least
    // 0.5 by at most 0.275; the next is nearly round, with both between 0.9 and 1.1.
    effects.emitBurst(pos, {randomBetween(0.5f, 0.9f), randomBetween(0.125f, 0.275f)}, {1, 1, 0.25}, Colors::Red);
    effects.emitBurst(pos, {randomBetween(0.9f, 1.1f), randomBetween(0.9f, 1.1f)}, Colors::Yellow, {0, 0.75, 0});
}

}  // namespace Vorn
