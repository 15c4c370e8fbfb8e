#pragma once

#include "qor/base/object.h"
#include "qor/base/string_table.h"
#include "vorn/core/base/rect.h"
#include "vorn/core/catalog/object_types.h"
#include "vorn/game/rules/team.h"
#include "vorn/game/world/dismount_mode.h"
#include "vorn/game/world/idle_call_path.h"
#include "vorn/game/world/idle_pass.h"
#include "vorn/game/world/play_bounds.h"

#include <functional>
#include <memory>
#include <string>

namespace Qor {
class Address;
}

namespace Master {
class DatabaseAccessThread;
class NameToAddressThread;
}  // namespace Master

namespace Vorn {

class BlastChain;
class ClientInfo;
class GameClient;
class GameNetInterface;
class GameSettings;
class GameType;
class GridDatabase;
class MasterServerConnection;
class MountableItem;
class QbObject;
class ServerGame;
class Ship;

using GameSettingsPtr = std::shared_ptr<GameSettings>;

/// What a server and a client both keep of a game: the clock, the objects, the players and their teams, the rules
/// of the current level, the network interface and the link to the master server.
///
/// What only one side can do is reached through `server()` and `client()`. Main thread only.
class Game
{
public:
    static constexpr S32 MaxPlayerNameLength = 32;
    static constexpr S32 MaxLevelNameLength = 32;
    /// For a level's description and credits.
    static constexpr S32 MaxLevelTextLength = 60;

    Game(const Qor::Address& bindAddress, GameSettingsPtr settings);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game();

    virtual void idle(U32 timeDelta);
    /// Ends the level: deletes its objects, its teams and its rules.
    virtual void cleanUp();

    // Which side this is

    virtual ServerGame* asServer() { return nullptr; }
    virtual GameClient* asClient() { return nullptr; }
    /// Asking for the other side is a fatal check.
    ServerGame& server();
    GameClient& client();
    virtual bool isServer() const = 0;
    virtual bool isDedicated() const { return false; }
    /// Whether this is the editor's test game.
    virtual bool isTestServer() const = 0;

    U32 getCurrentTime() const { return mCurrentTime; }
    /// How many objects the last pass over the objects idled: those at rest are left out.
    S32 getObjectsIdledInLastPass() const { return mObjectsIdledInLastPass; }
    AwakeObjects& getAwakeObjects() { return mAwakeObjects; }
    const AwakeObjects& getAwakeObjects() const { return mAwakeObjects; }
    bool isSuspended() const { return mGameSuspended; }
    GameSettings* getSettings() const { return mSettings.get(); }
    GameSettingsPtr getSettingsPtr() const { return mSettings; }
    GameNetInterface* getNetInterface() const { return mNetInterface; }
    Master::DatabaseAccessThread* getSecondaryThread() const { return mSecondaryThread.get(); }

    /// The game in which scripts create their objects: the server's, or the editor's.
    static Game* getScriptGame() { return sScriptGame; }
    static void setScriptGame(Game* game) { sScriptGame = game; }
    static void clearScriptGame(const Game* game);

    static void seedRandomNumberGenerator(const std::string& name);

    // Players and robots, in the order in which they joined

    const Vector<RefPtr<ClientInfo>>& getClientInfos() const { return mClientInfos; }
    ClientInfo* getClientInfo(S32 index) const { return mClientInfos[index]; }
    S32 getClientCount() const { return mClientInfos.size(); }
    S32 getPlayerCount() const { return getClientCount() - getRobotCount(); }
    S32 getRobotCount() const;
    S32 getAuthenticatedPlayerCount() const;

    void addToClientList(ClientInfo* clientInfo);
    void removeFromClientList(ClientInfo* clientInfo);
    void removeFromClientList(const StringTableEntry& name);
    void clearClientList();

