/*
 * Builds the three hulls in ship space and hands out shared constant copies of them. Each make
 * function fills in the lines by hand and adds engines through addNozzle, which turns a nozzle's
 * position and a list of tongues into flame lines for one direction of thrust. The flames' tips
 * are left at the nozzle, to be pulled out by the thrust when they are drawn.
 */
#include "vorn/media/art/ship_shapes.h"

#include <span>

namespace Vorn {

namespace {

/// One of the nested tongues of a nozzle's flame.
struct Tongue
{
    Color color;
    F32 halfWidth;
    F32 length;
};

// Tongues run from the widest to the narrowest. They are drawn in this order, so the inner colours
// end up on top.
constexpr Tongue MainEngine[] = {{Colors::Red, 8, 20}, {Colors::Orange50, 6, 15}, {Colors::Yellow, 4, 8}};
constexpr Tongue SideJet[] = {{Colors::Red, 5, 18.75f}, {Colors::Orange50, 3, 12.5f}, {Colors::Yellow, 1, 6.25f}};
constexpr Tongue RetroJet[] = {{Colors::Orange50, 2.5f, 15}, {Colors::Yellow, 1, 10}};

/// The way the flames point for each direction of thrust.
constexpr Point Exhaust[ThrustDirectionCount] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

void addNozzle(ShipShape& shape, ThrustDirection direction, const Point& pos, std::span<const Tongue> tongues)
{
    const Point out = Exhaust[direction];
    // A quarter turn from the exhaust, along the nozzle's mouth. For forward thrust `out` is (0,
    // -1) and `across` (-1, 0), so a half width of 8 at (0, -15) gives a line from (8, -15) to
    // (-8, -15) with an extension of (0, -20).
    const Point across(out.y, -out.x);

    for (const Tongue& tongue : tongues) {
        const Point half = across * tongue.halfWidth;
        shape.flames[direction].push_back({tongue.color, pos - half, pos, pos + half, out * tongue.length});
    }
}

/// A main engine at the stern, and a retro jet and a side jet on either side.
void addUsualEngines(ShipShape& shape, F32 stern, const Point& retroJet, const Point& sideJet)
{
    addNozzle(shape, ThrustForward, {0, stern}, MainEngine);
    addNozzle(shape, ThrustBackward, retroJet, RetroJet);
    addNozzle(shape, ThrustBackward, {-retroJet.x, retroJet.y}, RetroJet);
    // A side jet sits on the flank its exhaust leaves from: left thrust blows toward -x and pushes
    // the ship toward +x, which is its left with y pointing down.
    addNozzle(shape, ThrustLeft, {-sideJet.x, sideJet.y}, SideJet);
    addNozzle(shape, ThrustRight, sideJet, SideJet);
}

// clang-format off

ShipShape makeTriangleShip()
{
    ShipShape shape;
    shape.outline = {{-20, -15}, {0, 25}, {20, -15}};
    // Strips are not closed for the caller, so a closed one repeats its first point. The outline
    // is drawn as a loop and must not.
    shape.strips = {{{-12, -13}, {0, 22}, {12, -13}, {-12, -13}}};
    shape.trailPoints = shape.outline;
    shape.lines = {{-12.5, 0}, {-12.5, 10},  {-12.5, 10}, {-7.5, 10},  {7.5, 10}, {12.5, 10},  {12.5, 10}, {12.5, 0}};
    addUsualEngines(shape, -15, {10, 10}, {12.5, 5});
    return shape;
}

ShipShape makeWideShip()
{
    ShipShape shape;
    shape.outline = {
        {12.5, 0}, {5, 0}, {5, 15}, {6.25, 15}, {7.5, 18.75}, {2.5, 25}, {-2.5, 25}, {-7.5, 18.75}, {-6.25, 15},
        {-5, 15}, {-5, 0}, {-12.5, 0}, {-12.5, 16.25}, {-18.75, 16.25}, {-24.5, 0}, {-12.5, -21.25}, {12.5, -21.25},
        {24.5, 0}, {18.75, 16.25}, {12.5, 16.25}};
    shape.strips = {
        {{-5, -2.5}, {-15, -2.5}, {-16.25, 12.5}, {-21.25, 0}, {-11.25, -17.5}, {11.25, -17.5}, {21.25, 0},
         {16.25, 12.5}, {15, -2.5}, {5, -2.5}},
        {{-3.75, 16.25}, {-5, 18.75}, {-1.25, 22.5}, {1.25, 22.5}, {5, 18.75}, {3.75, 16.25}}};
    // Just the outer corners and the nose, without the points of the notches, so that no trail
    // starts inside the hull.
    shape.trailPoints = {
        {0, 25}, {-18.75, 16.25}, {-24.5, 0}, {-12.5, -21.25}, {12.5, -21.25}, {24.5, 0}, {18.75, 16.25}};
    addUsualEngines(shape, -21.25, {8.75, 0}, {21.5, 0});
    return shape;
}

ShipShape makeSquareShip()
{
    constexpr F32 Edge = 23.75;

    ShipShape shape;
    shape.outline = {{-Edge, -Edge}, {Edge, -Edge}, {Edge, Edge}, {-Edge, Edge}};
    shape.strips = {
        {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}},
        {{-8.75, 16.25}, {-16.25, 16.25}, {-16.25, 8.75}, {-8.75, 8.75}, {-8.75, 0}, {-16.25, 0}, {-16.25, -7.5},
         {-8.75, -7.5}, {-8.75, -16.25}, {-16.25, -16.25}},
        {{16.25, 16.25}, {8.75, 16.25}, {8.75, 7.5}, {16.25, 7.5}, {16.25, 0}, {8.75, 0}, {8.75, -8.75},
         {16.25, -8.75}, {16.25, -16.25}, {8.75, -16.25}}};
    shape.trailPoints = shape.outline;
    for (const ThrustDirection direction : {ThrustForward, ThrustBackward, ThrustLeft, ThrustRight})
        addNozzle(shape, direction, Exhaust[direction] * Edge, MainEngine);
    return shape;
}

// clang-format on

}  // namespace

const ShipShape& getShipShape(S32 shapeIndex)
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The order here is the meaning of the index.
    static const ShipShape shapes[ShipShape::Count] = {makeTriangleShip(), makeWideShip(), makeSquareShip()};
    return shapes[shapeIndex >= 0 && shapeIndex < ShipShape::Count ? shapeIndex : 0];
}

}  // namespace Vorn
