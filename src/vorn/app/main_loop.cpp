#include "vorn/app/main_loop.h"

#include "qor/base/platform.h"
#include "vorn/app/frontend.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"

#include <cstdlib>

namespace Vorn {
namespace {

/// More than this between two ticks, or less than the next, is the clock's doing and not the game's.
constexpr S32 LongestTickMs = 5000;
constexpr S32 LargestStepBackMs = -500;
constexpr U32 TickAfterClockJumpMs = 10;

/// Without a client, the process ends with its server.
bool hasClient()
{
    return !GameManager::getClientGames().empty();
}

}  // namespace

int MainLoop::runMainLoop()
{
    for (;;)
        if (const std::optional<int> exitCode = runMainLoopOnce())
            return *exitCode;
}

std::optional<int> MainLoop::runMainLoopOnce()
{
    if (!hostingLoadStep() && !hasClient())
        return EXIT_FAILURE;

    const std::optional<U32> tickTime = takeTickTime();
    if (tickTime) {
        const ServerEnd end = handleServerShutdown(*tickTime);
        if (end != ServerEnd::NotYet && !hasClient())
            return end == ServerEnd::Requested ? EXIT_SUCCESS : EXIT_FAILURE;

        GameManager::idle(*tickTime);
        mFrontend.renderFrame();
    }

    if (!mFrontend.handleEvents())
        return EXIT_SUCCESS;

    mFrontend.rest(tickTime.has_value(), mLastTickTime + getTickInterval());
    return std::nullopt;
}

std::optional<U32> MainLoop::takeTickTime()
{
    const U32 now = Qor::getRealMilliseconds();
    const auto elapsed = static_cast<S32>(now - mLastTickTime);
    const bool hasClockJumped = elapsed < LargestStepBackMs || elapsed > LongestTickMs;
    if (!hasClockJumped && elapsed < S32(getTickInterval()))
        return std::nullopt;

    mLastTickTime = now;
    return hasClockJumped ? TickAfterClockJumpMs : static_cast<U32>(elapsed);
}

U32 MainLoop::getTickInterval() const
{
    return 1000 / mFrontend.getMaxFPS();
}

}  // namespace Vorn
