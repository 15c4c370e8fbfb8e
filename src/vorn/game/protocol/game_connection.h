#pragma once

#include "qor/base/string_table.h"
#include "qor/stream/byte_buffer.h"
#include "vorn/core/base/timer.h"
#include "vorn/game/protocol/chat_check.h"
#include "vorn/game/protocol/control_object_connection.h"
#include "vorn/game/protocol/file_transfer.h"
#include "vorn/game/protocol/message_color.h"
#include "vorn/game/protocol/waiting_script_lines.h"
#include "vorn/game/protocol/waiting_teleporter_calls.h"
#include "vorn/game/rules/client_role.h"
#include "vorn/game/rules/level_source.h"

#include <ctime>
#include <optional>
#include <string>

namespace Vorn {

using Qor::StringPtr;
using Qor::TerminationReason;

class ClientInfo;
class GameClient;
class GameSettings;
class ServerGame;

/// What an administrator can change on a running server. The numbers travel in `c2sSetParam`.
enum class ParamType : U32
{
    LevelChangePassword,
    AdminPassword,
    OwnerPassword,
    ServerPassword,
    ServerName,
    ServerDescription,
    LevelDir,
    DeleteLevel,
    UndeleteLevel,
    ParamTypeCount,
};

/// A player's answer in the running vote.
enum class Vote : U8
{
    None,
    Yes,
    No,
};

/// The link between one player and a game server; the same class serves both ends. The end that initiated it is the
/// client and knows a `GameClient`; the other knows the `ServerGame`.
///
/// Neither end trusts the other. The server tests the player's role in every privileged call, whatever the client's
/// menus allow, and the client tests every index that it is sent.
class GameConnection : public ControlObjectConnection, public ChatCheck
{
public:
    QOR_DECLARE_CLASS(GameConnection);

    // Arguments of remote calls. Each range includes its count, and a peer can send even more.
    using WireColor = Qor::RangedU32<0, MessageColorCount>;
    using WireSound = Qor::RangedU32<0, NumSFXBuffers>;
    using WireRole = Qor::RangedU32<0, U32(ClientRole::Count)>;
    using WireParamType = Qor::RangedU32<0, U32(ParamType::ParamTypeCount)>;
    using WireGameType = Qor::RangedU32<0, U32(GameTypeId::Count)>;
    using WireBuildObject = Qor::RangedU32<0, 4>;

    /// What a server offers a player.
    enum SendableFlag : U8
    {
        LevelUploadAllowed = 0x1,
        RecordingsOffered = 0x2,
    };

    /// The server's end.
    GameConnection();
    /// The client's end. It reports to the game once that has taken it as its connection to the server.
    explicit GameConnection(GameClient* game);
    ~GameConnection() override;

    /// Once in every tick of the game.
    virtual void update(U32 elapsedMs);
    /// The hosting player can only leave, and is told so when anyone tries to throw them out.
    void disconnect(TerminationReason reason, const char* text);
    virtual bool isContactLost() const;
    /// Whether the packets come from a recording.
    virtual bool isPlayback() const { return false; }

    U32 getNetClassGroup() const override;
    static const char* getConnectionStateString(Qor::NetConnectionState state);
    /// From -2, for the slowest links, to 2.
    void setConnectionSpeed(S32 speed);

    GameClient* getClientGame() const { return mClientGame; }
    void setClientGame(GameClient* game) { mClientGame = game; }
    ServerGame* getServerGame() const { return mServerGame; }
    /// Null on a recorder.
    ClientInfo* getClientInfo() const;
    void setClientInfo(ClientInfo* clientInfo);

    std::string getServerName() const { return mServerName.getString(); }
    void setServerName(const StringTableEntry& name) { mServerName = name; }

    /// Whether every ship's updates carry what otherwise only its own player gets, as in a recording.
    bool hasFullShipUpdates() const { return mFullShipUpdates; }
    /// On the server whether the player listens, on the client whether the player may speak.
    bool isVoiceChatEnabled() const { return mVoiceChatEnabled; }

    /// Whether a script may post another line here: it may have only so many on their way to one client.
    bool hasRoomForScriptLine(const std::string& scriptId);
    /// Posts a script's line, which must be an ordered event, and keeps count of it until it arrives.
    void postScriptLine(const std::string& scriptId, const RefPtr<Qor::NetEvent>& line);
    /// What all teleporters have on their way to this client of their destinations.
    WaitingTeleporterCalls& getWaitingTeleporterCalls() { return mWaitingTeleporterCalls; }
    /// Tells the player that his ship's loadout has changed, unless he has yet to be told of an earlier change: a
    /// script may change it any number of times in a tick.
    void tellOfNewLoadout();

