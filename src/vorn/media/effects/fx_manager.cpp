/*
 * Creates, ages and draws the brief effects of the game view. The emitters either scatter sparks
 * into the pool of their type or add an entry to the list of debris, texts or teleport swirls.
 * `idle` moves everything on by the same time step and drops what is over, while `render` changes
 * nothing and draws one layer per call.
 */
#include "vorn/media/effects/fx_manager.h"

#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

#include <algorithm>

namespace Vorn::UI {

namespace Random = Qor::Random;

namespace {

constexpr S32 MsPerSecond = 1000;

constexpr S32 TeleporterLayer = 0;
constexpr S32 ParticleLayer = 1;

constexpr F32 DebrisFadeMs = 250;

// A text reaches full size after 500 ms (10 at 20 per second), fades in its last 300 ms, and rises
// 195 units over its whole life.
constexpr S32 TextLifeMs = 1500;
constexpr F32 TextFadeMs = 300;
constexpr Point TextVelocity(0, -130);
constexpr F32 TextFullSize = 10;
constexpr F32 TextGrowthPerSecond = 20;

constexpr U32 TeleportInMs = 750;
constexpr F32 TeleportInRadius = 120;

F32 toSeconds(U32 ms)
{
    return F32(ms) / MsPerSecond;
}

F32 getFadeOutAlpha(S32 ttl, F32 fadeMs)
{
    // Stays at 1 until `fadeMs` are left, then falls evenly: with a fade of 300, a `ttl` of 1500
    // gives 1 and one of 150 gives 0.5.
    return std::min(F32(ttl) / fadeMs, 1.0f);
}

/// Returns false when less than `timeDelta` was left.
bool countDown(S32& ttl, U32 timeDelta)
{
    // Compared in 64 bits, so a huge `timeDelta` does not turn negative. Past this check it is no
    // larger than `ttl`, so the cast below loses nothing.
    if (ttl < S64(timeDelta))
        return false;
    ttl -= S32(timeDelta);
    return true;
}

Point getRandomDirection()
{
    return pointOnCircle({}, 1, Random::readF() * Float2Pi);
}

template <class Effect>
void advanceAll(Vector<Effect>& effects, U32 timeDelta)
{
    // Runs backward, so that erasing an entry does not disturb those still to be visited.
    for (S32 i = effects.size() - 1; i >= 0; --i)
        if (!effects[i].advance(timeDelta))
            effects.erase(i);
}

}  // namespace

void FxManager::addSpark(const Point& pos, const Point& vel, const Color& color, S32 ttl, SparkType type)
{
    constexpr S32 LongestRandomLifeSeconds = 15;
    // The random life comes in steps of 15 ms: a draw of 400 gives 6000 ms.
    mSparks[type].add(pos, vel, color, ttl > 0 ? ttl : LongestRandomLifeSeconds * Random::readI(0, MsPerSecond));
}

void FxManager::emitExplosion(const Point& pos, F32 size, std::span<const Color> colors)
{
    constexpr F32 SparksPerSize = 250;
    constexpr F32 TopSpeed = 400;
    constexpr S32 ShortestLifeMs = 2000;
    constexpr S32 LongestLifeMs = 3000;
    // The colour is picked with a remainder by the number of colours, which must not be 0.
    QOR_ASSERT(!colors.empty(), "An explosion needs a colour");

    // A size of 0.5 gives 125 sparks with speeds of up to 200 and lives of 1 to 1.5 seconds. A
    // negative speed only turns the random direction round.
    for (S32 i = 0; F32(i) < size * SparksPerSize; ++i) {
        const F32 speed = size * (Random::readF() * 2 - 1) * TopSpeed;
        const Color& color = colors[Random::readU32() % colors.size()];
        addSpark(pos, getRandomDirection() * speed, color, S32(size * Random::readI(ShortestLifeMs, LongestLifeMs)));
    }
}

void FxManager::emitBlast(const Point& pos, U32 size)
{
    constexpr U32 StartRadius = 50;
    constexpr U32 WaveSpeed = 800;
    constexpr Color WaveColor(1, 0.8, 0.45);
    constexpr F32 EmberTopSpeed = 500;
    constexpr S32 EmberLongestLifeMs = 1250;

    // The larger value is taken before subtracting, because these numbers are unsigned: a size of
    // 30 gives a travel of 1 instead of wrapping round.
    const U32 waveTravel = std::max(size, StartRadius + 1) - StartRadius;
    // Just long enough to reach the radius: a size of 250 leaves 200 units to travel, which take
    // 250 ms at 800 per second. The shortest travel, 1, still gives 1 ms, so `addSpark` does not
    // choose a random life for the wave.
    const S32 waveLifeMs = S32(waveTravel * MsPerSecond / WaveSpeed);

    // Each degree sends out one ember and one line of the wave. The embers are slower than the
    // wave and fall behind it.
    for (S32 degrees = 0; degrees < 360; ++degrees) {
        const Point direction = pointOnCircle({}, 1, degreesToRadians(F32(degrees)));
        const Point start = pos + direction * StartRadius;
        addSpark(start, direction * (Random::readF() * EmberTopSpeed), Colors::Yellow,
                 Random::readI(0, EmberLongestLifeMs));
        addSpark(start, direction * WaveSpeed, WaveColor, waveLifeMs, SparkTypeLine);
    }
}

void FxManager::emitBurst(const Point& pos, const Point& scale, const Color& color1, const Color& color2)
{
    constexpr U32 StandardCount = 250;
    emitBurstCount(pos, scale, color1, color2, StandardCount);
}

void FxManager::emitBurstCount(const Point& pos, const Point& scale, const Color& color1, const Color& color2,
                               U32 count)
{
    constexpr F32 LowestSpeed = 180;
    constexpr F32 TopSpeed = 200;
    constexpr S32 ShortestLifeMs = 1000;
    constexpr S32 LongestLifeMs = 4000;

    for (U32 i = 0; i < count; ++i) {
        const Point direction = getRandomDirection();
        // Serves as both starting offset and direction of flight, so the oval keeps its
        // proportions as it spreads. With a scale of (2, 1), sparks along x start twice as far out
        // and fly twice as fast as those along y.
        const Point reach(direction.x * scale.x, direction.y * scale.y);
        const F32 speed = std::lerp(LowestSpeed, TopSpeed, Random::readF());
        // Larger bursts last longer: a scale of (3, 4) has length 5, so its sparks live 5 to 20
        // seconds.
        const S32 ttl = S32(scale.len() * Random::readI(ShortestLifeMs, LongestLifeMs));
        addSpark(pos + reach, reach * speed, mixColors(color1, color2, Random::readF()), ttl);
    }
}

void FxManager::emitDebrisChunk(PointSpan outline, const Color& color, const Point& pos, const Point& vel, S32 ttl,
                                F32 angle, F32 rotation)
{
    // Copies the points, since the span does not own them. The values must stand in the order of
    // the struct's fields.
    mDebrisChunks.push_back({Vector<Point>(outline.begin(), outline.end()), color, pos, vel, ttl, angle, rotation});
}

void FxManager::emitTextEffect(const std::string& text, const Color& color, const Point& pos)
{
    mTextEffects.push_back({.text = text, .color = color, .pos = pos, .size = 0, .ttl = TextLifeMs});
}

void FxManager::emitTeleportInEffect(const Point& pos, U32 type)
{
    // Goes in front, so newer swirls are drawn first and older ones over them.
    mTeleporterEffects.insert(0, {.pos = pos, .type = type, .age = 0});
}

void FxManager::idle(U32 timeDelta)
{
    for (SparkPool& pool : mSparks)
        pool.idle(timeDelta);

    advanceAll(mDebrisChunks, timeDelta);
    advanceAll(mTextEffects, timeDelta);
    advanceAll(mTeleporterEffects, timeDelta);
}

// Any other index draws nothing. Within the particle layer, later draws cover earlier ones: lines,
// points, debris and then text.
void FxManager::render(S32 renderIndex, F32 commanderZoomFraction) const
{
    if (renderIndex == TeleporterLayer) {
        for (const TeleporterEffect& effect : mTeleporterEffects)
            effect.render(commanderZoomFraction);
    } else if (renderIndex == ParticleLayer) {
        mSparks[SparkTypeLine].render();
        mSparks[SparkTypePoint].render();
        for (const DebrisChunk& chunk : mDebrisChunks)
            chunk.render();
        for (const TextEffect& effect : mTextEffects)
            effect.render();
    }
}

void FxManager::clearSparks()
{
    for (SparkPool& pool : mSparks)
        pool.clear();
}

bool FxManager::DebrisChunk::advance(U32 timeDelta)
{
    pos += vel * toSeconds(timeDelta);
    angle += rotation * toSeconds(timeDelta);
    return countDown(ttl, timeDelta);
}

void FxManager::DebrisChunk::render() const
{
    // Moves and turns the drawing to the chunk, so the outline can stay as it was given.
    const MatrixScope matrix(pos, 1, angle);
    setGLColor(color, getFadeOutAlpha(ttl, DebrisFadeMs));
    renderLineLoop(outline);
}

bool FxManager::TextEffect::advance(U32 timeDelta)
{
    pos += TextVelocity * toSeconds(timeDelta);
    size = std::min(size + TextGrowthPerSecond * toSeconds(timeDelta), TextFullSize);
    return countDown(ttl, timeDelta);
}

void FxManager::TextEffect::render() const
{
    // The font is always drawn at its design size, and the matrix alone makes the text grow.
    const MatrixScope matrix(pos, size / TextFullSize);
    const FontContextScope font(TextEffectContext);
    setGLColor(color, getFadeOutAlpha(ttl, TextFadeMs));
    drawStringc(0, 0, FontManager::DesignSize, text);
}

bool FxManager::TeleporterEffect::advance(U32 timeDelta)
{
    age += timeDelta;
    // Entries older than `TeleportInMs` must go, because `render` subtracts the age from it in
    // unsigned numbers.
    return age <= TeleportInMs;
}

void FxManager::TeleporterEffect::render(F32 commanderZoomFraction) const
{
    // A teleporter's swirl played backward: it grows, flings its particles out, and fades over its second half.
    const U32 timeLeft = TeleportInMs - age;
    // At an age of 600 ms, 150 are left: the radius is at 0.8 of its full size and the alpha at
    // 150 / 375 = 0.4.
    renderTeleporter(pos, {.colorScheme = S32(type),
                           .spiralInward = false,
                           .time = timeLeft,
                           .beamFraction = commanderZoomFraction,
                           .radiusFraction = F32(age) / TeleportInMs,
                           .radius = TeleportInRadius,
                           .alpha = getFadeOutAlpha(S32(timeLeft), TeleportInMs / 2.0f)});
}

}  // namespace Vorn::UI
