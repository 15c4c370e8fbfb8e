#pragma once

#include "vorn/client/hud/hud_plan.h"
#include "vorn/client/widgets/slide_out_widget.h"

#include <array>

namespace Vorn {
class ClientGame;
}

namespace Vorn::UI {

/// The counters in the top right corner: frame rate, round-trip time, and the wall edges near the ship.
class FpsRenderer : public SlideOutWidget
{
public:
    explicit FpsRenderer(ClientGame* game);

    void toggleVisibility();
    void idle(U32 timeDelta) override;
    /// Lowered by `drop` while something else hangs from the top of the canvas; left out when it would stand in the
    /// covered band.
    void render(S32 rightEdge, S32 drop = 0, const CanvasBand& covered = {}) const;

    /// Averages over the last frames, kept up only while the counters show.
    F32 getFramesPerSecond() const { return mFramesPerSecond; }
    F32 getRoundTripTime() const { return mRoundTripTime; }

private:
    static constexpr size_t SampleCount = 32;

    void updateAverages();
    S32 countVisibleWallEdges() const;

    ClientGame* mGame;
    bool mVisible = false;
    std::array<U32, SampleCount> mFrameTimes;
    std::array<U32, SampleCount> mRoundTripTimes;
    size_t mNextSample = 0;
    U32 mTimeToNextAverage = 0;
    F32 mFramesPerSecond = 0;
    F32 mRoundTripTime = 0;
};

}  // namespace Vorn::UI
