/*
 * Draws pick-ups, asteroids, loose objects and cores as line art, keeping nothing between calls:
 * whatever moves or fades is worked out afresh from the time passed in. Small shapes are given
 * about the origin and put in place by a MatrixScope, while cores and outlines passed in by the
 * caller are drawn at the coordinates they already have. Many helpers draw in the current GL
 * colour, so setting a colour and the draw call after it belong together. A core is built from its
 * panels first and the atom at its centre last.
 */
#include "vorn/media/art/item_art.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/polygon.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr F32 PickupHalfSize = 18;

// The little asteroid that marks a spawn point
constexpr S32 MarkerDesign = 2;
constexpr F32 MarkerScale = 0.1f;

constexpr F32 AtomRadius = 40;

// clang-format off
constexpr Point LightningBolt[] = {{20, -20}, {3, -2}, {12, 5}, {-20, 20}, {-2, 3}, {-12, -5}};

// Every design has exactly 12 corners, since the rows share one array type. If AsteroidDesignCount
// grew without a new row, the extra design would be twelve points at the origin.
constexpr Point AsteroidOutlines[AsteroidDesignCount][12] = {
    {{80, -43}, {47, -84}, {5, -58}, {-41, -81}, {-79, -21}, {-79, 0},
     {-79, 10}, {-79, 47}, {-49, 78}, {43, 78}, {80, 40}, {46, 0}},
    {{-41, -83}, {18, -83}, {81, -42}, {83, -42}, {7, -2}, {81, 38},
     {41, 79}, {10, 56}, {-48, 79}, {-80, 15}, {-80, -43}, {-17, -43}},
    {{-2, -56}, {40, -79}, {81, -39}, {34, -19}, {82, 22}, {32, 83},
     {-21, 59}, {-40, 82}, {-80, 42}, {-57, 2}, {-79, -38}, {-31, -79}},
    {{42, -82}, {82, -25}, {82, 5}, {21, 80}, {-19, 80}, {-8, 5},
     {-48, 79}, {-79, 16}, {-39, -4}, {-79, -21}, {-19, -82}, {-4, -82}},
};

// Outlines a plus sign about the origin in the current colour. `waist` is half the thickness of
// its bars and `arm` half their length, so 4 and 14 give bars 8 wide and 28 long. `waist` must
// stay below `arm`.
void drawCross(F32 waist, F32 arm)
{
    renderPoints({{waist, waist}, {waist, arm}, {-waist, arm},
                  {-waist, waist}, {-arm, waist}, {-arm, -waist},
                  {-waist, -waist}, {-waist, -arm}, {waist, -arm},
                  {waist, -waist}, {arm, -waist}, {arm, waist}}, DrawMode::LineLoop);
}
// clang-format on

void renderPanel(const Point& corePos, const Color& teamColor, const PanelGeom& panels, S32 index, F32 health,
                 F32 maxHealth)
{
    constexpr F32 BarLength = 30;
    constexpr F32 BarWidth = 7;
    constexpr F32 WreckBrightness = 0.2f;
    constexpr VertexColor SpokeColors[] = {{Colors::Gray20}, {Colors::Black}};

    // The direction from the core to the panel's middle serves as the bar's normal, which turns
    // each health bar to match its own panel.
    const Point& middle = panels.mid[index];
    Point outward = middle - corePos;
    outward.normalize();

    setGLColor(teamColor);
    // The maximum is a divisor and must not be zero.
    renderHealthBar(health / maxHealth, middle, outward, BarLength, BarWidth);

    // A panel without health keeps its edge, but at a fifth of the team colour, and loses its
    // spoke below.
    setGLColor(health > 0 ? Colors::Gray80 : teamColor * WreckBrightness);
    // The modulo closes the ring: the last panel runs from the last corner back to corner 0.
    drawLine(panels.vert[index], panels.vert[(index + 1) % PanelGeom::PanelCount]);

    if (health > 0) {
        const Point spoke[] = {middle, corePos};
        renderColorVertexArray(spoke, SpokeColors, DrawMode::Lines);
    }
}

/// An ellipse across the atom that fades in along its length, so that its bright end seems to orbit.
void renderOrbit(const Point& center, const Color& color, F32 tilt, F32 phase)
{
    // The two half axes, 20 and 40 long, are a quarter turn apart, so `tilt` turns the whole
    // ellipse.
    const Point shortAxis = pointOnCircle({}, AtomRadius / 2, tilt);
    const Point longAxis = pointOnCircle({}, AtomRadius, tilt - FloatHalfPi);

    std::array<Point, CircleSegments> vertices;
    std::array<VertexColor, CircleSegments> colors;
    for (S32 i = 0; i < CircleSegments; ++i) {
        const F32 along = F32(i) / CircleSegments;
        // `along` runs from 0 to just under 1, so the closing segment of the loop drops from the
        // brightest vertex to the faintest. `phase` decides where on the ellipse that jump lies,
        // and raising it with time makes the bright end travel.
        const F32 angle = phase + along * Float2Pi;
        vertices[i] = center + shortAxis * std::cos(angle) + longAxis * std::sin(angle);
        colors[i] = {color, along};
    }
    renderColorVertexArray(vertices, colors, DrawMode::LineLoop);
}

