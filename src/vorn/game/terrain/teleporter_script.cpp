/*
 * Lets Lua scripts create, read and change teleporters. The free functions turn Lua arguments into
 * calls on the teleporter and push the results back, and the table at the end binds them to their
 * script names. Changes of geometry or position go on to member functions, which check the new
 * entrance before they move anything. Scripts number destinations from 1, while the teleporter
 * counts them from 0.
 */
#include "vorn/game/terrain/teleporter.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/game/world/object_binding.h"

namespace Vorn {
namespace {

using namespace LuaBase;
using enum LuaArgType;

/// A script gives a teleporter no more destinations than a shape has vertices. Each that it adds costs memory outside
/// the script's limits, and what its clients are sent of them is bounded by `TeleporterFlows`.
static_assert(Teleporter::MaxDests >= MaxScriptVertices - 1, "a shape of a teleporter is its entrance and its exits");

S32 addDest(Teleporter& teleporter, lua_State* L)
{
    const Point destination = getFinitePoint(L, 1);
    // Tested before adding, so a full list is left as it was and the script gets an error.
    if (teleporter.getDestCount() >= Teleporter::MaxDests)
        throw LuaException(formatString("A teleporter may have at most %d destinations", Teleporter::MaxDests));
    teleporter.addDest(destination);
    return 0;
}

S32 delDest(Teleporter& teleporter, lua_State* L)
{
    // The script's 3 becomes index 2. With no destinations the range runs from 1 to 0, which no
    // number satisfies.
    teleporter.delDest(getIntInRange(L, 1, "Teleporter:delDest()", 1, teleporter.getDestCount()) - 1);
    return 0;
}

S32 clearDests(Teleporter& teleporter, lua_State*)
{
    teleporter.clearDests();
    return 0;
}

S32 getDest(Teleporter& teleporter, lua_State* L)
{
    const S32 number = getInt(L, 1);
    // The message gives the index counted from 0, so a request for 5 is reported as 4. The
    // subtraction is done in 64 bits because the lowest S32 would overflow.
    if (number < 1 || number > teleporter.getDestCount())
        throw LuaException("Index out of range (requested " + intToString(S64(number) - 1) + ")");
    return returnPoint(L, teleporter.getDest(number - 1));
}

S32 getDestCount(Teleporter& teleporter, lua_State* L)
{
    return returnInt(L, teleporter.getDestCount());
}

S32 setGeom(Teleporter& teleporter, lua_State* L)
{
    teleporter.setGeomFromLua(L, 1);
    return 0;
}

S32 getGeom(Teleporter& teleporter, lua_State* L)
{
    // The entrance comes first and the exits follow, the same order in which setGeomFromLua takes
    // them.
    Vector<Point> points{teleporter.getPos()};
    points.append(teleporter.getDestList());
    return returnPoints(L, points);
}

S32 getEngineered(Teleporter& teleporter, lua_State* L)
{
    return returnBool(L, teleporter.isEngineered());
}

S32 setEngineered(Teleporter& teleporter, lua_State* L)
{
    // The answer is read back from the teleporter afterwards, so the script receives the state now
    // in force.
    teleporter.setEngineeredFromScript(getBool(L, 1));
    return getEngineered(teleporter, L);
}

const BoundClass<Teleporter, QbObject> teleporterClass("Teleporter", {createWithShape<Teleporter>, {{}, {PT}, {PTS2}}},
                                                       {
                                                           {"addDest", addDest, {{PT}}},
                                                           {"delDest", delDest, {{INT}}},
                                                           {"clearDests", clearDests},
                                                           {"getDest", getDest, {{INT}}},
                                                           {"getDestCount", getDestCount},
                                                           {"setGeom", setGeom, {{PT}, {PTS2}}},
                                                           {"getGeom", getGeom},
                                                           {"getEngineered", getEngineered},
                                                           {"setEngineered", setEngineered, {{BOOL}}},
                                                       });

}  // namespace

void Teleporter::setGeomFromLua(lua_State* L, S32 index)
{
    const Vector<Point> points = getFinitePoints(L, index);
    if (points.empty())
        return;

    // The check applies when the entrance moves, and comes before the first change, so an
    // exception here leaves the old geometry whole.
    if (points[0] != getPos())
        refuseCrowding("setGeom", points[0]);
    setVert(points[0], 0);
    // A single point puts both ends of the line on the entrance.
    if (points.size() == 1) {
        setVert(points[0], 1);
    } else {
        // The exits are replaced, not extended: points a, b and c give entrance a with exits b and
        // c. The loop has no limit of its own and relies on the assertion above about MaxDests.
        clearDests();
        for (S32 i = 1; i < points.size(); ++i)
            addDest(points[i]);
    }

    computeExtent();
    setMaskBits(GeomMask);
    // Comes last, so that doTeleport works with the new entrance and exits.
    if (isReady())
        doTeleport();
}

void Teleporter::setPosFromLua(lua_State* L, S32 index)
{
    const Point entrance = getFinitePoint(L, index);
    // Unlike setGeomFromLua, this checks the entrance even when it stays where it is.
    refuseCrowding("setPos", entrance);
    setPos(entrance);
}

void Teleporter::setEngineeredFromScript(bool engineered)
{
    setEngineered(engineered);
    setMaskBits(InitMask);
}

}  // namespace Vorn
