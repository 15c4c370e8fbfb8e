/*
 * Draws flags, walls and zones, with the emblems that mark them. Shapes are constant point lists
 * around the origin, which a matrix moves, scales and turns into place. The flag overloads pass
 * their arguments on to the one that takes a scale and an alpha, and the zones mostly work out a
 * fill and an outline colour for renderPolygon before an emblem goes on top. Several emblems set
 * no colour of their own, so the order of colour and draw calls matters.
 */
#include "vorn/media/art/zone_art.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

#include <string>

namespace Vorn {

namespace {

// The radii that the emblems are designed at, which they also have in the game.
constexpr F32 EmblemRadius = 20;
constexpr F32 GoalEmblemRadius = 24;

// Share of the full colour that a resting fill keeps, so that the outline stands out.
constexpr F32 FillBrightness = 0.5f;
constexpr F32 DimOutlineBrightness = 0.7f;

// clang-format off
constexpr Point Pennant[] = {{-15, -15}, {15, -5},  {15, -5}, {-15, 5},  {-15, -10}, {10, -5},  {10, -5}, {-15, 0}};
constexpr Point Mast[] = {{-15, -15}, {-15, 15}};
// Drawn as one strip: along the pole, out to the tip and back to the pole, so the order of the
// points matters.
constexpr Point GoalPennant[] = {{-6, 10}, {-6, -10}, {12, -3.333}, {-6, 3.333}};
// Read in pairs, one line for every two points.
constexpr Point SkidMarks[] = {{-16, 7}, {-6, 7},  {-20, 2}, {-10, 2},  {-16, -3}, {-6, -3}};
constexpr Point SkiddingShip[] = {{15.35, 9.61}, {10.86, -12.29}, {-3.97, 4.44}};
// clang-format on

/// A spoke of the nexus emblem, and the arc around its end in turns.
struct NexusBlade
{
    Point hub;
    // Turns are fractions of a full circle. An end above 1 lets an arc run on past angle 0: from
    // 0.583 to 1.25 is two thirds of a circle.
    F32 startTurn;
    F32 endTurn;
};

// The hubs lie 6 units from the centre, a third of a turn apart.
constexpr NexusBlade NexusBlades[] = {
    {{0, -6}, 0.583f, 1.25f},
    {{5.196, 3}, 0.917f, 1.583f},
    {{-5.196, 3}, 0.25f, 0.917f},
};

/// The pulse of a goal zone that has just changed hands: lighter while it is on, darker while it is off.
Color getPulsingColor(const Color& teamColor, bool isFlashing, F32 flashFraction)
{
    // A triangle wave: 0 at both ends of the flash and 0.5 in the middle. It expects a fraction
    // from 0 to 1. While the flash is off, the colour thus sinks to half at the middle.
    const F32 wave = 0.5f - std::abs(flashFraction - 0.5f);
    if (!isFlashing)
        return teamColor * (1 - wave);

    // At most 0.25, added to all three channels, so the colour moves towards white instead of just
    // getting stronger.
    const F32 lift = wave * (1 - wave);
    return {teamColor.r + lift, teamColor.g + lift, teamColor.b + lift};
}

}  // namespace

// The other overloads end up here. The mast is drawn last and leaves its colour current.
void renderFlag(F32 x, F32 y, F32 scale, const Color& flagColor, const Color* mastColor, F32 alpha)
{
    const MatrixScope matrix({x, y}, scale);
    setGLColor(flagColor, alpha);
    renderPointVector(Pennant, DrawMode::Lines);
    setGLColor(mastColor ? *mastColor : Colors::White, alpha);
    renderPointVector(Mast, DrawMode::Lines);
}

void renderFlag(const Point& pos, const Color& flagColor, const Color* mastColor, F32 alpha)
{
    renderFlag(pos.x, pos.y, 1, flagColor, mastColor, alpha);
}

void renderFlag(const Point& pos, F32 scale, const Color& flagColor)
{
    renderFlag(pos.x, pos.y, scale, flagColor, nullptr, 1);
}

void renderFlag(F32 x, F32 y, const Color& flagColor)
{
    renderFlag(Point(x, y), flagColor);
}

// Draws at the current origin, for callers that have set up a matrix, as renderFlagSpawn does.
void renderFlag(const Color& flagColor)
{
    renderFlag(Point(), flagColor);
}

void renderFlagSpawn(const Point& pos, F32 editorScale, const Color& teamColor)
{
    constexpr F32 MarkerScale = 0.4f;
    constexpr Point RingCenter(-4, 0);
    constexpr F32 RingRadius = 26;

    // Dividing by the editor's scale cancels the zoom: at a scale of 2 the matrix has 0.2, which
    // the zoom brings back to 0.4.
    const MatrixScope matrix({pos.x + 1, pos.y}, MarkerScale / editorScale);
    renderFlag(teamColor);
    drawCircle(RingCenter, RingRadius, &Colors::White);
}

void renderFlagIcon(S32 x, S32 y, const Color& color, bool marked)
{
    constexpr F32 IconScale = 0.75f;
    constexpr Point FlagOffset(0, 15);
    constexpr Point MarkOffset(-23, 7);
    constexpr F32 MarkSize = 18;

    renderFlag(Point(x, y) + FlagOffset, IconScale, color);
    if (marked) {
        // Needed because renderFlag leaves the white of the mast as the current colour.
        setGLColor(Colors::Magenta);
        drawString(x + MarkOffset.x, y + MarkOffset.y, MarkSize, "*");
    }
}

void renderWallFill(PointSpan points, const Color& color, bool isTriangles)
{
    setGLColor(color);
    // A fan spreads from the first point, which fills a polygon correctly if it is convex.
    renderPointVector(points, isTriangles ? DrawMode::Triangles : DrawMode::TriangleFan);
}

void renderWallFillAt(PointSpan points, const Point& offset, const Color& color, bool isTriangles)
{
    // Moves the drawing and leaves the points alone, so one set of triangles can serve at any
    // offset.
    const MatrixScope matrix(offset);
    renderWallFill(points, color, isTriangles);
}

void renderWallEdges(PointSpan edges, const Color& color, F32 alpha)
{
    setGLColor(color, alpha);
    renderPointVector(edges, DrawMode::Lines);
}

void renderWallEdgesAt(PointSpan edges, const Point& offset, const Color& color, F32 alpha)
{
    const MatrixScope matrix(offset);
    renderWallEdges(edges, color, alpha);
}

void renderZone(const Color& color, PointSpan outline, PointSpan fill)
{
    renderPolygon(fill, outline, color * FillBrightness, color);
}

void renderLoadoutZone(const Color& color, PointSpan outline, PointSpan fill, const Point& labelPos, F32 labelAngle)
{
    renderZone(color, outline, fill);
    renderLoadoutGear(labelPos, EmblemRadius, labelAngle);
}

Color getGoalZoneOutlineColor(const Color& teamColor, F32 glow)
{
    // Squaring makes the yellow come in late: a glow of 0.5 mixes in a quarter of it.
    return mixColors(teamColor, Colors::Yellow, glow * glow);
}

Color getGoalZoneFillColor(const Color& teamColor, bool isFlashing, F32 glow)
{
    constexpr F32 FlashBrightness = 0.75f;
    // The team colour is darkened before the yellow is mixed in, so at full glow fill and outline
    // are the same yellow.
    return getGoalZoneOutlineColor(teamColor * (isFlashing ? FlashBrightness : FillBrightness), glow);
}

void renderGoalZone(const Color& teamColor, PointSpan outline, PointSpan fill, const Point& labelPos, bool isFlashing,
                    F32 glow, F32 flashFraction, bool oldFlashStyle)
{
    // The two styles exclude each other. The old one keeps the base and switches the fill between
    // 0.5 and 0.75 of it; the other pulses the base, so fill and outline change together, and
    // passes false below to keep the fill from flashing as well.
    const Color base = oldFlashStyle ? teamColor : getPulsingColor(teamColor, isFlashing, flashFraction);
    renderPolygon(fill, outline, getGoalZoneFillColor(base, oldFlashStyle && isFlashing, glow),
                  getGoalZoneOutlineColor(base, glow));
    renderGoalSymbol(labelPos, GoalEmblemRadius);
}

void renderGoalZoneDock(const Color& teamColor, PointSpan outline, PointSpan fill)
{
    renderPolygon(fill, outline, getGoalZoneFillColor(teamColor, false, 0), getGoalZoneOutlineColor(teamColor, 0));
}

Color getNexusColor(bool open, F32 glow)
{
    constexpr Color Closed(0.85, 0.3, 0);
    // The glow counts for an open nexus alone; a closed one keeps its fixed colour.
    return open ? mixColors(Colors::Green70, Colors::Yellow, glow) : Closed;
}

void renderNexus(PointSpan outline, PointSpan fill, const Point& labelPos, F32 labelAngle, bool open, F32 glow)
{
    renderNexusDock(outline, fill, open, glow);
    // Must come after the zone is drawn, because the symbol takes the current colour.
    setGLColor(getNexusColor(open, glow));
    renderNexusSymbol(labelPos, EmblemRadius, labelAngle);
}

void renderNexusDock(PointSpan outline, PointSpan fill, bool open, F32 glow)
{
    // The fill brightens from half to full strength as the glow rises: 0.5 gives 0.625. The
    // outline follows the fill at 0.7 of it, so here the outline is the darker of the two.
    const Color color = getNexusColor(open, glow) * std::lerp(FillBrightness, 1.0f, glow * glow);
    renderPolygon(fill, outline, color, color * DimOutlineBrightness);
}

void renderSlipZone(PointSpan outline, PointSpan fill, const Point& center)
{
    renderPolygon(fill, outline, Colors::Green50 * FillBrightness, Colors::Green50 * DimOutlineBrightness);
    renderSlipSymbol(center, EmblemRadius);
}

void renderSpeedZone(PointSpan points)
{
    // Ten points make two loops of five. With an odd number the last point is left out.
    const size_t half = points.size() / 2;
    setGLColor(Colors::Red);
    renderLineLoop(points.first(half));
    renderLineLoop(points.subspan(half, half));
}

void renderLineItem(PointSpan points, const Color* color)
{
    setGLColor(color);
    renderLineStrip(points);
}

void renderNavMeshZone(PointSpan outline, PointSpan fill, const Point& center, S32 zoneId)
{
    constexpr F32 Alpha = 0.4f;
    constexpr F32 NumberSize = 25;

    renderPolygon(fill, outline, Colors::Green50, Colors::Green, Alpha);
    renderRotatedCenteredString(center, 0, NumberSize, 1, std::to_string(zoneId));
}

void renderNavMeshZoneBorders(PointSpan borders)
{
    constexpr F32 BorderPixels = 4;

    const LineWidthScope width(BorderPixels);
    setGLColor(Colors::Cyan);
    renderPointVector(borders, DrawMode::Lines);
}

void renderLoadoutGear(const Point& center, F32 radius, F32 angle)
{
    constexpr S32 Teeth = 7;
    constexpr F32 NotchRadiusShare = 0.75f;
    constexpr F32 HubRadiusShare = 0.4f;
    constexpr F32 ToothDegrees = 20;
    constexpr F32 NotchDegrees = 18;

    // Everything scales with the radius: 20 gives notches at 15 and a hub of 8.
    drawGear(center, Teeth, radius, radius * NotchRadiusShare, ToothDegrees, NotchDegrees, radius * HubRadiusShare,
             angle);
}

void renderGoalSymbol(const Point& center, F32 radius, F32 angle)
{
    drawPolygon(center, 4, radius, 0);

    // Scales the pennant from its design size, so a radius of 12 draws it at half size. The frame
    // above already has its real radius and stays outside this matrix.
    const MatrixScope matrix(center, radius / GoalEmblemRadius, angle);
    renderLineStrip(GoalPennant);
}

void renderNexusSymbol(const Point& center, F32 radius, F32 angle)
{
    // With the hubs 6 units out, the arcs reach 20 from the centre, which is EmblemRadius.
    constexpr F32 BladeRadius = 14;

    const MatrixScope matrix(center, radius / EmblemRadius, angle);
    for (const NexusBlade& blade : NexusBlades) {
        drawLine({}, blade.hub);
        drawArc(blade.hub, BladeRadius, blade.startTurn * Float2Pi, blade.endTurn * Float2Pi);
    }
}

void renderSlipSymbol(const Point& center, F32 radius)
{
    const MatrixScope matrix(center, radius / EmblemRadius);
    // This emblem brings its own colour, and leaves it current for whatever is drawn next.
    setGLColor(Colors::Cyan);
    renderPointVector(SkidMarks, DrawMode::Lines);
    renderLineLoop(SkiddingShip);
}

}  // namespace Vorn
