#pragma once

#include "vorn/game/world/polygon_object.h"

#include <algorithm>

namespace Vorn {

class GridDatabase;

/// An area that movers notice but never bounce off. A plain zone is invisible and exists for scripts, on the
/// server only.
class Zone : public PolygonObject
{
public:
    QOR_DECLARE_CLASS(Zone);

    /// Every ship looks in every tick for the zones that it is in, and sweeps against those that notice it, so a
    /// ship's tick pays for the corners of all the zones piled where it flies. A server's zones of every kind may
    /// have this many in all, whoever makes them: a level beyond is refused, and a script's zone beyond is not added.
    static constexpr S64 MaxCornersInGame = 20'000;
    /// Each zone costs a ship a search, a test and a sweep of its own besides those of its corners, so it counts as
    /// this many corners at least: thousands of triangles cost more than a few hundred zones of as many corners.
    static constexpr S64 LeastCornersCounted = 16;

    Zone();
    Zone* clone() const override;

    /// What a zone of that many corners counts for.
    static S64 countedCorners(S64 corners) { return std::max(corners, LeastCornersCounted); }
    /// The corners of the zones of every kind in that database, each zone counted for at least the least.
    static S64 countCorners(const GridDatabase& database);
    /// Empty when zones that count for `added` more corners fit into the game of that database; else why not.
    static std::string findCornerExcess(const GridDatabase& database, S64 added);

    bool containsPoint(const Point& point) const;
    /// A zone in play is not given more corners than the game's zones may have.
    void setGeomFromLua(lua_State* L, S32 index) override;
    const Vector<Point>* getCollisionPoly() const override { return getOutline(); }
    /// A zone acts only when something meets it. One with an idle of its own says when it rests.
    bool isAtRest() const override { return true; }

    bool hasTeam() const override { return false; }
    bool canBeHostile() const override { return false; }
    bool canBeNeutral() const override { return false; }

    /// Reads the polygon, passing over words that start with a letter.
    bool processArguments(S32 argc, const char** argv, Game* game) override;
    std::string toLevelCode() const override;

    S32 getRenderSortValue() const override { return -1; }
    void renderEditor(F32 currentScale, bool snappingToWallCorners) override;
    void renderDock() override;

    const char* getOnScreenName() const override { return "Zone"; }
    const char* getOnDockName() const override { return "Zone"; }
    const char* getPrettyNamePlural() const override { return "Zones"; }
    const char* getEditorHelpString() const override;

protected:
    /// The numbers of a level line that count: the largest polygon, and one number before it.
    static constexpr S32 MaxLevelNumbers = Geometry::MaxVerts * 2 + 1;
};

/// A zone that clients see: the base of the goal, loadout, Nexus and slip zones.
class GameZone : public Zone
{
public:
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;
};

}  // namespace Vorn
