#pragma once

#include "qor/base/string_table.h"
#include "qor/ghost/net_object.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/timer.h"
#include "vorn/core/catalog/game_type_info.h"
#include "vorn/game/bots/flight_plan_cache.h"
#include "vorn/game/bots/obstacle_outlines.h"
#include "vorn/game/rules/badge.h"
#include "vorn/game/rules/client_role.h"
#include "vorn/game/rules/game_parameter.h"
#include "vorn/game/rules/help_item.h"
#include "vorn/game/rules/scoring_event.h"
#include "vorn/game/rules/team_constants.h"
#include "vorn/game/terrain/wall_limits.h"
#include "vorn/game/terrain/wall_rec.h"
#include "vorn/game/world/dismount_mode.h"
#include "vorn/game/world/idle_call_path.h"
#include "vorn/game/world/whole_state_flows.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qor {
class ByteBuffer;
}  // namespace Qor

namespace Vorn {

using Qor::GhostConnection, Qor::StringPtr;

class AbstractSpawn;
class Barrier;
class ClientInfo;
class FlagItem;
class Game;
class GameConnection;
class GoalZone;
class GridDatabase;
class LoadoutTracker;
class MountableItem;
class MoveItem;
class QbObject;
class Robot;
class Ship;
struct VersionedGameStats;

/// The rules of one level and the referee of its game. This class is the free-for-all; the other modes derive from it.
///
/// The server's object is the scope object of every connection and the first thing ghosted. All that the server and
/// a client tell each other about the level, its players, teams, scores and chat travels as remote calls on it.
/// A client's player list keeps the server's order, because some calls name a player by his position in it.
///
/// Each group of operations below names the source file that holds it, together with its remote calls.
class GameType : public Qor::NetObject
{
public:
    QOR_DECLARE_CLASS(GameType);

    static constexpr S32 DefaultWinningScore = 8;
    static constexpr U32 DefaultGameTimeMs = 10 * 60 * 1000;
    static constexpr U32 RespawnDelayMs = 1500;
    static constexpr U32 SwitchTeamsDelayMs = 60 * 1000;
    static constexpr U32 MaxPing = 999;
    static constexpr U32 MaxKillStreak = 4095;

    // The wire forms of numbers. The ranges of teams, roles and slots reach one past the last valid value.
    using WireTeam = Qor::RangedU32<0, MaxTeams>;
    using WireRole = Qor::RangedU32<0, static_cast<U32>(ClientRole::Count)>;
    using WireWeaponSlot = Qor::RangedU32<0, 3>;
    using WireKillStreak = Qor::RangedU32<0, MaxKillStreak>;
    using WirePing = Qor::RangedU32<0, MaxPing>;
    using WireRating = Qor::SignedFloat<8>;

    /// Two lines of text; the second may be null.
    using Instructions = std::array<const char*, 2>;

    /// What the in-game menu can offer the local player.
    enum class TeamSwitchOffer
    {
        None,
        Allowed,
        MustWait,
    };

    /// An item that the mode keeps an eye on, and who can see it.
    struct ItemOfInterest
    {
        SafePtr<MoveItem> item;
        U32 teamVisibilityMask = 0;
    };

    explicit GameType(S32 winningScore = DefaultWinningScore);
    ~GameType() override;

    // What mode this is (game_type.cpp)

    virtual GameTypeId getGameTypeId() const { return GameTypeId::Quarkmatch; }
    virtual const char* getShortName() const { return "QM"; }
    virtual Instructions getInstructionString() const { return {"Blast as many ships", "as you can!"}; }
    virtual HelpItem getGameStartInlineHelpItem() const;
    virtual bool isTeamGame() const;
    virtual bool canBeTeamGame() const { return true; }
    virtual bool canBeIndividualGame() const { return true; }
    virtual bool isFlagGame() const { return false; }
    virtual bool loadoutChangesOnRespawn() const { return false; }

    const char* getGameTypeName() const { return getGameTypeName(getGameTypeId()); }
    static const char* getGameTypeName(GameTypeId id);
    static Vector<std::string> getGameTypeNames();
    /// The class of the mode that players know by exactly this name.
    static const char* getGameTypeClassName(const std::string& gameTypeName);
    /// The class that a level's word stands for. An unknown word means the free-for-all.
    static const char* validateGameType(const char* name);

    // Life in a game (game_type.cpp)

