/*
 * Keeps the recent positions of each carrier and draws them as a line that blends from a head
 * colour to a tail colour. `update` feeds the front of the list and `tick` removes from the back,
 * and both are needed for the trail to move on. Every trail links itself into a shared list for as
 * long as it lives, which is how `renderTrails` finds it.
 */
#include "vorn/media/effects/fx_trail.h"

#include "vorn/media/gfx/gl_utils.h"

#include <array>
#include <utility>

namespace Vorn::UI {

namespace {

/// The colours at the head and at the tail. OpenGL clamps, so a channel that heads below 0 runs out halfway.
struct Gradient
{
    VertexColor head;
    VertexColor tail;
};

/// Indexed by TrailProfile.
constexpr Gradient Gradients[] = {
    {{Colors::White, 0.7f}, {Color(-1, -1, 1), 0}},
    {{Colors::Black, 0}, {Colors::Black, 0}},
    {{Colors::Yellow, 1}, {Colors::Black, 0}},
    {{Colors::Gray50, 0.4f}, {Color(0, -0.5, -0.5), 0.2f}},
};

VertexColor getTrailColor(TrailProfile profile, F32 along)
{
    QOR_ASSERT(size_t(profile) < std::size(Gradients), "No such profile!");
    const auto& [head, tail] = Gradients[profile];
    return {mixColors(head.color, tail.color, along), std::lerp(head.alpha, tail.alpha, along)};
}

}  // namespace

FxTrail::FxTrail(S32 dropFrequency, S32 length)
    : mDropFrequency(dropFrequency), mLength(length), mNext(std::exchange(sFirst, this))
{
    QOR_ASSERT(length > 0 && length <= MaxLength, "Trail length out of range");
    if (mNext)
        mNext->mPrevious = this;
}

// The first trail has no predecessor, so there the head of the list moves on instead.
FxTrail::~FxTrail()
{
    (mPrevious ? mPrevious->mNext : sFirst) = mNext;
    if (mNext)
        mNext->mPrevious = mPrevious;
}

void FxTrail::update(const Point& pos, TrailProfile profile)
{
    // A full trail only drags its head along, until `tick` drops the oldest node and makes room
    // for a new one.
    if (mNodes.size() < mLength) {
        mNodes.insert(0, {pos, mDropFrequency, profile});
        return;
    }

    mNodes.front().pos = pos;
    mNodes.front().profile = profile;
}

void FxTrail::tick(U32 timeDelta)
{
    if (mNodes.empty())
        return;

    // Only the last node ages. With 32 ms and steps of 10 it goes 22, 12, 2 and is dropped at 2,
    // as less than another step is left.
    mNodes.back().ttl -= S32(timeDelta);
    if (mNodes.back().ttl < S32(timeDelta))
        mNodes.pop_back();
}

void FxTrail::render() const
{
    // Large enough, since `update` never exceeds `mLength`, which the constructor asserts to be at
    // most `MaxLength`.
    std::array<Point, MaxLength> vertices;
    std::array<VertexColor, MaxLength> colors;

    for (S32 i = 0; i < mNodes.size(); ++i) {
        vertices[i] = mNodes[i].pos;
        colors[i] = getTrailColor(mNodes[i].profile, F32(i) / F32(mNodes.size()));
    }
    renderColorVertexArray(PointSpan(vertices.data(), mNodes.size()), colors, DrawMode::LineStrip);
}

void FxTrail::renderTrails()
{
    for (const FxTrail* trail = sFirst; trail; trail = trail->mNext)
        trail->render();
}

}  // namespace Vorn::UI
