#pragma once

#include "qor/base/object.h"
#include "qor/base/string_table.h"
#include "qor/crypto/nonce.h"
#include "vorn/core/base/timer.h"
#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/core/stats/statistics.h"
#include "vorn/game/rules/client_role.h"
#include "vorn/game/rules/team_constants.h"

#include <memory>
#include <string>

namespace Qor {
class ByteBuffer;
}

namespace Vorn {

class Game;
class GameConnection;
class LuaPlayerInfo;
class PlayerInfo;
class Ship;
class SoundEffect;
class VoiceDecoder;

/// What kind of participant a record stands for. All but the first are robots.
enum class ClientClass : S32
{
    Human,
    RobotWithTeam,  ///< Every robot starts as this or the next, by the team that it was given.
    RobotWithoutTeam,
    RobotAddedByPlayer,
    RobotAddedByBalancing,  ///< Also by the "MoreBots" command.
    AnyRobot,
    Unknown,
    Count,
};

/// One participant of a game, human or robot. The record outlives its ships and the levels.
///
/// A server has a `FullClientInfo` for everybody. A client has one for its own player, and a `RemoteClientInfo` for
/// each entry of the server's list, its own player included. Asking a record for what only the other class knows
/// is a fatal check.
class ClientInfo : public Qor::SafePtrData, public Qor::RefPtrData
{
public:
    static constexpr U32 ReturnToGamePenaltyMs = 5000;

    ClientInfo(const ClientInfo&) = delete;
    ClientInfo& operator=(const ClientInfo&) = delete;
    ~ClientInfo() override;

    // Identity

    const StringTableEntry& getName() const { return mName; }
    void setName(const StringTableEntry& name) { mName = name; }
    Qor::Nonce& getId() { return mId; }
    const Qor::Nonce& getId() const { return mId; }
    Game* getGame() const { return mGame; }

    virtual bool isRobot() const = 0;
    virtual ClientClass getClientClass() const;
    bool isOnline() const { return true; }

    /// Null for robots, for a client's own record, and once the connection is gone.
    virtual GameConnection* getConnection() const = 0;
    virtual void setConnection(GameConnection* connection) = 0;
    U32 getPing() const { return mPing; }
    void setPing(U32 ping) { mPing = ping; }

    /// The player as scripts see him.
    LuaPlayerInfo* getPlayerInfo();

    // Rights and standing

    ClientRole getRole() const { return mRole; }
    void setRole(ClientRole role) { mRole = role; }
    bool isLevelChanger() const { return mRole >= ClientRole::LevelChanger; }
    bool isAdmin() const { return mRole >= ClientRole::Admin; }
    bool isOwner() const { return mRole >= ClientRole::Owner; }

    /// Whether the master server vouches for the name. Only such a player has badges and a count of games.
    bool isAuthenticated() const { return mIsAuthenticated; }
    virtual void setAuthenticated(bool authenticated, U32 badges, U16 gamesPlayed);
    U32 getBadges() const { return mBadges; }
    bool hasBadge(U32 badge) const { return badge < 32 && (mBadges >> badge & 1); }
    U16 getGamesPlayed() const { return mGamesPlayed; }
    bool getNeedToCheckAuthenticationWithMaster() const { return mNeedToCheckAuthenticationWithMaster; }
    void setNeedToCheckAuthenticationWithMaster(bool needed) { mNeedToCheckAuthenticationWithMaster = needed; }

    /// The level that the level-up screen is to announce, or -1.
    virtual S32 getShowLevelUpMessage() const;
    virtual void setShowLevelUpMessage(S32 level);

    // Team and score

    S32 getTeamIndex() const { return mTeamIndex; }
    void setTeamIndex(S32 team) { mTeamIndex = team; }

    S32 getScore() const { return mScore; }
    void setScore(S32 score) { mScore = score; }
    void addScore(S32 points);

    virtual F32 getRating() const = 0;
    virtual void setRating(F32 rating) = 0;
    /// The rating of the scoreboard and of team balancing, from -1 to 1.
    F32 getCalculatedRating() const { return mStatistics.getCalculatedRating(); }

    Statistics* getStatistics() { return &mStatistics; }
    const Statistics* getStatistics() const { return &mStatistics; }
    /// Counts one more game played, and starts its counters.
    void resetStatistics();

    U32 getKillStreak() const { return mKillStreak; }
    /// These two also count a kill and a death in the statistics.
    void incrementKillStreak();
    void clearKillStreak();
    void incrementKillStreakCount() { ++mKillStreak; }
    void clearKillStreakCount() { mKillStreak = 0; }

    // In and out of play

    /// A destroyed ship stays here until it is deleted.
    Ship* getShip() const { return mShip.get(); }
    void setShip(Ship* ship);
    Timer& getRespawnTimer() { return mRespawnTimer; }

    bool isBusy() const { return mIsBusy; }
    void setIsBusy(bool busy) { mIsBusy = busy; }

    /// Whether the player has left the controls alone for so long that he gets no new ship.
    virtual bool isPlayerInactive() const;
    bool isSpawnDelayed() const { return mSpawnDelayed; }
    virtual void setSpawnDelayed(bool delayed) = 0;

    bool hasReturnToGamePenalty() const { return mReturnToGamePenalty; }
    void setReturnToGamePenalty(bool penalty) { mReturnToGamePenalty = penalty; }
    U32 getReturnToGameTime() const { return mReturnToGameTimer.getCurrent(); }
    void setReturnToGameTime(U32 ms) { mReturnToGameTimer.resetTo(ms, ReturnToGamePenaltyMs); }
    /// True on the update that ends the wait.
    bool updateReturnToGameTimer(U32 elapsedMs) { return mReturnToGameTimer.update(elapsedMs); }

