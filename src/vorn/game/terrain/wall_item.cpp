/*
 * Holds a wall's centre line and width, and turns them into editor segments, level code and the
 * record from which a game gets its barriers. A change of points or width goes through
 * onPointsChanged, which refreshes the derived end points and then the segments. Once the wall has
 * been added to a game, scripts that are not plugins may no longer move it.
 */
#include "vorn/game/terrain/wall_item.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/terrain/editable_wall.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/media/art/editor_art.h"

namespace Vorn {
namespace {

/// The keyword, the width and two points.
constexpr S32 MinWords = 6;
constexpr S32 FirstCoordinateWord = 2;

}  // namespace

WallItem::WallItem()
{
    setObjectTypeNumber(WallItemTypeNumber);
    setNewGeometry(GeomPolyLine);
}

WallItem* WallItem::clone() const
{
    return new WallItem(*this);
}

void WallItem::setWidth(S32 width)
{
    mWidth = std::clamp(width, MinWidth, MaxWidth);
}

void WallItem::changeWidth(S32 step)
{
    // Also keeps the remainder below from dividing by zero.
    if (step == 0)
        return;

    const S32 excess = mWidth % std::abs(step);
    // From 53, a step of 10 gives 60 and a step of -10 gives 50; from 50, -10 gives 40. setWidth
    // then holds the result within the limits.
    setWidth(mWidth - excess + (step > 0 || excess == 0 ? step : 0));
    onPointsChanged();
}

void WallItem::computeExtendedEndPoints()
{
    computeWallSegmentEnds(*getOutline(), static_cast<F32>(mWidth), mExtendedEndPoints);
}

void WallItem::onPointsChanged()
{
    // The order matters: the end points must be current before the segments are updated, and
    // calcExtents merely returns the extent that the segments have set.
    computeExtendedEndPoints();
    updateWallSegments(*this);
    onGeomChanged();
    CentroidObject::onPointsChanged();
}

void WallItem::addToGame(Game* game, GridDatabase* database)
{
    CentroidObject::addToGame(game, database);
    recordWall(game, WallRec(*this));
}

void WallItem::onAddedToGame(Game* game)
{
    CentroidObject::onAddedToGame(game);
    mAlreadyAdded = true;
}

bool WallItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < MinWords)
        return false;

    // Word 0 is the keyword, so "BarrierMaker 50 0 0 400 0" is the shortest line accepted. A width
    // of 0 becomes 1.
    setWidth(stringToInt(argv[1]));
    readGeom(argc, argv, FirstCoordinateWord, game->getLegacyGridSize());
    return true;
}

std::string WallItem::toLevelCode() const
{
    return appendId("BarrierMaker") + " " + intToString(mWidth) + " " + geomToLevelCode();
}

void WallItem::checkScriptMayModify(lua_State* L) const
{
    if (mAlreadyAdded)
        refuseUnlessPlugin(L, "wall");
}

void WallItem::setPosFromLua(lua_State* L, S32 index)
{
    // Checked before the base class can change anything, as in setGeomFromLua.
    checkScriptMayModify(L);
    CentroidObject::setPosFromLua(L, index);
}

void WallItem::setGeomFromLua(lua_State* L, S32 index)
{
    checkScriptMayModify(L);
    CentroidObject::setGeomFromLua(L, index);
}

void WallItem::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    const Color* color = isSelected() || isHighlighted() ? nullptr : &Colors::Gray50;
    renderWallItemEditor(*this, getEditorHighlight(), *getOutline(), color, currentScale, snappingToWallCorners);
}

F32 WallItem::getEditorRadius(F32) const
{
    return WallEditorRadius;
}

void WallItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Width");
    values.push_back(intToString(mWidth));
}

}  // namespace Vorn