    virtual void addToGame(Game* game, GridDatabase* database);
    Game* getGame() const { return mGame; }
    /// Takes stock of the level, once its objects exist.
    void onLevelLoaded();
    virtual void idle(IdleCallPath path, U32 timeDelta);

    bool levelHasLoadoutZone() const { return mLevelHasLoadoutZone; }
    bool levelHasFlags() const { return mLevelHasFlags; }
    bool levelHasFlagSpawns() const { return mLevelHasFlagSpawns; }

    bool didBotZoneCreationFail() const { return mBotZoneCreationFailed; }
    void setBotZoneCreationFailed(bool failed) { mBotZoneCreationFailed = failed; }
    FlightPlanCache& getCachedBotFlightPlans() { return mCachedBotFlightPlans; }

    bool onGhostAdd(GhostConnection* connection) override;
    void onGhostRemove() override;
    F32 getUpdatePriority(GhostConnection* connection, U32 updateMask, S32 updateSkips) override;
    U32 packUpdate(GhostConnection* connection, U32 updateMask, BitStream* stream) override;
    void unpackUpdate(GhostConnection* connection, BitStream* stream) override;

    // Flags and zones (game_type.cpp)

    virtual void addFlag(FlagItem* /*flag*/) {}
    virtual S32 getFlagCount() const;
    virtual void shipTouchFlag(Ship* /*ship*/, FlagItem* /*flag*/) {}
    virtual void shipTouchZone(Ship* /*ship*/, GoalZone* /*zone*/) {}
    /// Puts flags into play where a game has loose ones, and gives the item that it made, if any.
    virtual QbObject* releaseFlag(const Point& /*pos*/, const Point& /*vel*/, S32 /*count*/) { return nullptr; }
    virtual void itemDropped(Ship* ship, MountableItem* item, DismountMode dismountMode);
    virtual bool isCarryingItems(const Ship* ship) const;

    virtual bool teamHasFlag(S32 /*team*/) const { return false; }
    virtual void setTeamHasFlag(S32 /*team*/, bool /*hasFlag*/) {}
    /// The answer to `teamHasFlag` in modes that keep track of it.
    bool doTeamHasFlag(S32 team) const;
    /// Looks who carries flags, and tells the clients.
    void updateWhichTeamsHaveFlags();

    QOR_DECLARE_RPC(s2cSendFlagPossessionStatus, (U16 teamMask));

    // What the level's designer sets (game_type_parameters.cpp)

    /// Reads the words after the class name in the level's first line.
    virtual bool processArguments(S32 argc, const char** argv, Game* game);
    virtual std::string toLevelCode() const;
    /// False for a word that is no special.
    virtual bool processSpecialsParam(const char* word);
    virtual std::string getSpecialsLine() const;

    /// In the order in which the editor lists them.
    virtual Vector<GameParameter> getGameParameters() const;
    /// Stores the value of one. False for a key that the mode does not have.
    virtual bool saveGameParameter(const GameParameter& parameter);

    const std::string& getLevelName() const { return mLevelName; }
    void setLevelName(const StringTableEntry& name) { mLevelName = name.getString(); }
    const std::string& getLevelDescription() const { return mLevelDescription; }
    void setLevelDescription(const std::string& description) { mLevelDescription = description; }
    std::string getLevelCredits() const { return mLevelCredits.getString(); }
    void setLevelCredits(const StringTableEntry& credits) { mLevelCredits = credits; }

    /// The level generator: its name, then its arguments.
    void setScript(const Vector<std::string>& words);
    const std::string& getScriptName() const { return mScriptName; }
    const Vector<std::string>& getScriptArgs() const { return mScriptArgs; }
    std::string getScriptLine() const;

    S32 getMinRecPlayers() const { return mMinRecPlayers; }
    void setMinRecPlayers(S32 count) { mMinRecPlayers = count; }
    S32 getMaxRecPlayers() const { return mMaxRecPlayers; }
    void setMaxRecPlayers(S32 count) { mMaxRecPlayers = count; }

    bool isEngineerEnabled() const { return mEngineerEnabled; }
    void setEngineerEnabled(bool enabled) { mEngineerEnabled = enabled; }
    bool isEngineerUnrestrictedEnabled() const { return mEngineerUnrestricted; }
    void setEngineerUnrestrictedEnabled(bool enabled) { mEngineerUnrestricted = enabled; }
    bool areBotsAllowed() const { return mBotsAllowed; }
    void setBotsAllowed(bool allowed) { mBotsAllowed = allowed; }

