#pragma once

#include "vorn/core/base/point.h"

namespace Vorn::UI {

/// The colours of a stretch of trail.
enum TrailProfile : S32
{
    TrailShip,
    TrailCloakedShip,
    TrailTurboShip,
    TrailSeeker,
};

/// The fading line behind an engine. Its carrier owns and feeds it; all live trails are drawn together.
class FxTrail
{
public:
    static constexpr S32 MaxLength = 32;

    /// The trail samples its carrier's path about every `dropFrequency` milliseconds, and keeps `length` samples.
    explicit FxTrail(S32 dropFrequency = 32, S32 length = 15);
    ~FxTrail();

    /// A copy starts empty.
    FxTrail(const FxTrail& other) : FxTrail(other.mDropFrequency, other.mLength) {}
    FxTrail& operator=(const FxTrail&) = delete;

    /// Brings the head of the trail to the carrier's position.
    void update(const Point& pos, TrailProfile profile);
    /// Wears the trail away from its tail. Without updates it shrinks to nothing.
    void tick(U32 timeDelta);
    void reset() { mNodes.clear(); }

    /// The head, or (0, 0) when the trail is empty.
    Point getLastPos() const { return mNodes.empty() ? Point() : mNodes.front().pos; }

    void render() const;
    static void renderTrails();

private:
    struct TrailNode
    {
        Point pos;
        S32 ttl;
        TrailProfile profile;
    };

    /// Newest first.
    Vector<TrailNode> mNodes;
    S32 mDropFrequency;
    S32 mLength;

    /// All live trails, newest first. Both ways, since a script may make and drop ships by the hundred thousand.
    FxTrail* mNext;
    FxTrail* mPrevious = nullptr;
    static inline FxTrail* sFirst = nullptr;
};

}  // namespace Vorn::UI
