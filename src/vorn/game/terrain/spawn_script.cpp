// What scripts can do with spawn points.

#include "vorn/core/base/heap_tally.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/spawn.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

std::unique_ptr<AsteroidSpawn> createAsteroidSpawn(lua_State* L)
{
    auto spawn = createAtPoint<AsteroidSpawn>(L);
    // The count of Lua arguments tells whether a time was given; without one, the spawn point
    // keeps the time it was made with.
    if (lua_gettop(L) >= 2)
        spawn->setSpawnTime(getInt(L, 2));
    return spawn;
}

std::unique_ptr<FlagSpawn> createFlagSpawn(lua_State* L)
{
    auto spawn = createForTeam<FlagSpawn>(L);
    if (lua_gettop(L) >= 3)
        spawn->setSpawnTime(getInt(L, 3));
    return spawn;
}

S32 getSpawnTime(ItemSpawn& spawn, lua_State* L)
{
    return returnInt(L, spawn.getSpawnTime());
}

S32 setSpawnTime(ItemSpawn& spawn, lua_State* L)
{
    spawn.setSpawnTime(getInt(L, 1));
    return 0;
}

// Does not look at the countdown, but `spawn` restarts it, so a spawn asked for here puts off the
// next timed one.
S32 spawnNow(ItemSpawn& spawn, lua_State* L)
{
    if (!spawn.getGame())
        throwLoggedError("Cannot spawn item before spawn has been added to game!");

    // What the game makes stays charged to the script that asked, and counted for it, for as long as it is in play.
    const bool isCounted = spawn.getGame()->isServer();
    // Comes before `spawn`, so that a refusal leaves nothing made and the countdown untouched.
    if (isCounted)
        LuaObject::refuseUnlessRoomInPlay(L, "spawnNow", spawn.getGame()->findPlayRefusal(spawn.getMadeTypeNumber()));
    LuaLimits::reserve(L, 1);
    std::ptrdiff_t growth = 0;
    QbObject* made = nullptr;
    {
        // The inner block confines the tally to the one call, so the growth covers whatever
        // `spawn` allocates, not just the size of the object it returns.
        const HeapTally tally;
        made = spawn.spawn();
        growth = tally.getGrowth();
    }
    // `spawn` may give no object, and then there is nothing to charge or count.
    if (made) {
        made->chargeHeldToScript(L, growth);
        if (isCounted)
            made->countInPlayForScript();
    }
    return 0;
}

const BoundClass<Spawn, QbObject> spawnClass("Spawn", {createForTeam<Spawn>, {{}, {PT}, {PT, TEAM_INDX}}});

// The methods are bound once here; the two classes below name ItemSpawn as their parent. A time of
// 0 passes the check and stops the countdown.
const BoundClass<ItemSpawn, QbObject>
    itemSpawnClass("ItemSpawn", refuseConstruction("Illegal attempt to instantiate abstract class!"),
                   {
                       {"getSpawnTime", getSpawnTime},
                       {"setSpawnTime", setSpawnTime, {{NUM_GE0}}},
                       {"spawnNow", spawnNow},
                   });

const BoundClass<AsteroidSpawn, ItemSpawn> asteroidSpawnClass("AsteroidSpawn",
                                                              {createAsteroidSpawn, {{}, {PT}, {PT, NUM}}});

// A time is accepted only after a team, which is why `createFlagSpawn` reads it as argument 3.
const BoundClass<FlagSpawn, ItemSpawn> flagSpawnClass("FlagSpawn", {createFlagSpawn,
                                                                    {{}, {PT}, {PT, TEAM_INDX}, {PT, TEAM_INDX, NUM}}});

}  // namespace
}  // namespace Vorn