    // The rules of all weapons and modes, as text (rules_report.cpp)

    static std::string getRulesReport();
    static void printRules();

    // The clock, in milliseconds unless the name says otherwise (game_type_clock.cpp)

    U32 getElapsedGameTime() const { return mElapsedGameTime; }
    /// 0 in a game without a time limit.
    U32 getTotalGameTime() const { return mTotalGameTime; }
    U32 getTotalGameTimeInSeconds() const { return mTotalGameTime / 1000; }
    bool isTimeUnlimited() const { return mTotalGameTime == 0; }
    U32 getRemainingGameTimeInMs() const;
    /// In whole seconds.
    U32 getRemainingGameTime() const { return getRemainingGameTimeInMs() / 1000; }

    /// Clients learn of these two changes only through `broadcastGameTime`.
    virtual void setTimeRemaining(U32 ms, bool unlimited);
    void extendGameTime(S32 ms);
    /// Sets the total, on a client or in the editor.
    virtual void setGameTime(U32 totalMs);
    /// Each client has at most one setting of its clock on its way, and then is sent the latest (`WholeStateFlows`).
    void broadcastGameTime();
    /// Has the clients' clocks set by the server's.
    void markTimeForUpdate();
    /// Asks the server for more time.
    void addTime(U32 ms) { c2sAddTime(ms); }

    /// Despite its name this carries the total, or 0 for no limit.
    QOR_DECLARE_RPC(s2cSetNewTimeRemaining, (U32 totalMs));
    QOR_DECLARE_RPC(c2sAddTime, (U32 ms));
    QOR_DECLARE_RPC(c2sSetTime, (U32 remainingMs));

    // Damage, kills and scores (game_type_scoring.cpp)

    virtual bool objectCanDamageObject(QbObject* damager, QbObject* victim) const;
    virtual void onShipKilled(ClientInfo* killed, Ship* killedShip, QbObject* damager);

    /// The points that the event is worth, or `NotScored`.
    virtual S32 getEventScore(ScoringGroup group, ScoringEvent event, S32 data) const;
    /// The one place where points are given. The player may be null.
    virtual void updateScore(ClientInfo* player, S32 team, ScoringEvent event, S32 data);
    void updateScore(Ship* ship, ScoringEvent event, S32 data = 0);
    void updateScore(ClientInfo* player, ScoringEvent event, S32 data = 0);
    void updateScore(S32 team, ScoringEvent event, S32 data = 0);
    /// A team has done something that makes its zones glow.
    virtual void onMajorScore(S32 /*team*/) {}
    /// Sets every player's and every team's score to 0, and tells the clients.
    void resetScores();

    S32 getWinningScore() const { return mWinningScore; }
    void setWinningScore(S32 score) { mWinningScore = score; }

    // The leaders are positions in the game's lists as they were at the last update, or -1.
    void updateLeadingTeamAndScore();
    void updateLeadingPlayerAndScore();
    S32 getLeadingTeam() const { return mLeadingTeam.index; }
    S32 getLeadingScore() const { return mLeadingTeam.score; }
    S32 getLeadingPlayer() const { return mLeadingPlayer.index; }
    S32 getLeadingPlayerScore() const;
    S32 getSecondLeadingPlayer() const { return mSecondLeadingPlayer.index; }
    S32 getSecondLeadingPlayerScore() const { return mSecondLeadingPlayer.score; }
    /// Best first: the members of the team, or outside team games everybody.
    Vector<ClientInfo*> getSortedPlayerScores(S32 team) const;

    void updateClientScoreboard(GameConnection* destination);
    void showKillStreakMessage(const ClientInfo* killer) const;

    QOR_DECLARE_RPC(s2cSetTeamScore, (WireTeam team, U32 score));
    QOR_DECLARE_RPC(s2cSetPlayerScore, (U16 index, S32 score));
    QOR_DECLARE_RPC(s2cChangeScoreToWin, (U32 score, StringTableEntry changerName));
    QOR_DECLARE_RPC(s2cKillMessage, (StringTableEntry victim, StringTableEntry killer, StringTableEntry description));
    QOR_DECLARE_RPC(c2sRequestScoreboardUpdates, (bool wanted));
    QOR_DECLARE_RPC(s2cScoreboardUpdate, (const Vector<WirePing>& pings, const Vector<WireRating>& ratings));

