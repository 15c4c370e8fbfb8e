// How a core looks and sounds, in play and in the editor.

#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/random_range.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/modes/core_item.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/media/art/item_art.h"
#include "vorn/media/effects/fx_manager.h"

namespace Vorn {
namespace {

namespace Random = Qor::Random;

constexpr U32 FastestHeartbeatMs = 500;
constexpr F32 HealthyHeartbeatExtraMs = 1500;

// A fallen panel leaks sparks for a part of each period.
constexpr U32 SparkPeriodMs = 100;
// The sparks follow the real-time clock, not a timer: a call at 1015 ms falls into the burst (15 <
// 20) and one at 1020 ms does not. How many sparks appear therefore depends on how often calls
// land in those 20 ms.
constexpr U32 SparkBurstMs = 20;

constexpr U32 BlastCount = 3;
constexpr U32 BlastIntervalMs = 600;
constexpr F32 MaxBlastOffset = 0.70710677f * PanelGeom::Radius;  // on each axis, which keeps it within the ring

constexpr F32 MaxChunkLength = 10;
constexpr S32 DockSize = 10;
constexpr F32 EditorMargin = 5;

/// The directions out of a core through one of its panels and along that panel, both as long as the ring's radius.
struct PanelAxes
{
    PanelAxes(const Point& centre, const Point& panelMiddle) : outward(panelMiddle - centre)
    {
        // Both vectors get the length of the radius, so the factors that callers multiply them by
        // are speeds counted in radii. Turning by a quarter keeps that length.
        outward.normalize(PanelGeom::Radius);
        along = Point(outward.y, -outward.x);
    }

