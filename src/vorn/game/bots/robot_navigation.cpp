// What a robot works out for its script: the way to a point, whom it can see, and where to aim.

#include "vorn/game/bots/robot.h"

#include "vorn/core/geometry/intersections.h"
#include "vorn/game/bots/a_star.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/server_game.h"

namespace Vorn {
namespace {

/// Twice a ship's radius and a little, so that it reaches across the margin around any obstacle.
constexpr F32 NearbyZoneRange = 49;
/// Where a shot starts, in ship's radii from the centre.
constexpr F32 MuzzleDistance = 1.2f;

/// The list that a search of the robot's fills. Robots search many times a tick, and each is done with the list
/// before anything searches again, so one list serves every call.
GridDatabase::ObjectList& searchSpace()
{
    static GridDatabase::ObjectList found;
    found.clear();
    return found;
}

S32 findZoneAt(const ServerGame& game, const Point& point)
{
    const U16 zone = game.getBotZoneAt(point);
    return zone == BotNavMeshZone::NoZone ? -1 : zone;
}

}  // namespace

S32 Robot::getCurrentZone()
{
    mCurrentZone = findZoneAt(getGame()->server(), getActualPos());
    return mCurrentZone;
}

S32 Robot::findZoneNearPoint(const Point& point) const
{
    const Game& game = *getGame();
    const GridDatabase& zones = *game.getBotZoneDatabase();

    for (const BotNavMeshZone* zone :
         zones.query<BotNavMeshZone>(BotNavMeshZoneTypeNumber, Rect(point, NearbyZoneRange))) {
        if (game.getGameObjDatabase()->pointCanSeePoint(zone->getCenter(), point))
            return zone->getZoneId();
    }

    F32 time = 0;
    Point normal;
    const DatabaseObject* firstInward = zones.findObjectLOS(BotNavMeshZoneTypeNumber, ActualState, point,
                                                            game.getWorldExtents().getCenter(), time, normal);
    return firstInward ? static_cast<const BotNavMeshZone*>(firstInward)->getZoneId() : -1;
}

S32 Robot::findZoneFor(const Point& point) const
{
    const S32 zone = findZoneAt(getGame()->server(), point);
    return zone >= 0 ? zone : findZoneNearPoint(point);
}

bool Robot::canSeePoint(const Point& point, bool wallsOnly) const
{
    const GridDatabase* database = getDatabase();
    if (!database)
        return true;

    const Point pos = getActualPos();
    Point side(point.y - pos.y, pos.x - point.x);
    side.normalize(CollisionRadius);
    // Robots test several corridors a tick, so the corridor is kept too.
    static Vector<Point> corridor;
    corridor.resize(4);
    corridor[0] = pos + side;
    corridor[1] = point + side;
    corridor[2] = point - side;
    corridor[3] = pos - side;

    // An obstacle that the line does not pass within a radius of cannot block, so only the cells along it are searched.
    const auto blocksCorridor = [&](const DatabaseObject& obstacle) {
        Rect surroundings = obstacle.getExtent();
        surroundings.expand(Point(CollisionRadius, CollisionRadius));
        const Vector<Point>* outline = obstacle.getCollisionPoly();
        return outline && surroundings.intersects(pos, point) && polygonsIntersect(corridor, *outline);
    };
    return !database->anyNearSegment(wallsOnly ? isWallType : isCollideableType, Rect(corridor), pos, point,
                                     CollisionRadius, blocksCorridor);
}

std::optional<Point> Robot::getWaypoint(const Point& destination)
{
    if (canSeePoint(destination, true)) {
        mFlightPlan.clear();
        return destination;
    }

    const S32 targetZone = findZoneFor(destination);
    if (targetZone < 0)
        return std::nullopt;

    if (!mFlightPlan.empty() && targetZone == mLastTargetZone) {
        if (const std::optional<Point> waypoint = followFlightPlan(destination))
            return waypoint;
    }
    return planFlight(destination, targetZone);
}

/// Skips ahead for as long as the plan's points are in sight. Gives nothing when not even the next one is.
/// The plan's first point, the destination, is out of sight, or there would be no plan to follow.
std::optional<Point> Robot::followFlightPlan(const Point& destination)
{
    mFlightPlan.front() = destination;

    S32 firstVisible = mFlightPlan.size();
    while (firstVisible > 1 && canSeePoint(mFlightPlan[firstVisible - 1], true))
        --firstVisible;
    if (firstVisible == mFlightPlan.size())
        return std::nullopt;

    mFlightPlan.resize(firstVisible + 1);
    return mFlightPlan.back();
}

std::optional<Point> Robot::planFlight(const Point& destination, S32 targetZone)
{
    mFlightPlan.clear();
    const S32 startZone = getCurrentZone() >= 0 ? mCurrentZone : findZoneNearPoint(getActualPos());
    GameType* gameType = getGame()->getGameType();
    if (startZone < 0 || !gameType)
        return std::nullopt;

    const Vector<BotNavMeshZone*>& zones = getGame()->server().getBotZones();
    if (startZone == targetZone) {
        mFlightPlan = {destination, zones[targetZone]->getCenter()};
        return mFlightPlan.back();
    }

    mLastTargetZone = static_cast<U16>(targetZone);
    mFlightPlan = gameType->getCachedBotFlightPlans().find(static_cast<U16>(startZone), mLastTargetZone, [&] {
        return AStar::findPath(zones, startZone, targetZone, destination);
    });
    return mFlightPlan.empty() ? std::nullopt : std::optional(mFlightPlan.back());
}

Rect Robot::getVisibleArea() const
{
    const Point halfSize = Game::computePlayerVisArea(this);
    return {getActualPos() - halfSize, getActualPos() + halfSize};
}

bool Robot::canSeeShip(const Ship& ship) const
{
    return &ship != this && !ship.isDestroyed() && ship.isVisible(hasModule(ModuleSensor));
}

Ship* Robot::findClosestEnemy(const std::optional<Rect>& area) const
{
    const GridDatabase& objects = *getGame()->getGameObjDatabase();
    const bool hasTeamMates = getGame()->isTeamGame();

    GridDatabase::ObjectList& ships = searchSpace();
    if (area)
        objects.findObjects(isShipType, ships, *area);
    else
        objects.findObjects(isShipType, ships);

    Ship* closest = nullptr;
    F32 closestDistanceSq = F32Max;
    for (DatabaseObject* found : ships) {
        Ship* ship = static_cast<Ship*>(found);
        if (!canSeeShip(*ship) || (hasTeamMates && ship->getTeam() == getTeam()))
            continue;

        const F32 distanceSq = ship->getActualPos().distSquared(getActualPos());
        if (distanceSq < closestDistanceSq) {
            closest = ship;
            closestDistanceSq = distanceSq;
        }
    }
    return closest;
}

std::optional<F32> Robot::calcInterceptCourse(const QbObject* target, F32 shotSpeed, F32 shotLifetimeMs) const
{
    if (!target || (isShipType(target->getObjectTypeNumber()) && !canSeeShip(static_cast<const Ship&>(*target))))
        return std::nullopt;

    Point toMuzzle = target->getPos() - getActualPos();
    toMuzzle.normalize(MuzzleDistance * CollisionRadius);
    const Point muzzle = getActualPos() + toMuzzle;

    const Point offset = target->getPos() - muzzle;
    const Point vel = target->getVel();
    F32 flightSeconds = 0;
    if (!lowestRootInRange(vel.lenSquared() - shotSpeed * shotSpeed, 2 * vel.dot(offset), offset.lenSquared(),
                           shotLifetimeMs * 0.001f, flightSeconds))
        return std::nullopt;

    F32 time = 0;
    Point normal;
    const QbObject* cover = findObjectLOS(isWallOrForceFieldType, ActualState, muzzle, target->getPos(), time, normal);
    if (cover && cover != target)
        return std::nullopt;

    return (offset + vel * flightSeconds).ATAN2();
}

}  // namespace Vorn