    // What the server keeps about the player

    /// Makes the player of this in-process connection the owner.
    void setUpLocalHostConnection();

    /// A new level's synchronisation begins.
    void clearSyncFlags();
    bool isReadyForRegularGhosts() const { return mReadyForRegularGhosts; }
    void setReadyForRegularGhosts(bool ready) { mReadyForRegularGhosts = ready; }
    bool wantsScoreboardUpdates() const { return mWantsScoreboardUpdates; }
    void setWantsScoreboardUpdates(bool wanted) { mWantsScoreboardUpdates = wanted; }
    bool isInCommanderMap() const { return mInCommanderMap; }

    Vote getVote() const { return mVote; }
    void setVote(Vote vote) { mVote = vote; }
    /// The time until the player may start another vote.
    U32 getVoteTime() const { return mVoteTime; }
    void setVoteTime(U32 ms) { mVoteTime = ms; }

    /// The time until the player may change teams again. The rules count it down.
    Timer& getSwitchTimer() { return mSwitchTimer; }
    /// Team changes during this level.
    U16 getSwitchedTeamCount() const { return mSwitchedTeamCount; }
    void countTeamSwitch() { ++mSwitchedTeamCount; }
    void resetSwitchedTeamCount() { mSwitchedTeamCount = 0; }

    /// Asks the master whether the player is who they claim to be, if they do and there is a master.
    void requestAuthenticationVerification();
    /// The master has not decided yet: asks again in a while.
    void resetAuthenticationTimer();
    U32 getAuthenticationCounter() const { return mAuthenticationCounter; }
    /// The player turned out not to be authenticated: applies the bans that the claim got them past.
    void disconnectIfBanned();
    /// The name that the player asked for, before it was made unique.
    void setRequestedName(const StringTableEntry& name) { mRequestedName = name; }

    // Sitting out, and pausing

    /// Brings an idle player back, or starts the wait that must come first.
    void undelaySpawn();

    QOR_DECLARE_RPC(s2rSetSuspendGame, (bool suspend));
    QOR_DECLARE_RPC(s2cPlayerSpawnDelayed, (U8 waitTenthsOfSecond));
    QOR_DECLARE_RPC(s2cPlayerSpawnUndelayed, ());
    QOR_DECLARE_RPC(c2sPlayerSpawnUndelayed, ());
    QOR_DECLARE_RPC(c2sPlayerRequestSpawnDelayed, (bool incursPenalty));

    // The player's ship

    QOR_DECLARE_RPC(c2sEngineerDeployObject, (WireBuildObject object));
    QOR_DECLARE_RPC(c2sEngineerInterrupted, (WireBuildObject object));
    QOR_DECLARE_RPC(s2cEngineerResponseEvent, (WireBuildObject object));
    QOR_DECLARE_RPC(s2cDisableWeaponsAndModules, (bool disabled));
    QOR_DECLARE_RPC(c2sRequestCommanderMap, ());
    QOR_DECLARE_RPC(c2sReleaseCommanderMap, ());
    QOR_DECLARE_RPC(s2cCreditEnergy, (Qor::SignedInt<18> energy));
    QOR_DECLARE_RPC(s2cSetFastRechargeTime, (U32 msLeft));
    QOR_DECLARE_RPC(c2sRequestLoadout, (const Vector<U8>& loadout));

    // Roles, and the settings that they give access to

    /// Asks for the role that the password gives. One that works is saved for the next visit.
    void submitPassword(const std::string& password);
    void changeParam(const std::string& value, ParamType type);

    bool waitingForPermissionsReply() const { return mWaitingForPermissionsReply; }
    void setWaitingForPermissionsReply(bool waiting) { mWaitingForPermissionsReply = waiting; }
    bool gotPermissionsReply() const { return mGotPermissionsReply; }
    void setGotPermissionsReply(bool got) { mGotPermissionsReply = got; }

    QOR_DECLARE_RPC(c2sSubmitPassword, (StringPtr hash));
    QOR_DECLARE_RPC(s2cSetRole, (WireRole role, bool notify));
    QOR_DECLARE_RPC(s2cWrongPassword, ());
    QOR_DECLARE_RPC(s2cSetServerName, (StringTableEntry name));
    QOR_DECLARE_RPC(c2sSetParam, (StringPtr value, WireParamType type));

