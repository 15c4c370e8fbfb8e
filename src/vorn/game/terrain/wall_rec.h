#pragma once

#include "vorn/core/base/types.h"

#include <memory>
#include <utility>

namespace Vorn {

class Barrier;
class Game;
class PolyWall;
class WallItem;

/// One wall of a level, in the form in which the server sends it. Server and clients build the same barriers from it.
struct WallRec
{
    WallRec(F32 wallWidth, bool isSolid, Vector<F32> points)
        : coordinates(std::move(points)), width(wallWidth), solid(isSolid)
    {}
    explicit WallRec(const WallItem& wall);
    explicit WallRec(const PolyWall& wall);

    bool operator==(const WallRec&) const = default;

    using Barriers = std::vector<std::unique_ptr<Barrier>>;

    /// The wall's barriers, in no game yet. A record that describes no wall, or a solid wall of more corners than
    /// `WallLimits` allows, makes none.
    Barriers makeBarriers() const;
    /// Adds the wall's barriers to the game.
    void constructBarriers(Game* game) const;
    static void addBarriers(Game* game, Barriers barriers);
    /// The corners that its barriers will have.
    S64 countCorners() const;

    Vector<F32> coordinates;  ///< x, y, x, y, ...
    F32 width;
    bool solid;  ///< The points are a polygon, and not a centre line.
};

}  // namespace Vorn
