#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/game/bots/obstacle_outlines.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/level_source.h"
#include "vorn/game/server/level_choice.h"

#include <chrono>
#include <deque>
#include <optional>

namespace Qor {
class NetObject;
}

namespace Vorn {

class BotNavMeshZone;
class DataSender;
class GameConnection;
class GameRecorderServer;
class LuaGameInfo;
class LuaLevelGenerator;
class Robot;
class RobotManager;
class ScriptTimeShares;
enum class ClientClass : S32;

/// What a vote is about, and what its number means.
enum class VoteType
{
    LevelChange,  ///< A level choice.
    AddTime,      ///< Milliseconds to add.
    SetTime,      ///< Milliseconds that remain.
    SetScore,     ///< The winning score.
    ChangeTeam,   ///< The starter's new team.
    ResetScore,
};

/// The game that counts: it plays the levels of its source in turn, advances the world, runs the scripts and keeps
/// the master server informed. While no human plays it is suspended and only tends its connections.
///
/// A process has at most one. hosting.h starts and ends it.
class ServerGame : public Game
{
public:
    /// From the end of a game to the next level.
    static constexpr U32 LevelSwitchTime = 5000;
    /// How the file names of the levels that players upload begin.
    static constexpr const char* UploadPrefix = "upload_";

    ServerGame(const Qor::Address& bindAddress, GameSettingsPtr settings, LevelSourcePtr levelSource, bool testServer,
               bool dedicated);
    ~ServerGame() override;

    ServerGame* asServer() override { return this; }
    bool isServer() const override { return true; }
    bool isDedicated() const override { return mDedicated; }
    bool isTestServer() const override { return mTestServer; }
    /// False when it could not listen where the settings say, so that only a player in this program can join.
    bool isReachable() const { return mIsReachable; }
    void setUnreachable() { mIsReachable = false; }

    void idle(U32 timeDelta) override;
    void cleanUp() override;
    void setGameType(GameType* gameType) override;

    // Players

    /// A human's connection has been established, or has ended.
    void addClient(ClientInfo* clientInfo);
    void removeClient(ClientInfo* clientInfo);

    U32 getMaxPlayers() const;
    bool isFull() const;
    /// For each team, the number of its members of each `ClientClass`.
    Vector<Vector<S32>> countTeamClients() const;
    /// Those of the humans, in a list that stays as it is while some of them are ended.
    Vector<RefPtr<GameConnection>> getPlayerConnections() const;

    // The level list

    /// Reads one more header while hosting starts. Answers the level's name, or "" when the entry had to be dropped.
    std::string loadNextLevelInfo();
    void resetLevelLoadIndex() { mLevelLoadIndex = 0; }
    /// False when there is no level to play.
    bool startFirstLevel();

    S32 getLevelCount() const { return mLevelSource->getLevelCount(); }
    const LevelInfo& getLevelInfoAt(S32 index) const { return mLevelSource->getLevelInfo(index); }
    S32 getAbsoluteLevelIndex(S32 levelChoice) const;
    StringTableEntry getLevelNameFromIndex(S32 levelChoice) const;

    S32 getCurrentLevelIndex() const { return mCurrentLevelIndex; }
    std::string getCurrentLevelFileName() const override;
    StringTableEntry getCurrentLevelName() const;
    GameTypeId getCurrentLevelType() const;
    StringTableEntry getCurrentLevelTypeName() const;

    /// Reads the header of the file.
    bool populateLevelInfo(const std::string& fullPath, LevelInfo& levelInfo) const;
    /// Answers the level's index, also when it was listed already.
    S32 addNewLevel(const LevelInfo& levelInfo);
    /// A negative index removes them all.
    void removeLevel(S32 index);
    void sendLevelListToLevelChangers(const std::string& message = "");

    // The current level

    /// Switches at once, which deletes the `GameType` and every object: never call it from one of them.
    void cycleLevel(S32 levelChoice);
    /// A player's request for a level, which comes at the start of the next step and is then announced: a load within
    /// a step would add its scripts' time to what that step's scripts had taken, and the players wait for both. After a
    /// load, requests wait until the game has played for as long as it took, so that loads hold at most half of the
    /// server's time however often players ask. The index is relative to the level that is current then when
    /// `isRelative`, else a level or a `LevelChoice`. A request that its player makes while an earlier one of theirs
    /// still waits takes its place.
    void requestLevelChange(const StringTableEntry& requester, S32 index, bool isRelative);
    /// A game has ended; the next level follows after `LevelSwitchTime`.
    void resetLevelSwitchTimer() { mLevelSwitchTimer.reset(); }

