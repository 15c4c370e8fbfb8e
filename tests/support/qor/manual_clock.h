#pragma once

#include "qor/base/assert.h"
#include "qor/base/platform.h"

#include <atomic>

namespace Vorn::Test {

/// While one lives, getRealMilliseconds() stands still unless it is advanced. Create it before anything that reads
/// the time, such as a NetInterface or a game.
class ManualClock
{
public:
    static constexpr Qor::U32 DefaultStartMs = 1'000'000;

    /// Start near U32Max to run across the wrap.
    explicit ManualClock(Qor::U32 startMs = DefaultStartMs)
    {
        QOR_ASSERT(!sIsInstalled, "There can be only one ManualClock at a time.");
        sIsInstalled = true;
        sNow = startMs;
        Qor::setMillisecondClock([] { return sNow.load(); });
    }

    ~ManualClock()
    {
        Qor::setMillisecondClock(nullptr);
        sIsInstalled = false;
    }

    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    Qor::U32 now() const { return sNow; }
    void advance(Qor::U32 ms) { sNow += ms; }

private:
    static inline std::atomic<Qor::U32> sNow = 0;
    static inline bool sIsInstalled = false;
};

}  // namespace Vorn::Test
