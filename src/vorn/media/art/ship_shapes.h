/// The hulls that a ship can have, in ship space: the centre at the origin and the nose toward +y.
#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"

#include <array>

namespace Vorn {

/// The directions of thrust, which index a ship's thrusts and its sets of flames.
enum ThrustDirection
{
    ThrustForward,
    ThrustBackward,
    ThrustLeft,
    ThrustRight,
    ThrustDirectionCount,
};

/// One tongue of flame: a line from `start` to `end` whose middle is pulled out by the thrust.
struct ShipFlameLine
{
    Color color;
    Point start;
    Point middle;
    Point end;
    /// How far the middle moves at full thrust.
    Point extension;
};

struct ShipShape
{
    static constexpr S32 Count = 3;

    Vector<Point> outline;
    /// Line strips in the team's colour.
    Vector<Vector<Point>> strips;
    /// Where exhaust sparks and engine trails may start.
    Vector<Point> trailPoints;
    /// Grey details, two points to a line.
    Vector<Point> lines;
    std::array<Vector<ShipFlameLine>, ThrustDirectionCount> flames;
};

/// 0 is the triangle, 1 the wide ship and 2 the square one. Any other index gives the triangle.
const ShipShape& getShipShape(S32 shapeIndex);

}  // namespace Vorn
