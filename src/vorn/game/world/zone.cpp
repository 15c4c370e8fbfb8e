/*
 * Holds the shape, corner budget and network form of zones. A level line becomes an outline
 * through `processArguments`, and the same outline serves as collision polygon, drawing and level
 * code. The budget is recounted from the database whenever it is asked for, so no running total
 * has to be kept in step with zones that come and go.
 */
#include "vorn/game/world/zone.h"

#include "qor/stream/bit_stream.h"
#include "vorn/core/geometry/intersections.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/game/world/level_words.h"
#include "vorn/media/art/zone_art.h"

namespace Vorn {
namespace {

// Three points of two numbers each, the smallest polygon; a line with five numbers is refused.
constexpr S32 MinCoordinates = 6;

}  // namespace

VORN_IMPLEMENT_LEVEL_OBJECT(Zone);

Zone::Zone()
{
    setObjectTypeNumber(ZoneTypeNumber);
}

Zone* Zone::clone() const
{
    return new Zone(*this);
}

S64 Zone::countCorners(const GridDatabase& database)
{
    GridDatabase::ObjectList zones;
    database.findObjects(isZoneType, zones);
    S64 corners = 0;
    // Zones of 4, 16 and 40 corners count as 16 + 16 + 40 = 72.
    for (const DatabaseObject* zone : zones)
        corners += countedCorners(static_cast<const Zone*>(zone)->getOutline()->size());
    return corners;
}

std::string Zone::findCornerExcess(const GridDatabase& database, S64 added)
{
    // A change that lowers the count passes even where the total is above the limit. Otherwise the
    // limit itself still fits: at 19,990, ten more pass and eleven do not.
    if (added < 0 || countCorners(database) + added <= MaxCornersInGame)
        return {};
    return formatString("The zones would have more than %lld corners in all", static_cast<long long>(MaxCornersInGame));
}

bool Zone::containsPoint(const Point& point) const
{
    return polygonContainsPoint(*getCollisionPoly(), point);
}

bool Zone::processArguments(S32 argc, const char** argv, Game* game)
{
    LevelWords words(argc, argv, MaxLevelNumbers);
    if (words.numbers.size() < MinCoordinates)
        return false;

    readGeom(words.numbers.size(), words.numbers.data(), 0, game->getLegacyGridSize());
    // Refuses an outline whose points all coincide, or whose extent is not finite.
    const Point size = calcExtents().getExtents();
    if (size == Point() || !size.isFinite())
        return false;

    updateExtentInDatabase();
    return true;
}

std::string Zone::toLevelCode() const
{
    return appendId("Zone") + " " + geomToLevelCode();
}

void Zone::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    // The qualified name bypasses virtual dispatch, so a derived zone's own `renderDock` is not
    // called here.
    Zone::renderDock();
    PolygonObject::renderEditor(currentScale, snappingToWallCorners);
}

void Zone::renderDock()
{
    renderZone(Colors::White, *getOutline(), *getFill());
}

const char* Zone::getEditorHelpString() const
{
    return "Generic area, does not appear in-game, possibly useful to scripts.";
}

// `unpackUpdate` must read the flags in this order. No bit tells whether the team flag is present,
// so `hasTeam` has to answer alike on both sides.
U32 GameZone::packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream)
{
    if (stream->writeFlag(updateMask & GeomMask))
        packGeom(connection, stream);
    if (hasTeam() && stream->writeFlag(updateMask & TeamMask))
        packTeam(stream);
    return 0;
}

void GameZone::unpackUpdate(GhostConnection* connection, BitStream* stream)
{
    // A zone is its outline, so a zone whose first update has none is refused with the packet.
    if (stream->readFlag())
        unpackGeom(connection, stream);
    else if (isInitialUpdate())
        return stream->setError();
    if (hasTeam() && stream->readFlag())
        unpackTeam(stream);
}

}  // namespace Vorn
