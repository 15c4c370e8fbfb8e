#pragma once

#include "vorn/core/base/types.h"

#include <utility>

namespace Vorn {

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

    /// Adds the wall's barriers to the game. A record that describes no wall adds none.
    void constructBarriers(Game* game) const;

    Vector<F32> coordinates;  ///< x, y, x, y, ...
    F32 width;
    bool solid;  ///< The points are a polygon, and not a centre line.
};

}  // namespace Vorn
