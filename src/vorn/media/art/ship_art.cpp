/*
 * Draws a ship in layers from a ShipLook, which holds everything that varies, so nothing is
 * remembered between frames. renderShipShape moves to the ship, draws upright labels, then turns
 * and scales into ship space for the shadow or the body. For the body, computeShipThrusts turns
 * the requested move into four signed thrusts, and renderShipBody lights a flame for the positive
 * ones. The current GL colour and the matrix carry over from step to step, so the order of the
 * calls matters.
 */
#include "vorn/media/art/ship_art.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr S32 ShadowLayer = -1;
constexpr S32 LabelLayer = 1;

// The spin is what remains to this fraction times 540 degrees: 432 degrees at fraction 0, 162 at
// 0.5, and none from 0.8 on.
constexpr F32 WarpSpinEnd = 0.8f;
constexpr F32 WarpSpinDegrees = 540;

constexpr F32 SlowestVisibleTurn = 0.001f;
/// A push along the nose leaves a rounding error across it, which must not light a side jet.
constexpr F32 RoundingNoise = 1e-5f;
constexpr F32 TurningThrust = 0.25f;
constexpr F32 TurboFlameFactor = 1.3f;

void renderShadow()
{
    setGLColor(Colors::Black);
    // With blending off the black replaces what lies beneath. The triangle hull serves as the
    // shadow of every shape, and being convex it can be filled as a fan. Blending is on
    // afterwards, whatever it was before.
    setGLBlending(false);
    renderPointVector(getShipShape(0).outline, DrawMode::TriangleFan);
    setGLBlending(true);
}

/// Where the teleporter that another player is about to build will stand.
void renderPlannedTeleporter(F32 shipAngle)
{
    constexpr F32 Distance = 99;
    // Labels are drawn before the ship's rotation is applied, so the world angle is used as it is.
    renderTeleporterOutline(pointOnCircle({}, Distance, shipAngle), TeleporterLook::StandardRadius, Colors::Green35);
}

void renderLabels(const ShipLook& ship)
{
    if (!ship.isLocalShip && !ship.nameTag.name.empty()) {
        renderShipName(ship.nameTag, ship.alpha);
        if (ship.isEngineeringTeleporter)
            renderPlannedTeleporter(ship.angle);
    }

    if (ship.showCoordinates)
        renderShipCoordinates(ship.actualPos, ship.isLocalShip, ship.alpha);
}

void renderSensorPing(U32 gameTime, F32 alpha)
{
    constexpr U32 PeriodMs = 512;
    constexpr F32 StartRadius = 4;
    constexpr F32 GrowthPerMs = 0.048f;
    // The radius grows from 4 to about 28.5 and jumps back every 512 ms.
    drawCircle({}, StartRadius + GrowthPerMs * F32(gameTime % PeriodMs), &Colors::White, alpha);
}

}  // namespace

void renderShipShape(S32 layerIndex, const ShipLook& ship)
{
    const MatrixScope matrix(ship.renderPos);
    // Labels must come before the rotation and scale below, or they would turn with the ship and
    // shrink during warp-in.
    if (layerIndex == LabelLayer)
        renderLabels(ship);

    const F32 warpSpin = std::max(WarpSpinEnd - ship.warpInFraction, 0.0f) * WarpSpinDegrees;
    // Angle 0 points along +x, but hulls have their nose toward +y, hence the quarter turn back.
    setGLRotateDegrees(radiansToDegrees(ship.angle - FloatHalfPi) + warpSpin);
    setGLScale(ship.warpInFraction);

    if (layerIndex == ShadowLayer) {
        renderShadow();
        return;
    }

    const ShipThrusts thrusts = computeShipThrusts(ship.move, ship.angle, ship.turnRate, ship.turboActive);
    renderShipBody(ship.shapeIndex, ship.teamColor, ship.alpha, thrusts, ship.health, ship.radius, ship.gameTime,
                   ship.modules);
}

ShipThrusts computeShipThrusts(const Point& move, F32 angle, F32 turnRate, bool turboActive)
{
    // Shortens a push longer than 1 and leaves weaker ones alone: (3, 4) becomes (0.6, 0.8), while
    // (0.3, 0.4) stays. The lower bound of 1 also keeps a zero move from dividing by zero.
    const Point push = move / std::max(move.len(), 1.0f);
    const Point ahead = pointOnCircle({}, 1, angle);
    const auto clean = [](F32 thrust) { return std::abs(thrust) < RoundingNoise ? 0 : thrust; };
    const F32 forward = clean(push.dot(ahead));
    const F32 leftward = clean(push.dot({ahead.y, -ahead.x}));

    // Opposite thrusts start as negatives of each other, so at most one of each pair is positive.
    // With the ship facing +x, a move of (0.6, -0.8) gives 0.6 forward, -0.6 backward, 0.8 left
    // and -0.8 right.
    ShipThrusts thrusts = {forward, -forward, leftward, -leftward};
    if (std::abs(turnRate) > SlowestVisibleTurn)
        thrusts[turnRate > 0 ? ThrustRight : ThrustLeft] += TurningThrust;

    // Scaling keeps every sign, so turbo lengthens flames without lighting new ones.
    if (turboActive)
        for (F32& thrust : thrusts)
            thrust *= TurboFlameFactor;
    return thrusts;
}

