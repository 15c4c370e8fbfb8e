/*
 * Draws projectiles, seekers, bursts, mines and spy bugs, and the dock pictures of the last two.
 * Each function takes the state it shows as arguments and keeps none, so animation comes from the
 * age, the time left or the share of life passed in. Mines and bursts share the radii of their
 * ring and core.
 */
#include "vorn/media/art/weapon_art.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/media/art/label_art.h"
#include "vorn/media/art/projectile_info.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>

namespace Vorn {

namespace {

// Mines and bursts alike are a ring around a core.
constexpr F32 ShellRadius = 10;
constexpr F32 ChargeRadius = 6;

constexpr F32 DockPictureRadius = 9;

// Eight points alternate between a tip at `reach` and an inner corner at (±2, ±2), which makes a
// four-pointed star.
void renderSpinningStar(F32 reach, F32 angle, const Color& color)
{
    const MatrixScope matrix({}, 1, angle);
    setGLColor(color);
    renderPoints({{-2, 2}, {0, reach}, {2, 2}, {reach, 0}, {2, -2}, {0, -reach}, {-2, -2}, {-reach, 0}},
                 DrawMode::LineLoop);
}

/// A burst's core starts hollow, and changes between hollow and filled at each of these shares of its life.
bool isBurstCoreFilled(F32 fractionLeft)
{
    constexpr F32 Changes[] = {0.85f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f, 0.15f, 0.1f, 0.05f};
    // An odd number of changes passed means filled. At 0.6 two have passed and the core is hollow;
    // at 0.5 three have and it is filled. With nine changes in all, a burst ends filled.
    return std::ranges::count_if(Changes, [&](F32 change) { return fractionLeft <= change; }) % 2 == 1;
}

}  // namespace

void renderProjectile(const Point& pos, S32 style, U32 ageMs)
{
    constexpr F32 InnerReach = 6;
    constexpr F32 OuterReach = 8;
    constexpr U32 InnerTurnMs = 720;
    constexpr U32 OuterTurnMs = 360;
    const ProjectileInfo& info = getProjectileInfo(style);

    const MatrixScope matrix(pos, info.scale);
    renderSpinningStar(InnerReach, getTurnAngle(ageMs, InnerTurnMs), info.projectileColors[0]);
    // Subtracting the angle reverses the spin, so the outer star turns against the inner one.
    renderSpinningStar(OuterReach, FloatPi - getTurnAngle(ageMs, OuterTurnMs), info.projectileColors[1]);
}

void renderSeeker(const Point& pos, F32 angle, F32 speed, U32 timeLeftMs)
{
    constexpr Color BodyColor(1, 0, 0.35);
    constexpr F32 Stern = -8;
    constexpr U32 FlickerMs = 200;

    const F32 topSpeed = F32(WeaponInfo::getWeaponInfo(WeaponSeeker).projectileVelocity);
    // The flicker adds 0 to just under 0.5, in a sawtooth of 200 ms. At top speed with 100 ms left
    // the sum is 1.25, so the flames reach 5 and 10 units behind the stern.
    const F32 flame = speed / topSpeed + F32(timeLeftMs % FlickerMs) / (2 * FlickerMs);

    const MatrixScope matrix(pos, 1, angle);
    setGLColor(Colors::Yellow, 0.5f);
    renderPoints({{Stern, -1}, {Stern - flame * 4, 0}, {Stern, 1}}, DrawMode::LineStrip);
    setGLColor(Colors::Orange50, 0.6f);
    renderPoints({{Stern, -3}, {Stern - flame * 8, 0}, {Stern, 3}}, DrawMode::LineStrip);
    setGLColor(BodyColor);
    renderPoints({{Stern, -4}, {Stern, 4}, {-Stern, 0}}, DrawMode::LineLoop);
}

void renderBurst(const Point& pos, F32 fractionLeft)
{
    // Green rises as life runs out: 0.25 at the start, and 1, which is yellow, once a quarter or
    // less is left.
    const Color heat(1, std::min(1.25f - fractionLeft, 1.0f), 0);

    drawCircle(pos, ShellRadius, &Colors::White);
    if (isBurstCoreFilled(fractionLeft))
        drawFilledCircle(pos, ChargeRadius, &heat);
    else
        drawCircle(pos, ChargeRadius, &heat);
}

void renderMine(const Point& pos, bool armed, bool visible)
{
    constexpr F32 TriggerRadius = 50;
    constexpr F32 HiddenAlpha = 0.18f;
    const F32 alpha = visible ? 1 : HiddenAlpha;

    const LineWidthScope width(visible ? LineWidth::standard() : LineWidth::thin());
    // A hidden mine shows no trigger ring, but its shell, and its core if armed, are still drawn
    // faintly.
    if (visible)
        drawCircle(pos, TriggerRadius, &Colors::Gray50);

    drawCircle(pos, ShellRadius, &Colors::Gray80, alpha);
    if (armed)
        drawCircle(pos, ChargeRadius, &Colors::Red80, alpha);
}

void renderSpyBug(const Point& pos, const Color& teamColor, bool visible)
{
    constexpr F32 Radius = 15;
    constexpr F32 HiddenRadius = 5;
    constexpr Point LetterOffset(-3, -5);
    constexpr F32 LetterSize = 10;

    // A hidden bug returns before the team colour is used, so its small grey ring does not tell
    // whose it is.
    if (!visible) {
        const LineWidthScope width(LineWidth::thin());
        drawCircle(pos, HiddenRadius, &Colors::Gray25);
        return;
    }

    // The fill comes first, or it would cover the inner half of the ring and the letter.
    drawFilledCircle(pos, Radius, &teamColor);
    drawCircle(pos, Radius, &Colors::Gray50);
    drawString(pos.x + LetterOffset.x, pos.y + LetterOffset.y, LetterSize, "S");
}

void renderMineDock(const Point& pos)
{
    drawCircle(pos, DockPictureRadius, &Colors::Gray70);
    renderLetter('M', pos, Colors::Gray70);
}

void renderSpyBugDock(const Point& pos, const Color& teamColor, bool isNeutral)
{
    drawFilledCircle(pos, DockPictureRadius, &teamColor);
    drawCircle(pos, DockPictureRadius, &Colors::Gray70);
    renderLetter('S', pos, isNeutral ? Colors::Gray50 : Colors::Gray70);
}

}  // namespace Vorn
