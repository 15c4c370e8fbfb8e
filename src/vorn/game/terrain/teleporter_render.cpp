/*
 * Draws a teleporter in play and in the editor, and works out how large its swirl is at the
 * moment. In play, render takes the size from getSizeFraction, which follows the cooldown until
 * the teleporter has exploded and the explosion timer from then on. Once that timer has run out,
 * render sets off a last blast, and a flag kept between calls stops it from repeating. An
 * engineered teleporter has its exits outlined as well.
 */
#include "vorn/game/terrain/teleporter.h"

#include "vorn/core/base/random_range.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

/// After a use the swirl collapses quickly, and grows back just in time for the next.
constexpr F32 CollapseMs = 150;
constexpr F32 RegrowthMs = 1350;

/// The particles that keep their colour however low the health is.
constexpr U32 MinLitParticles = 25;

constexpr Color ExitColor(0, 0.35f, 0);
/// The share of the explosion in which the exits close.
constexpr F32 ExitClosingShare = 0.2f;

constexpr F32 ExplosionSize = 0.65f;
constexpr F32 BurstScale = 0.6f;
constexpr Color Mint(0, 1, 0.5f);
constexpr Color SkyBlue(0, 0.8f, 1);
constexpr Color ExplosionColors[] = {Colors::Green, Mint,    Colors::White, Colors::Yellow,
                                     Colors::Green, SkyBlue, Mint,          Colors::White,
                                     Colors::Green, Mint,    Colors::White, Colors::Yellow};

/// Up to twice the size in the first half, and down to nothing in the second.
F32 explosionSize(const Timer& timer)
{
    // With a period of 1000 the size is 1 at the start, 1.5 with 750 left, 2 at 500, 1 at 250 and
    // 0 at the end.
    const F32 half = static_cast<F32>(timer.getPeriod() / 2);
    const F32 left = static_cast<F32>(timer.getCurrent());
    if (left > half)
        return 2 - (left - half) / half;
    // The test also keeps a timer whose period is zero from dividing 0 by 0.
    return left > 0 ? 2 * left / half : 0;
}

// For a delay of 1500 the size falls from 1 to 0 while `left` goes from 1500 to 1350, then climbs
// back to 1. A delay of 5000 keeps it at 0 from 4850 down to 1350.
F32 cooldownSize(F32 left, F32 delay)
{
    if (left == 0 || delay < CollapseMs)
        return 1;
    if (left > delay - CollapseMs)
        return std::min((left + CollapseMs - delay) / CollapseMs, 1.0f);
    // A short delay regrows over whatever follows the collapse: with 1000, the size is 0 at 850
    // left and 0.5 at 425. A delay equal to CollapseMs ends in the branch above, so the divisor
    // here is not zero.
    if (delay < RegrowthMs)
        return (delay - left - CollapseMs) / (delay - CollapseMs);
    return std::max((RegrowthMs - left) / RegrowthMs, 0.0f);
}

}  // namespace

F32 Teleporter::getSizeFraction() const
{
    if (mHasExploded)
        return explosionSize(mExplosionTimer);
    return cooldownSize(static_cast<F32>(mCooldownTimer.getCurrent()), static_cast<F32>(mDelay));
}

void Teleporter::render()
{
    if (mHasExploded && mExplosionTimer.getCurrent() == 0 && !mFinalExplosionDone)
        doExplosion();

    if (const F32 sizeFraction = getSizeFraction(); sizeFraction != 0)
        renderSwirl(sizeFraction);
    if (mEngineered)
        renderExits();
}

void Teleporter::renderSwirl(F32 sizeFraction) const
{
    // No health leaves 25 lit particles and a health of 1 lights them all; fractions in between
    // are rounded down.
    constexpr F32 HealthParticles = TeleporterLook::ParticleCount - MinLitParticles;

    renderTeleporter(getPos(), {
                                   .colorScheme = mEngineered ? TeleporterSchemeEngineered : TeleporterSchemeStandard,
                                   .time = getGame()->getCurrentTime(),
                                   .beamFraction = getGame()->client().getCommanderZoomFraction(),
                                   .radiusFraction = sizeFraction,
                                   .radius = Radius,
                                   .destinations = mDestinations,
                                   .trackerCount = static_cast<U32>(mHealth * HealthParticles) + MinLitParticles,
                               });
}

void Teleporter::renderExits() const
{
    // While the timer's fraction runs from 1 to 0.8 the outlines shrink from full size to nothing;
    // at 0.9 they are half as large.
    const F32 size = mHasExploded ? 1 - (1 - mExplosionTimer.getFraction()) / ExitClosingShare : 1;
    if (size <= 0)
        return;

    for (S32 i = getDestCount() - 1; i >= 0; --i)
        renderTeleporterOutline(mDestinations[i], size * Radius, ExitColor);
}

void Teleporter::doExplosion()
{
    mFinalExplosionDone = true;

    GameClient& client = getGame()->client();
    client.playSoundEffectAtPos(SFXShipExplode, getPos());

    const Point flatRing(randomBetween(0.5f, 0.9f), randomBetween(0.125f, 0.275f));
    const Point roundRing(randomBetween(0.9f, 1.1f), randomBetween(0.9f, 1.1f));
    client.getFxManager().emitExplosion(getPos(), ExplosionSize, ExplosionColors);
    for (const Point& ring : {flatRing, roundRing})
        client.getFxManager().emitBurst(getPos(), ring * BurstScale, Colors::Yellow, Colors::Green);
}

void Teleporter::renderEditor(F32 currentScale, bool snappingToWallCorners)
{
    SimpleLine::renderEditor(currentScale, snappingToWallCorners);
    renderTeleporterOutline(getPos(), Radius, getEditorRenderColor());
}

QbObject* Teleporter::newObjectFromDock(F32 gridSize)
{
    // The exit is added before SimpleLine sets the object up, so a teleporter from the dock starts
    // with a destination.
    addDest({});
    return SimpleLine::newObjectFromDock(gridSize);
}

}  // namespace Vorn
