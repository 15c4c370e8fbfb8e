/*
 * Exposes level objects to scripts. The class table maps Lua names to small functions, which pass
 * the work to virtual methods so that a subclass can change how it is placed, shaped or removed.
 * The setters check their coordinates before they touch the object, then report the change so that
 * dependent state follows. Removal takes a different path on a server, where the object must
 * outlive the call.
 */
#include "vorn/game/world/qb_object.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {

using namespace LuaBase;

namespace {

using enum LuaArgType;

constexpr const char* NotFiniteError = "A point must have finite coordinates";

/// An old name, which says what replaces it and then calls that method of the object's own class. The warning has a
/// format of its own, so that the log bounds and names it apart from other messages.
auto deprecated(const char* name, const char* replacement, const char* hint = "")
{
    // The lambda keeps the bare pointers, so the names must outlive the binding, as string
    // literals do.
    return [=](QbObject& object, lua_State* L) {
        Qor::logMessage(Qor::LuaBotMessage,
                        "'%s()' is deprecated and will be removed in the future.  Use '%s()',%s instead", name,
                        replacement, hint);

        // Rearranges the stack for a method call. With one argument x it goes from [x] to [object,
        // x], then to [object, x, method] and [method, object, x], and the call takes the two
        // values above the method.
        bindPush<QbObject>(L, &object);
        lua_insert(L, 1);
        lua_getfield(L, 1, replacement);
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
        // The call has replaced everything on the stack with its results, so the height is their
        // number.
        return lua_gettop(L);
    };
}

S32 getObjType(QbObject& object, lua_State* L)
{
    return returnInt(L, object.getObjectTypeNumber());
}

S32 getId(QbObject& object, lua_State* L)
{
    return returnInt(L, object.getId());
}

S32 setId(QbObject& object, lua_State* L)
{
    // Scripts may give an id of zero, which the flag permits.
    object.setUserAssignedId(getInt(L, 1), true);
    return 0;
}

S32 getPos(QbObject& object, lua_State* L)
{
    return returnPoint(L, object.getScriptPos());
}

S32 setPos(QbObject& object, lua_State* L)
{
    object.setPosFromLua(L, 1);
    return 0;
}

S32 getTeam(QbObject& object, lua_State* L)
{
    return returnTeamIndex(L, object.getTeam());
}

S32 setTeam(QbObject& object, lua_State* L)
{
    object.setTeamFromLua(L, 1);
    return 0;
}

S32 removeFromGame(QbObject& object, lua_State*)
{
    object.removeForScript();
    return 0;
}

S32 getGeom(QbObject& object, lua_State* L)
{
    // A point object returns one point, any other its list of vertices. The outline is
    // dereferenced unchecked, so a subclass with another geometry must have one.
    if (object.getGeomType() == GeomPoint)
        return returnPoint(L, object.getPos());
    return returnPoints(L, *object.getOutline());
}

S32 setGeom(QbObject& object, lua_State* L)
{
    object.setGeomFromLua(L, 1);
    return 0;
}

S32 refuseClone(QbObject&, lua_State*)
{
    throw LuaException("Not yet implemented!!!");
}

S32 isSelected(QbObject& object, lua_State* L)
{
    return returnBool(L, object.isSelected());
}

S32 setSelected(QbObject& object, lua_State* L)
{
    object.setSelected(getBool(L, 1));
    return 0;
}

S32 getOwner(QbObject& object, lua_State* L)
{
    return object.getOwner() ? returnObject(L, object.getOwner()->getPlayerInfo()) : returnNil(L);
}

S32 setOwner(QbObject& object, lua_State* L)
{
    // The game is what turns a name into a client, so an object without one only logs a message. A
    // name that matches no client leaves the owner as it was.
    if (!object.getGame())
        Qor::logMessage(Qor::LuaBotMessage, "You cannot call setOwner() on an object before it is added to the game.");
    else if (ClientInfo* owner = object.getGame()->findClientInfo(getString(L, 1)))
        object.setOwner(owner);
    return 0;
}

// The braces after a function list the argument forms it accepts: `setGeom` takes either a point
// or a geometry. Each old name carries the same forms as its replacement, because its arguments
// are passed on as they are.
const BoundClass<QbObject>
    qbObjectClass("QbObject", refuseConstruction(NotInstantiableError),
                  {
                      {"getClassId", deprecated("getClassId", "getObjType")},
                      {"getObjType", getObjType},
                      {"getId", getId},
                      {"setId", setId, {{INT}}},
                      {"getLoc", deprecated("getLoc", "getPos")},
                      {"setLoc", deprecated("setLoc", "setPos"), {{PT}}},
                      {"getPos", getPos},
                      {"setPos", setPos, {{PT}}},
                      {"getTeamIndx", deprecated("getTeamIndx", "getTeamIndex", " with an 'e',")},
                      {"getTeamIndex", getTeam},
                      {"setTeam", setTeam, {{TEAM_INDX}}},
                      {"removeFromGame", removeFromGame},
                      {"setGeom", setGeom, {{PT}, {GEOM}}},
                      {"getGeom", getGeom},
                      {"clone", refuseClone},
                      {"isSelected", isSelected},
                      {"setSelected", setSelected, {{BOOL}}},
                      {"getOwner", getOwner},
                      {"setOwner", setOwner, {{STR}}},
                  });

}  // namespace

