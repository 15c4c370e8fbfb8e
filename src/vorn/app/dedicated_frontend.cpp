#include "vorn/app/dedicated_frontend.h"

#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"
#include "vorn/game/server/server_game.h"
#include "vorn/media/text/font_manager.h"

#include <csignal>

namespace Vorn {
namespace {

constexpr U32 PlayingSleepMs = 1;
constexpr U32 SuspendedSleepMs = 40;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

}  // namespace

bool DedicatedFrontend::start()
{
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    // A level's texts are measured, though never drawn.
    FontManager::initialize(mSettings.get(), false);

    LevelSourcePtr levels = LevelSource::chooseLevelSource(*mSettings, mSettings->getFolderManager()->levelDir);
    return startHosting(mSettings, std::move(levels), false, true);
}

bool DedicatedFrontend::handleEvents()
{
    return !stopRequested;
}

U32 DedicatedFrontend::getSleepTime(bool) const
{
    const bool isLoading = GameManager::getHostingModePhase() != HostingModePhase::NotHosting;
    return GameManager::getServerGame()->isSuspended() && !isLoading ? SuspendedSleepMs : PlayingSleepMs;
}

}  // namespace Vorn