    // The end of the game, badges and statistics (game_type_game_over.cpp)

    bool isGameOver() const { return mGameOver; }
    /// Ends the game, if it is still on. From then on nothing scores and nothing is broadcast.
    void endGame();
    /// Announces the outcome.
    virtual void onGameOver();

    /// Reports an earned badge. True when the player could be given it.
    bool achievementAchieved(U8 badge, const StringTableEntry& playerName);

    void startNewGameStatistics();
    VersionedGameStats getGameStats() const;
    void saveGameStats();

    QOR_DECLARE_RPC(s2cSetGameOver, (bool gameOver));
    QOR_DECLARE_RPC(s2cAchievementMessage, (U32 badge, StringTableEntry playerName));

    // Players and their teams (game_type_players.cpp)

    /// Gives a participant a team and a ship, and announces him. Putting him on the game's list is left to the caller.
    void addClient(ClientInfo* clientInfo);
    /// This does take him off the game's list.
    void removeClient(ClientInfo* clientInfo);
    /// A negative team means the next one.
    virtual void changeClientTeam(ClientInfo* clientInfo, S32 team);
    void announceNameChange(ClientInfo* clientInfo, const StringTableEntry& newName);
    /// True when the level had no team, so that one had to be made up.
    bool makeSureTeamExists();

    TeamSwitchOffer getTeamSwitchOffer() const;
    /// Whether there is another team to move a player to.
    bool hasTeamsToChooseFrom() const;

    QOR_DECLARE_RPC(s2cAddClient, (StringTableEntry name, bool authenticated, Qor::Int<32> badges, U16 gamesPlayed,
                                   WireKillStreak killStreak, bool isOwnPlayer, WireRole role, bool isRobot,
                                   bool spawnDelayed, bool busy, bool playAlert, bool showMessage));
    QOR_DECLARE_RPC(s2cRemoveClient, (StringTableEntry name));
    QOR_DECLARE_RPC(s2cRenameClient, (StringTableEntry oldName, StringTableEntry newName));
    QOR_DECLARE_RPC(s2cClientJoinedTeam, (StringTableEntry name, WireTeam team, bool showMessage));
    QOR_DECLARE_RPC(s2cClientChangedRoles, (StringTableEntry name, WireRole role));
    QOR_DECLARE_RPC(s2cSetIsSpawnDelayed, (StringTableEntry name, bool delayed));
    QOR_DECLARE_RPC(s2cSetPlayerEngineeringTeleporter, (StringTableEntry name, bool engineering));
    QOR_DECLARE_RPC(c2sChangeTeams, (S32 team));
    QOR_DECLARE_RPC(s2cCanSwitchTeams, (bool allowed));

    // Ships: where they start, what they carry, and their players' requests (game_type_ships.cpp)

    /// False when the player is sitting out, or has just been made to.
    virtual bool spawnShip(ClientInfo* clientInfo);
    virtual void spawnRobot(Robot* robot);
    /// The spawn objects of one type that the team, or `AnyTeam`, may use.
    Vector<AbstractSpawn*> getSpawnPoints(U8 typeNumber, S32 team = AnyTeam) const;
    /// One of the team's ship spawns at random, or the origin.
    Point getSpawnPoint(S32 team) const;

    /// Gives the ship its player's on-deck loadout.
    void updateShipLoadout(Ship* ship);
    /// The player has a new on-deck loadout, which he gets at once if his ship is in a friendly loadout zone.
    void clientRequestLoadout(ClientInfo* clientInfo);

    QOR_DECLARE_RPC(c2sChooseNextWeapon, ());
    QOR_DECLARE_RPC(c2sChoosePrevWeapon, ());
    QOR_DECLARE_RPC(c2sSelectWeapon, (WireWeaponSlot slot));
    QOR_DECLARE_RPC(c2sDropItem, ());

    // Telling a joining client about the level (game_type_sync.cpp)