Point getFinitePoint(lua_State* L, S32 index)
{
    // Throws before the caller has changed anything, so a bad coordinate leaves the object where
    // it was.
    const Point point = getPointOrXY(L, index);
    if (!point.isFinite())
        throw LuaException(NotFiniteError);
    return point;
}

Vector<Point> getFinitePoints(lua_State* L, S32 index)
{
    Vector<Point> points = getPointsOrXYs(L, index);
    if (points.size() > MaxScriptVertices)
        throw LuaException(formatString("A shape may have at most %d vertices", MaxScriptVertices));
    if (!std::ranges::all_of(points, &Point::isFinite))
        throw LuaException(NotFiniteError);
    return points;
}

void QbObject::setTeamFromLua(lua_State* L, S32 index)
{
    setTeam(getTeamIndex(L, index));
}

void QbObject::setPosFromLua(lua_State* L, S32 index)
{
    setPos(getFinitePoint(L, index));
}

void QbObject::setGeomFromLua(lua_State* L, S32 index)
{
    const Vector<Point> points = getFinitePoints(L, index);
    // An empty list is ignored without an error. The code below relies on at least one point.
    if (points.empty())
        return;

    // Setting the same shape again skips the change callbacks. For a point object only the first
    // point is compared.
    const bool unchanged = getGeomType() == GeomPoint ? points[0] == getPos() : points == *getOutline();
    if (unchanged)
        return;

    // Clients hear of a mover's new place only when it is moved as such.
    if (isMoveObject())
        setPos(points[0]);

    // The callbacks come last because they must see the new geometry.
    setGeom(points);
    onGeomChanged();
    onPointsChanged();
}

void QbObject::removeForScript()
{
    // An object that is in no database is left alone, which also covers a script that removes the
    // same object twice.
    if (!isInDatabase())
        return;

    // Without a server game the object is removed and deleted at once, so the caller must not use
    // it afterwards.
    if (!mGame || !mGame->isServer()) {
        removeFromGame(true);
        return;
    }

    // The script may be running inside this very object's code, or that of something it is colliding with.
    bindSetDefunct<QbObject>(*this);
    removeFromDatabase(false);
    deleteObject();
}

void CentroidObject::setPosFromLua(lua_State* L, S32 index)
{
    // Shifts the whole shape by the distance its centroid has to travel: from (10, 0) to (30, 5)
    // each vertex moves by (20, 5).
    offset(getFinitePoint(L, index) - getCentroid());
    onGeomChanged();
    onPointsChanged();
}

// Matches `setPosFromLua`, so a script that sets the position it has just read moves nothing.
Point CentroidObject::getScriptPos() const
{
    return getCentroid();
}

}  // namespace Vorn