void renderShipBody(S32 shapeIndex, const Color& teamColor, F32 alpha, const ShipThrusts& thrusts, F32 health,
                    F32 radius, U32 gameTime, const ShipModuleLook& modules)
{
    constexpr Point HealthBarCenter(0, 1.5);
    constexpr F32 HealthBarLength = 28;
    constexpr F32 HealthBarWidth = 4;
    const ShipShape& shape = getShipShape(shapeIndex);

    // A turn against the push makes both side thrusts positive, but the two jets never fire together.
    const ThrustDirection side = thrusts[ThrustLeft] > 0 ? ThrustLeft : ThrustRight;
    // Flames go first, so that the hull is drawn over their roots.
    for (const ThrustDirection direction : {ThrustForward, ThrustBackward, side})
        if (thrusts[direction] > 0)
            renderShipFlames(shape.flames[direction], thrusts[direction], alpha);

    setGLColor(Colors::Gray50, alpha);
    renderPointVector(shape.lines, DrawMode::Lines);

    setGLColor(teamColor, alpha);
    for (const Vector<Point>& strip : shape.strips)
        renderLineStrip(strip);
    // The bar takes the team colour set above, so it has to precede the change to grey. `health`
    // is already a fraction here, unlike a core panel's.
    renderHealthBar(health, HealthBarCenter, {0, 1}, HealthBarLength, HealthBarWidth);

    setGLColor(Colors::Gray70, alpha);
    renderLineLoop(shape.outline);

    renderShipModuleEffects(alpha, radius, gameTime, modules);
}

void renderShipFlames(std::span<const ShipFlameLine> flames, F32 thrust, F32 alpha)
{
    for (const ShipFlameLine& flame : flames) {
        setGLColor(flame.color, alpha);
        // Thrust stretches the tip in proportion. The triangle's longest main flame starts at y
        // -15 and reaches -25 at half thrust, -35 at full and -41 with turbo.
        renderPoints({flame.start, flame.middle + flame.extension * thrust, flame.end}, DrawMode::LineStrip);
    }
}

void renderShipModuleEffects(F32 alpha, F32 radius, U32 gameTime, const ShipModuleLook& modules)
{
    constexpr S32 ArmorSides = 5;
    constexpr F32 ArmorRadius = 30;
    constexpr F32 ShieldGap = 3;
    constexpr F32 RepairRadius = 18;

    if (modules.hasArmor) {
        // The scope ends with its block, so the wide lines do not reach the shield's circle.
        const LineWidthScope width(LineWidth::wide());
        setGLColor(Colors::Yellow, alpha);
        drawPolygon({}, ArmorSides, ArmorRadius, FloatHalfPi);
    }

    if (modules.shieldActive)
        drawCircle({}, radius + ShieldGap, &Colors::Yellow, alpha);

    if (modules.sensorPing)
        renderSensorPing(gameTime, alpha);

    if (modules.repairActive) {
        const LineWidthScope width(LineWidth::wide());
        drawCircle({}, RepairRadius, &Colors::Red, alpha);
    }
}

void renderShipName(const ShipNameTag& tag, F32 alpha)
{
    constexpr S32 FearedKillStreak = 5;
    constexpr F32 TextSize = 14;
    constexpr F32 Baseline = 44;
    constexpr F32 UnderlineY = 47;

    setGLColor(tag.killStreak >= FearedKillStreak ? Colors::Red80 : Colors::Gray50, alpha);
    // The name is a string_view, which need not end in a null, so the format is given its length.
    // Both calls return the drawn width, which sets the length of the underline.
    const S32 width = tag.isBusy
                          ? drawStringfc(0, Baseline, TextSize, "<<%.*s>>", int(tag.name.size()), tag.name.data())
                          : drawStringc(0, Baseline, TextSize, tag.name);

    if (tag.isAuthenticated) {
        const LineWidthScope lineWidth(LineWidth::thin());
        drawHorizLine(F32(-width / 2), F32(width / 2), UnderlineY);
    }
}

void renderShipCoordinates(const Point& actualPos, bool isLocalShip, F32 alpha)
{
    constexpr F32 TextSize = 18;
    constexpr F32 Baseline = 48;
    constexpr F32 BaselineBelowName = 69;

    setGLColor(Colors::White, alpha / 2);
    // The local ship shows no name, so its coordinates can move up into that place. Other ships'
    // coordinates stay on the lower line even if their name is empty.
    drawStringfc(0, isLocalShip ? Baseline : BaselineBelowName, TextSize, "@%d,%d", saturatingCast<S32>(actualPos.x),
                 saturatingCast<S32>(actualPos.y));
}

void renderSpawnShield(const Point& pos, U32 remainingMs, U32 gameTime)
{
    constexpr U32 WarningMs = 1500;
    constexpr U32 BlinkPeriodMs = 300;
    constexpr U32 TurnPeriodMs = 21988;
    constexpr F32 InnerRadius = 29;
    constexpr F32 OuterRadius = 34;
    constexpr S32 Dashes = 8;
    constexpr F32 GapAngle = Float2Pi / 24;

    // In the last 1500 ms each 300 ms period is green for its first half and yellow for its
    // second. At 1400 ms the remainder is 200, so green; at 1300 it is 100, so yellow.
    const bool bright = remainingMs > WarningMs || remainingMs % BlinkPeriodMs > BlinkPeriodMs / 2;
    setGLColor(bright ? Colors::Green65 : Colors::Yellow40);
    drawDashedHollowCircle(pos, InnerRadius, OuterRadius, Dashes, GapAngle, getTurnAngle(gameTime, TurnPeriodMs));
}

void renderRepairBeams(const Point& pos, PointSpan repairLocations, F32 alpha)
{
    const LineWidthScope width(LineWidth::wide());
    setGLColor(Colors::Red, alpha);
    // Both ends are in the caller's coordinates, not ship space. An empty span draws nothing.
    for (const Point& location : repairLocations)
        drawLine(pos, location);
}

}  // namespace Vorn
