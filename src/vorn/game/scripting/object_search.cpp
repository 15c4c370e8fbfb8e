/*
 * Carries out the scripts' object searches in three steps: the constructor takes the wanted types
 * off the Lua stack, `find` gathers the matches, and `returnObjects` puts them in a Lua table.
 * Navigation zones are looked up in a database of their own, and everything else in the script's
 * database. The lists at file level are reused, so a result must be returned before the next
 * search begins.
 */
#include "vorn/game/scripting/object_search.h"

#include "qor/base/log.h"
#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/scripting/game_script_runner.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

constexpr S32 TableIndex = 1;

Vector<U8> gTypes;
GridDatabase::ObjectList gFound;

void pushObject(lua_State* L, DatabaseObject* object)
{
    // The type number alone decides the cast, which is not checked at run time. Navigation zones
    // are bound as their own class.
    if (object->getObjectTypeNumber() == BotNavMeshZoneTypeNumber)
        bindPush(L, static_cast<BotNavMeshZone*>(object));
    else
        bindPush(L, static_cast<QbObject*>(object));
}

}  // namespace

ObjectSearch::ObjectSearch(lua_State* L) : mTypes(gTypes)
{
    mTypes.clear();
    // Reads from the top down to the first value that is not a number, so a table and the types 3
    // and 5 give the list 5, 3 and leave the table.
    for (; lua_gettop(L) > 0 && lua_isnumber(L, -1); lua_pop(L, 1)) {
        const U8 type = static_cast<U8>(LuaBase::getInt(L, -1));
        if (type == BotNavMeshZoneTypeNumber) {
            mWantsZones = true;
        } else {
            mTypes.push_back(type);
            mTypeMask |= GridBucket::maskOf(type);
        }
    }
}

GridDatabase::ObjectList& ObjectSearch::find(const GameScriptRunner& script, const std::optional<Rect>& area) const
{
    // Both searches below add to this one list, so it is cleared once, before either.
    gFound.clear();
    if (const GridDatabase* zones = mWantsZones ? script.getLuaGame().getBotZoneDatabase() : nullptr) {
        if (area)
            zones->findObjects(BotNavMeshZoneTypeNumber, gFound, *area);
        else
            zones->findObjects(BotNavMeshZoneTypeNumber, gFound);
    }
    if (!mTypes.empty())
        collectObjects(script.getLuaGridDatabase(), area);
    return gFound;
}

void ObjectSearch::collectObjects(const GridDatabase& database, const std::optional<Rect>& area) const
{
    if (area) {
        database.findObjects(mTypes, gFound, *area);
        return;
    }
    // The whole level in the order of the list of all objects, as the database's own scan, without looking up each
    // object's type in the list.
    for (DatabaseObject* object : *database.findObjects_fast())
        if ((GridBucket::maskOf(object->getObjectTypeNumber()) & mTypeMask) != 0)
            gFound.push_back(object);
}

S32 ObjectSearch::returnObjects(lua_State* L, const GridDatabase::ObjectList& objects)
{
    if (lua_istable(L, TableIndex)) {
        // Drops whatever lies above the script's table. In both branches the table ends up alone
        // at index 1, where the loop fills it and from where it is returned.
        lua_settop(L, TableIndex);
    } else {
        Qor::logMessage(Qor::LogWarning, "Finding objects will be far more efficient if your script provides a table "
                                         "-- see scripting docs for details!");
        lua_settop(L, 0);
        lua_createtable(L, objects.size(), 0);
    }

    for (S32 i = 0; i < objects.size(); ++i) {
        pushObject(L, objects[i]);
        lua_rawseti(L, TableIndex, i + 1);
    }
    return 1;
}

}  // namespace Vorn