    S32 findClientIndex(const StringTableEntry& name) const;
    ClientInfo* findClientInfo(const StringTableEntry& name) const;
    Ship* findShip(const StringTableEntry& name) const;
    /// Neutral for a name that nobody has.
    S32 getClientTeamIndex(const StringTableEntry& name) const;
    /// The name itself while it is free, and otherwise the name with ".0", ".1" and so on.
    std::string makeUniqueName(const std::string& name) const;

    // Teams

    /// The editor points the game at the teams of the level being edited.
    void setActiveTeamManager(TeamManager* manager) { mActiveTeamManager = manager; }
    void useOwnTeamManager() { mActiveTeamManager = &mTeamManager; }
    TeamManager* getActiveTeamManager() const { return mActiveTeamManager; }

    S32 getTeamCount() const { return mActiveTeamManager->getTeamCount(); }
    bool isValidTeam(S32 index) const { return index >= 0 && index < getTeamCount(); }
    AbstractTeam* getTeam(S32 index) const { return mActiveTeamManager->getTeam(index); }
    /// For a running game, whose teams are all `Team`s.
    Team* getPlayingTeam(S32 index) const;
    const Color& getTeamColor(S32 index) const { return mActiveTeamManager->getTeamColor(index); }
    /// Also names the neutral and the hostile team.
    StringTableEntry getTeamName(S32 index) const;
    /// The reverse, in any letter case. `NoTeam` for an unknown name.
    S32 getTeamIndex(const std::string& name) const;

    void addTeam(AbstractTeam* team) { mActiveTeamManager->addTeam(team); }
    void addTeam(AbstractTeam* team, S32 index) { mActiveTeamManager->addTeam(team, index); }
    void replaceTeam(AbstractTeam* team, S32 index) { mActiveTeamManager->replaceTeam(team, index); }
    void removeTeam(S32 index) { mActiveTeamManager->removeTeam(index); }
    void clearTeams() { mActiveTeamManager->clearTeams(); }

    bool getTeamHasFlag(S32 index) const { return mActiveTeamManager->getTeamHasFlag(index); }
    void setTeamHasFlag(S32 index, bool hasFlag) { mActiveTeamManager->setTeamHasFlag(index, hasFlag); }
    void clearTeamHasFlagList() { mActiveTeamManager->clearTeamHasFlagList(); }

    /// Brings each team's counts of members, and on a server its rating sum, up to date.
    void countTeamPlayers() const;
    /// -1 when no team has a robot.
    S32 findLargestTeamWithBots() const;

    // Objects

    GridDatabase* getGameObjDatabase() const { return mGameObjDatabase.get(); }
    /// What the game may hold in play of each costly kind.
    PlayBounds& getPlayBounds() { return mPlayBounds; }
    /// Whether `count` more objects of that type fit into play.
    bool hasRoomInPlay(U8 typeNumber, U32 count = 1) const
    {
        return mPlayBounds.hasRoom(*mGameObjDatabase, typeNumber, count);
    }
    /// How many more objects of that type fit into play.
    U32 findRoomInPlay(U8 typeNumber) const { return mPlayBounds.findRoom(*mGameObjDatabase, typeNumber); }
    /// Empty when one more fits; else why not, in words for a script.
    std::string findPlayRefusal(U8 typeNumber) const { return mPlayBounds.findRefusal(*mGameObjDatabase, typeNumber); }
    /// The objects of the game that this process hosts.
    static GridDatabase* getServerGameObjectDatabase();
    /// What the objects of one kind have done in the tick of that time, for those that bound it in a tick.
    struct TickWork
    {
        U32 time = 0;
        S32 done = 0;
    };
    /// The searches that the teleports of the current tick have made.
    TickWork& getTeleportSearches() { return mTeleportSearches; }
    /// The blasts in progress and those that wait to deal their damage.
    BlastChain& getBlastChain() { return *mBlastChain; }

    const Rect& getWorldExtents() const { return mWorldExtents; }
    void computeWorldObjectExtents();

    /// Objects that every client sees. Entries may have gone null.
    const Vector<SafePtr<QbObject>>& getScopeAlwaysList() const { return mScopeAlwaysList; }
    void addScopeAlwaysObject(QbObject* object);