    // Loadouts

    /// What the player asked for, and gets at the next loadout zone or spawn.
    const LoadoutTracker& getOnDeckLoadout() const { return mOnDeckLoadout; }
    /// What his last ship had when it died.
    const LoadoutTracker& getPreviousLoadout() const { return mPreviousLoadout; }
    void setPreviousLoadout(const LoadoutTracker& loadout) { mPreviousLoadout = loadout; }

    static bool acceptsLoadout(const LoadoutTracker& loadout, bool engineerAllowed);
    void requestLoadout(const LoadoutTracker& loadout);
    /// Gives the ship the on-deck loadout or the previous one, if that is acceptable.
    void updateLoadout(bool useOnDeck, bool engineerAllowed, bool silent);
    /// Returns to the default for a new level; with `requestAgain`, the player's last wish stays on deck.
    void resetLoadout(bool requestAgain);

    // Engineering

    /// Whether weapons and modules are off, as they are while a teleporter's exit is being placed.
    bool areSystemsSuspended() const { return mSystemsSuspended; }
    /// Also tells the player.
    void setSystemsSuspended(bool suspended);
    void storeSystemsSuspended(bool suspended) { mSystemsSuspended = suspended; }

    bool isEngineeringTeleporter() const { return mIsEngineeringTeleporter; }
    /// Also tells every client.
    void setEngineeringTeleporter(bool engineering);
    void setIsEngineeringTeleporter(bool engineering) { mIsEngineeringTeleporter = engineering; }

    /// Builds the object in front of the ship, if the rules and the place allow it.
    bool deployEngineeredObject(U32 objectType);
    /// The player gave up placing the object.
    void engineerInterrupted(U32 objectType);
    void cancelEngineering();

    // Voice

    virtual SoundEffect* getVoiceSFX() const = 0;
    virtual VoiceDecoder* getVoiceDecoder() const = 0;
    virtual void playVoiceChat(const RefPtr<Qor::ByteBuffer>& voiceData) = 0;

protected:
    ClientInfo(Game* game, StringTableEntry name);

    Game* mGame;
    U32 mKillStreak = 0;
    bool mSpawnDelayed = false;

private:
    void announceEngineeredObject(U32 objectType);

    StringTableEntry mName;
    Qor::Nonce mId;
    std::unique_ptr<PlayerInfo> mPlayerInfo;
    U32 mPing = 0;

    ClientRole mRole = ClientRole::Player;
    bool mIsAuthenticated = false;
    bool mNeedToCheckAuthenticationWithMaster = false;
    U32 mBadges = 0;
    U16 mGamesPlayed = 0;

    S32 mTeamIndex = NoTeam;
    S32 mScore = 0;
    Statistics mStatistics;

    SafePtr<Ship> mShip;
    Timer mRespawnTimer;
    bool mIsBusy = false;
    bool mReturnToGamePenalty = false;
    Timer mReturnToGameTimer;

    LoadoutTracker mOnDeckLoadout;
    LoadoutTracker mPreviousLoadout;
    bool mSystemsSuspended = false;
    bool mIsEngineeringTeleporter = false;
};

/// A participant as the server knows him, or a client's own player.
class FullClientInfo : public ClientInfo
{
public:
    FullClientInfo(Game* game, GameConnection* connection, const std::string& name, ClientClass clientClass);
    ~FullClientInfo() override;

    bool isRobot() const override;
    ClientClass getClientClass() const override { return mClientClass; }
    void setClientClass(ClientClass clientClass) { mClientClass = clientClass; }

    GameConnection* getConnection() const override { return mClientConnection.get(); }
    void setConnection(GameConnection* connection) override;

    /// On a server, also tells the other players.
    void setAuthenticated(bool authenticated, U32 badges, U16 gamesPlayed) override;
    S32 getShowLevelUpMessage() const override { return mShowLevelUpMessage; }
    void setShowLevelUpMessage(S32 level) override { mShowLevelUpMessage = level; }

    F32 getRating() const override;
    void setRating(F32 rating) override;

    bool isPlayerInactive() const override;
    /// On a server, also tells the player and every client.
    void setSpawnDelayed(bool delayed) override;

    SoundEffect* getVoiceSFX() const override;
    VoiceDecoder* getVoiceDecoder() const override;
    void playVoiceChat(const RefPtr<Qor::ByteBuffer>& voiceData) override;

private:
    SafePtr<GameConnection> mClientConnection;
    S32 mShowLevelUpMessage = -1;
    ClientClass mClientClass;
};

/// A participant as a client sees him: what the server has told about him, and the playback of his voice.
class RemoteClientInfo : public ClientInfo
{
public:
    RemoteClientInfo(Game* game, const StringTableEntry& name, bool authenticated, U32 badges, U16 gamesPlayed,
                     U32 killStreak, bool isRobot, ClientRole role, bool spawnDelayed, bool busy);
    ~RemoteClientInfo() override;

    bool isRobot() const override { return mIsRobot; }

    GameConnection* getConnection() const override;
    void setConnection(GameConnection* connection) override;

    F32 getRating() const override { return mRating; }
    void setRating(F32 rating) override { mRating = rating; }

    void setSpawnDelayed(bool delayed) override { mSpawnDelayed = delayed; }

    SoundEffect* getVoiceSFX() const override;
    VoiceDecoder* getVoiceDecoder() const override;
    void playVoiceChat(const RefPtr<Qor::ByteBuffer>& voiceData) override;

private:
    F32 mRating = 0;
    RefPtr<SoundEffect> mVoiceSFX;
    std::unique_ptr<VoiceDecoder> mDecoder;
    bool mIsRobot;
};

}  // namespace Vorn
