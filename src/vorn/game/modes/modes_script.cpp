// The Nexus, the core and the soccer ball as scripts see them.

#include "vorn/game/modes/core_item.h"
#include "vorn/game/modes/mode_rules.h"
#include "vorn/game/modes/nexus_game_type.h"
#include "vorn/game/modes/nexus_zone.h"
#include "vorn/game/modes/soccer_ball_item.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

/// Null unless the zone is in a Nexus game that is being played here.
NexusGameType* findRunningNexusGame(const NexusZone& zone)
{
    // On a client this gives null even in a Nexus game, so the setters below act on the server
    // alone, and clients learn of the change through the game type's calls to them.
    auto* nexusGame = findMode<NexusGameType>(zone.getGame());
    return nexusGame && zone.getGame()->isServer() ? nexusGame : nullptr;
}

S32 isOpen(NexusZone& zone, lua_State* L)
{
    return returnBool(L, zone.isOpen());
}

S32 setOpen(NexusZone& zone, lua_State* L)
{
    // Outside a running Nexus game the call is ignored, and the script gets no error. Setting the
    // state that already holds is not ignored: it starts that state afresh.
    if (NexusGameType* nexusGame = findRunningNexusGame(zone))
        nexusGame->setNexusState(getBool(L, 1));
    return 0;
}

S32 setOpenTime(NexusZone& zone, lua_State* L)
{
    // In milliseconds, where 0 means that the Nexus, once open, stays open.
    if (NexusGameType* nexusGame = findRunningNexusGame(zone))
        nexusGame->setNewOpenTime(getInt(L, 1));
    return 0;
}

S32 setClosedTime(NexusZone& zone, lua_State* L)
{
    if (NexusGameType* nexusGame = findRunningNexusGame(zone))
        nexusGame->setNewClosedTime(getInt(L, 1));
    return 0;
}

const BoundClass<NexusZone, Zone> nexusZoneClass{
    "NexusZone",
    {createWithShape<NexusZone>, {{}, {PTS3}}},
    {
        {"isOpen", isOpen, {{ANY}}},
        {"setOpen", setOpen, {{BOOL}}},
        {"setOpenTime", setOpenTime, {{INT_GE0}}},
        {"setClosedTime", setClosedTime, {{INT_GE0}}},
    },
};

/// The arguments are a position, a team and the full health, of which the last or all may be missing.
std::unique_ptr<CoreItem> createCore(lua_State* L)
{
    // The lists of arguments in coreClass allow a team only after a position, and a health only
    // after both, so the number of values on the stack is enough to tell which are there.
    auto core = createAtPoint<CoreItem>(L);
    if (lua_gettop(L) >= 2)
        core->setTeamFromLua(L, 2);
    if (lua_gettop(L) >= 3)
        core->setStartingHealth(static_cast<F32>(getInt(L, 3)));
    return core;
}

S32 getCurrentHealth(CoreItem& core, lua_State* L)
{
    // The scale is applied here to the current health only; getFullHealth passes on the starting
    // health just as the core gives it.
    return returnFloat(L, core.getTotalCurrentHealth() * CoreItem::HealthScale);
}

S32 getFullHealth(CoreItem& core, lua_State* L)
{
    return returnFloat(L, core.getStartingHealth());
}

S32 setFullHealth(CoreItem& core, lua_State* L)
{
    // Takes fractions, unlike the health given on creation, which is read as a whole number.
    core.setStartingHealth(getFloat(L, 1));
    return 0;
}

const BoundClass<CoreItem, Item> coreClass{
    "CoreItem",
    {createCore, {{}, {PT, TEAM_INDX}, {PT, TEAM_INDX, INT}}},
    {
        {"getCurrentHealth", getCurrentHealth},
        {"getFullHealth", getFullHealth},
        {"setFullHealth", setFullHealth, {{NUM_GE0}}},
    },
};

const BoundClass<SoccerBallItem, MoveObject> soccerBallClass{
    "SoccerBallItem",
    {createAtPoint<SoccerBallItem>, {{}, {PT}}},
};

}  // namespace
}  // namespace Vorn