    void onGhostAvailable(GhostConnection* connection) override;
    /// Builds the wall, and keeps its record for the clients, who build their own. A wall beyond `WallLimits` is
    /// left out; while the level loads, the level is then refused (`findWallExcess`).
    void addWall(const WallRec& wall, Game* game);
    /// Empty when `addWall` would build the wall in play; else why it would leave it out. Nothing while the level
    /// loads, which is refused as a whole.
    std::string findWallRefusal(const WallRec& wall, Game* game) const;
    /// Empty when the level's walls are within `WallLimits`, else why they are not. The robots' outlines that they
    /// were weighed with are kept in `robots`, for the robots' zones.
    std::string findWallExcess(std::optional<ObstacleOutlines>* robots = nullptr) const;
    /// How many objects the server said that the level has, for the client's progress bar.
    S32 getObjectsExpected() const { return mObjectsExpected; }

    QOR_DECLARE_RPC(s2cSetLevelInfo, (StringTableEntry name, StringPtr description, StringPtr musicName,
                                      S32 winningScore, StringTableEntry credits, S32 objectsExpected,
                                      bool hasLoadoutZone, bool engineer, bool engineerUnrestricted, U32 databaseId));
    QOR_DECLARE_RPC(s2cAddTeam, (StringTableEntry name, F32 red, F32 green, F32 blue, U32 score, bool isFirst));
    /// An empty list removes all walls.
    QOR_DECLARE_RPC(s2cAddWalls, (const Vector<F32>& coordinates, F32 width, bool solid));
    QOR_DECLARE_RPC(s2cSyncMessagesComplete, (U32 sequence));
    QOR_DECLARE_RPC(c2sSyncMessagesComplete, (U32 sequence));

    // Which objects each client is sent (game_type_scope.cpp)

    void performScopeQuery(GhostConnection* connection) override;
    /// What the player sees because of his ship, which may be a wreck.
    virtual void scopeObjectsForClient(QbObject* controlObject, ClientInfo* clientInfo);
    bool isShowingAllBots() const { return mShowAllBots; }

    void addItemOfInterest(MoveItem* item);
    void updateItemsOfInterest();
    const Vector<ItemOfInterest>& getItemsOfInterest() const { return mItemsOfInterest; }

    QOR_DECLARE_RPC(c2sResendItemStatus, (U16 itemId));

    // Messages, chat and voice (game_type_chat.cpp)

    /// To every player and the recording, until the game is over. The format's %e0, %e1... stand for the arguments.
    void broadcastMessage(U32 color, U32 sound, const StringTableEntry& message);
    void broadcastMessage(U32 color, U32 sound, const StringTableEntry& format,
                          const Vector<StringTableEntry>& arguments);

    /// Why a script's line did not go out, when it did not.
    using LineRefusal = std::optional<std::string>;

    /// To everybody or to one team. A generator's line has no sender. The game keeps no more of a line than its clients
    /// are sent. A line that a script sends, on its behalf, skips a client that still has as many lines on their way
    /// as it may (`WaitingScriptLines`), and is refused when every client it is for has.
    LineRefusal sendChat(const StringTableEntry& senderName, ClientInfo* sender, const std::string& message,
                         bool global, S32 team, std::string_view scriptId = {});
    LineRefusal sendPrivateChat(const StringTableEntry& senderName, const StringTableEntry& recipientName,
                                const std::string& message, std::string_view scriptId = {});
    LineRefusal sendAnnouncement(const std::string& message, std::string_view scriptId = {});

    QOR_DECLARE_RPC(c2sSendChat, (bool global, StringPtr message));
    QOR_DECLARE_RPC(c2sSendChatSTE, (bool global, StringTableEntry message));
    QOR_DECLARE_RPC(s2cDisplayChatMessage, (bool global, StringTableEntry senderName, StringPtr message));
    QOR_DECLARE_RPC(c2sSendChatPM, (StringTableEntry recipientName, StringPtr message));
    QOR_DECLARE_RPC(s2cDisplayChatPM, (StringTableEntry senderName, StringTableEntry recipientName, StringPtr message));
    QOR_DECLARE_RPC(c2sSendAnnouncement, (const std::string& message));
    QOR_DECLARE_RPC(s2cDisplayAnnouncement, (const std::string& message));
    QOR_DECLARE_RPC(c2sVoiceChat, (bool echo, RefPtr<Qor::ByteBuffer> voiceData));
    QOR_DECLARE_RPC(s2cVoiceChat, (StringTableEntry speakerName, RefPtr<Qor::ByteBuffer> voiceData));

    // Running the server. Each handler checks its caller's role, whatever his menus allow (game_type_admin.cpp)

