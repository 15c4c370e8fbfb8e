// What scripts can do with the base classes between `QbObject` and the things that levels hold.

#include "vorn/core/lua/lua_binding.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/ship/ship.h"
#include "vorn/game/world/mountable_item.h"
#include "vorn/game/world/object_binding.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

S32 containsPoint(Zone& zone, lua_State* L)
{
    return returnBool(L, zone.containsPoint(getPointOrXY(L, 1)));
}

S32 getRad(Item& item, lua_State* L)
{
    return returnFloat(L, item.getRadius());
}

/// The answers of an item that is neither a flag nor carried.
S32 answerNil(Item&, lua_State* L)
{
    return returnNil(L);
}

S32 answerFalse(Item&, lua_State* L)
{
    return returnBool(L, false);
}

S32 getVel(MoveObject& object, lua_State* L)
{
    return returnPoint(L, object.getActualVel());
}

S32 setVel(MoveObject& object, lua_State* L)
{
    object.setActualVel(getFinitePoint(L, 1));
    return 0;
}

S32 getShip(MountableItem& item, lua_State* L)
{
    return returnObject<QbObject>(L, item.getMount());
}

S32 isOnShip(MountableItem& item, lua_State* L)
{
    return returnBool(L, item.isMounted());
}

// Reads nothing from the Lua stack: whatever arguments a script passes, the object starts with the
// same fixed values.
std::unique_ptr<MoveObject> createMoveObject(lua_State*)
{
    return std::make_unique<MoveObject>(Point(), 1, 1);
}

std::unique_ptr<MountableItem> createMountableItem(lua_State*)
{
    return std::make_unique<MountableItem>(Point(), false, 1, 1);
}

}  // namespace

// The limit is checked only for a zone that is in a database and whose game is a server; elsewhere
// the outline goes straight to the base class.
void Zone::setGeomFromLua(lua_State* L, S32 index)
{
    const GridDatabase* database = getDatabase();
    if (database && getGame() && getGame()->isServer()) {
        // Only the difference counts, because the zone's present corners are already in the
        // database's total. Going from 20 corners to 50 adds 34 - 4 = 30, while going from 4 to 10
        // adds nothing, since both count as 16.
        const S64 growth = countedCorners(getFinitePoints(L, index).size()) - countedCorners(getOutline()->size());
        // Thrown before the base class touches the geometry, so a refused call leaves the zone
        // with its old outline.
        if (const std::string excess = findCornerExcess(*database, growth); !excess.empty())
            throw LuaException("setGeom: " + excess);
    }
    PolygonObject::setGeomFromLua(L, index);
}

namespace {

const BoundClass<Zone, QbObject> zoneClass("Zone", {createWithShape<Zone>, {{}, {PTS3}}},
                                           {{"containsPoint", containsPoint, {{PT}}}});

// Scripts cannot construct a plain `Item`. It still answers the questions about ships and capture
// zones, with nil or false, so a script can put them to an item without knowing its kind.
const BoundClass<Item, QbObject> itemClass("Item", refuseConstruction(NotInstantiableError),
                                           {
                                               {"getRad", getRad},
                                               {"isInCaptureZone", answerFalse},
                                               {"getCaptureZone", answerNil},
                                               {"getShip", answerNil},
                                           });

const BoundClass<MoveObject, Item> moveObjectClass("MoveObject", {createMoveObject, {{ANY}}},
                                                   {{"getVel", getVel}, {"setVel", setVel, {{PT}}}});

// Binds `getShip` under the name that `Item` answers with nil. Objects at this level are
// initialised from top to bottom, so the parent classes above are bound first.
const BoundClass<MountableItem, MoveObject> mountableItemClass("MountableItem", {createMountableItem, {{ANY}}},
                                                               {{"getShip", getShip}, {"isOnShip", isOnShip}});

}  // namespace
}  // namespace Vorn
