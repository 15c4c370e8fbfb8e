/*
 * Sorts game objects into sets by their type number, for queries that have to accept or pass over
 * many objects quickly. Each set is a 64-bit mask built at compile time, with one bit per type,
 * and a predicate is a shift and a test of that mask. Some predicates are built from others, so a
 * change to isZoneType, isInertType, isShipType, isProjectileType or isVisibleOnCmdrsMapType
 * reaches further than its own callers. typesUnmetBy works the other way round and returns a mask,
 * which lets a search rule out many types at once.
 */
#include "vorn/core/catalog/object_types.h"

#include <limits>

namespace Vorn {

namespace {

/// Queries test every object that they meet, so a set of types is one bit mask.
template <ObjType... Members>
constexpr U64 maskOf()
{
    // The 1 must be a U64: the numbers go up to 37, and shifting a 32-bit value that far is
    // undefined. At least one member is needed, as an empty pack does not compile.
    return ((U64{1} << Members) | ...);
}

template <ObjType... Members>
bool isOneOf(U8 type)
{
    // The range test must come first, because a shift by 64 or more is undefined. The shift binds
    // tighter than the &. For isShipType the mask has bits 1 and 13, which is 8194; type 13 gives
    // 8194 >> 13 = 1, a match, while type 2 gives 2048, whose lowest bit is 0.
    return type < std::numeric_limits<U64>::digits && (maskOf<Members...>() >> type & 1) != 0;
}

// Each row carries its own number, so the order is free. Left out are the bot navigation zones,
// wall edges, wall segments and the deleted and unknown types, which scripts thus cannot name.
constexpr ObjTypeName ScriptObjTypes[] = {
    {"Barrier", BarrierTypeNumber},
    {"Ship", ShipTypeNumber},
    {"Line", LineTypeNumber},
    {"ResourceItem", ResourceItemTypeNumber},
    {"TextItem", TextItemTypeNumber},
    {"LoadoutZone", LoadoutZoneTypeNumber},
    {"TestItem", TestItemTypeNumber},
    {"Flag", FlagTypeNumber},
    {"Bullet", BulletTypeNumber},
    {"Burst", BurstTypeNumber},
    {"Mine", MineTypeNumber},
    {"Nexus", NexusTypeNumber},
    {"Robot", RobotTypeNumber},
    {"Teleporter", TeleporterTypeNumber},
    {"GoalZone", GoalZoneTypeNumber},
    {"Asteroid", AsteroidTypeNumber},
    {"RepairItem", RepairItemTypeNumber},
    {"EnergyItem", EnergyItemTypeNumber},
    {"SoccerBallItem", SoccerBallItemTypeNumber},
    {"Turret", TurretTypeNumber},
    {"ForceField", ForceFieldTypeNumber},
    {"ForceFieldProjector", ForceFieldProjectorTypeNumber},
    {"SpeedZone", SpeedZoneTypeNumber},
    {"PolyWall", PolyWallTypeNumber},
    {"ShipSpawn", ShipSpawnTypeNumber},
    {"FlagSpawn", FlagSpawnTypeNumber},
    {"AsteroidSpawn", AsteroidSpawnTypeNumber},
    {"WallItem", WallItemTypeNumber},
    {"SlipZone", SlipZoneTypeNumber},
    {"SpyBug", SpyBugTypeNumber},
    {"Core", CoreTypeNumber},
    {"Zone", ZoneTypeNumber},
    {"Seeker", SeekerTypeNumber},
};

}  // namespace

std::span<const ObjTypeName> getScriptObjTypes()
{
    return ScriptObjTypes;
}

// The projector counts, but not the force field that goes with it.
bool isEngineeredType(U8 type)
{
    return isOneOf<TurretTypeNumber, ForceFieldProjectorTypeNumber>(type);
}

bool isShipType(U8 type)
{
    return isOneOf<ShipTypeNumber, RobotTypeNumber>(type);
}

bool isProjectileType(U8 type)
{
    return isOneOf<BulletTypeNumber, BurstTypeNumber, MineTypeNumber, SpyBugTypeNumber, SeekerTypeNumber>(type);
}

// The projectiles without bullets and seekers.
bool isOwnedOrdnanceType(U8 type)
{
    return isOneOf<BurstTypeNumber, MineTypeNumber, SpyBugTypeNumber>(type);
}

bool isWithHealthType(U8 type)
{
    return isOneOf<ShipTypeNumber, RobotTypeNumber, TeleporterTypeNumber, TurretTypeNumber,
                   ForceFieldProjectorTypeNumber, CoreTypeNumber>(type);
}

// Mines and spy bugs are in the set; bullets, bursts and seekers are not.
bool isForceFieldCollideableType(U8 type)
{
    return isOneOf<ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, FlagTypeNumber, MineTypeNumber,
                   RobotTypeNumber, AsteroidTypeNumber, RepairItemTypeNumber, EnergyItemTypeNumber,
                   SoccerBallItemTypeNumber, SpyBugTypeNumber>(type);
}

bool isRadiusDamageAffectableType(U8 type)
{
    return isOneOf<ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, FlagTypeNumber, BulletTypeNumber,
                   BurstTypeNumber, MineTypeNumber, RobotTypeNumber, TeleporterTypeNumber, AsteroidTypeNumber,
                   SoccerBallItemTypeNumber, TurretTypeNumber, ForceFieldProjectorTypeNumber, SpyBugTypeNumber,
                   CoreTypeNumber, SeekerTypeNumber>(type);
}

// Other mines are in the set, but flags and fired shots are not.
bool isMineTriggerType(U8 type)
{
    return isOneOf<ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, MineTypeNumber, RobotTypeNumber,
                   AsteroidTypeNumber, SoccerBallItemTypeNumber>(type);
}

// The set of isMineTriggerType without mines and asteroids.
bool isTurretTargetType(U8 type)
{
    return isOneOf<ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, RobotTypeNumber,
                   SoccerBallItemTypeNumber>(type);
}

bool isCollideableType(U8 type)
{
    return isOneOf<BarrierTypeNumber, TurretTypeNumber, ForceFieldTypeNumber, ForceFieldProjectorTypeNumber,
                   PolyWallTypeNumber, CoreTypeNumber>(type);
}

// Unlike isCollideableType, this leaves out force fields and cores.
bool isEngineeredObstacleType(U8 type)
{
    return isOneOf<BarrierTypeNumber, TurretTypeNumber, ForceFieldProjectorTypeNumber, PolyWallTypeNumber>(type);
}

bool isWallType(U8 type)
{
    return isOneOf<BarrierTypeNumber, PolyWallTypeNumber, WallItemTypeNumber, WallEdgeTypeNumber,
                   WallSegmentTypeNumber>(type);
}

bool isWallItemType(U8 type)
{
    return isOneOf<WallItemTypeNumber>(type);
}

bool isPolylineObjectType(U8 type)
{
    return isOneOf<BarrierTypeNumber, LineTypeNumber, WallItemTypeNumber>(type);
}

// Exactly the set of isRadiusDamageAffectableType plus barriers, wall polygons and force fields. A
// new type that can be hit and hurt has to be added to both.
bool isProjectileCollideableType(U8 type)
{
    return isOneOf<BarrierTypeNumber, ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, FlagTypeNumber,
                   BulletTypeNumber, BurstTypeNumber, MineTypeNumber, RobotTypeNumber, TeleporterTypeNumber,
                   AsteroidTypeNumber, SoccerBallItemTypeNumber, TurretTypeNumber, ForceFieldTypeNumber,
                   ForceFieldProjectorTypeNumber, PolyWallTypeNumber, SpyBugTypeNumber, CoreTypeNumber,
                   SeekerTypeNumber>(type);
}

// The fixed obstacles of isCollideableType plus ships, robots, resource items and test items.
// Asteroids are not in their own set.
bool isAsteroidCollideableType(U8 type)
{
    return isOneOf<BarrierTypeNumber, ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, RobotTypeNumber,
                   TurretTypeNumber, ForceFieldTypeNumber, ForceFieldProjectorTypeNumber, PolyWallTypeNumber,
                   CoreTypeNumber>(type);
}

bool isWallOrForceFieldType(U8 type)
{
    return isOneOf<BarrierTypeNumber, ForceFieldTypeNumber, ForceFieldProjectorTypeNumber, PolyWallTypeNumber>(type);
}

// Force fields are in the set, but their projectors, turrets and cores are not.
bool isFlagCollideableType(U8 type)
{
    return isOneOf<BarrierTypeNumber, ShipTypeNumber, RobotTypeNumber, ForceFieldTypeNumber, PolyWallTypeNumber>(type);
}

bool isVisibleOnCmdrsMapType(U8 type)
{
    return isOneOf<BarrierTypeNumber, ShipTypeNumber, LineTypeNumber, ResourceItemTypeNumber, TextItemTypeNumber,
                   LoadoutZoneTypeNumber, TestItemTypeNumber, FlagTypeNumber, NexusTypeNumber, RobotTypeNumber,
                   TeleporterTypeNumber, GoalZoneTypeNumber, AsteroidTypeNumber, RepairItemTypeNumber,
                   EnergyItemTypeNumber, SoccerBallItemTypeNumber, TurretTypeNumber, ForceFieldTypeNumber,
                   ForceFieldProjectorTypeNumber, SpeedZoneTypeNumber, PolyWallTypeNumber, SlipZoneTypeNumber,
                   CoreTypeNumber>(type);
}

// Spy bugs are in neither part, so they stay hidden even from the sensor.
bool isVisibleOnCmdrsMapWithSensorType(U8 type)
{
    return isVisibleOnCmdrsMapType(type) ||
           isOneOf<BulletTypeNumber, BurstTypeNumber, MineTypeNumber, SeekerTypeNumber>(type);
}

// Speed zones are missing here, so a caller that means them too has to name them, as
// isItemContactType does.
bool isZoneType(U8 type)
{
    return isOneOf<LoadoutZoneTypeNumber, NexusTypeNumber, GoalZoneTypeNumber, SlipZoneTypeNumber, ZoneTypeNumber>(
        type);
}

// The same two types as isShipType, but a separate list: a change to one does not carry over to
// the other.
bool isSeekerTargetType(U8 type)
{
    return isOneOf<ShipTypeNumber, RobotTypeNumber>(type);
}

bool isMountableItemType(U8 type)
{
    return isOneOf<ResourceItemTypeNumber, FlagTypeNumber>(type);
}

bool isInertType(U8 type)
{
    return isOneOf<LineTypeNumber, TextItemTypeNumber, ShipSpawnTypeNumber, FlagSpawnTypeNumber,
                   AsteroidSpawnTypeNumber>(type);
}

// Written as an exclusion, so a type that no list mentions counts as a contact. That includes
// deleted and unknown objects, and any type added later.
bool isShipContactType(U8 type)
{
    return !isOneOf<SlipZoneTypeNumber, ZoneTypeNumber>(type) && !isInertType(type);
}

// Also an exclusion. Speed zones need their own test because isZoneType does not cover them.
bool isItemContactType(U8 type)
{
    return !isZoneType(type) && type != SpeedZoneTypeNumber && !isInertType(type);
}

// Ignores its argument; it serves where a TestFunc is required but nothing is to be filtered out.
bool isAnyObjectType(U8)
{
    return true;
}

// Starts from the walls that no listed mover meets and adds bits group by group, according to what
// the mover is. A mover outside the list gets 0, so nothing is passed over on its account. A type
// may be added to a group only if the touch has no effect on either side, since a search that
// skips it will never report it.
U64 typesUnmetBy(U8 moverType)
{
    if (!isOneOf<ShipTypeNumber, ResourceItemTypeNumber, TestItemTypeNumber, FlagTypeNumber, BulletTypeNumber,
                 BurstTypeNumber, MineTypeNumber, RobotTypeNumber, AsteroidTypeNumber, SoccerBallItemTypeNumber,
                 SpyBugTypeNumber, SeekerTypeNumber>(moverType))
        return 0;

    // A level's walls are met through the barriers made of them.
    U64 unmet = maskOf<PolyWallTypeNumber, WallItemTypeNumber>();
    // A flag or a pickup stops nothing, and notices only ships.
    if (!isShipType(moverType))
        unmet |= maskOf<FlagTypeNumber, RepairItemTypeNumber, EnergyItemTypeNumber>();
    // A mine or a spy bug stops nothing either, and goes off at the touch of what a weapon fires; what is fired
    // sets it off from its own side too. A mine that waits for a ship to come near looks for it in its own tick.
    if (!isProjectileType(moverType))
        unmet |= maskOf<MineTypeNumber, SpyBugTypeNumber>();
    // A shot stops nothing, and only a mine or a spy bug that touches it goes off.
    if (!isOneOf<MineTypeNumber, SpyBugTypeNumber>(moverType))
        unmet |= maskOf<BulletTypeNumber>();
    // A ship ends with the bits of bullets 8, mines 10, wall polygons 24, wall items 28 and spy
    // bugs 32, and still meets flags and pickups. A bullet ends with 7, 8, 17, 18, 24 and 28, so
    // it passes over flags, pickups and other bullets but still finds mines and spy bugs. A mine
    // differs from a bullet only in that bit 8 stays clear, so that it notices the shot.
    return unmet;
}

}  // namespace Vorn
