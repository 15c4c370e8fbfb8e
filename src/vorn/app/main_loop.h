#pragma once

#include "vorn/core/base/tick_clock.h"
#include "vorn/core/base/types.h"

#include <optional>

namespace Vorn {

class Frontend;

/// Ticks the games of the process as often as the frame rate allows. A slow frame is followed by one long tick, never
/// by several short ones.
class MainLoop
{
public:
    explicit MainLoop(Frontend& frontend) : mFrontend(frontend) {}

    /// Runs until the program is asked to end or has no game left, and answers the exit code.
    int runMainLoop();

private:
    std::optional<int> runMainLoopOnce();
    /// 0 above 1000 frames a second, when every pass ticks.
    U32 getTickInterval() const;

    Frontend& mFrontend;
    TickClock mTickClock;
};

}  // namespace Vorn