    /// A slash command that the client does not know itself.
    QOR_DECLARE_RPC(c2sSendCommand, (StringTableEntry command, const Vector<StringPtr>& words));
    QOR_DECLARE_RPC(c2sSetWinningScore, (U32 score));
    QOR_DECLARE_RPC(c2sResetScore, ());
    QOR_DECLARE_RPC(c2sClearScriptCache, ());

    /// The words are a team index, a script's file name and its arguments.
    QOR_DECLARE_RPC(c2sAddBot, (const Vector<StringTableEntry>& words));
    QOR_DECLARE_RPC(c2sAddBots, (U32 count, const Vector<StringTableEntry>& words));
    QOR_DECLARE_RPC(c2sKickBot, ());
    QOR_DECLARE_RPC(c2sKickBots, ());
    QOR_DECLARE_RPC(c2sShowBots, ());
    QOR_DECLARE_RPC(c2sSetMaxBots, (S32 count));

    QOR_DECLARE_RPC(c2sKickPlayer, (StringTableEntry name));
    QOR_DECLARE_RPC(c2sBanPlayer, (StringTableEntry name, U32 minutes));
    QOR_DECLARE_RPC(c2sBanIp, (StringTableEntry addressText, U32 minutes));
    QOR_DECLARE_RPC(c2sRenamePlayer, (StringTableEntry oldName, StringTableEntry newName));
    QOR_DECLARE_RPC(c2sGlobalMutePlayer, (StringTableEntry name));
    QOR_DECLARE_RPC(c2sTriggerTeamChange, (StringTableEntry name, S32 team));

    // Drawing, on a client (game_type_render.cpp)

    virtual void renderInterfaceOverlay(S32 canvasWidth, S32 canvasHeight) const;
    /// The emblem beside a team's score.
    virtual void renderScoreboardOrnament(S32 team, S32 x, S32 y) const;
    /// A mode's addition to the clock. Returns its height, and only measures it unless `render` is set.
    virtual S32 renderTimeLeftSpecial(S32 /*right*/, S32 /*bottom*/, bool /*render*/) const { return 0; }

    const Color& getTeamColor(S32 team) const;
    virtual Color getTeamColorOfObject(const QbObject* object) const;

    /// Points the local ship at something: in the object's own colour, unless one is given.
    void renderObjectiveArrow(const QbObject* object, S32 canvasWidth, S32 canvasHeight) const;
    void renderObjectiveArrow(const QbObject* object, const Color& color, S32 canvasWidth, S32 canvasHeight,
                              F32 alpha = 1) const;
    void renderObjectiveArrow(const Point& point, const Color& color, S32 canvasWidth, S32 canvasHeight,
                              F32 alpha = 1) const;

    /// Makes the team's zones glow for a moment.
    void startZoneGlow(S32 team);
    const Timer& getZoneGlowTimer() const { return mZoneGlowTimer; }
    S32 getGlowingZoneTeam() const { return mGlowingZoneTeam; }

protected:
    /// The game time as a level line gives it, in minutes.
    void readGameTime(const char* word);
    std::string getGameTimeLevelCode() const;

    /// The player whose call is being handled, and his connection.
    static ClientInfo& getCaller();
    static GameConnection& getCallerConnection();

private:
    void refuseWall(const std::string& reason);
    std::string findCornerExcess(const WallRec& wall) const;
    /// With the walls' new bound, where there is no excess.
    std::string findCostExcess(Game* game, const std::vector<std::unique_ptr<Barrier>>& barriers,
                               WallLimits::PlayCost& bound) const;
    static constexpr U32 ScoreboardIntervalMs = 3000;
    static constexpr U32 ClockSyncIntervalMs = 30000;
    static constexpr U32 ZoneGlowMs = 800;

    struct Leader
    {
        S32 index = -1;
        S32 score = 0;
    };

    void idleServer(U32 timeDelta);
    void sendClockTo(GhostConnection& connection);
    void sendWaitingClocks();
    void idlePlayer(ClientInfo& player, GameConnection& connection, U32 timeDelta, bool scoreboardIsDue);
    /// The recorder's connection, or null.
    GameConnection* getRecorder() const;
    /// The players' connections and the recorder.
    Vector<RefPtr<GameConnection>> getAudience() const;
    /// Posts the line on each of those connections, or for a script on those that have room for it; a script's line
    /// that none has room for is refused.
    static LineRefusal postLine(const Vector<RefPtr<GameConnection>>& listeners, const RefPtr<Qor::NetEvent>& line,
                                std::string_view scriptId);
    /// Broadcasts what the caller has done; %e0 is his name.
    void announceDeed(const StringTableEntry& format);
    /// Whether the player may make a change to the game only through a vote.
    bool needsVote(const ClientInfo& player) const;