    // The player's name and presence

    QOR_DECLARE_RPC(c2sSetAuthenticated, ());
    QOR_DECLARE_RPC(s2cSetAuthenticated,
                    (StringTableEntry name, bool authenticated, Qor::Int<32> badges, U16 gamesPlayed));
    QOR_DECLARE_RPC(c2sRenameClient, (StringTableEntry name));
    QOR_DECLARE_RPC(c2sSetIsBusy, (bool busy));
    QOR_DECLARE_RPC(s2cSetIsBusy, (StringTableEntry name, bool busy));
    QOR_DECLARE_RPC(c2sSetServerAlertVolume, (S8 volume));
    QOR_DECLARE_RPC(s2rVoiceChatEnable, (bool enabled));

    // Messages. The client fills in a template: %e0 to %e9 are the entries, %s0... the strings, %i0... the numbers.

    QOR_DECLARE_RPC(s2cDisplayMessage, (WireColor color, WireSound sound, StringTableEntry text));
    QOR_DECLARE_RPC(s2cDisplayMessageE, (WireColor color, WireSound sound, StringTableEntry format,
                                         const Vector<StringTableEntry>& entries));
    QOR_DECLARE_RPC(s2cDisplayMessageESI,
                    (WireColor color, WireSound sound, StringTableEntry format, const Vector<StringTableEntry>& entries,
                     const Vector<StringPtr>& strings, const Vector<S32>& numbers));
    QOR_DECLARE_RPC(s2cDisplaySuccessMessage, (StringTableEntry text));
    QOR_DECLARE_RPC(s2cDisplayErrorMessage, (StringTableEntry text));
    QOR_DECLARE_RPC(s2cTouchdownScored, (WireSound sound, S32 team, StringTableEntry format,
                                         const Vector<StringTableEntry>& entries, Point pos));
    QOR_DECLARE_RPC(s2cDisplayMessageBox,
                    (StringTableEntry title, StringTableEntry instructions, const Vector<StringTableEntry>& lines));

    // Levels, and shutting down

    /// Replaces the client's copy of the server's level list.
    void sendLevelList();
    /// That copy, with names and game types only. It stays empty for a player who may not change levels.
    const Vector<LevelInfo>& getLevelInfos() const { return mLevelList; }

    QOR_DECLARE_RPC(s2cAddLevel, (StringTableEntry name, WireGameType type));
    QOR_DECLARE_RPC(s2cRemoveLevel, (S32 index));
    QOR_DECLARE_RPC(c2sRequestLevelChange, (S32 index, bool isRelative));
    QOR_DECLARE_RPC(c2sShowNextLevel, ());
    QOR_DECLARE_RPC(c2sRequestShutdown, (U16 seconds, StringPtr reason));
    QOR_DECLARE_RPC(s2cInitiateShutdown,
                    (U16 seconds, StringTableEntry requester, StringPtr reason, bool isOriginator));
    QOR_DECLARE_RPC(c2sRequestCancelShutdown, ());
    QOR_DECLARE_RPC(s2cCancelShutdown, ());

    // Files

    /// A client keeps only the files that it asked for through these two, so use them rather than the bare calls.
    void requestCurrentLevel();
    /// An empty name asks for the list of recordings.
    void requestRecordedGameplay(const std::string& name);

    /// Sends a level with its generator, in either direction. False when nothing was sent.
    bool sendLevelFile(const std::string& path);
    /// How far the transfer under way has come, from 0 to 1. It is 0 when there is none.
    F32 getFileProgress();
    bool isOffered(SendableFlag flag) const { return (mSendableFlags & flag) != 0; }

    QOR_DECLARE_RPC(c2sRequestCurrentLevel, ());
    QOR_DECLARE_RPC(s2rSendableFlags, (U8 flags));
    QOR_DECLARE_RPC(s2rSendDataParts, (U8 kind, RefPtr<Qor::ByteBuffer> data));
    QOR_DECLARE_RPC(s2rTransferFileSize, (U32 size));
    QOR_DECLARE_RPC(c2sRequestRecordedGameplay, (StringPtr name));
    QOR_DECLARE_RPC(s2cListRecordedGameplays, (const Vector<std::string>& names));
    QOR_DECLARE_RPC(s2cSetFilename, (const std::string& name));

protected:
    void writeConnectRequest(BitStream* stream) override;
    bool readConnectRequest(BitStream* stream, TerminationReason& reason) override;
    void writeConnectAccept(BitStream* stream) override;
    bool readConnectAccept(BitStream* stream, TerminationReason& reason) override;