void renderAtom(const Point& center, const Color& color, U32 time)
{
    constexpr S32 Orbits = 5;
    constexpr U32 TumbleMs = 16384;
    constexpr U32 OrbitMs = 1024;
    constexpr F32 ShellGap = 2;

    for (S32 i = 0; i < Orbits; ++i) {
        const F32 spread = F32(i) * Float2Pi / Orbits;
        // The orbits are tilted 72 degrees apart. Doubling the spread for the phase starts their
        // bright ends at 0, 144, 288, 72 and 216 degrees, so that no two run in step. The tumble
        // takes 16 times as long as one orbit.
        renderOrbit(center, color, spread + getTurnAngle(time, TumbleMs), 2 * spread + getTurnAngle(time, OrbitMs));
    }
    drawCircle(center, AtomRadius + ShellGap, &Colors::Gray80);
}

}  // namespace

void renderRepairItem(const Point& pos, bool small, const Color* color, F32 alpha)
{
    struct Sizes
    {
        F32 waist, arm, frame;
    };
    // In both sizes the cross stays inside its frame: it reaches 6 of 8 units, or 14 of 18.
    const Sizes sizes = small ? Sizes{2, 6, 8} : Sizes{4, 14, PickupHalfSize};

    const MatrixScope matrix(pos);
    setGLColor(color ? *color : Colors::White, alpha);
    drawHollowSquare({}, sizes.frame);
    setGLColor(color ? *color : Colors::Red, alpha);
    drawCross(sizes.waist, sizes.arm);
}

void renderEnergyItem(const Point& pos)
{
    constexpr F32 BoltScale = 0.7f;

    drawHollowSquare(pos, PickupHalfSize, &Colors::White);
    // The scope opens after the frame is drawn, so the scale shrinks the bolt alone. Its tips move
    // from 20 to 14 units, inside the frame's 18.
    const MatrixScope matrix(pos, BoltScale);
    renderEnergySymbol();
}

void renderEnergySymbol()
{
    renderPolygonOutline(LightningBolt, Colors::Orange67);
}

void renderTestItem(PointSpan outline, F32 alpha)
{
    renderPolygonOutline(outline, Colors::Yellow, alpha);
}

void renderTestItemDock(const Point& pos, F32 radius, F32 alpha)
{
    constexpr S32 Corners = 7;
    // The dock is a regular heptagon passed through the item's own function, which keeps both in
    // the same yellow.
    renderTestItem(makePointsOnCircle(pos, radius, Corners, 0.0f), alpha);
}

void renderResourceItem(PointSpan outline, F32 alpha)
{
    renderPolygonOutline(outline, Colors::White, alpha);
}

void renderSoccerBall(const Point& pos, F32 radius)
{
    drawCircle(pos, radius, &Colors::White);
}

PointSpan getAsteroidOutline(S32 design)
{
    // The span views a constant table, so it stays valid after the call. Negative numbers and
    // those from AsteroidDesignCount up fall back to row 0.
    return AsteroidOutlines[design >= 0 && design < AsteroidDesignCount ? design : 0];
}

void renderAsteroid(const Point& pos, S32 design, F32 scale, const Color* color, F32 alpha)
{
    const MatrixScope matrix(pos, scale);
    renderPolygonOutline(getAsteroidOutline(design), color ? *color : Colors::Gray70, alpha);
}

void renderAsteroidSpawn(const Point& pos, U32 timeUntilSpawnMs)
{
    constexpr F32 FadeInMs = 4096;
    // The alpha is 0 at 4096 ms or more, 0.75 at 1024 ms and 1 at the launch. Without the clamp a
    // longer wait would give a negative alpha.
    renderAsteroid(pos, MarkerDesign, MarkerScale, &Colors::Green,
                   std::max(1 - F32(timeUntilSpawnMs) / FadeInMs, 0.0f));
}

void renderAsteroidSpawnEditor(const Point& pos, F32 scale)
{
    constexpr F32 PictureScale = 0.8f;
    constexpr F32 RingRadius = 13;

    // The ring and the asteroid share this scale, so the ring of 13 keeps its distance from the
    // marker at every zoom.
    const MatrixScope matrix(pos, PictureScale * scale);
    renderAsteroid({}, MarkerDesign, MarkerScale);
    drawCircle({}, RingRadius, &Colors::White);
}

// The span's fixed extent makes the caller supply one health value for each panel.
// `panelMaxHealth` must not be zero, as each panel divides by it.
void renderCore(const Point& pos, const Color& teamColor, U32 time, const PanelGeom& panels,
                std::span<const F32, PanelGeom::PanelCount> panelHealth, F32 panelMaxHealth)
{
    for (S32 i = 0; i < PanelGeom::PanelCount; ++i)
        renderPanel(pos, teamColor, panels, i, panelHealth[i], panelMaxHealth);
    // Drawn last, the atom lies over the inner ends of the spokes.
    renderAtom(pos, teamColor, time);
}

void renderCoreSimple(const Point& pos, const Color& color, S32 size)
{
    // The polygon takes the current colour, while the circle brings its own. `size` is a diameter
    // and becomes a float before it is divided, so 25 gives a radius of 12.5 for the polygon and 5
    // for the circle.
    setGLColor(Colors::White);
    drawPolygon(pos, PanelGeom::PanelCount, F32(size) / 2, 0);
    drawCircle(pos, F32(size) / 5, &color);
}

}  // namespace Vorn
