#pragma once

#include "vorn/game/world/polygon_object.h"

namespace Vorn {

/// An area that movers notice but never bounce off. A plain zone is invisible and exists for scripts, on the
/// server only.
class Zone : public PolygonObject
{
public:
    QOR_DECLARE_CLASS(Zone);

    Zone();
    Zone* clone() const override;

    bool containsPoint(const Point& point) const;
    const Vector<Point>* getCollisionPoly() const override { return getOutline(); }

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
