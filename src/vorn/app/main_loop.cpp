/*
 * Drives the games and the frontend, one pass at a time, until a pass yields an exit code. Each
 * pass advances the loading of hosted levels, ticks and draws if a tick is due, handles events and
 * then rests.
 */
#include "vorn/app/main_loop.h"

#include "qor/base/platform.h"
#include "vorn/app/frontend.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"

#include <cstdlib>

namespace Vorn {
namespace {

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
    // Hosting that fails ends a process without clients; a player's program carries on.
    if (!hostingLoadStep() && !hasClient())
        return EXIT_FAILURE;

    const std::optional<U32> tickTime = mTickClock.takeTickTime(Qor::getRealMilliseconds(), getTickInterval());
    if (tickTime) {
        const ServerEnd end = handleServerShutdown(*tickTime);
        // Only a requested shutdown counts as success.
        if (end != ServerEnd::NotYet && !hasClient())
            return end == ServerEnd::Requested ? EXIT_SUCCESS : EXIT_FAILURE;

        GameManager::idle(*tickTime);
        mFrontend.renderFrame();
    }

    if (!mFrontend.handleEvents())
        return EXIT_SUCCESS;

    mFrontend.rest(tickTime.has_value(), mTickClock.getNextTickTime(getTickInterval()));
    return std::nullopt;
}

U32 MainLoop::getTickInterval() const
{
    // Whole milliseconds, rounded down: 60 frames a second give 16.
    return 1000 / mFrontend.getMaxFPS();
}

}  // namespace Vorn
