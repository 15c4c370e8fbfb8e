// The type number that every game object carries, and the predicates that queries filter with.
// Scripts see these numbers, so they never change.
#pragma once

#include "vorn/core/base/types.h"

#include <span>

namespace Vorn {

enum ObjType : U8
{
    BarrierTypeNumber = 0,
    ShipTypeNumber = 1,
    LineTypeNumber = 2,
    ResourceItemTypeNumber = 3,
    TextItemTypeNumber = 4,
    LoadoutZoneTypeNumber = 5,
    TestItemTypeNumber = 6,
    FlagTypeNumber = 7,
    BulletTypeNumber = 8,
    BurstTypeNumber = 9,
    MineTypeNumber = 10,
    NexusTypeNumber = 11,
    BotNavMeshZoneTypeNumber = 12,
    RobotTypeNumber = 13,
    TeleporterTypeNumber = 14,
    GoalZoneTypeNumber = 15,
    AsteroidTypeNumber = 16,
    RepairItemTypeNumber = 17,
    EnergyItemTypeNumber = 18,
    SoccerBallItemTypeNumber = 19,
    TurretTypeNumber = 20,
    ForceFieldTypeNumber = 21,
    ForceFieldProjectorTypeNumber = 22,
    SpeedZoneTypeNumber = 23,
    PolyWallTypeNumber = 24,
    ShipSpawnTypeNumber = 25,
    FlagSpawnTypeNumber = 26,
    AsteroidSpawnTypeNumber = 27,
    WallItemTypeNumber = 28,
    WallEdgeTypeNumber = 29,
    WallSegmentTypeNumber = 30,
    SlipZoneTypeNumber = 31,
    SpyBugTypeNumber = 32,
    CoreTypeNumber = 33,
    ZoneTypeNumber = 34,
    SeekerTypeNumber = 35,
    DeletedTypeNumber = 36,  ///< waits on its game's delete list
    UnknownTypeNumber = 37,  ///< its class set no number
};

struct ObjTypeName
{
    const char* name;
    ObjType type;
};

/// The types that scripts know, under their names in the script table "ObjType".
std::span<const ObjTypeName> getScriptObjTypes();

/// Chooses the objects of a query by their type number.
using TestFunc = bool (*)(U8 type);

/// Engineered items that mount on walls.
bool isEngineeredType(U8 type);
/// Ships and robots.
bool isShipType(U8 type);
/// Everything that a weapon fires.
bool isProjectileType(U8 type);
/// Fired objects that lose their owner when he changes team.
bool isOwnedOrdnanceType(U8 type);
/// What can be damaged and repaired.
bool isWithHealthType(U8 type);
/// What blocks a force field.
bool isForceFieldCollideableType(U8 type);
/// What an explosion reaches.
bool isRadiusDamageAffectableType(U8 type);
/// What sets off a mine.
bool isMineTriggerType(U8 type);
/// What a turret may aim at.
bool isTurretTargetType(U8 type);
/// Fixed obstacles for moving objects.
bool isCollideableType(U8 type);
/// What an engineered item may not overlap.
bool isEngineeredObstacleType(U8 type);
/// Walls in all their forms.
bool isWallType(U8 type);
/// The editor's walls.
bool isWallItemType(U8 type);
/// What the editor draws as a line with a width.
bool isPolylineObjectType(U8 type);
/// What a projectile hits.
bool isProjectileCollideableType(U8 type);
/// What an asteroid bounces off.
bool isAsteroidCollideableType(U8 type);
/// What spoils a robot's shot.
bool isWallOrForceFieldType(U8 type);
/// What a flag collides with.
bool isFlagCollideableType(U8 type);
/// What a team-mate reveals on the commander's map.
bool isVisibleOnCmdrsMapType(U8 type);
/// The same for a team-mate who carries the sensor: shots and mines show too.
bool isVisibleOnCmdrsMapWithSensorType(U8 type);
/// Zones that a ship can be in.
bool isZoneType(U8 type);
/// What a seeker homes in on.
bool isSeekerTargetType(U8 type);
/// What a ship can carry.
bool isMountableItemType(U8 type);
/// What has no outline for a mover to meet and takes no note of one: lines, text and spawn points. A mover's sweep
/// leaves them out, so that thousands of them in its way cost it nothing.
bool isInertType(U8 type);
/// What a ship may touch as it moves: all but the inert objects and the zones that notice no mover, which would cost
/// each of its sweeps a test of their outlines for nothing.
bool isShipContactType(U8 type);
/// What a loose item or a shot may touch as it moves: nor do the zones and speed zones, which notice only ships.
bool isItemContactType(U8 type);
bool isAnyObjectType(U8 type);

/// The types that never stop or notice a mover of the type, nor a shot of it as it looks ahead, whatever state either
/// is in: each answers the touch with false and acts on nothing, and the mover acts on nothing of it. So its
/// searches pass over them without a test. One bit for each, at the place of its number; none for an object whose
/// type says nothing of how it meets others, such as one waiting for deletion.
U64 typesUnmetBy(U8 moverType);

}  // namespace Vorn