    void onConnectionEstablished() override;
    void onConnectTerminated(TerminationReason reason, const char* text) override;
    void onConnectionTerminated(TerminationReason reason, const char* text) override;
    void onStartGhosting() override;
    void onEndGhosting() override;

    bool mFullShipUpdates = false;

private:
    void onEstablishedAsClient();
    void onEstablishedAsServer();
    void tellClientOfEnd(TerminationReason reason, const char* text, bool wasEstablished);
    std::string getPlayerName() const;
    std::string describePeer() const;

    std::string chooseConnectPassword() const;
    bool isServerPassword(const std::string& hash) const;
    void readPlayer(BitStream* stream);
    std::optional<TerminationReason> checkAdmission();
    void watchAuthenticationClaim();

    ClientRole findRoleForPassword(const std::string& hash) const;
    void grantRole(ClientRole role);
    void refusePassword();

    void applyParam(const std::string& value, ParamType type);
    void saveParam(const char* reply);
    void setLevelChangePassword(const std::string& password);
    void setHostName(const std::string& name);
    void setHostDescr(const std::string& description);
    void setLevelFolder(const std::string& folder);
    void addCurrentLevelToSkipList();
    void undeleteMostRecentlyDeletedLevel();

    void displayMessage(U32 color, U32 sound, const std::string& text);
    void displayMessageE(U32 color, U32 sound, const StringTableEntry& format, const Vector<StringTableEntry>& entries);

    bool isLevelChangePutToVote(S32 index);

    bool refuseWhileSending();
    void sendParts(U8 kind, std::string_view bytes);
    S32 countUndeliveredParts() const;
    bool acceptsPart(U8 kind) const;
    void finishTransfer(U8 kind);
    /// Tells the player, from whichever end this is.
    void reportTransferError(const char* onServer, const char* onClient);
    void receivedLevelFile(const std::string& level, const std::optional<std::string>& levelgen);
    bool saveReceivedLevel(LevelInfo& info, const std::string& level, const std::optional<std::string>& levelgen);
    Vector<std::string> listRecordings() const;
    void sendRecordedGameplayFile(const std::string& path);
    void receivedRecordedGameplay(const std::string& bytes);

    GameClient* mClientGame = nullptr;
    ServerGame* mServerGame = nullptr;
    std::shared_ptr<GameSettings> mSettings;
    RefPtr<ClientInfo> mClientInfo;
    StringTableEntry mServerName;
    bool mVoiceChatEnabled = true;
    U8 mSendableFlags = 0;
    WaitingScriptLines mWaitingScriptLines;
    WaitingTeleporterCalls mWaitingTeleporterCalls;
    /// The count of ordered events once the last notice of a new loadout was posted.
    S64 mLoadoutNoticeEnd = 0;

    // On the server
    std::time_t mConnectTime = 0;
    bool mAcceptedConnection = false;
    bool mReadyForRegularGhosts = false;
    bool mWantsScoreboardUpdates = false;
    bool mInCommanderMap = false;
    StringTableEntry mRequestedName;
    Timer mAuthenticationTimer;
    U32 mAuthenticationCounter = 0;
    bool mAdmittedOnClaim = false;  ///< The bans were tested as if the player were authenticated.
    U32 mWrongPasswordCount = 0;
    Vote mVote = Vote::None;
    U32 mVoteTime = 0;
    Timer mSwitchTimer;
    U16 mSwitchedTeamCount = 0;

    // On the client
    std::string mConnectPassword;
    std::string mLastEnteredPassword;
    bool mWaitingForPermissionsReply = false;
    bool mGotPermissionsReply = false;
    Vector<LevelInfo> mLevelList;
    U32 mLevelsRequested = 0;
    U32 mRecordingsRequested = 0;
    std::string mRecordingFileName;

    // The transfer under way
    IncomingFiles mIncoming;
    U32 mTransferFileSize = 0;
    /// Each part belongs to the call that carries it, and goes once that has been delivered.
    Vector<SafePtr<Qor::ByteBuffer>> mOutgoingParts;
};

}  // namespace Vorn