    /// Counts towards the progress bar of a level that is arriving.
    void countObjectAdded() { ++mObjectsAdded; }
    S32 getObjectsAdded() const { return mObjectsAdded; }

    void addToDeleteList(QbObject* object, U32 delayMs);
    void processDeleteList(U32 timeDelta);
    void deleteObjects(TestFunc test);

    /// The half-size of the area around a ship in which its player is sent objects.
    static Point getScopeRange(bool sensorEquipped);
    /// The half-size of the area that the ship's player sees, which grows and shrinks as a sensor comes and goes.
    static Point computePlayerVisArea(const Ship* ship);

    // The rules. Without a level these do nothing, or give the answer of a game without rules.

    GameType* getGameType() const { return mGameType; }
    virtual void setGameType(GameType* gameType);
    virtual void setPreviousLevelName(const std::string& name);

    bool isTeamGame() const;
    bool levelHasLoadoutZone() const;
    bool objectCanDamageObject(QbObject* damager, QbObject* victim) const;
    Color getObjTeamColor(const QbObject* object) const;
    void onFlagMounted(S32 team);
    void itemDropped(Ship* ship, MountableItem* item, DismountMode dismountMode);
    /// In whole seconds.
    S32 getRemainingGameTime() const;
    /// Server only. Leaves that many minutes to play, or no limit for 0 or less, and tells the clients.
    void setGameTime(F32 minutes);

    // Level files

    /// The objects that a level's lines may make on a server, walls aside, which `WallLimits` bounds; those that a
    /// line makes beside its own (a flag's spot) count too. Each costs the server's ticks and memory whatever it is
    /// and wherever it lies, and no script's count of objects in play sees them; the shipped levels have some 60 at
    /// most. The lines beyond make nothing, and the level is refused.
    static constexpr S32 MaxLevelObjects = 20'000;

    /// What a level's lines made that waits to enter the game, as a robot that waits to start; it counts among them.
    virtual S32 getObjectsWaitingToEnter() const { return 0; }
    /// False when the file cannot be read or is empty. A bad line is logged and skipped.
    bool loadLevelFromFile(const std::string& path, GridDatabase* database);
    /// The file name only serves for messages.
    void loadLevelFromString(const std::string& text, GridDatabase* database, const std::string& fileName = "");
    void parseLevelLine(const std::string& line, GridDatabase* database, const std::string& fileName);
    /// Forgets what the last level said about its own format, and the objects that its lines made.
    void resetLevelInfo();
    /// Empty when the level's lines made no more objects than `MaxLevelObjects` and none of them was refused; else why
    /// the level is refused.
    std::string findLevelObjectExcess() const;
    /// Refuses the level being read once it has been read, for the first reason given.
    void refuseLevel(const std::string& reason);
    /// The header of the current level: all but its objects.
    std::string toLevelCode() const;

    /// The factor for the coordinates of the level being read, which is 1 except in the old format.
    F32 getLegacyGridSize() const { return mLegacyGridSize; }
    virtual std::string getCurrentLevelFileName() const = 0;
    /// The level's id in the online level database, or 0.
    U32 getLevelDatabaseId() const { return mLevelDatabaseId; }
    virtual void setLevelDatabaseId(U32 id) { mLevelDatabaseId = id; }

    virtual void addPolyWall(QbObject* wall, GridDatabase* database);
    virtual void addWallItem(QbObject* wall, GridDatabase* database);
    /// The robots' navigation zones.
    virtual GridDatabase* getBotZoneDatabase() const = 0;

    // The master server

