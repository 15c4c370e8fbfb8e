/*
 * Draws a teleporter as a swirl of streaks, with faint beams to its destinations when asked. The
 * random particles are rolled once, on first use, and stay fixed, so a swirl follows from its
 * TeleporterLook alone and nothing is stepped from frame to frame. For every index,
 * renderTeleporter looks up the particle, places its streak for the look's time, picks a colour
 * and draws a ribbon. The helpers work relative to the teleporter, whose position the matrix has
 * already applied.
 */
#include "vorn/media/art/teleporter_art.h"

#include "qor/crypto/random.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/media/gfx/shapes.h"

#include <algorithm>
#include <array>

namespace Vorn {

namespace {

constexpr S32 ColorsPerScheme = 6;
using Palette = std::array<Color, ColorsPerScheme>;

// Indexed by TeleporterScheme, so the rows must keep the order of that enum. Row 0 also serves
// numbers outside it.
constexpr std::array<Palette, 3> Schemes = {
    Palette{{{0, 0.25, 0.8}, {0, 0.5, 1}, {0, 0, 1}, {0, 1, 1}, {0, 0.5, 0.5}, {0, 0, 1}}},
    Palette{{{1, 0, 0.5}, {1, 0, 1}, {0, 0, 1}, {0.5, 0, 1}, {0, 0, 0.5}, {1, 0, 0}}},
    Palette{{{0, 0.8, 0.25}, {0.5, 1, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0.5, 0}, {0, 1, 0}}},
};
constexpr Palette DeadColors = {Color(0.2), Color(0.5), Color(0.75), Color(0.3), Color(0.5), Color(0.15)};

/// A streak that circles while it falls from the rim to the centre, over and over.
struct Particle
{
    F32 startAngle;
    F32 speed;   ///< radians per second
    F32 period;  ///< seconds from the rim to the centre
    F32 phase;
    S32 colorIndex;
};

/// Where a particle is at one moment, in polar coordinates.
struct Streak
{
    F32 headAngle;
    F32 headRadius;
    F32 tailAngle;
    F32 tailRadius;
    F32 brightness;
};

// With rolls from 0 to 1, a particle turns at 0.5 to 2.5 radians per second and falls for 2.5 to
// 7.5 seconds.
Particle makeParticle()
{
    Particle particle;
    particle.startAngle = Qor::Random::readF() * Float2Pi;
    particle.speed = 0.5f + 2 * Qor::Random::readF();
    particle.period = 2.5f + 5 * Qor::Random::readF();
    // Needs the period first: a start within one fall spreads the particles between rim and
    // centre.
    particle.phase = Qor::Random::readF() * particle.period;
    particle.colorIndex = Qor::Random::readI(0, ColorsPerScheme - 1);
    return particle;
}

const Particle& getParticle(U32 index)
{
    static const auto particles = [] {
        std::array<Particle, TeleporterLook::ParticleCount> made;
        std::ranges::generate(made, makeParticle);
        return made;
    }();
    return particles[index];
}

Streak placeStreak(const Particle& particle, const TeleporterLook& look)
{
    constexpr F32 FadeInShare = 0.1f;
    constexpr F32 ShortestTail = 0.05f;

    // In double precision, or the swirl would stutter once a server has been up for hours.
    const F64 seconds = look.time * 0.001;
    // Runs from 0 at the rim towards 1 at the centre, then starts over. A phase of 1 s, a time of
    // 2000 ms and a period of 5 s give 0.6, so the head is at 0.4 of the radius.
    const F32 fallen = F32(std::fmod(particle.phase + seconds, particle.period)) / particle.period;
    const F32 height = 1 - fallen;
    // The tail shows where the head is this many seconds away: half a second for a full-grown
    // swirl, nearly one for a tiny one. The sign picks the side of the head.
    const F32 tailSeconds = (1 - look.radiusFraction / 2) * (look.spiralInward ? 1 : -1);
    const F32 radius = look.radiusFraction * look.radius;

    Streak streak;
    streak.brightness = std::min(fallen / FadeInShare, 1.0f);
    streak.headAngle = F32(std::fmod(particle.startAngle + particle.speed * seconds, Float2Pi));
    streak.headRadius = radius * height;
    streak.tailAngle = streak.headAngle - tailSeconds * particle.speed * (streak.brightness + ShortestTail);
    // Close to the centre a negative tailSeconds could take the radius below 0, which would throw
    // the tail across to the opposite side.
    streak.tailRadius = radius * std::max(height + tailSeconds / particle.period, 0.0f);
    return streak;
}

Color getParticleColor(U32 index, const TeleporterLook& look)
{
    constexpr F32 DeepestDarkening = 0.75f;
    constexpr U32 Count = TeleporterLook::ParticleCount;
    const S32 colorIndex = getParticle(index).colorIndex;

    if (index < look.trackerCount) {
        // The cast turns a negative number into a huge one, so a single comparison catches both
        // ends.
        const Palette& scheme = Schemes[size_t(look.colorScheme) < Schemes.size() ? look.colorScheme : 0];
        return mixColors(Colors::White, scheme[colorIndex], look.radiusFraction);
    }

    const Color grey = mixColors(Colors::White, DeadColors[colorIndex], look.radiusFraction);
    // Here trackerCount <= index < Count, so the divisor is at least 1. With 60 trackers, particle
    // 60 goes 0.75 of the way to black and particle 99 about 0.02.
    return mixColors(grey, Colors::Black, F32(Count - index) * DeepestDarkening / F32(Count - look.trackerCount));
}

/// A blunt nose, and then a ribbon that narrows and fades as it bends toward the tail.
void renderStreak(const Streak& streak, const Color& color, F32 alpha)
{
    constexpr F32 NoseLength = 2;
    constexpr F32 NoseHalfWidth = 1.2f;
    constexpr F32 HeadHalfWidth = 2;
    constexpr F32 SegmentLength = 10;
    constexpr S32 MinSegments = 2;
    constexpr S32 MaxSegments = 38;

    // Room for the nose and the 39 ribs of 38 segments, two vertices each. addRib does not check,
    // so the cap on segments must hold.
    std::array<Point, 2 * (MaxSegments + 2)> vertices;
    std::array<VertexColor, vertices.size()> colors;
    size_t count = 0;
    const auto addRib = [&](const Point& middle, const Point& halfRib, F32 opacity) {
        for (const Point& vertex : {middle + halfRib, middle - halfRib}) {
            vertices[count] = vertex;
            colors[count++] = {color, alpha * streak.brightness * opacity};
        }
    };

    const Point toHead = pointOnCircle({}, 1, streak.headAngle);
    const Point toTail = pointOnCircle({}, 1, streak.tailAngle);
    const Point head = toHead * streak.headRadius;
    addRib(head + Point(-toHead.y, toHead.x) * NoseLength, toHead * NoseHalfWidth, 1);

    const S32 extraSegments = saturatingCast<S32>(head.distanceTo(toTail * streak.tailRadius) / SegmentLength);
    const S32 segments = MinSegments + std::min(extraSegments, MaxSegments - MinSegments);
    for (S32 i = 0; i <= segments; ++i) {
        const F32 along = F32(i) / F32(segments);
        // Blending directions and normalizing bends the ribbon round the centre. For a
        // radiusFraction from 0 to 1 the tail is at most 2.5 * 1.05 = 2.625 radians away, under
        // half a turn, so the two directions cannot cancel out.
        Point outward = toTail * along + toHead * (1 - along);
        outward.normalize();
        addRib(outward * std::lerp(streak.headRadius, streak.tailRadius, along),
               outward * (HeadHalfWidth * (1 - along)), 1 - along);
    }

    renderColorVertexArray(PointSpan(vertices.data(), count), colors, DrawMode::TriangleStrip);
}

/// A faint band from the origin that fades out over the last stretch to its destination.
void renderBeam(const Point& destination, F32 beamFraction)
{
    constexpr F32 HalfWidth = 6;
    constexpr F32 FadeStart = 0.75f;
    constexpr F32 FullAlpha = 0.25f;

    Point side(-destination.y, destination.x);
    side.normalize(HalfWidth);
    const Point mid = destination * FadeStart;
    const VertexColor lit{Colors::White, beamFraction * FullAlpha};
    const VertexColor faded{Colors::White, 0};

    // Left and right alternate, as a triangle strip needs. A destination 400 away gets an even
    // band for 300 and a fade over the last 100.
    const Point vertices[] = {side, -side, mid + side, mid - side, destination + side, destination - side};
    const VertexColor colors[] = {lit, lit, lit, lit, faded, faded};
    renderColorVertexArray(vertices, colors, DrawMode::TriangleStrip);
}

}  // namespace

void renderTeleporter(const Point& pos, const TeleporterLook& look)
{
    const MatrixScope matrix(pos);

    if (look.beamFraction > 0) {
        setGLDefaultBlend();
        for (const Point& destination : look.destinations)
            renderBeam(destination - pos, look.beamFraction);
    }

    for (U32 i = 0; i < TeleporterLook::ParticleCount; ++i)
        renderStreak(placeStreak(getParticle(i), look), getParticleColor(i, look), look.alpha);
}

void renderTeleporterOutline(const Point& center, F32 radius, const Color& color)
{
    constexpr S32 Sides = 12;

    const LineWidthScope width(LineWidth::wide());
    setGLColor(color);
    drawPolygon(center, Sides, radius, 0);
}

}  // namespace Vorn