    Point outward;
    Point along;
};

S32 randomChunkCount()
{
    return Random::readI(5, 15);
}

void emitChunk(UI::FxManager& effects, const Color& color, const Point& pos, const Point& vel)
{
    // The line is given relative to the chunk's own origin. The position passed to the manager
    // places it in the world.
    const std::array line{Point(), Point(0, randomBetween(0, MaxChunkLength))};
    effects.emitDebrisChunk(line, color, pos, vel, Random::readI(2500, 3000), randomBetween(0, Float2Pi),
                            randomBetween(-2, 2));
}

}  // namespace

void CoreItem::idleEffects(U32 timeDelta)
{
    // The next blast comes on the call after the one that ran the timer down, so blasts are at
    // least `BlastIntervalMs` apart. Once `mExplosionCount` reaches `BlastCount`, this part does
    // nothing more.
    if (mHasExploded) {
        if (mExplosionTimer.getCurrent() > 0)
            mExplosionTimer.update(timeDelta);
        else if (mExplosionCount < BlastCount)
            doExplosion();
    }

    if (mHeartbeatTimer.getCurrent() > 0)
        mHeartbeatTimer.update(timeDelta);
    else
        beat();

    if (Qor::getRealMilliseconds() % SparkPeriodMs < SparkBurstMs)
        emitSparksFromFallenPanels();
}

/// The heart races as the core weakens.
void CoreItem::beat()
{
    getGame()->client().playSoundEffectAtPos(SFXCoreHeartbeat, getPos());
    const F32 health = getHealth();
    // Squaring the health makes the pulse quicken early: health 1 gives 2000 ms between beats, 0.5
    // gives 875 ms and 0 gives 500 ms. The fixed part keeps a dying core from beating on every
    // call.
    mHeartbeatTimer.resetTo(FastestHeartbeatMs + static_cast<U32>(health * HealthyHeartbeatExtraMs * health));
}

void CoreItem::emitSparksFromFallenPanels()
{
    for (S32 panel = 0; panel < PanelCount; ++panel) {
        if (mPanelHealth[panel] > 0)
            continue;

        const PanelAxes axes(getPos(), getPanelGeom().mid[panel]);
        // Sparks start at the centre and leave through the gap. The sideways range is lopsided, so
        // on average they drift to one side of the panel's middle.
        const Point vel = axes.outward * randomBetween(2, 5) + axes.along * randomBetween(-0.2f, 0.8f);
        getGame()->client().getFxManager().addSpark(getPos(), vel, Colors::Gray20, Random::readI(500, 1500));
    }
}

void CoreItem::onItemExploded()
{
    // Starting from zero makes the first blast the strong, central one. It goes off at once, and
    // `idleEffects` sets off the rest.
    mExplosionCount = 0;
    doExplosion();
}

/// The first blast is at the centre. Each later one is somewhere within the ring, and weaker.
void CoreItem::doExplosion()
{
    // This counts 0, 1, 2 over the three blasts: volume 1, 0.75, 0.5, blast size 600, 500, 400 and
    // explosion size 4, 3, 2. With a larger `BlastCount` a fifth blast would have volume and
    // explosion size 0, so these formulas must change along with it.
    const U32 earlierBlasts = mExplosionCount++;
    const F32 weakening = static_cast<F32>(earlierBlasts);
    mExplosionTimer.resetTo(BlastIntervalMs);

    Point pos = getPos();
    // The offset is drawn from a square whose corners just touch the ring: (1, 1) becomes 0.7071
    // of the radius on each axis, which is one radius from the centre.
    if (earlierBlasts > 0)
        pos += Point(randomBetween(-1, 1), randomBetween(-1, 1)) * MaxBlastOffset;

    const Color team = getColor();
    // The team's colour takes every second entry, which gives it half of the palette.
    const std::array colors{Colors::Red,   team, Colors::White,  team, Colors::Blue,  team,
                            Colors::White, team, Colors::Yellow, team, Colors::White, team};

    GameClient& client = getGame()->client();
    client.playSoundEffectAtPosVel(SFXCoreExplode, pos, {}, 1 - 0.25f * weakening);
    client.getFxManager().emitBlast(pos, 600 - 100 * earlierBlasts);
    client.getFxManager().emitExplosion(pos, 4 - weakening, colors);
}

/// Pieces fly from the panel itself, and darker ones from the inside behind it.
void CoreItem::doPanelDebris(S32 panel)
{
    GameClient& client = getGame()->client();
    const PanelGeom& geom = getPanelGeom();
    const PanelAxes axes(getPos(), geom.mid[panel]);
    const Point start = geom.vert[panel];
    // The modulo closes the ring: the last panel runs from its own corner back to corner 0.
    const Point edge = geom.vert[(panel + 1) % PanelCount] - start;

    // The count is drawn once, in the loop's initializer. Drawing it in the condition would roll a
    // new limit on each pass.
    for (S32 i = 0, count = randomChunkCount(); i < count; ++i) {
        // The outward factor can be negative, so some pieces fly into the core, though the average
        // of 0.4 is outward.
        const Point vel = axes.outward * randomBetween(-0.6f, 1.4f) + axes.along * randomBetween(-0.75f, 0.75f);
        emitChunk(client.getFxManager(), i % 2 == 0 ? Colors::Gray80 : getColor(), start + edge * Random::readF(), vel);
    }
    for (S32 i = 0, count = randomChunkCount(); i < count; ++i) {
        const Point vel = axes.outward * randomBetween(-0.1f, 0.3f) + axes.along * randomBetween(-0.5f, 0.5f);
        // These start halfway between the centre and the panel's middle, and are slower than the
        // outer pieces.
        emitChunk(client.getFxManager(), Colors::Gray20, (geom.mid[panel] + getPos()) / 2, vel);
    }

    client.playSoundEffectAtPos(SFXCorePanelExplode, geom.mid[panel]);
}

void CoreItem::renderItem(const Point& pos)
{
    if (isVisible())
        renderCore(pos, getColor(), getGameTime(), getPanelGeom(), mPanelHealth, mStartingPanelHealth);
}

void CoreItem::renderEditor(F32, bool)
{
    renderCoreSimple(getPos(), getColor(), static_cast<S32>(2 * PanelGeom::Radius));
}

void CoreItem::renderDock()
{
    renderCoreSimple(getPos(), Colors::White, DockSize);
}

F32 CoreItem::getEditorRadius(F32 currentScale) const
{
    // The margin is added after scaling, so it stays 5 at any zoom: at scale 2 the result is twice
    // the radius plus 5.
    return PanelGeom::Radius * currentScale + EditorMargin;
}

void CoreItem::fillAttributesVectors(Vector<std::string>& keys, Vector<std::string>& values) const
{
    keys.push_back("Health");
    // This is the health the core starts with, not what is left of it. It is rounded, so 9.6 shows
    // as 10.
    values.push_back(intToString(saturatingCast<S32>(std::round(getStartingHealth()))));
}

}  // namespace Vorn
