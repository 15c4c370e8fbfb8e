/*
 * Reads, writes, sends and draws a line of points that belongs to a team. Team and global flag
 * travel in ordinary updates, the points in the `s2cSetGeom` call. Changes by script pass through
 * `sendPoints` to the flows, and the server's `idle` sends what these still hold back. Whatever
 * gives the flows work must also wake the line, since `isAtRest` depends on them.
 */
#include "vorn/game/terrain/line_item.h"

#include "qor/rpc/rpc_implement.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/terrain/team_visibility.h"
#include "vorn/media/art/editor_art.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

/// The team, the width and two points.
constexpr S32 MinWords = 6;
constexpr S32 WordAfterWidth = 2;
constexpr std::string_view GlobalKeyword = "Global";

}  // namespace

QOR_IMPLEMENT_CLASS(LineItem, Qor::NetClassGroupGameMask, Qor::NetClassTypeObject, 0);

LineItem::LineItem()
{
    setObjectTypeNumber(LineTypeNumber);
    setNetFlags(Ghostable);
    setNewGeometry(GeomPolyLine);
}

LineItem* LineItem::clone() const
{
    return new LineItem(*this);
}

void LineItem::setWidth(S32 width, S32 min, S32 max)
{
    // With the default bounds, 0 becomes 1 and 300 becomes 255.
    mWidth = width < min ? min : std::min(width, max);
}

void LineItem::setGlobal(bool global)
{
    mGlobal = global;
    // The mask serves just to cause an update; `packUpdate` ignores its value and writes team and
    // flag each time.
    setMaskBits(GlobalMask);
}

void LineItem::onAddedToGame(Game* game)
{
    CentroidObject::onAddedToGame(game);
    // Each client gets the line wherever its ship is. Whether it is drawn there is settled by
    // `isVisible`.
    if (!isGhost())
        setScopeAlways();
}

bool LineItem::processArguments(S32 argc, const char** argv, Game* game)
{
    if (argc < MinWords)
        return false;

    setTeam(stringToInt(argv[0]));
    setWidth(stringToInt(argv[1]));
    // The match is case-sensitive. In "1 2 Global 0 0 10 0" the points start at index 3; without
    // the keyword they start at 2, and the line is not global, although a newly made one is.
    mGlobal = argv[WordAfterWidth] == GlobalKeyword;
    readGeom(argc, argv, mGlobal ? WordAfterWidth + 1 : WordAfterWidth, game->getLegacyGridSize());
    return true;
}

std::string LineItem::toLevelCode() const
{
    std::string line = appendId(getClassName()) + " " + intToString(getTeam()) + " " + intToString(mWidth);
    if (mGlobal)
        line += " " + std::string(GlobalKeyword);
    return line + " " + geomToLevelCode();
}

void LineItem::setPosFromLua(lua_State* L, S32 index)
{
    CentroidObject::setPosFromLua(L, index);
    // Comes after the base class has moved the line, because the call is built from the current
    // outline.
    sendPoints();
}

void LineItem::setGeomFromLua(lua_State* L, S32 index)
{
    CentroidObject::setGeomFromLua(L, index);
    sendPoints();
}

void LineItem::sendPoints()
{
    // A script may shape a line before adding it to a game. Nothing is sent then; clients get the
    // points when their ghost becomes available.
    if (getGame() && getGame()->isServer()) {
        mFlows.change(*this, [this] { return makePointsCall(); });
        wake();
    }
}

RefPtr<Qor::NetEvent> LineItem::makePointsCall()
{
    Vector<Point> points = *getOutline();
    // Cuts the copy to what one call can carry. The server's line keeps all its points, and
    // clients miss those at the end.
    points.resize(std::min(points.size(), Qor::MaxVectorCount));
    return s2cSetGeom_construct(points);
}

void LineItem::idle(IdleCallPath path)
{
    CentroidObject::idle(path);
    // Changes made while a client's earlier call was still on its way are sent from here.
    if (path == IdleCallPath::ServerMainLoop && mFlows.hasWork())
        mFlows.send(*this, [this] { return makePointsCall(); });
}

void LineItem::onGhostAddBeforeUpdate(GhostConnection* connection)
{
    CentroidObject::onGhostAddBeforeUpdate(connection);
    updateExtentInDatabase();
}

void LineItem::onGhostAvailable(GhostConnection* connection)
{
    // The update brought no points, so each new ghost is started off with the present ones.
    mFlows.start(*connection, makePointsCall());
    wake();
}

U32 LineItem::packUpdate(GhostConnection*, U32, BitStream* stream)
{
    packTeam(stream);
    stream->writeFlag(mGlobal);
    return 0;
}

void LineItem::unpackUpdate(GhostConnection*, BitStream* stream)
{
    unpackTeam(stream);
    mGlobal = stream->readFlag();
}

QOR_IMPLEMENT_RPC(LineItem, s2cSetGeom, (const Vector<Point>& points), (points), BigData, RPCToGhost)
{
    // One infinite or NaN coordinate discards the whole call, and the ghost keeps the points it
    // had. Such a value would otherwise reach the extent in the database.
    if (!std::ranges::all_of(points, &Point::isFinite))
        return;
    setGeom(points);
    updateExtentInDatabase();
}

bool LineItem::isVisible() const
{
    return mGlobal || isMeantForLocalPlayer(*this);
}

void LineItem::render()
{
    const Color color = getColor();
    if (isVisible())
        renderLineItem(*getOutline(), &color);
}

void LineItem::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    const Color color = getEditorRenderColor();
    renderLineItem(*getOutline(), isSelected() || isHighlighted() ? nullptr : &color);
    renderObjectVertices(*this, getEditorHighlight(), snappingToWallCorners, currentScale);
}

const char* LineItem::getEditorHelpString() const
{
    return "Draws a line on the map.  Visible only to team, or to all if neutral.";
}

void LineItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Global");
    values.push_back(mGlobal ? "Yes" : "No");
}

}  // namespace Vorn
