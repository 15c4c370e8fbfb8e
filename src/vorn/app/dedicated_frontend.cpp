#include "vorn/app/dedicated_frontend.h"

#include "master/stats_logging.h"
#include "qor/base/platform.h"
#include "qor/base/wake_flag.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/protocol/master_server_connection.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/server/hosting.h"
#include "vorn/game/server/server_game.h"
#include "vorn/media/text/font_manager.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace Vorn {
namespace {

/// Above 1000 frames a second, a server that ticks on every pass still rests this long.
constexpr U32 ShortestRestMs = 1;
constexpr U32 SuspendedSleepMs = 40;
/// Nothing is due sooner on a server that nobody uses, but for the datagrams that end the wait.
constexpr U32 DesertedWaitMs = 250;

/// Raised by SIGINT and SIGTERM, on whichever thread they come, and ends any rest at once.
Qor::WakeFlag stopRequested;

void requestStop(int)
{
    stopRequested.raise();
    if (EndingWatch* watch = EndingWatch::get())
        watch->requestNow();
}

/// Keeps what a hard ending would otherwise lose: the statistics being written, and what the files hold unwritten.
void saveWhatCanBeSaved()
{
    Master::InsertStatsToDatabaseThread::waitForUnfinishedWrites();
    std::fflush(nullptr);
}

/// Nobody is connected but, perhaps, the master server.
bool isDeserted(const ServerGame& server)
{
    const auto isMaster = [&](const Qor::NetConnection* connection) {
        return connection == server.getConnectionToMaster();
    };
    return std::ranges::all_of(server.getNetInterface()->getConnectionList(), isMaster);
}

/// Of two readings of the millisecond clock, across its wrap.
U32 laterOf(U32 a, U32 b)
{
    return S32(a - b) > 0 ? a : b;
}

}  // namespace

bool DedicatedFrontend::start()
{
    mEndingWatch = std::make_unique<EndingWatch>(EndingWatch::Ending{saveWhatCanBeSaved, std::_Exit});
    EndingWatch::install(mEndingWatch.get());
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    // A level's texts are measured, though never drawn.
    FontManager::initialize(mSettings.get(), false);

    LevelSourcePtr levels = LevelSource::chooseLevelSource(*mSettings, mSettings->getFolderManager()->levelDir);
    return startHosting(mSettings, std::move(levels), false, true);
}

bool DedicatedFrontend::handleEvents()
{
    return !stopRequested.isRaised();
}

void DedicatedFrontend::rest(bool hasTicked, U32 nextTickMs)
{
    ServerGame& server = *GameManager::getServerGame();

    // A playing server reads its datagrams in the tick, so it has nothing to do before then.
    if (!server.isSuspended())
        Qor::sleepUntilMilliseconds(laterOf(nextTickMs, Qor::getRealMilliseconds() + ShortestRestMs));
    else if (!isDeserted(server))
        stopRequested.sleep(SuspendedSleepMs);
    else if (hasTicked)
        server.getNetInterface()->getSocket().waitReadable(DesertedWaitMs, &stopRequested);
    else  // the wait ended before the next tick was due, and whatever ended it stays unread until then
        Qor::sleepUntilMilliseconds(nextTickMs);
}

}  // namespace Vorn