    void changeGameTime(U32 ms, bool addToRemaining);

    void creditKill(ClientInfo& killer, ClientInfo& killed);
    void scoreDeathWithoutKiller(ClientInfo& killed, const Ship* killedShip, QbObject* damager);
    void addPlayerScore(ClientInfo& player, S32 points);
    void scoreForTeam(S32 team, ScoringEvent event, S32 points, ClientInfo* scorer);
    void addTeamScore(S32 team, S32 points, ClientInfo* scorer);

    S32 chooseTeam(const ClientInfo& clientInfo) const;
    /// A newcomer is announced with a sound and a message.
    void sendClientRecord(const ClientInfo& clientInfo, bool isOwnPlayer, bool isNewcomer);
    void tellCanSwitchTeams(GameConnection& connection, bool allowed);

    Ship* createShip(ClientInfo& player);
    Ship* reviveRobot(ClientInfo& clientInfo);
    void equipNewShip(ClientInfo& player, Ship& ship);

    void sendTeams();
    void sendPlayers(const GhostConnection* destination);
    void sendWalls();

    void scopeSpyBugViews(GameConnection& connection, const ClientInfo& player);
    MoveItem* findItemById(U16 itemId);

    void relayPlayerChat(bool global, const std::string& message);

    void processServerCommand(ClientInfo& caller, const std::string& command);
    void reloadSettings();
    bool addBotFromClient(const Vector<StringTableEntry>& words);
    void addMoreBots();
    // Each of these tells the caller when it fails.
    bool checkLevelAllowsBots() const;
    bool checkRoomForBots(S32 count) const;
    bool checkBotsCanBeKicked() const;

    Game* mGame = nullptr;

    std::string mLevelName;
    std::string mLevelDescription;
    StringTableEntry mLevelCredits;
    std::string mScriptName;
    Vector<std::string> mScriptArgs;
    S32 mMinRecPlayers = 0;
    S32 mMaxRecPlayers = 0;
    bool mEngineerEnabled = false;
    bool mEngineerUnrestricted = false;
    bool mBotsAllowed = true;
    bool mLevelHasLoadoutZone = false;

    U32 mElapsedGameTime = 0;
    U32 mTotalGameTime = DefaultGameTimeMs;
    WholeStateFlows mClockFlows;
    S32 mWinningScore;
    Leader mLeadingTeam;
    Leader mLeadingPlayer;
    Leader mSecondLeadingPlayer;
    bool mGameOver = false;

    // On the server
    bool mLevelHasFlags = false;
    bool mLevelHasFlagSpawns = false;
    bool mShowAllBots = false;
    bool mBotZoneCreationFailed = false;
    Vector<WallRec> mWalls;
    std::string mWallExcess;  ///< The first wall refused while the level loaded.
    S64 mWallCorners = 0;
    std::optional<WallLimits::PlayCost> mWallCostBound;  ///< In play, at most what the walls cost, once measured.
    /// The wall that `findWallRefusal` last let in, and what the walls cost with it, so that `addWall` need not
    /// measure them all again when the script's call then adds it. Forgotten once any wall is added.
    mutable std::optional<std::pair<WallRec, WallLimits::PlayCost>> mWallLetIn;
    bool mLevelLoaded = false;
    // On the client
    S64 mWallCornersReceived = 0;
    Vector<ItemOfInterest> mItemsOfInterest;
    Vector<SafePtr<MoveItem>> mItemCache;  ///< For finding items by id; empty until first needed.
    FlightPlanCache mCachedBotFlightPlans;
    Timer mScoreboardTimer{ScoreboardIntervalMs};
    Timer mClockSyncTimer{ClockSyncIntervalMs};

    // On a client
    bool mWaiting = true;  ///< The level is still arriving, or its game has ended.
    bool mCanSwitchTeams = true;
    S32 mObjectsExpected = 0;
    Timer mZoneGlowTimer;
    S32 mGlowingZoneTeam = -1;
};

}  // namespace Vorn