    /// Null while there is none; it may still be connecting.
    MasterServerConnection* getConnectionToMaster() const { return mConnectionToMaster; }
    bool isConnectedToMaster() const;
    /// False when the settings name no master, so that there is none to contact or to speak of.
    bool hasMasterServer() const;
    void setReadyToConnectToMaster(bool ready) { mReadyToConnectToMaster = ready; }
    U32 getTimeUnconnectedToMaster() const { return mTimeUnconnectedToMaster; }
    /// The id that the master gave this game, or 0.
    S32 getClientId() const;
    virtual void onConnectedToMaster();

protected:
    /// A team for a level's "Team" line to fill in.
    virtual RefPtr<AbstractTeam> createTeam() const = 0;
    /// Offers a whole level line, keyword included, before it is taken for an object. True when it was consumed.
    virtual bool addWallFromLevelLine(S32 argc, const char** argv, const std::string& fileName, GridDatabase* database,
                                      S32 id) = 0;

    /// Keeps up the master connection, trying each address of the settings in turn.
    void checkConnectionToMaster(U32 timeDelta);
    void disconnectFromMaster();

    /// Calls `idle` with each object to advance in this tick, newest first, skipping those that advancing another has
    /// deleted and those at rest (`QbObject::isAtRest`).
    void forEachObjectToIdle(const std::function<void(QbObject*)>& idle);

    U32 mCurrentTime = 0;
    S32 mObjectsAdded = 0;
    bool mGameSuspended = false;
    std::string mLevelFileHash;

private:
    static constexpr S32 CurrentLevelFormat = 2;

    struct DeleteRef
    {
        SafePtr<QbObject> object;
        U32 delay;
    };

    void processLevelLoadLine(S32 argc, S32 id, const char** argv, GridDatabase* database, const std::string& fileName);
    bool processFormatLine(S32 argc, const char** argv);
    void processGameTypeLine(S32 argc, const char** argv, GridDatabase* database);
    bool processLevelParam(S32 argc, const char** argv);
    void processObjectLine(S32 argc, S32 id, const char** argv, GridDatabase* database, const std::string& fileName);
    void makeObjectFromLine(S32 argc, S32 id, const char** argv, GridDatabase* database, const std::string& fileName);
    void onReadTeamParam(S32 argc, const char** argv);
    void onReadTeamChangeParam(S32 argc, const char** argv);

    void startMasterLookup();
    void finishMasterLookup();

    static inline Game* sScriptGame = nullptr;

    // Members go in reverse order: connections before the objects that they ghost, and the settings last.
    GameSettingsPtr mSettings;
    TeamManager mTeamManager;
    TeamManager* mActiveTeamManager = &mTeamManager;
    Vector<RefPtr<ClientInfo>> mClientInfos;
    SafePtr<GameType> mGameType;
    Vector<DeleteRef> mPendingDeletes;
    Vector<SafePtr<QbObject>> mScopeAlwaysList;
    AwakeObjects mAwakeObjects;        ///< outlives the objects, which leave it as they go
    IdlePass::Storage mObjectsToIdle;  ///< kept for its storage between ticks
    S32 mObjectsIdledInLastPass = 0;
    std::unique_ptr<GridDatabase> mGameObjDatabase;
    std::unique_ptr<BlastChain> mBlastChain;
    PlayBounds mPlayBounds;
    Rect mWorldExtents;

    F32 mLegacyGridSize = 1;
    S32 mLevelFormat = CurrentLevelFormat;
    bool mLevelFormatGiven = false;
    S32 mLevelLineObjects = 0;
    bool mLevelObjectsExceeded = false;
    std::string mLevelRefusal;
    TickWork mTeleportSearches;
    U32 mLevelDatabaseId = 0;

    SafePtr<MasterServerConnection> mConnectionToMaster;
    std::unique_ptr<Master::NameToAddressThread> mMasterLookup;
    U32 mTimeUnconnectedToMaster = 0;
    U32 mNextMasterTryTime = 0;
    bool mReadyToConnectToMaster = false;
    bool mHaveTriedMaster = false;

    RefPtr<GameNetInterface> mNetInterface;
    std::unique_ptr<Master::DatabaseAccessThread> mSecondaryThread;
};

/// Splits a level line or a playlist into words. Double quotes hold a word with blanks together, and within such a
/// word two of them stand for one.
Vector<std::string> splitLevelWords(std::string_view text);

}  // namespace Vorn