    void runLevelGenerator(const std::string& scriptName);
    LuaGameInfo* getLuaGameInfo();

    /// A wall always goes to the game's own database.
    void addPolyWall(QbObject* wall, GridDatabase* database) override;
    void addWallItem(QbObject* wall, GridDatabase* database) override;

    // Robots

    RobotManager& getRobotManager() const { return *mRobotManager; }
    Robot* getBot(S32 index) const;
    S32 getBotCount() const;
    S32 getObjectsWaitingToEnter() const override;
    Robot* findBot(const char* scriptId) const;
    /// The arguments are those of a "Robot" level line. Answers what went wrong, or "".
    std::string addBot(const Vector<StringTableEntry>& args, ClientClass clientClass);
    void addToBotList(Robot* robot);
    void removeFromBotList(Robot* robot);
    void deleteBot(S32 index);
    void deleteBotByName(const StringTableEntry& name);
    void deleteBotFromLargestTeam();
    void deleteAllBots();
    /// Both answer the number of players that balancing aims for from now on; `fewerBots` -1 without a robot.
    S32 moreBots();
    S32 fewerBots();
    void balanceTeams();

    GridDatabase* getBotZoneDatabase() const override { return mBotZoneDatabase.get(); }
    /// By id.
    const Vector<BotNavMeshZone*>& getBotZones() const { return mBotZones; }
    /// `BotNavMeshZone::NoZone` for a point that no robot can reach.
    U16 getBotZoneAt(const Point& point) const;

    // Suspension. A player is active unless he sits out.

    bool isSuspendedOrSuspending() const { return isSuspended() || mSuspendDelayTimer.getCurrent() > 0; }
    bool hasNoActivePlayers() const;
    void suspendGame();
    void unsuspendGame();
    void suspendIfNoActivePlayers(bool delayed = false);
    void resumeIfPlayersActive();

    bool mayClientSuspend(const ClientInfo* clientInfo) const;
    void suspendOnRequest(GameConnection* requester);
    GameConnection* getSuspendRequester() const;
    void forgetSuspendRequester();

    // Shutting down

    void setShuttingDown(bool shuttingDown, U16 seconds, GameConnection* requester, const std::string& reason);
    /// Runs the count-down. The reason is empty unless the server gives up by itself, for want of a level.
    bool isReadyToShutDown(U32 timeDelta, std::string& reason);
    bool isOnlyHumanConnection(const GameConnection* connection) const;

    // Votes

    /// False when voting does not apply, and the caller acts at once. Otherwise a vote has begun, or the starter has
    /// been told why not.
    bool voteStart(ClientInfo* starter, VoteType type, S32 number = 0);
    void voteClient(ClientInfo* voter, bool yes);

    // Recording and resource transfer

    /// Null while nothing is recorded.
    GameRecorderServer* getGameRecorder() const;
    void addObjectToRecorderScope(Qor::NetObject* object);
    void removeObjectFromRecorderScope(Qor::NetObject* object);

    /// Serves one fetch at a time, a piece in each tick.
    DataSender& getDataSender() const { return *mDataSender; }

    // The master server

    /// `Master::ServerFlag` bits.
    U32 getStatusFlags() const;
    void onConnectedToMaster() override;

protected:
    RefPtr<AbstractTeam> createTeam() const override;
    bool addWallFromLevelLine(S32 argc, const char** argv, const std::string& fileName, GridDatabase* database,
                              S32 id) override;

private:
    /// A dedicated server also has the process end within a few seconds of the count-down's end, however long the tick
    /// that it falls in.
    void startShutdownCountdown(U32 ms);
    static constexpr U32 MasterUpdateTime = 20000;
    static constexpr U32 BotTickTime = 33;

    struct RunningVote
    {
        VoteType type;
        S32 number;
        StringTableEntry starterName;
        U32 timeLeft;
    };

