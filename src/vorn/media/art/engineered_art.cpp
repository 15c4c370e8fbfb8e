/*
 * Draws turrets, force field projectors and the fields between them from an anchor point and the
 * normal of the surface they stand on. A turret's head is placed directly in the caller's
 * coordinates, while its base is laid out along an axis and turned into place by a matrix.
 * Projectors and fields take their outlines from the shared geometry functions, and here only get
 * a colour and, for a projector that heals, a chevron.
 */
#include "vorn/media/art/engineered_art.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/core/geometry/force_field_shapes.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {

namespace {

constexpr F32 TurretBaseHeight = 15;
constexpr F32 TurretHeadRadius = 15;

void renderTurretHead(const Point& center, F32 facing, F32 aimAngle, bool heals)
{
    constexpr F32 HealMarkRadius = 10;
    // 72 degrees to either side, so the mark is a shorter arc than the half circle of the dome
    // around it.
    constexpr F32 HealMarkHalfSpan = 0.8f * FloatHalfPi;
    constexpr F32 MuzzleDistance = 30;

    drawArc(center, TurretHeadRadius, facing - FloatHalfPi, facing + FloatHalfPi);
    if (heals)
        drawArc(center, HealMarkRadius, facing - HealMarkHalfSpan, facing + HealMarkHalfSpan);

    const LineWidthScope width(LineWidth::wide());
    // The barrel spans 15 to 30 from the centre and follows the aim alone; the dome keeps facing
    // along the normal.
    drawRadialSegment(center, TurretHeadRadius, MuzzleDistance, aimAngle);
}

/// Drawn with the wall along the x axis and the turret standing toward +y.
void renderTurretBase(const Color& teamColor, bool enabled, F32 health)
{
    constexpr F32 HalfWidth = 18;
    constexpr F32 BarLength = 28;
    constexpr F32 BarWidth = 5;
    constexpr F32 BarEndInset = 3;

    setGLColor(enabled ? Colors::White : Colors::Gray60);
    drawHollowRect(-HalfWidth, 0, HalfWidth, TurretBaseHeight);

    setGLColor(teamColor);
    renderHealthBar(health, {0, TurretBaseHeight / 2}, {1, 0}, BarLength, BarWidth);
    // End marks at x = -14 and 14, running from 3 to 12 within the base's height of 15.
    for (const F32 x : {-BarLength / 2, BarLength / 2})
        drawVertLine(x, BarEndInset, TurretBaseHeight - BarEndInset);
}

void renderHealChevron(const Point& pos, const Point& tip)
{
    // A third of the way from `pos` to `tip`, turned so that the chevron's point, at (4, 0), heads
    // for the tip.
    const MatrixScope matrix(pos + (tip - pos) / 3, 1, pos.angleTo(tip));
    renderPoints({{-2, 5}, {4, 0}, {-2, -5}}, DrawMode::LineStrip);
}

}  // namespace

void renderTurret(const Color& teamColor, const Point& anchor, const Point& normal, bool enabled, F32 health,
                  F32 aimAngle, S32 healRate)
{
    setGLColor(teamColor);
    // Drawn before the matrix below, because `aimAngle` is not relative to the wall.
    renderTurretHead(anchor + normal * TurretBaseHeight, normal.ATAN2(), aimAngle, healRate > 0);

    // The base is laid out standing toward +y, which is already a quarter turn, so that much is
    // taken off. A normal of (0, 1) gives no rotation, and (1, 0) gives minus 90 degrees.
    const MatrixScope matrix(anchor, 1, normal.ATAN2() - FloatHalfPi);
    renderTurretBase(teamColor, enabled, health);
}

void renderTurretFiringRange(const Point& pos, const Color& color, F32 scale)
{
    constexpr F32 Range = 800;
    constexpr F32 Alpha = 0.25f;

    setGLColor(color, Alpha);
    drawFilledSquare(pos, Range * scale);
}

void renderForceFieldProjectorAt(const Point& anchor, const Point& normal, const Color& teamColor, bool enabled,
                                 S32 healRate)
{
    renderForceFieldProjector(getForceFieldProjectorGeometry(anchor, normal), anchor, teamColor, enabled, healRate);
}

void renderForceFieldProjector(PointSpan outline, const Point& pos, const Color& teamColor, bool enabled, S32 healRate)
{
    constexpr F32 Whiteness = 0.5f;
    constexpr F32 DisabledBrightness = 0.6f;

    setGLColor(mixColors(teamColor, Colors::White, Whiteness) * (enabled ? 1 : DisabledBrightness));
    // The first point of the outline serves as the tip that the chevron points to, so an empty
    // outline must be kept away from `front`.
    if (healRate > 0 && !outline.empty())
        renderHealChevron(pos, outline.front());
    renderLineLoop(outline);
}

void renderForceField(const Point& start, const Point& end, const Color& teamColor, bool fieldUp, F32 scale)
{
    constexpr F32 Whiteness = 0.75f;
    constexpr F32 DownBrightness = 0.5f;

    // Three quarters white, against half for a projector, so a field looks paler than the
    // projectors of its team.
    setGLColor(mixColors(teamColor, Colors::White, Whiteness) * (fieldUp ? 1 : DownBrightness));
    renderLineLoop(getForceFieldBeamGeometry(start, end, scale));
}

}  // namespace Vorn
