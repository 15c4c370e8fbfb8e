// ServerGame: its life, its tick, suspension and shutting down.

#include "vorn/game/server/server_game.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "vorn/core/base/ending_watch.h"
#include "vorn/core/config/ban_list.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/protocol/data_connection.h"
#include "vorn/game/protocol/game_net_interface.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/game_info.h"
#include "vorn/game/scripting/level_generator.h"
#include "vorn/game/server/game_recorder.h"
#include "vorn/game/weapons/blast_chain.h"
#include "vorn/game/world/qb_object.h"
#include "vorn/media/audio/sound_system.h"

namespace Vorn {
namespace {

/// A longer tick means that the process stood still, and the world does not race to catch up.
constexpr U32 LongestTickMs = 2000;
constexpr U32 TickAfterStallMs = 100;

constexpr U32 SuspendDelayMs = 2000;
// One cycle of simulated stutter, a running part and a sleeping part together.
constexpr U32 StutterCycleMs = 1000;

// Set by the constructor and cleared at the end of the destructor, to catch a second server while
// one exists.
bool serverGameExists = false;

// Bots do not count, nor do players whose spawn is delayed. Suspending and resuming both hang on
// this.
bool isActivePlayer(const ClientInfo* clientInfo)
{
    return !clientInfo->isRobot() && !clientInfo->isSpawnDelayed();
}

}  // namespace

ServerGame::ServerGame(const Qor::Address& bindAddress, GameSettingsPtr settings, LevelSourcePtr levelSource,
                       bool testServer, bool dedicated)
    : Game(bindAddress, std::move(settings)), mTestServer(testServer), mDedicated(dedicated),
      mLevelSource(std::move(levelSource)), mNextLevelChoice(getDefaultLevelChoice()),
      mDataSender(std::make_unique<DataSender>()), mRobotManager(std::make_unique<RobotManager>(this, *getSettings())),
      mBotZoneDatabase(std::make_unique<GridDatabase>(false))
{
    QOR_ASSERT(!serverGameExists, "There can be only one ServerGame at a time.");
    serverGameExists = true;

    // The game starts suspended and stays so until unsuspendGame is called, for instance by
    // resumeIfPlayersActive.
    mGameSuspended = true;
    mLevelSwitchTimer.setPeriod(LevelSwitchTime);

    const U32 stutter = std::clamp(static_cast<S32>(getSettings()->getSimulatedStutter()), 0, S32(StutterCycleMs));
    mStutterSleepTimer.setPeriod(stutter);
    // A stutter of 300 gives 300 ms of sleep and 701 ms of running. The extra 1 keeps the running
    // part above 0 even at a stutter of 1000, since runStutterTimers takes a run timer at 0 to
    // mean sleep.
    mStutterRunTimer.resetTo(StutterCycleMs + 1 - stutter);

    EventManager::get()->setPaused(false);
    setScriptGame(this);
    getNetInterface()->setAllowsConnections(true);
    GameManager::setHostingModePhase(HostingModePhase::NotHosting);
}

ServerGame::~ServerGame()
{
    // A connection that ends calls back into this class, so all of them go while it is still whole.
    mShuttingDown = true;
    mRobotManager->setAutoBalancing(false);
    disconnectFromMaster();
    // Goes through a copy of the list, because disconnecting changes the interface's own.
    for (Qor::NetConnection* connection : Qor::NetInterface::ConnectionList(getNetInterface()->getConnectionList()))
        connection->disconnect(TerminationReason::ReasonShutdown, "");

    // The recorder holds the game's objects in its scope, so it goes before they are cleaned up.
    mGameRecorder = nullptr;
    ServerGame::cleanUp();

    serverGameExists = false;
    GameManager::setHostingModePhase(HostingModePhase::NotHosting);
}

// The tick

void ServerGame::idle(U32 timeDelta)
{
    // While level headers are being read, hostingLoadStep drives the server and there is no world
    // to advance.
    if (GameManager::getHostingModePhase() != HostingModePhase::NotHosting)
        return;

    Game::idle(timeDelta);
    // No value means that the simulated stutter is asleep; the time is kept and comes with a later
    // tick.
    const std::optional<U32> elapsed = runStutterTimers(timeDelta);
    if (!elapsed)
        return;

    // The scripts' tick is the whole step, which the players wait for: what they send, as a join or a chat line that
    // the scripts hear, as well as the step of the world.
    const ScriptTimeShares::Tick scriptsTick(getScriptTimeShares());
    // Comes before packets and world, so a switch that falls due further down takes effect at the
    // start of the next tick and not in the middle of this one.
    changeLevelIfDue();
    processVoting(*elapsed);
    // A step of 2500 ms becomes 100, one of 2000 still passes unchanged. Voting, above, has been
    // given the full time.
    timeDelta = *elapsed > LongestTickMs ? TickAfterStallMs : *elapsed;

    receivePackets();
    runHousekeeping(timeDelta);

    if (!isSuspended()) {
        advanceWorld(timeDelta);
        if (mLevelSwitchTimer.update(timeDelta))
            mLevelSwitchDue = true;
        // Runs after the world has moved, so that the record holds this tick's changes. A
        // suspended game adds nothing to its recording.
        if (mGameRecorder)
            mGameRecorder->idle(timeDelta);
    } else {
        // The scripts' timers stand still while nobody plays, but a flood's gap is said all the same.
        LuaScriptRunner::sayEndedLogGaps(timeDelta);
    }

    // Sent last, so that the players get the outcome of this very tick.
    sendPackets();
}

// Null while the interpreter is not started.
ScriptTimeShares* ServerGame::getScriptTimeShares()
{
    return LuaScriptRunner::isStarted() ? &LuaScriptRunner::getTimeShares() : nullptr;
}

/// Imitates an overloaded host: no time while it sleeps, and then all that was held back.
std::optional<U32> ServerGame::runStutterTimers(U32 timeDelta)
{
    if (mStutterRunTimer.getCurrent() > 0) {
        // Without simulated stutter the sleep period is 0, the run timer is never advanced, and
        // every tick passes straight through.
        if (mStutterSleepTimer.getPeriod() > 0 && mStutterRunTimer.update(timeDelta))
            mStutterSleepTimer.reset();
        return timeDelta;
    }

    // With a sleep of 300 ms and ticks of 120 ms, two ticks yield nothing and the third yields all
    // 360.
    mStutterAccumulatedMs += timeDelta;
    if (!mStutterSleepTimer.update(timeDelta))
        return std::nullopt;

    mStutterRunTimer.reset();
    return std::exchange(mStutterAccumulatedMs, 0);
}

void ServerGame::receivePackets()
{
    getNetInterface()->checkIncomingPackets();
}

void ServerGame::sendPackets()
{
    getNetInterface()->processConnections();
}

/// What goes on while the game is suspended, too.
void ServerGame::runHousekeeping(U32 timeDelta)
{
    checkConnectionToMaster(timeDelta);
    getSettings()->getBanList()->updateKickList(timeDelta);

    if (mMasterUpdateTimer.update(timeDelta))
        updateStatusOnMaster();
    if (!mDataSender->isDone())
        mDataSender->sendNextLine();
    if (mDedicated)
        SoundSystem::processAudio(timeDelta, getSettings()->getIniSettings()->alertsVolume);
    // The delay was started by suspendIfNoActivePlayers. Nobody counts the players again here;
    // unsuspendGame has to clear the timer if one turns up in between.
    if (mSuspendDelayTimer.update(timeDelta))
        suspendGame();
    // A flood that stops leaves nothing to write after it, where its gap would be said.
    Qor::sayEndedLogGaps();
}

// The order matters: scripts run before the extents are computed, so their changes are included,
// and bots choose their moves before the objects idle and carry them out. Deletion comes last,
// when no loop is walking over the objects any more.
void ServerGame::advanceWorld(U32 timeDelta)
{
    mCurrentTime += timeDelta;
    getBlastChain().dealWaiting(mCurrentTime);

    for (GameConnection* connection : getPlayerConnections())
        if (connection->isEstablished())
            connection->update(timeDelta);

    mRobotManager->startWaitingBots();
    runScripts(timeDelta);
    computeWorldObjectExtents();
    tickBots(timeDelta);

    forEachObjectToIdle([timeDelta](QbObject* object) {
        object->setCurrentMoveTime(timeDelta);
        object->idle(IdleCallPath::ServerMainLoop);
    });

    if (getGameType())
        getGameType()->idle(IdleCallPath::ServerMainLoop, timeDelta);
    processDeleteList(timeDelta);
}

void ServerGame::runScripts(U32 timeDelta)
{
    LuaScriptRunner::tickTimer(timeDelta);
    // Done after the timers, so that a generator which stops during its own timer call is not
    // destroyed while that call still runs.
    mLevelGens.eraseIf([](const auto& levelGen) { return levelGen->isStopped(); });
}

void ServerGame::tickBots(U32 timeDelta)
{
    // Taken before the update, which changes what getElapsed returns. With 40 ms gone and a tick
    // of 20, the bots are told 60.
    const U32 sinceLastTick = mBotTickTimer.getElapsed() + timeDelta;
    if (!mBotTickTimer.update(timeDelta))
        return;

    // Old moves are cleared only when the bots are about to choose new ones; on the ticks between,
    // the last ones stay in force.
    mRobotManager->clearMoves();
    EventManager::get()->fireEvent(EventType::Tick, sinceLastTick);
    mBotTickTimer.reset();
}

// Created on first use and owned by the server, so callers must not delete it.
LuaGameInfo* ServerGame::getLuaGameInfo()
{
    if (!mLuaGameInfo)
        mLuaGameInfo = std::make_unique<LuaGameInfo>(this);
    return mLuaGameInfo.get();
}

// Suspension

bool ServerGame::hasNoActivePlayers() const
{
    // An empty server has no active players either, as none_of is true for an empty list.
    return std::ranges::none_of(getClientInfos(), isActivePlayer);
}

void ServerGame::suspendGame()
{
    if (!isSuspended())
        announceSuspension(true);
}

void ServerGame::unsuspendGame()
{
    // Cleared even when the game is running, because a delayed suspension may still be pending.
    mSuspendDelayTimer.clear();
    if (!isSuspended())
        return;

    announceSuspension(false);
    mSuspendRequester = nullptr;
}

// The flag and the message to the players change together here, so that both sides agree.
void ServerGame::announceSuspension(bool suspended)
{
    mGameSuspended = suspended;
    for (GameConnection* connection : getPlayerConnections())
        connection->s2rSetSuspendGame(suspended);
}

// With `delayed`, the game runs on for SuspendDelayMs first, and a further call in that time
// starts the wait anew.
void ServerGame::suspendIfNoActivePlayers(bool delayed)
{
    if (isSuspended() || !hasNoActivePlayers())
        return;

    if (delayed)
        mSuspendDelayTimer.resetTo(SuspendDelayMs);
    else
        suspendGame();
}

void ServerGame::resumeIfPlayersActive()
{
    // A requested pause lasts only while its requester would still be allowed to ask for it. If a
    // second active player arrives, a requester who is no admin loses that right and the game
    // resumes.
    const bool isPausedOnRequest = mSuspendRequester && mayClientSuspend(mSuspendRequester->getClientInfo());
    if (!isPausedOnRequest && !hasNoActivePlayers())
        unsuspendGame();
}

// Admins always may. Others must not be waiting to spawn and may have no other active player
// beside them, so with two active players neither can stop the other's game.
bool ServerGame::mayClientSuspend(const ClientInfo* clientInfo) const
{
    if (clientInfo->isAdmin())
        return true;
    return !clientInfo->isSpawnDelayed() && std::ranges::count_if(getClientInfos(), isActivePlayer) < 2;
}

// Does not check the right to suspend; that is what mayClientSuspend is for. A game that is
// suspended already keeps its requester.
void ServerGame::suspendOnRequest(GameConnection* requester)
{
    if (isSuspended())
        return;

    mSuspendRequester = requester;
    suspendGame();
}

GameConnection* ServerGame::getSuspendRequester() const
{
    return mSuspendRequester;
}

// The server does not own the requester's connection, so this must be called before that goes
// away; otherwise resumeIfPlayersActive would follow a dead pointer.
void ServerGame::forgetSuspendRequester()
{
    mSuspendRequester = nullptr;
    resumeIfPlayersActive();
}

// Shutting down

void ServerGame::setShuttingDown(bool shuttingDown, U16 seconds, GameConnection* requester, const std::string& reason)
{
    // Cancelling needs no more than this flag, as isReadyToShutDown looks at it before the timer.
    mShuttingDown = shuttingDown;
    if (!shuttingDown) {
        Qor::logMessage(Qor::ServerFilter, "Server shutdown canceled.");
        if (EndingWatch* watch = EndingWatch::get(); watch && mDedicated)
            watch->cancelExpectedEnd();
        return;
    }

    // From here on the requester must not be null; the cancelling branch above never touches it.
    mShutdownRequester = requester;
    const std::string name = requester->getClientInfo()->getName().getString();
    const bool isAlone = isOnlyHumanConnection(requester);
    if (isAlone)
        Qor::logMessage(Qor::ServerFilter, "Server shutdown requested by %s.  No other players, so shutting down now.",
                        name.c_str());
    else
        Qor::logMessage(Qor::ServerFilter, "Server shutdown in %d seconds, requested by %s, for reason [%s].", seconds,
                        name.c_str(), reason.c_str());

    // A timer that starts at 0 never runs out.
    startShutdownCountdown(isAlone || seconds == 0 ? 1 : seconds * 1000u);
}

// Sets two clocks, one fed by the ticks and one by real time. The end comes with whichever runs
// out first, so slow or missing ticks can't put it off.
void ServerGame::startShutdownCountdown(U32 ms)
{
    mShutdownTimer.resetTo(ms);
    mShutdownDueAt = Qor::getRealMilliseconds() + ms;
    if (EndingWatch* watch = EndingWatch::get(); watch && mDedicated)
        watch->expectEndIn(std::chrono::milliseconds(ms));
}

// Fills in the reason even when the answer is no. It also advances the timer, so it is to be
// called once a tick.
bool ServerGame::isReadyToShutDown(U32 timeDelta, std::string& reason)
{
    reason = mShutdownReason;
    if (!mShuttingDown)
        return false;
    // The signed difference stays right when the millisecond counter wraps: due at 0xFFFFFFFB and
    // now at 5 gives 10, which is past due.
    const bool isDue = mShutdownTimer.update(timeDelta) || S32(Qor::getRealMilliseconds() - mShutdownDueAt) >= 0;
    return isDue || isOnlyHumanConnection(mShutdownRequester);
}

// Also true when nobody is connected at all, so a shutdown does not wait out its count-down for an
// empty server. Without a game type it is false.
bool ServerGame::isOnlyHumanConnection(const GameConnection* connection) const
{
    const auto isThatOne = [&](const GameConnection* other) { return other == connection; };
    return getGameType() && std::ranges::all_of(getPlayerConnections(), isThatOne);
}

// Recording

void ServerGame::setGameType(GameType* gameType)
{
    Game::setGameType(gameType);
    // The recorder scopes what exists when it is created; a game type set after that has to be
    // added here.
    if (gameType)
        addObjectToRecorderScope(gameType);
}

// Null when the level is not being recorded.
GameRecorderServer* ServerGame::getGameRecorder() const
{
    return mGameRecorder;
}

// For objects that appear after the recorder was created. Does nothing without a recorder or for
// objects that can't be ghosted, so callers need not check.
void ServerGame::addObjectToRecorderScope(Qor::NetObject* object)
{
    if (mGameRecorder && object->isGhostable())
        mGameRecorder->objectLocalScopeAlways(object);
}

// The counterpart, with the same conditions, for an object that is to leave the recording.
void ServerGame::removeObjectFromRecorderScope(Qor::NetObject* object)
{
    if (mGameRecorder && object->isGhostable())
        mGameRecorder->objectLocalClearAlways(object);
}

}  // namespace Vorn
