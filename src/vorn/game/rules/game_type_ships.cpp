// GameType: spawning and equipping ships, and what their players ask of them apart from moving.

#include "qor/crypto/random.h"
#include "qor/rpc/rpc_implement.h"
#include "vorn/game/bots/robot.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

/// Whether the ship has survived the scripts that its spawn ran.
bool isInPlay(const Ship* ship)
{
    // The first test guards the two that dereference the ship. spawnShip passes a SafePtr, which
    // is null here once a script has deleted the ship.
    return ship && ship->getDatabase() && isShipType(ship->getObjectTypeNumber());
}

/// Null while the player has none, or only a wreck.
Ship* getLiveShip(const GameConnection& connection)
{
    return asShip(connection.getControlObject());
}

}  // namespace

Vector<AbstractSpawn*> GameType::getSpawnPoints(U8 typeNumber, S32 team) const
{
    Vector<AbstractSpawn*> spawns = mGame->getGameObjDatabase()->query<AbstractSpawn>(typeNumber);
    // A team game keeps the spawns of the given team and the neutral ones: for team 0, those of
    // team 1 go. AnyTeam, or a game without teams, gets every spawn of the type.
    if (isTeamGame() && team != AnyTeam) {
        spawns.eraseIf(
            [team](const AbstractSpawn* spawn) { return spawn->getTeam() != team && spawn->getTeam() != TeamNeutral; });
    }
    return spawns;
}

Point GameType::getSpawnPoint(S32 team) const
{
    if (!mGame->isValidTeam(team))
        return {};

    const Vector<AbstractSpawn*> spawns = getSpawnPoints(ShipSpawnTypeNumber, team);
    // The empty test also keeps the modulo from dividing by zero. With 3 spawns, a draw of 7 gives
    // 7 % 3 = 1, the second one. Without spawns the result is a default Point, as for an invalid
    // team.
    return spawns.empty() ? Point() : spawns[Qor::Random::readU32() % spawns.size()]->getPos();
}

// True means that a ship was spawned, even if the scripts have removed it since.
bool GameType::spawnShip(ClientInfo* clientInfo)
{
    if (clientInfo->isSpawnDelayed())
        return false;

    if (clientInfo->isPlayerInactive()) {
        // While this mark is set, further calls stop at the first test.
        clientInfo->setSpawnDelayed(true);
        return false;
    }

    clientInfo->getRespawnTimer().clear();

    const SafePtr<Ship> ship = clientInfo->isRobot() ? reviveRobot(*clientInfo) : createShip(*clientInfo);
    if (!ship)
        return false;

    // Read before the event, so that a robot's clientInfo is not touched again here once the
    // scripts have run.
    const bool isHuman = !clientInfo->isRobot();
    EventManager::get()->fireEvent(EventType::ShipSpawned, ship.get());

    if (isHuman && isInPlay(ship))
        equipNewShip(*clientInfo, *ship);
    // Asked again, since equipNewShip may have collided the ship with loadout zones in the
    // meantime.
    if (isInPlay(ship))
        Teleporter::checkTeleportersNear(ship);
    return true;
}

Ship* GameType::createShip(ClientInfo& player)
{
    auto* ship = new Ship(&player, player.getTeamIndex(), getSpawnPoint(player.getTeamIndex()));
    if (GameConnection* connection = player.getConnection())
        connection->setControlObject(ship);
    ship->setOwner(&player);
    ship->addToGame(mGame, mGame->getGameObjDatabase());
    return ship;
}

Ship* GameType::reviveRobot(ClientInfo& clientInfo)
{
    // A robot keeps one object through all its lives, unless a script has removed it.
    const SafePtr<Robot> robot = static_cast<Robot*>(clientInfo.getShip());
    if (robot) {
        // Comes first because spawnRobot picks the spawn point by the robot's own team.
        robot->setTeam(clientInfo.getTeamIndex());
        spawnRobot(robot);
    }
    // Null if the robot was deleted while spawning, which spawnShip then reports as a failed
    // spawn.
    return robot;
}

void GameType::spawnRobot(Robot* robot)
{
    // A failed spawn may already have deleted the robot, so deleteObject is called just when there
    // is one left.
    const SafePtr<Robot> survivor = robot;
    if (!robot->spawn(getSpawnPoint(robot->getTeam())) && survivor)
        survivor->deleteObject();
}

void GameType::equipNewShip(ClientInfo& player, Ship& ship)
{
    if (!mLevelHasLoadoutZone) {
        player.updateLoadout(true, mEngineerEnabled, false);
        return;
    }

    // Where there are zones, a new loadout has to be fetched from one, unless the ship starts in it.
    player.updateLoadout(false, mEngineerEnabled, true);
    // The query goes by the ship's extent, a rectangle, so it can return a zone that reaches just
    // a corner of it; the circle test drops that one.
    for (QbObject* zone : mGame->getGameObjDatabase()->query(LoadoutZoneTypeNumber, ship.getExtent())) {
        if (zone->circleIntersectsObject(ship.getPos(), ship.getRadius()))
            zone->collide(&ship);
    }
}

void GameType::updateShipLoadout(Ship* ship)
{
    if (ClientInfo* player = ship->getOwner())
        player->updateLoadout(true, mEngineerEnabled, false);
}

void GameType::clientRequestLoadout(ClientInfo* clientInfo)
{
    const Ship* ship = clientInfo->getShip();
    if (!ship || ship->isDestroyed())
        return;

    const QbObject* zone = ship->isInZone(LoadoutZoneTypeNumber);
    if (zone && (zone->getTeam() == ship->getTeam() || zone->getTeam() == TeamNeutral))
        clientInfo->updateLoadout(true, mEngineerEnabled, false);
}

QOR_IMPLEMENT_RPC(GameType, c2sChooseNextWeapon, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    // The ship comes from the calling connection, so a request acts on the caller's own control
    // object, and does nothing if that is no longer a live ship.
    if (Ship* ship = getLiveShip(getCallerConnection()))
        ship->cycleWeaponForward();
}

QOR_IMPLEMENT_RPC(GameType, c2sChoosePrevWeapon, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    if (Ship* ship = getLiveShip(getCallerConnection()))
        ship->cycleWeaponBackward();
}

QOR_IMPLEMENT_RPC(GameType, c2sSelectWeapon, (WireWeaponSlot slot), (slot), GuaranteedOrdered, RPCToGhostParent)
{
    if (Ship* ship = getLiveShip(getCallerConnection()))
        ship->selectWeapon(slot);
}

QOR_IMPLEMENT_RPC(GameType, c2sDropItem, (), (), GuaranteedOrdered, RPCToGhostParent)
{
    if (Ship* ship = getLiveShip(getCallerConnection()))
        ship->dropAllItems(DismountMode::Normal);
}

}  // namespace Vorn