    struct ReportedStatus
    {
        StringTableEntry levelName;
        GameTypeId levelType;
        S32 robotCount;
        S32 playerCount;

        bool operator==(const ReportedStatus&) const = default;
    };

    /// What times the scripts, for the marks of their ticks; none before the interpreter has started.
    static ScriptTimeShares* getScriptTimeShares();
    std::optional<U32> runStutterTimers(U32 timeDelta);
    void receivePackets();
    void runHousekeeping(U32 timeDelta);
    void advanceWorld(U32 timeDelta);
    void runScripts(U32 timeDelta);
    void tickBots(U32 timeDelta);
    void sendPackets();
    void updateStatusOnMaster();
    void announceSuspension(bool suspended);
    /// On a dedicated server at a volume above 0: a silent alert opens no sound device.
    void playAlert(U32 soundId) const;

    S32 getDefaultLevelChoice() const;
    S32 findSuitableLevel(S32 first, S32 candidateCount) const;
    S32 drawRandomLevel() const;
    bool levelSuitsPlayerCount(S32 index) const;
    Vector<RefPtr<GameConnection>> getLevelChangerConnections() const;

    /// A change that is due comes first in the step, so that the scripts of its load have the step to themselves.
    void changeLevelIfDue();
    void changeLevelOnRequest();
    void switchToLevel(S32 levelChoice);
    void switchLevelAfterGame();
    void switchLevelIfDeserted();
    void endLevel();
    bool loadFirstWorkingLevel(S32 levelChoice);
    bool loadLevel();
    bool loadLevelOnItsOwnLogBound();
    void addDefaultGameType();
    void giveUpHosting();
    void buildBotZones();
    void clearClientTeams();
    void sortClientsForTeams();
    void returnClientsToGame();

    void processVoting(U32 timeDelta);
    bool remindVoters();
    void finishVote();
    void applyVote(const RunningVote& vote);

    const bool mTestServer;
    const bool mDedicated;
    bool mIsReachable = true;

    LevelSourcePtr mLevelSource;
    S32 mCurrentLevelIndex = 0;
    S32 mLevelLoadIndex = 0;
    S32 mNextLevelChoice;
    Timer mLevelSwitchTimer;
    /// The game is over and its level switch is due, at the start of the next step.
    bool mLevelSwitchDue = false;
    bool mDeserted = false;  ///< The last player has left a dedicated server, which now owes a fresh level.

    struct LevelRequest
    {
        StringTableEntry requester;
        S32 index;
        bool isRelative;
    };
    /// In the order of their asking; one a step comes, at most one for each player, and none before the game has
    /// played for as long as the last load took.
    std::deque<LevelRequest> mLevelRequests;
    std::chrono::steady_clock::time_point mLevelRequestsWaitUntil{};

    bool mShuttingDown = false;
    std::string mShutdownReason;
    /// Counts the ticks' time, which a long tick cuts short, so the count-down also ends at its time on the real clock.
    Timer mShutdownTimer;
    U32 mShutdownDueAt = 0;
    SafePtr<GameConnection> mShutdownRequester;

    SafePtr<GameConnection> mSuspendRequester;
    Timer mSuspendDelayTimer;

    Timer mStutterRunTimer;
    Timer mStutterSleepTimer;
    U32 mStutterAccumulatedMs = 0;

    Timer mMasterUpdateTimer{MasterUpdateTime};
    std::optional<ReportedStatus> mReportedStatus;

    std::optional<RunningVote> mVote;
    RefPtr<GameRecorderServer> mGameRecorder;
    std::unique_ptr<DataSender> mDataSender;

    Vector<std::unique_ptr<LuaLevelGenerator>> mLevelGens;
    std::unique_ptr<LuaGameInfo> mLuaGameInfo;

    std::unique_ptr<RobotManager> mRobotManager;
    Timer mBotTickTimer{BotTickTime};
    std::unique_ptr<GridDatabase> mBotZoneDatabase;
    Vector<BotNavMeshZone*> mBotZones;
    /// The robots' outlines that the level's walls were weighed with, until its zones are cut.
    std::optional<ObstacleOutlines> mWeighedObstacles;
};

}  // namespace Vorn
