// ServerGame: ending one level and loading the next.

#include "qor/base/log.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/lua/lua_globals.h"
#include "vorn/core/script_limits/script_time_shares.h"
#include "vorn/game/bots/bot_nav_mesh_zone.h"
#include "vorn/game/bots/robot_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/scripting/level_generator.h"
#include "vorn/game/scripting/player_info.h"
#include "vorn/game/server/game_recorder.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/terrain/poly_wall.h"
#include "vorn/game/terrain/speed_zone.h"
#include "vorn/game/terrain/wall_item.h"
#include "vorn/game/world/zone.h"

namespace Vorn {
namespace {

/// Who gets a team first when a level starts, so that the teams come out even among those who count most.
enum class PlacingOrder
{
    OtherRobot,
    IdleHuman,
    ActiveHuman,
    RobotWithTeam,  ///< Placed first.
};

PlacingOrder getPlacingOrder(const ClientInfo& clientInfo)
{
    if (clientInfo.isRobot())
        return clientInfo.getClientClass() == ClientClass::RobotWithTeam ? PlacingOrder::RobotWithTeam
                                                                         : PlacingOrder::OtherRobot;

    const GameConnection* connection = clientInfo.getConnection();
    return connection && connection->getActivityFlag() ? PlacingOrder::ActiveHuman : PlacingOrder::IdleHuman;
}

bool compareClientsForTeams(const ClientInfo* a, const ClientInfo* b)
{
    return std::pair(getPlacingOrder(*a), a->getCalculatedRating()) <
           std::pair(getPlacingOrder(*b), b->getCalculatedRating());
}

}  // namespace

void ServerGame::changeLevelIfDue()
{
    // A request came in before any end of the game that followed it in the same step, and its level replaces the one
    // that the end would bring.
    if (!mLevelRequests.empty() && std::chrono::steady_clock::now() >= mLevelRequestsWaitUntil)
        changeLevelOnRequest();
    else if (std::exchange(mLevelSwitchDue, false))
        switchLevelAfterGame();
    else
        switchLevelIfDeserted();
}

void ServerGame::requestLevelChange(const StringTableEntry& requester, S32 index, bool isRelative)
{
    std::erase_if(mLevelRequests, [&](const LevelRequest& request) { return request.requester == requester; });
    mLevelRequests.push_back({requester, index, isRelative});
}

void ServerGame::changeLevelOnRequest()
{
    const LevelRequest request = mLevelRequests.front();
    mLevelRequests.pop_front();

    S32 index = request.index;
    const bool isRestart = !request.isRelative && index == REPLAY_LEVEL;
    // A step back from the first level is the last one, and never one of the negative `LevelChoice`s.
    if (request.isRelative && getLevelCount() > 0)
        index = S32(((S64(getCurrentLevelIndex()) + index) % getLevelCount() + getLevelCount()) % getLevelCount());
    cycleLevel(getAbsoluteLevelIndex(index));

    GameType* gameType = getGameType();
    if (!gameType)
        return;

    Vector<StringTableEntry> names = {request.requester};
    if (!isRestart)
        names.push_back(getCurrentLevelName());
    gameType->broadcastMessage(MessageYellow, NoSound,
                               isRestart ? "%e0 restarted the current level." : "%e0 changed the level to %e1.", names);
}

void ServerGame::switchLevelAfterGame()
{
    for (GameConnection* connection : getPlayerConnections())
        if (!connection->getActivityFlag() && !connection->isLocalConnection())
            connection->disconnect(TerminationReason::ReasonIdle, "");

    getGameType()->startNewGameStatistics();
    cycleLevel(std::exchange(mNextLevelChoice, getDefaultLevelChoice()));
}

void ServerGame::switchLevelIfDeserted()
{
    if (std::exchange(mDeserted, false) && getPlayerCount() == 0)
        cycleLevel(getDefaultLevelChoice());
}

void ServerGame::cycleLevel(S32 levelChoice)
{
    const auto started = std::chrono::steady_clock::now();
    switchToLevel(levelChoice);
    // Each load may hold the players for the limit of one call, and players who ask for a level in every step would
    // keep the server in loads: a player's next level waits until the game has had as long again.
    const auto ended = std::chrono::steady_clock::now();
    mLevelRequestsWaitUntil = ended + (ended - started);
}

void ServerGame::switchToLevel(S32 levelChoice)
{
    // The players wait for a level's load as for a tick, and its scripts together have the limit of one call.
    const ScriptTimeShares::Load loading(getScriptTimeShares());
    endLevel();
    if (!loadFirstWorkingLevel(levelChoice))
        return giveUpHosting();

    computeWorldObjectExtents();
    if (getSettings()->getIniSettings()->gameRecording && !mShuttingDown)
        mGameRecorder = Qor::makeRef<GameRecorderServer>(this);
    buildBotZones();

    returnClientsToGame();
    mRobotManager->onLevelChanged();
    suspendIfNoActivePlayers();
}

void ServerGame::endLevel()
{
    mGameRecorder = nullptr;
    cleanUp();
    mLevelSwitchTimer.clear();
    mLevelSwitchDue = false;
    mDeserted = false;

    for (GameConnection* connection : getPlayerConnections()) {
        connection->resetGhosting();
        connection->resetSwitchedTeamCount();
        connection->getClientInfo()->setScore(0);
        connection->getClientInfo()->clearKillStreakCount();
    }
}

void ServerGame::cleanUp()
{
    // Scripts go first, so that none of them is told of a level that is half gone. The robots that leave still tell
    // the others, whose handlers may schedule more; the timer is emptied once the last script has gone.
    mLevelGens.clear();
    mRobotManager->forgetWaitingBots();
    while (getBotCount() > 0)
        deleteBot(getBotCount() - 1);
    LuaScriptRunner::initializeTimer();

    mBotZones.clear();
    mBotZoneDatabase->removeEverythingFromDatabase();
    Game::cleanUp();
}

/// Drops each level that fails, down to the last.
bool ServerGame::loadFirstWorkingLevel(S32 levelChoice)
{
    mCurrentLevelIndex = getAbsoluteLevelIndex(levelChoice);

    while (getLevelCount() > 0) {
        Qor::logMessage(Qor::ServerFilter, "Loading %s [%s]... \\", getCurrentLevelName().getString(),
                        mLevelSource->getLevelFileDescriptor(mCurrentLevelIndex).c_str());
        if (loadLevelOnItsOwnLogBound()) {
            Qor::logMessage(Qor::ServerFilter, "Done. [%s]", Qor::getLogTimestamp().c_str());
            return true;
        }

        Qor::logMessage(Qor::ServerFilter, "FAILED!");
        if (getLevelCount() == 1)
            break;

        // The entry that takes the failed one's place has not been tried yet.
        removeLevel(mCurrentLevelIndex);
        mCurrentLevelIndex = levelChoice == NEXT_LEVEL ? findSuitableLevel(mCurrentLevelIndex, getLevelCount())
                                                       : getAbsoluteLevelIndex(levelChoice);
    }
    return false;
}

/// A faulty level can log thousands of errors at each load. They cost only the loads' own bound, and what it leaves
/// out is said before the load's end, so that the host can tell a whole list from a cut one.
bool ServerGame::loadLevelOnItsOwnLogBound()
{
    const Qor::LogSourceScope source({Qor::LogSource::Of::Level, 0});
    return loadLevel();
}

bool ServerGame::loadLevel()
{
    const std::string descriptor = mLevelSource->getLevelFileDescriptor(mCurrentLevelIndex);

    resetLevelInfo();
    setLevelDatabaseId(0);
    // Players name the levels that they upload, so one of them could make as many as they liked, each with a part of
    // the room for files of its own, and fill it all: the scripts of all uploaded levels share one part.
    const std::string fileName = mLevelSource->getLevelFileName(mCurrentLevelIndex);
    LuaGlobals::setLevelOfScripts(fileName.starts_with(UploadPrefix) ? UploadPrefix : fileName);
    mObjectsAdded = 0;  // Clients are told this many objects to expect, and fill their loading bars by it.
    mLevelFileHash = mLevelSource->loadLevel(mCurrentLevelIndex, this, getGameObjDatabase());
    if (mLevelFileHash.empty()) {
        Qor::logMessage(Qor::LogError, "Error: Cannot load %s", descriptor.c_str());
        return false;
    }
    const GridDatabase& objects = *getGameObjDatabase();
    for (const std::string& excess :
         {findLevelObjectExcess(), Zone::findCornerExcess(objects, 0), SpeedZone::findExcess(objects, 0)}) {
        if (!excess.empty()) {
            Qor::logMessage(Qor::LogError, "Error: Cannot load %s: %s", descriptor.c_str(), excess.c_str());
            cleanUp();
            return false;
        }
    }

    if (!getGameType()) {
        Qor::logMessage(Qor::LogWarning, "Warning: Missing GameType parameter in %s (defaulting to Quarkmatch)",
                        descriptor.c_str());
        addDefaultGameType();
    }

    Vector<std::string> scripts{getGameType()->getScriptName()};
    Vector<std::string> globalScripts;
    splitString(getSettings()->getIniSettings()->globalLevelScript, globalScripts, '|');
    scripts.append(globalScripts);
    {
        const ScriptTimeShares::BuildingLevel building(getScriptTimeShares());
        for (const std::string& script : scripts)
            runLevelGenerator(script);
    }
    EventManager::get()->update();

    if (const std::string excess = getGameType()->findWallExcess(&mWeighedObstacles); !excess.empty()) {
        Qor::logMessage(Qor::LogError, "Error: Cannot load %s: %s", descriptor.c_str(), excess.c_str());
        cleanUp();
        return false;
    }

    if (getGameType()->makeSureTeamExists())
        Qor::logMessage(Qor::LogLevelError, "Warning: Missing Team in %s", descriptor.c_str());
    getGameType()->onLevelLoaded();
    return true;
}

void ServerGame::addDefaultGameType()
{
    std::make_unique<GameType>().release()->addToGame(this, getGameObjDatabase());
}

/// Leaves a bare game for the one tick that the server still has to live.
void ServerGame::giveUpHosting()
{
    Qor::logMessage(Qor::LogError, "All the levels I was asked to load are corrupt.  Exiting!");
    mShuttingDown = true;
    startShutdownCountdown(1);
    mShutdownReason =
        "All the levels I was asked to load are corrupt or missing; Sorry dude -- hosting mode shutting down.";

    if (!getGameType())
        addDefaultGameType();
    getGameType()->makeSureTeamExists();
    clearClientTeams();
}

void ServerGame::runLevelGenerator(const std::string& scriptName)
{
    if (scriptName.empty())
        return;

    const std::string path = getSettings()->getFolderManager()->findLevelGenScript(scriptName);
    if (path.empty()) {
        Qor::logMessage(Qor::LuaLevelGenerator | Qor::LogWarning, "Warning: Could not find levelgen script \"%s\"",
                        scriptName.c_str());
        return;
    }

    // The author of a level under test changes its script between runs.
    const bool cacheScript = !mTestServer;
    auto levelGen = std::make_unique<LuaLevelGenerator>(this, path, getGameType()->getScriptArgs());
    if (levelGen->runScript(cacheScript))
        mLevelGens.push_back(std::move(levelGen));
}

void ServerGame::buildBotZones()
{
    const bool mayBeDrawn = !mDedicated;
    std::optional<ObstacleOutlines> weighed = std::exchange(mWeighedObstacles, std::nullopt);
    const bool built = BotNavMeshZone::buildBotMeshZones(*mBotZoneDatabase, mBotZones, *getGameObjDatabase(),
                                                         getWorldExtents(), mayBeDrawn, weighed ? &*weighed : nullptr);
    getGameType()->setBotZoneCreationFailed(!built);
}

// The players

void ServerGame::clearClientTeams()
{
    for (ClientInfo* clientInfo : getClientInfos())
        clientInfo->setTeamIndex(NoTeam);
}

void ServerGame::sortClientsForTeams()
{
    Vector<RefPtr<ClientInfo>> clients = getClientInfos();
    clients.sort(compareClientsForTeams);

    clearClientList();
    for (ClientInfo* clientInfo : clients)
        addToClientList(clientInfo);
}

void ServerGame::returnClientsToGame()
{
    clearClientTeams();
    for (ClientInfo* clientInfo : getClientInfos())
        clientInfo->resetLoadout(levelHasLoadoutZone());
    sortClientsForTeams();

    // Scripts run along the way, and may add and remove robots.
    const Vector<RefPtr<ClientInfo>> clients = getClientInfos();
    const auto isStillHere = [this](ClientInfo* clientInfo) { return getClientInfos().contains(clientInfo); };

    for (S32 i = clients.size() - 1; i >= 0; --i) {
        if (isStillHere(clients[i]))
            getGameType()->addClient(clients[i]);
        if (GameConnection* connection = clients[i]->getConnection()) {
            connection->setActivityFlag(false);
            connection->activateGhosting();
        }
    }

    for (ClientInfo* clientInfo : clients)
        if (isStillHere(clientInfo))
            EventManager::get()->fireEvent(nullptr, EventType::PlayerJoined, clientInfo->getPlayerInfo());
}

// Level lines

RefPtr<AbstractTeam> ServerGame::createTeam() const
{
    return Qor::makeRef<Team>();
}

/// A wall's object only serves to read its line. What stays is the record and the barriers that it adds.
bool ServerGame::addWallFromLevelLine(S32 argc, const char** argv, const std::string&, GridDatabase* database, S32)
{
    if (stringsEqualNoCase(argv[0], "BarrierMaker")) {
        if (WallItem wall; wall.processArguments(argc, argv, this))
            addWallItem(&wall, database);
        return true;
    }

    if (stringsEqualNoCase(argv[0], "BarrierMakerS") || stringsEqualNoCase(argv[0], "PolyWall")) {
        if (PolyWall wall; wall.processArguments(argc, argv, this))
            addPolyWall(&wall, database);
        return true;
    }

    return false;
}

void ServerGame::addPolyWall(QbObject* wall, GridDatabase*)
{
    Game::addPolyWall(wall, getGameObjDatabase());
}

void ServerGame::addWallItem(QbObject* wall, GridDatabase*)
{
    Game::addWallItem(wall, getGameObjDatabase());
}

}  // namespace Vorn
