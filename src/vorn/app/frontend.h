#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// The face that the program shows: a window for a player, or none for a dedicated server. Start-up, the main loop and
/// the shutdown are the same for both but for these steps.
class Frontend
{
public:
    virtual ~Frontend() = default;

    /// Creates the first game. False when the program cannot run, for a reason that has been logged.
    virtual bool start() = 0;

    virtual S32 getMaxFPS() const = 0;
    /// After every tick.
    virtual void renderFrame() {}
    /// In every pass of the main loop. False when the program has been asked to end.
    virtual bool handleEvents() = 0;
    /// The pause at the end of a pass. The next tick is due when `Qor::getRealMilliseconds` reads `nextTickMs`; a
    /// pause that lasts until then, and no longer, keeps the frame rate.
    virtual void rest(bool hasTicked, U32 nextTickMs) = 0;

    /// Releases what `start` took, once the games are gone and before the settings are saved. Also follows a start
    /// that failed. A dedicated server exits without it.
    virtual void shutDown() {}
};

}  // namespace Vorn
