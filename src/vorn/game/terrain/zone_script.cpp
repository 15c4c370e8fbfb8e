// What scripts can do with goal, loadout, slip and speed zones.

#include "vorn/core/base/math_utils.h"
#include "vorn/game/terrain/goal_zone.h"
#include "vorn/game/terrain/loadout_zone.h"
#include "vorn/game/terrain/slip_zone.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

// The team is read from the top of the stack, where the last argument lies. A call without
// arguments leaves the stack empty, so the zone keeps the team it was constructed with.
template <typename T>
std::unique_ptr<T> createTeamZone(lua_State* L)
{
    auto zone = createWithShape<T>(L);
    if (lua_gettop(L) > 0)
        zone->setTeamFromLua(L, lua_gettop(L));
    return zone;
}

S32 hasFlag(GoalZone& zone, lua_State* L)
{
    return returnBool(L, zone.hasFlag());
}

// `profile` is the index of the matched argument list in the `SpeedZone` binding below: 0 for
// none, 1 for a pair of points, 2 for a pair and a speed. `WithSpeed` must follow if those lists
// are reordered.
std::unique_ptr<SpeedZone> createSpeedZone(lua_State* L, S32 profile)
{
    constexpr S32 WithSpeed = 2;

    auto zone = createWithShape<SpeedZone>(L);
    if (profile == WithSpeed)
        zone->setSpeed(saturatingCast<U16>(getInt(L, lua_gettop(L))));
    zone->preparePoints();
    return zone;
}

// The argument is a position, not an offset: it replaces vertex 1 while vertex 0 stays.
// `onPointsChanged` has to come after the vertex is set, since it reacts to the new points.
S32 setDir(SpeedZone& zone, lua_State* L)
{
    zone.setVert(getFinitePoint(L, 1), 1);
    zone.onPointsChanged();
    return 0;
}

// Returns a unit vector, so the distance between the vertices is lost: vertices (0, 0) and (30,
// 40) give (0.6, 0.8).
S32 getDir(SpeedZone& zone, lua_State* L)
{
    Point direction = zone.getVert(1) - zone.getVert(0);
    direction.normalize();
    return returnPoint(L, direction);
}

// The binding admits integers from 0 up, and the cast bounds the other end: 70000 is passed on as
// 65535 instead of wrapping to 4464.
S32 setSpeed(SpeedZone& zone, lua_State* L)
{
    zone.setSpeedUnclamped(saturatingCast<U16>(getInt(L, 1)));
    return 0;
}

S32 getSpeed(SpeedZone& zone, lua_State* L)
{
    return returnInt(L, zone.getSpeed());
}

S32 setSnapping(SpeedZone& zone, lua_State* L)
{
    zone.setSnapping(getBool(L, 1));
    return 0;
}

S32 getSnapping(SpeedZone& zone, lua_State* L)
{
    return returnBool(L, zone.getSnapping());
}

const BoundClass<GoalZone, Zone> goalZoneClass("GoalZone", {createTeamZone<GoalZone>, {{}, {PTS3, TEAM_INDX}}},
                                               {{"hasFlag", hasFlag}});

const BoundClass<LoadoutZone, Zone> loadoutZoneClass("LoadoutZone",
                                                     {createTeamZone<LoadoutZone>, {{}, {PTS3, TEAM_INDX}}});

// Slip zones take no team, so the plain shape constructor serves without `createTeamZone`.
const BoundClass<SlipZone, Zone> slipZoneClass("SlipZone", {createWithShape<SlipZone>, {{}, {PTS3}}});

// The order of the three constructor lists decides the `profile` that `createSpeedZone` receives.
const BoundClass<SpeedZone, QbObject> speedZoneClass("SpeedZone", {createSpeedZone, {{}, {PT_PAIR}, {PT_PAIR, NUM}}},
                                                     {
                                                         {"setDir", setDir, {{PT}}},
                                                         {"getDir", getDir},
                                                         {"setSpeed", setSpeed, {{INT_GE0}}},
                                                         {"getSpeed", getSpeed},
                                                         {"setSnapping", setSnapping, {{BOOL}}},
                                                         {"getSnapping", getSnapping},
                                                     });

}  // namespace
}  // namespace Vorn
