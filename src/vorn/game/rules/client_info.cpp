/*
 * Keeps the record of one participant: standing, score, loadout wishes, engineering state and
 * voice playback. The base class holds the shared state and does the loadout and engineering work,
 * reaching the ship through a SafePtr, the rules through the game's GameType and the player
 * through getConnection. FullClientInfo adds the connection and passes changes on when its game is
 * a server, while RemoteClientInfo stores what it is told and plays voices. The setters for
 * suspended systems, teleporter building and spawn delay send nothing when the value stays the
 * same.
 */
#include "vorn/game/rules/client_info.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/audio/voice_codec.h"

namespace Vorn {
namespace {

constexpr U32 InactivityLimitMs = 20000;
constexpr const char* DefaultLoadout = "Turbo, Shield, Phaser, Mine, Burst";

/// A loadout as the statistics count it: a bit for each module, and from bit 16 on one for each weapon.
U32 summarizeLoadout(const LoadoutTracker& loadout)
{
    // Module 3 sets bit 3, and weapon 2 sets bit 18. Neither kind may grow beyond 16 entries, or
    // modules would run into the weapon bits and weapons would leave the 32-bit word.
    constexpr S32 FirstWeaponBit = 16;

    U32 summary = 0;
    for (S32 module = 0; module < ModuleCount; ++module)
        summary |= U32{loadout.hasModule(static_cast<ShipModule>(module))} << module;
    for (S32 weapon = 0; weapon < WeaponCount; ++weapon)
        summary |= U32{loadout.hasWeapon(static_cast<WeaponType>(weapon))} << (FirstWeaponBit + weapon);
    return summary;
}

}  // namespace

ClientInfo::ClientInfo(Game* game, StringTableEntry name) : mGame(game), mName(std::move(name))
{
    mReturnToGameTimer.setPeriod(ReturnToGamePenaltyMs);
}

// Defined here because the header only declares PlayerInfo, and the unique_ptr needs the complete
// type to delete it.
ClientInfo::~ClientInfo() = default;

// RemoteClientInfo does not override this, isPlayerInactive or the level-up pair, so calling them
// on such a record ends in the fatal check.
ClientClass ClientInfo::getClientClass() const
{
    QOR_FAIL("Not implemented for this class!");
}

bool ClientInfo::isPlayerInactive() const
{
    QOR_FAIL("Not implemented for this class!");
}

S32 ClientInfo::getShowLevelUpMessage() const
{
    QOR_FAIL("Not implemented for this class!");
}

void ClientInfo::setShowLevelUpMessage(S32)
{
    QOR_FAIL("Not implemented for this class!");
}

LuaPlayerInfo* ClientInfo::getPlayerInfo()
{
    // The cast gives null both without a ship and for a ship that is no Robot. Either way the
    // record's own object serves, made at the first request and kept from then on.
    if (auto* robot = dynamic_cast<Robot*>(getShip()))
        return robot->getPlayerInfo();

    if (!mPlayerInfo)
        mPlayerInfo = std::make_unique<PlayerInfo>(this);
    return mPlayerInfo.get();
}

void ClientInfo::setAuthenticated(bool authenticated, U32 badges, U16 gamesPlayed)
{
    mIsAuthenticated = authenticated;
    // Whatever the caller passes, a player who is not authenticated ends up with no badges and no
    // games.
    mBadges = authenticated ? badges : 0;
    mGamesPlayed = authenticated ? gamesPlayed : 0;
    // Cleared for a negative result as well, so a refused name is not left marked for another
    // check.
    mNeedToCheckAuthenticationWithMaster = false;
}

void ClientInfo::addScore(S32 points)
{
    // F64 holds the sum of two S32 values exactly, so nothing overflows before the cast:
    // 2147483647 plus 10 stays at 2147483647.
    mScore = saturatingCast<S32>(static_cast<F64>(mScore) + points);
}

void ClientInfo::resetStatistics()
{
    mStatistics.addGamePlayed();
    mStatistics.resetStatistics();
}

void ClientInfo::incrementKillStreak()
{
    // The streak grows before it is handed on, so the first kill after a death is recorded with a
    // streak of 1.
    incrementKillStreakCount();
    mStatistics.addKill(mKillStreak);
}

void ClientInfo::clearKillStreak()
{
    clearKillStreakCount();
    mStatistics.addDeath();
}

void ClientInfo::setShip(Ship* ship)
{
    mShip = ship;
}

bool ClientInfo::acceptsLoadout(const LoadoutTracker& loadout, bool engineerAllowed)
{
    // The engineer module depends on the caller's flag, while the turret weapon is refused in
    // every case.
    return loadout.isValid() && (engineerAllowed || !loadout.hasModule(ModuleEngineer)) &&
           !loadout.hasWeapon(WeaponTurret);
}

void ClientInfo::requestLoadout(const LoadoutTracker& loadout)
{
    if (!loadout.isValid())
        return;

    // Stored before the rules are told, because clientRequestLoadout receives only this record and
    // no loadout. An invalid request has returned by now and leaves the earlier wish in place.
    mOnDeckLoadout = loadout;
    if (GameType* gameType = mGame->getGameType())
        gameType->clientRequestLoadout(this);
}

void ClientInfo::updateLoadout(bool useOnDeck, bool engineerAllowed, bool silent)
{
    const LoadoutTracker loadout = useOnDeck ? mOnDeckLoadout : mPreviousLoadout;
    // The tests run from left to right: a refused loadout never reaches the ship, a missing ship
    // is skipped, and the statistics count only what applyLoadout reports as applied.
    if (acceptsLoadout(loadout, engineerAllowed) && mShip && mShip->applyLoadout(loadout, silent))
        mStatistics.addLoadout(summarizeLoadout(loadout));
}

void ClientInfo::resetLoadout(bool requestAgain)
{
    // Takes the old wish out while putting the default in. If the wish turns out to be invalid,
    // requestLoadout returns early and the default stays on deck.
    const LoadoutTracker wish = std::exchange(mOnDeckLoadout, LoadoutTracker(DefaultLoadout));
    mPreviousLoadout.resetLoadout();
    if (requestAgain)
        requestLoadout(wish);
}

void ClientInfo::setSystemsSuspended(bool suspended)
{
    // The connection is asked for only on a change, and robots have none. For a RemoteClientInfo
    // getConnection is fatal, so there storeSystemsSuspended is the way to set the value.
    if (suspended != mSystemsSuspended && getConnection())
        getConnection()->s2cDisableWeaponsAndModules(suspended);
    mSystemsSuspended = suspended;
}

void ClientInfo::setEngineeringTeleporter(bool engineering)
{
    if (engineering == mIsEngineeringTeleporter)
        return;

    mIsEngineeringTeleporter = engineering;
    if (GameType* gameType = mGame->getGameType())
        gameType->s2cSetPlayerEngineeringTeleporter(mName, engineering);
}

bool ClientInfo::deployEngineeredObject(U32 objectType)
{
    const GameType* gameType = mGame->getGameType();
    // A SafePtr rather than a plain pointer, so that the test before the charge at the end notices
    // a ship that was deleted during the building.
    const SafePtr<Ship> ship = mShip;
    // The bound on objectType also protects announceEngineeredObject, which uses the number as an
    // index into its names.
    if (!ship || ship->isDestroyed() || !gameType || !gameType->isEngineerEnabled() ||
        objectType >= EngineeredItemCount)
        return false;

    GameConnection* connection = getConnection();
    const S32 cost = ModuleInfo::getModuleInfo(ModuleEngineer).getPrimaryUseCost();

    EngineerDeployer deployer;
    if (!deployer.checkDeployLocation(mGame->getGameObjDatabase(), ship, objectType)) {
        if (connection)
            connection->s2cDisplayErrorMessage(deployer.getErrorMessage());
        return false;
    }

    // The server's ship is charged only after success, so a failure here has nothing to undo on
    // the server and corrects just the client's energy and recharge time.
    if (!deployer.deployEngineeredItem(this, objectType)) {
        // The client has already paid.
        if (connection) {
            connection->s2cCreditEnergy(cost);
            connection->s2cSetFastRechargeTime(ship->getFastRechargeTime());
        }
        return false;
    }

    announceEngineeredObject(objectType);

    // An exit was paid for with its entrance.
    if (ship && objectType != EngineeredTeleporterExit)
        ship->creditEnergy(-cost);
    return true;
}

void ClientInfo::announceEngineeredObject(U32 objectType)
{
    // Indexed by objectType, so the order must follow the engineered item numbers, and a new item
    // needs a name here.
    constexpr const char* ObjectNames[] = {"turret", "force field", "teleport entrance", "teleport exit"};

    // An entrance raises no counter: a teleporter counts once, when its exit is built.
    if (objectType == EngineeredTurret)
        ++mStatistics.mTurretsEngineered;
    else if (objectType == EngineeredForceField)
        ++mStatistics.mFFsEngineered;
    else if (objectType == EngineeredTeleporterExit)
        ++mStatistics.mTeleportersEngineered;

    if (GameConnection* connection = getConnection())
        connection->s2cEngineerResponseEvent(objectType);
    // The game type is used unchecked because deployEngineeredObject has already made sure of it.
    // A player Ann and a turret give "Ann has engineered a turret."
    mGame->getGameType()->broadcastMessage(MessageCyan, NoSound, "%e0 has engineered a %e1.",
                                           {mName, ObjectNames[objectType]});
}

void ClientInfo::engineerInterrupted(U32 objectType)
{
    // The player must get his weapons back even when a script has removed the entrance.
    if (objectType != EngineeredTeleporterExit || !mShip || !mIsEngineeringTeleporter)
        return;

    // Must come before cancelEngineering, which sets the ship's pending teleporter to null.
    mShip->discardPendingTeleporter();
    cancelEngineering();
}

void ClientInfo::cancelEngineering()
{
    // Only this step needs a ship. Without one, the systems still come back on and the teleporter
    // state still ends.
    if (mShip)
        mShip->setPendingTeleporter(nullptr);
    setSystemsSuspended(false);
    setEngineeringTeleporter(false);
}

FullClientInfo::FullClientInfo(Game* game, GameConnection* connection, const std::string& name, ClientClass clientClass)
    : ClientInfo(game, name), mClientConnection(connection), mClientClass(clientClass)
{}

FullClientInfo::~FullClientInfo() = default;

bool FullClientInfo::isRobot() const
{
    // Relies on the robot classes standing together in the enum: RobotAddedByBalancing is 4 and
    // lies within 1 to 5, while Human (0) and Unknown (6) fall outside.
    return mClientClass >= ClientClass::RobotWithTeam && mClientClass <= ClientClass::AnyRobot;
}

void FullClientInfo::setConnection(GameConnection* connection)
{
    mClientConnection = connection;
}

void FullClientInfo::setAuthenticated(bool authenticated, U32 badges, U16 gamesPlayed)
{
    ClientInfo::setAuthenticated(authenticated, badges, gamesPlayed);
    if (!mGame->isServer())
        return;

    for (GameConnection* connection : mGame->server().getPlayerConnections()) {
        // The getters supply the values just stored, so the others also see zeros for a player who
        // is not authenticated. The player's own connection is left out.
        if (connection != mClientConnection)
            connection->s2cSetAuthenticated(getName(), authenticated, getBadges(), getGamesPlayed());
    }

    if (!authenticated && mClientConnection)
        mClientConnection->disconnectIfBanned();
}

F32 FullClientInfo::getRating() const
{
    // The server keeps no total that a score could be a share of, so scripts see everybody as average.
    return 0.5f;
}

void FullClientInfo::setRating(F32)
{
    QOR_FAIL("Ratings can't be set for this class!");
}

bool FullClientInfo::isPlayerInactive() const
{
    // Exactly 20000 ms still counts as active. A record without a connection, such as a robot's,
    // is never inactive.
    return mClientConnection && mClientConnection->getIdleTime() > InactivityLimitMs;
}

void FullClientInfo::setSpawnDelayed(bool delayed)
{
    if (delayed == mSpawnDelayed)
        return;

    mSpawnDelayed = delayed;
    if (!mGame->isServer())
        return;

    // The player gets a message on his own connection, apart from the one that the game type sends
    // to every client below.
    if (mClientConnection && delayed)
        mClientConnection->s2cPlayerSpawnDelayed(0);
    else if (mClientConnection)
        mClientConnection->s2cPlayerSpawnUndelayed();

    if (GameType* gameType = mGame->getGameType())
        gameType->s2cSetIsSpawnDelayed(getName(), delayed);
}

SoundEffect* FullClientInfo::getVoiceSFX() const
{
    // Playback belongs to RemoteClientInfo, so this and the next two methods are fatal here.
    QOR_FAIL("Can't access VoiceSFX from this class!");
}

VoiceDecoder* FullClientInfo::getVoiceDecoder() const
{
    QOR_FAIL("Can't access VoiceDecoder from this class!");
}

void FullClientInfo::playVoiceChat(const RefPtr<Qor::ByteBuffer>&)
{
    QOR_FAIL("Can't play voice from this class!");
}

RemoteClientInfo::RemoteClientInfo(Game* game, const StringTableEntry& name, bool authenticated, U32 badges,
                                   U16 gamesPlayed, U32 killStreak, bool isRobot, ClientRole role, bool spawnDelayed,
                                   bool busy)
    : ClientInfo(game, name), mVoiceSFX(new SoundEffect(SFXVoice, nullptr, 1, {}, {})),
      mDecoder(std::make_unique<SpeexVoiceDecoder>()), mIsRobot(isRobot)
{
    ClientInfo::setAuthenticated(authenticated, badges, gamesPlayed);
    setRole(role);
    setIsBusy(busy);
    // Set directly, because incrementKillStreak would also count kills in the statistics.
    mKillStreak = killStreak;
    mSpawnDelayed = spawnDelayed;
}

RemoteClientInfo::~RemoteClientInfo() = default;

GameConnection* RemoteClientInfo::getConnection() const
{
    QOR_FAIL("Can't get a GameConnection from a RemoteClientInfo!");
}

void RemoteClientInfo::setConnection(GameConnection*)
{
    QOR_FAIL("Can't set a GameConnection on a RemoteClientInfo!");
}

SoundEffect* RemoteClientInfo::getVoiceSFX() const
{
    return mVoiceSFX;
}

VoiceDecoder* RemoteClientInfo::getVoiceDecoder() const
{
    // The record keeps ownership, so the pointer is good only as long as the record lives.
    return mDecoder.get();
}

void RemoteClientInfo::playVoiceChat(const RefPtr<Qor::ByteBuffer>& voiceData)
{
    // Each speaker has a decoder of his own because Speex carries state from one frame to the
    // next, and mixing voices in one decoder would garble them. Needs a client game, since
    // client() is a fatal check elsewhere.
    mGame->client().queueVoiceChatBuffer(mVoiceSFX, mDecoder->decompressBuffer(voiceData));
}

}  // namespace Vorn
