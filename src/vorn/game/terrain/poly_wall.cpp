/*
 * Turns a polygon from a level, a script or the editor into a wall of the game. While it is
 * edited, each change of its points renews the wall segments. On entering a game it is copied into
 * a `WallRec`, from which the barrier is built, and from then on scripts are held back from
 * changing it.
 */
#include "vorn/game/terrain/poly_wall.h"

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/editable_wall.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

/// The keyword and three points.
constexpr S32 MinWords = 7;
constexpr Color DockFillColor(0.5f, 0.5f, 1);

}  // namespace

// Never ghosted, but it has a place among the classes by which ghosts are numbered.
QOR_IMPLEMENT_CLASS(PolyWall, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

PolyWall::PolyWall()
{
    setObjectTypeNumber(PolyWallTypeNumber);
}

PolyWall* PolyWall::clone() const
{
    return new PolyWall(*this);
}

void PolyWall::onPointsChanged()
{
    // Without this the segments would keep the shape from before the edit.
    updateWallSegments(*this);
    PolygonObject::onPointsChanged();
}

void PolyWall::addToGame(Game* game, GridDatabase* database)
{
    PolygonObject::addToGame(game, database);
    // The record takes the points as they are now, so the polygon must be complete before it is
    // added.
    recordWall(game, WallRec(*this));
}

void PolyWall::onAddedToGame(Game* game)
{
    PolygonObject::onAddedToGame(game);
    // From here on `checkScriptMayModify` refuses scripts other than editor plugins.
    mAlreadyAdded = true;
}

bool PolyWall::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < MinWords)
        return false;

    // The old keyword is followed by a width, which means nothing.
    const bool hasWidth = stringsEqualNoCase(argv[0], "BarrierMakerS");
    if (hasWidth)
        Qor::logMessage(Qor::LogLevelError, "BarrierMakerS has been deprecated.  Please use PolyWall instead.");

    // In "PolyWall 0 0 10 0 10 10" the points start at index 1. In "BarrierMakerS 50 0 0 10 0 10
    // 10" they start at 2, past the width.
    readGeom(argc, argv, hasWidth ? 2 : 1, game->getLegacyGridSize());
    return true;
}

std::string PolyWall::toLevelCode() const
{
    // A wall read from the old keyword is written under the class name and without its width, so
    // saving a level converts it.
    return appendId(getClassName()) + " " + geomToLevelCode();
}

void PolyWall::checkScriptMayModify(lua_State* L) const
{
    if (mAlreadyAdded)
        refuseUnlessPlugin(L, "PolyWall");
}

void PolyWall::setPosFromLua(lua_State* L, S32 index)
{
    // Must come first: it refuses by throwing, which leaves the wall as it was.
    checkScriptMayModify(L);
    PolygonObject::setPosFromLua(L, index);
}

void PolyWall::setGeomFromLua(lua_State* L, S32 index)
{
    checkScriptMayModify(L);
    PolygonObject::setGeomFromLua(L, index);
}

void PolyWall::renderDock()
{
    renderPolygonFill(*getFill(), &DockFillColor);
    renderPolygonOutline(*getOutline(), getGame()->getSettings()->getWallOutlineColor());
}

F32 PolyWall::getEditorRadius(F32) const
{
    return WallEditorRadius;
}

const char* PolyWall::getEditorHelpString() const
{
    return "Polygonal wall item lets you be creative with your wall design.";
}

}  // namespace Vorn
