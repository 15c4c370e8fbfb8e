// A ship's life: its making, the order of its tick, and its level line.

#include "vorn/game/ship/ship.h"

#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

constexpr F32 ShipMass = 1;
// Four fifths of `ShipEnergyCapacity`, so a new ship still has something to recharge.
constexpr S32 SpawnEnergy = 80000;

const LoadoutTracker& getFactoryLoadout()
{
    // Parsed once, at the first ship, and copied into each one from then on.
    static const LoadoutTracker loadout("Turbo, Shield, Phaser, Mine, Burst");
    return loadout;
}

}  // namespace

QOR_IMPLEMENT_CLASS(Ship, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

Ship::Ship(ClientInfo* player, S32 team, const Point& pos, bool isRobot)
    : MoveObject(pos, CollisionRadius, ShipMass), mPlayerRecord(player), mShipLoadout(getFactoryLoadout()),
      mRobotOwned(isRobot)
{
    setObjectTypeNumber(ShipTypeNumber);
    setNetFlags(Ghostable);
    setTeam(team);

    // A robot is reset each time it spawns.
    if (!isRobot)
        resetForSpawn(pos);

    // The loadout that the player had before, if it is valid, replaces the factory one.
    if (player) {
        player->setShip(this);
        if (player->getPreviousLoadout().isValid())
            mShipLoadout = player->getPreviousLoadout();
    }
}

Ship::Ship(const Ship& other) = default;

Ship::~Ship()
{
    dropAllItems(DismountMode::MountWasKilled);
    // The record may point to a newer ship by now, and that link must survive the end of this one.
    if (mPlayerRecord && mPlayerRecord->getShip() == this)
        mPlayerRecord->setShip(nullptr);
}

Ship* Ship::clone() const
{
    return new Ship(*this);
}

void Ship::resetForSpawn(const Point& pos)
{
    // A ship under construction has no game yet. Its flash is started by `onAddedToGame` instead.
    if (getGame())
        mRespawnFlashTimer.reset();

    setPosVelAng(pos, {}, 0);
    updateExtentInDatabase();
    mPendingPush = {};
    mEngineTrails.clear();

    mHealthFraction = 1;
    mDestroyed = false;
    mEnergyUnits = SpawnEnergy;
    mModulesLocked = false;
    mSpawnGuardTimer.resetTo(SpawnShieldMs);
}

void Ship::onAddedToGame(Game* game)
{
    MoveObject::onAddedToGame(game);
    if (game->isServer())
        mRespawnFlashTimer.reset();
    else if (isLocalPlayerShip())
        game->client().onLocalShipArrived();
}

void Ship::idle(IdleCallPath path)
{
    using enum IdleCallPath;

    // A wreck neither moves nor acts, and its timers stand still until `resetForSpawn`.
    if (mDestroyed)
        return;

    // Play time is summed from the player's moves alone. The main loop passes here as well, and
    // would count the same time again.
    if (Statistics* statistics = getStatistics(); statistics && path == ServerClientMove)
        statistics->mPlayTime += mCurrentMove.time;

    MoveObject::idle(path);

    // A player's ship is really moved only by his moves: on the server as they arrive, on his client as they are made.
    const bool awaitsMoves = path == ServerMainLoop && isControlled();
    if (awaitsMoves)
        coastBetweenMoves();
    else if (path != ClientLocalShip)
        fly(path);

    // A player's ship on the server gets here by two paths, and only the moves may count its time.
    // A replay repeats moves whose time was already counted.
    if (!awaitsMoves && path != ClientMoveReplay)
        countDownTimers(path);
    // Tested again because `fly` may have destroyed the ship.
    if (path == ServerMainLoop && !mDestroyed)
        checkForZones();
    if (path == ServerMainLoop && mEnergyToCredit != 0)
        sendEnergyCredit();
    updateExtentInDatabase();

    // Clients are told of a move only when it differs from the last, so the comparison must come
    // before `mLastMove` is overwritten.
    if (path == ServerClientMove && !mCurrentMove.isEqual(mLastMove))
        setMaskBits(MoveMask);
    mLastMove = mCurrentMove;

    // The ship may just have flown into its death.
    if (!mDestroyed)
        runSystems(path);
    if (path == ClientLocalShip || path == ClientOtherObject)
        updatePresentation();
}

void Ship::countDownTimers(IdleCallPath path)
{
    mViewScaleTimer.update(mCurrentMove.time);
    mCloakFadeTimer.update(mCurrentMove.time);

    // The first thrust gives up the spawn shield at once. A ship that waits keeps it until
    // `SpawnShieldMs` has run out. The client only counts down and leaves the early end to the
    // server.
    if (path == IdleCallPath::ServerClientMove && isThrusting())
        endSpawnShield();
    else
        mSpawnGuardTimer.update(mCurrentMove.time);
}

void Ship::runSystems(IdleCallPath path)
{
    // The list is built anew for each move, so no target is kept once the repair stops.
    mHealTargets.clear();

    if (runsSystemsOn(path)) {
        mIdleBonusTimer.update(mCurrentMove.time);
        mIdleBonusActive = mIdleBonusTimer.getCurrent() == 0;
        processWeaponFire();
        updateModuleStates();
        regenerateEnergy();
    } else if (path != IdleCallPath::ServerMainLoop && primaryActive(ModuleRepair)) {
        collectHealTargets();  // only to draw the beams
    }

    // Replayed moves run the same systems, but health is given back only on the server.
    if (path == IdleCallPath::ServerClientMove)
        healTargets();
}

/// Weapons, modules and energy run wherever the move is known in full. A recording has that for every ship.
bool Ship::runsSystemsOn(IdleCallPath path) const
{
    // The server's main loop is left out because the systems run with each move, and would
    // otherwise run twice.
    if (path != IdleCallPath::ClientOtherObject)
        return path == IdleCallPath::ServerClientMove || path == IdleCallPath::ClientMoveReplay;

    const GameConnection* connection = getGame()->client().getConnectionToServer();
    return connection && connection->hasFullShipUpdates();
}

Statistics* Ship::getStatistics() const
{
    return mPlayerRecord ? mPlayerRecord->getStatistics() : nullptr;
}

bool Ship::areSystemsSuspended() const
{
    return mPlayerRecord && mPlayerRecord->areSystemsSuspended();
}

bool Ship::isLocalPlayerShip() const
{
    const GameClient* client = getClientGame();
    // Without the test for a record, a ship that has none would match a client whose own record
    // hasn't arrived, as null equals null.
    return client && mPlayerRecord && mPlayerRecord == client->getLocalRemoteClientInfo();
}

/// The words are the team, which a ship ignores, and the position.
bool Ship::processArguments(S32 argc, const char** argv, Game* game)
{
    // The base class gets only the position: of `0 4 7` it sees `4 7`.
    return argc == 3 && MoveObject::processArguments(argc - 1, argv + 1, game);
}

std::string Ship::toLevelCode() const
{
    // Writes the team before the position, the order that `processArguments` expects.
    return appendId(getClassName()) + " " + std::to_string(getTeam()) + " " + geomToLevelCode();
}

Ship* asShip(QbObject* object)
{
    // The type number is what makes the cast valid, so it must be tested first.
    return object && isShipType(object->getObjectTypeNumber()) ? static_cast<Ship*>(object) : nullptr;
}

bool isShieldedShip(const QbObject* object)
{
    return object && isShipType(object->getObjectTypeNumber()) &&
           static_cast<const Ship*>(object)->primaryActive(ModuleShield);
}

}  // namespace Vorn
