/*
 * Decides whether an engineer's object can go where a ship is facing, and builds it there.
 * checkDeployLocation has to come first: it works out the position and the normal, keeps them in
 * the deployer, and leaves its objection in mErrorMessage. deployEngineeredItem then builds from
 * those stored values without testing the place again. A teleporter takes two such rounds, one
 * that builds the entrance and one that gives it an end point.
 */
#include "vorn/game/items/engineer_deployer.h"

#include "vorn/core/geometry/force_field_shapes.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/items/force_field.h"
#include "vorn/game/items/turret.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/terrain/teleporter.h"
#include "vorn/game/world/mountable_item.h"

namespace Vorn {
namespace {

constexpr F32 WallReach = 100;
constexpr F32 TeleporterDistance = 99;
/// Ships must be able to pass on both sides of a field.
constexpr F32 CorridorHalfWidth = 50.5f;

constexpr const char* DoesNotFitError = "!!! Cannot deploy item at this location";

bool isTeleporter(U32 objectType)
{
    return objectType == EngineeredTeleporterEntrance || objectType == EngineeredTeleporterExit;
}

/// The objects of a kind whose collision polygon overlaps `polygon`.
template <typename T = DatabaseObject, typename Filter>
Vector<T*> findOverlapping(const GridDatabase* database, Filter filter, const Vector<Point>& polygon)
{
    // The query goes by bounding rectangle, so it can return objects that merely lie near a
    // slanted polygon; the polygon test drops them, along with objects that have no outline.
    Vector<T*> overlapping;
    for (T* object : database->query<T>(filter, Rect(polygon)))
        if (const Vector<Point>* outline = object->getCollisionPoly(); outline && polygonsIntersect(*outline, polygon))
            overlapping.push_back(object);
    return overlapping;
}

bool beamCrosses(const Vector<Point>& beam, const Vector<Point>& polygon)
{
    return polygonIntersectsSegment(polygon, beam[0], beam[1]) || polygonIntersectsSegment(polygon, beam[2], beam[3]);
}

/// Counts the fields that are down or disabled too, since they can come back.
bool crossesAnotherField(const GridDatabase* database, const Point& start, const Point& end)
{
    const Vector<Point> beam = ForceField::computeGeom(start, end);
    Rect area = ForceField::computeBounds(start, end);
    // The query finds projectors and not their beams, so the area grows by the greatest length of
    // a field: a projector that far off could still send its beam across this one.
    area.expand({ForceField::MaxLength, ForceField::MaxLength});

    const auto projectors = database->query<ForceFieldProjector>(U8{ForceFieldProjectorTypeNumber}, area);
    return std::ranges::any_of(projectors, [&](const ForceFieldProjector* projector) {
        Point otherStart;
        Point otherEnd;
        projector->getForceFieldStartAndEndPoints(otherStart, otherEnd);
        return beamCrosses(beam, *projector->getCollisionPoly()) ||
               beamCrosses(ForceField::computeGeom(otherStart, otherEnd), beam);
    });
}

std::string findObjectionToField(const GridDatabase* database, const Point& anchor, const Point& normal,
                                 bool unrestricted)
{
    const Point start = ForceFieldProjector::getForceFieldStartPoint(anchor, normal);
    Point end;
    const DatabaseObject* endWall = ForceField::findForceFieldEnd(database, start, normal, end);

    // A crossing is refused even when the game is unrestricted; the corridor tests below are what
    // that setting lifts.
    if (crossesAnotherField(database, start, end))
        return "!!! Cannot deploy forcefield where it could cross another.";
    if (unrestricted)
        return {};

    // At right angles to the normal: for a normal of (1, 0) the side is (0, -50.5), so the
    // corridor is 101 wide.
    const Point side = Point(normal.y, -normal.x) * CorridorHalfWidth;
    const Vector<Point> corridor{start + side, end + side, end - side, start - side};

    for (const DatabaseObject* wall : findOverlapping(database, isWallType, corridor))
        if (wall != endWall)
            return "!!! Cannot deploy forcefield where it will pass too close to a wall";

    for (const Turret* turret : findOverlapping<Turret>(database, U8{TurretTypeNumber}, corridor))
        if (!turret->isEngineered())
            return "!!! Cannot deploy forcefield over a non-destructible turret";
    return {};
}

/// Puts a new object into the world, in exchange for the ship's resource item.
template <typename T>
bool build(T* object, ClientInfo* builder)
{
    Ship* ship = builder->getShip();
    // The extent is computed before the object enters the database, which finds objects by it. The
    // ship should still carry the resource item that checkResourcesAndEnergy asked for, since the
    // item dropped below is handed to the object.
    object->computeExtent();
    object->setOwner(builder);
    object->addToGame(ship->getGame(), ship->getGame()->getGameObjDatabase());

    MountableItem* resource = ship->dropLastItemOfType(ResourceItemTypeNumber);
    ship->resetFastRecharge();
    object->setResource(resource);
    object->onDeployed();
    object->setEngineered(true);
    return true;
}

bool buildTeleporterEntrance(ClientInfo* builder, const Point& pos)
{
    // The exit is not known yet, so the same point is given twice.
    auto* teleporter = new Teleporter(pos, pos, builder->getShip());
    builder->getShip()->setPendingTeleporter(teleporter);
    builder->setSystemsSuspended(true);
    builder->setEngineeringTeleporter(true);
    return build(teleporter, builder);
}

bool buildTeleporterExit(ClientInfo* builder, const Point& pos)
{
    Teleporter* teleporter = builder->getShip()->getEngineeredTeleporter();
    // A teleporter that already has a destination takes no second one. On failure the builder's
    // engineering state is left alone.
    if (!teleporter || teleporter->hasAnyDests())
        return false;

    // The teleporter was built with its entrance, so nothing new enters the world and no resource
    // item is spent here.
    teleporter->setEndpoint(pos);
    builder->cancelEngineering();
    return true;
}

}  // namespace

bool EngineerDeployer::findDeployPoint(const Ship* ship, U32 objectType, Point& position, Point& normal)
{
    const Point from = ship->getActualPos();
    Point facing;
    facing.setPolar(1, ship->getActualAngle());

    if (isTeleporter(objectType)) {
        position = from + facing * TeleporterDistance;
        return true;
    }

    const Point reach = facing * WallReach;
    F32 time = 0;
    if (!ship->findObjectLOS(isWallType, ActualState, from, from + reach, time, normal))
        return false;

    // A positive product means the normal points away from the ship, so it is turned to face it.
    // Adding it then lifts the point off the wall: from (0, 0) facing (1, 0), a wall at x = 40
    // gives time 0.4, and with a normal of (-1, 0) the position is (39, 0).
    if (facing.dot(normal) > 0)
        normal = -normal;
    position = from + reach * time + normal;
    return true;
}

std::string EngineerDeployer::checkResourcesAndEnergy(const Ship* ship)
{
    if (!ship->isCarryingItem(ResourceItemTypeNumber))
        return "!!! Need resource item to use Engineer module";
    if (ship->getEnergy() < ModuleInfo::getModuleInfo(ModuleEngineer).getPrimaryUseCost())
        return "!!! Not enough energy to engineer an object";
    return {};
}

bool EngineerDeployer::checkDeployLocation(const GridDatabase* database, const Ship* ship, U32 objectType)
{
    mErrorMessage = findObjection(database, ship, objectType);
    return mErrorMessage.empty();
}

std::string EngineerDeployer::findObjection(const GridDatabase* database, const Ship* ship, U32 objectType)
{
    // The exit completes a teleporter whose entrance has already cost a resource item, so it is
    // not asked for another.
    if (objectType != EngineeredTeleporterExit)
        if (std::string shortage = checkResourcesAndEnergy(ship); !shortage.empty())
            return shortage;

    // The type is unsigned, so a negative number that was cast to it is large and is refused here
    // too.
    if (objectType >= EngineeredItemCount)
        return DoesNotFitError;
    // Writes straight into the members, so they hold the new spot even when a later test refuses
    // it.
    if (!findDeployPoint(ship, objectType, mDeployPosition, mDeployNormal))
        return "!!! Could not find a suitable wall for mounting the item";
    if (!objectFits(database, ship, objectType))
        return DoesNotFitError;
    if (objectType != EngineeredForceField)
        return {};

    // Without a game type the restrictions apply.
    const GameType* rules = ship->getGame()->getGameType();
    return findObjectionToField(database, mDeployPosition, mDeployNormal,
                                rules && rules->isEngineerUnrestrictedEnabled());
}

bool EngineerDeployer::objectFits(const GridDatabase* database, const Ship* ship, U32 objectType) const
{
    if (isTeleporter(objectType))
        return Teleporter::checkDeploymentPosition(mDeployPosition, database, ship);

    const Vector<Point> outline = objectType == EngineeredTurret
                                      ? Turret::getTurretGeometry(mDeployPosition, mDeployNormal)
                                      : getForceFieldProjectorGeometry(mDeployPosition, mDeployNormal);
    return findOverlapping(database, isEngineeredObstacleType, outline).empty();
}

// False means that nothing was built: the builder has no ship, the type is unknown, or the exit
// has no teleporter waiting for it.
bool EngineerDeployer::deployEngineeredItem(ClientInfo* clientInfo, U32 objectType)
{
    const Ship* ship = clientInfo->getShip();
    if (!ship)
        return false;

    switch (objectType) {
    case EngineeredTurret:
        return build(new Turret(ship->getTeam(), mDeployPosition, mDeployNormal), clientInfo);
    case EngineeredForceField:
        return build(new ForceFieldProjector(ship->getTeam(), mDeployPosition, mDeployNormal), clientInfo);
    case EngineeredTeleporterEntrance:
        return buildTeleporterEntrance(clientInfo, mDeployPosition);
    case EngineeredTeleporterExit:
        return buildTeleporterExit(clientInfo, mDeployPosition);
    default:
        return false;
    }
}

}  // namespace Vorn
