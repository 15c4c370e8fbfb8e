#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// The values are the speeds, in quarters of real time.
enum class PlaybackSpeed : U32
{
    Paused = 0,
    Slow = 1,
    Normal = 4,
    Fast = 16,
};

/// Turns real time into the time of a recording, without losing the fractions of slow motion.
class PlaybackClock
{
public:
    PlaybackSpeed getSpeed() const { return mSpeed; }
    void setSpeed(PlaybackSpeed speed) { mSpeed = speed; }

    U32 advance(U32 realMs)
    {
        const U32 quarters = realMs * static_cast<U32>(mSpeed) + mQuartersLeft;
        mQuartersLeft = quarters % 4;
        return quarters / 4;
    }

private:
    PlaybackSpeed mSpeed = PlaybackSpeed::Normal;
    U32 mQuartersLeft = 0;
};

}  // namespace Vorn
