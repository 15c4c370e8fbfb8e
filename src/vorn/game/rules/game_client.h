#pragma once

#include "qor/crypto/nonce.h"
#include "qor/net/address.h"
#include "qor/net/termination_reason.h"
#include "vorn/core/base/move.h"
#include "vorn/game/rules/client_role.h"
#include "vorn/game/rules/game.h"
#include "vorn/game/rules/help_item.h"
#include "vorn/media/audio/sound_effect.h"

#include <cstdarg>

namespace Qor {
class NetInterface;
}

namespace Vorn {

namespace UI {
class FxManager;
}

class GameConnection;
class LoadoutTracker;

/// A server's description of itself, in answer to a query.
struct QueryResponse
{
    Qor::Nonce nonce;
    std::string serverName;
    std::string serverDescription;
    U32 playerCount = 0;
    U32 maxPlayers = 0;
    U32 botCount = 0;
    bool dedicated = false;
    bool test = false;
    bool passwordRequired = false;
};

/// An entry of the master's list of servers.
struct ServerAddress
{
    Qor::IPAddress address;
    S32 serverId = 0;  ///< 0 when the master gave none.
};

/// The half of a client that needs no window: it joins a server, keeps the ghosts and the player list, and
/// predicts the player's ship.
///
/// Its pure virtual functions are the one way in which the game tells a player anything. `ClientGame` shows it on
/// the screens. Texts handed to them come from peers, and are never formats.
class GameClient : public Game
{
public:
    GameClient(const Qor::Address& bindAddress, GameSettingsPtr settings);
    /// A subclass calls `shutDown` in its own destructor, while it can still be told of the consequences.
    ~GameClient() override;

    GameClient* asClient() override { return this; }
    bool isServer() const override { return false; }
    bool isTestServer() const override;
    std::string getCurrentLevelFileName() const override;
    /// Only while joined to the server of this process.
    GridDatabase* getBotZoneDatabase() const override;

    /// Receives, predicts the player's ship with `getCurrentMove`, advances the ghosts, and sends.
    void idle(U32 timeDelta) override;

    // Joining and leaving

    /// Joins the server of this process, as its owner.
    void joinLocalGame(Qor::NetInterface* serverInterface);
    /// With `viaMaster`, and a master to ask, the master arranges the connection.
    void joinRemoteGame(const Qor::Address& address, bool viaMaster);
    virtual void closeConnectionToGameServer(const char* reason = "");

    GameConnection* getConnectionToServer() const { return mConnectionToServer; }
    void setConnectionToServer(GameConnection* connection);
    /// A connection that ends makes room at once, whoever still holds it, so that the player can join again.
    void forgetConnectionToServer() { mConnectionToServer = SafePtr<GameConnection>(); }
    bool isConnectedToServer() const;
    /// Null unless this client has joined the server of its own process.
    ServerGame* getServerGame() const;

    /// Tries a protected server again.
    void submitServerAccessPassword(const Qor::Address& address, const std::string& password);
    const std::string& getServerAccessPassword() const { return mEnteredServerAccessPassword; }
    /// Asks the server for the role that the password gives. False when not connected.
    bool submitServerPermissionsPassword(const std::string& password);
    /// The name under which the player chose the server, which is the key of its saved password.
    virtual std::string getRequestedServerName() = 0;

    // The local player

    /// The player's own record, which exists before and after any game.
    ClientInfo* getLocalClientInfo() const { return mClientInfo; }
    /// The player's entry in the list that the server sent; null until that has arrived.
    ClientInfo* getLocalRemoteClientInfo() const { return mLocalRemoteClientInfo; }
    /// Null while the player has none.
    Ship* getLocalPlayerShip() const;
    std::string getPlayerName() const;
    std::string getPlayerPassword() const;
    /// The master server has corrected the player's name.
    void updatePlayerName(const std::string& name);

    /// Asks to sit out, with or without the wait before coming back.
    void requestSpawnDelayed(bool incursPenalty) const;
    /// Asks to come back, once the wait is over.
    void undelaySpawn() const;
    bool isSpawnDelayed() const;
    U32 getReturnToGameTime() const;
    bool isReturnToGameTimeRunning() const { return getReturnToGameTime() > 0; }

    // News from the server. A subclass that overrides one of these calls it too.

    virtual void onStartGhosting();
    virtual void onEndGhosting();
    /// An established connection ended, or an attempt failed.
    virtual void onConnectionTerminated(const Qor::Address& serverAddress, Qor::TerminationReason reason,
                                        const std::string& text, bool established);
    virtual void onLevelInfoReceived(bool engineerEnabled);
    virtual void onSyncMessagesComplete();
    virtual void onPlayerJoined(ClientInfo* clientInfo, bool isLocalClient, bool playAlert, bool showMessage);
    virtual void onPlayerQuit(const StringTableEntry& name);
    /// Something was built: 0 a turret, 1 a force field, 2 a teleporter's entrance, 3 its exit.
    virtual void gotEngineerResponseEvent(U32 response);
    virtual void gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData);
    virtual void onConnectionToMasterTerminated(Qor::TerminationReason reason, const std::string& text,
                                                bool wasConnected);
    virtual void onArrangedConnectionRejected(const std::string& text);
    void onConnectedToMaster() override;
    void setGameSuspended(bool suspended) { mGameSuspended = suspended; }

    // Messages

    [[gnu::format(printf, 3, 4)]] void displayMessage(const Color& color, const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void displayCommandReply(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void displayErrorMessage(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void displaySuccessMessage(const char* format, ...);

    virtual void gotChatMessage(const StringTableEntry& sender, const std::string& message, bool global) = 0;
    virtual void gotChatPM(const StringTableEntry& from, const StringTableEntry& to, const std::string& message) = 0;
    virtual void gotAnnouncement(const std::string& text) = 0;
    virtual void gotPermissionsReply(ClientRole role) = 0;
    virtual void gotWrongPassword() = 0;
    virtual void displayMessageBox(const std::string& title, const std::string& instructions,
                                   const Vector<StringTableEntry>& lines) = 0;
    virtual void displayShutdownMessage(U16 seconds, const StringTableEntry& requester, const std::string& reason,
                                        bool thisClientAsked) = 0;
    virtual void cancelShutdown() = 0;
    virtual void gotRecordedGameList(const Vector<std::string>& names) = 0;

    // Sounds and effects

    virtual RefPtr<SoundEffect> playSoundEffect(U32 soundId, F32 gain = 1);
    virtual RefPtr<SoundEffect> playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                        F32 gain = 1);
    RefPtr<SoundEffect> playSoundEffectAtPos(U32 soundId, const Point& position);
    virtual void queueVoiceChatBuffer(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples);

    /// Where sparks, blasts, debris and floating texts go.
    virtual UI::FxManager& getFxManager() = 0;
    void emitShipExplosion(const Point& pos);

    // The game screen

    virtual void onGameOver() = 0;
    virtual void setSpawnDelayed(bool delayed) = 0;
    /// The player's new ship has entered the game.
    virtual void onLocalShipArrived() = 0;
    virtual void newLoadoutHasArrived(const LoadoutTracker& loadout) = 0;
    virtual void setActiveWeapon(U32 weaponIndex) = 0;
    virtual void quitEngineerHelper() = 0;
    virtual void addInlineHelpItem(HelpItem item) = 0;
    virtual void removeInlineHelpItem(HelpItem item, bool markAsSeen) = 0;

    virtual bool isShowingCoordinates() = 0;
    virtual Point worldToScreenPoint(const Point& point, S32 canvasWidth, S32 canvasHeight) = 0;
    /// From 0 in the ship's own view to 1 on the commander's map.
    virtual F32 getCommanderZoomFraction() = 0;
    virtual F32 getObjectiveArrowHighlightAlpha() = 0;
    virtual void renderBasicInterfaceOverlay() = 0;

    // Hosting in this process

    virtual void enableLevelLoadDisplay() = 0;
    virtual void serverLoadedLevel(const std::string& levelName) = 0;
    virtual void disableLevelLoadDisplay(bool fade) = 0;

    // Answers of servers and of the master, for the menus

    virtual void gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 clientIdentityToken,
                                 S32 serverId) = 0;
    virtual void gotQueryResponse(const Qor::Address& address, const QueryResponse& response) = 0;
    virtual void gotServerListFromMaster(const Vector<ServerAddress>& servers) = 0;
    virtual void gotGlobalChatMessage(const std::string& sender, const std::string& message, bool isPrivate) = 0;
    virtual void setPlayersInGlobalChat(const Vector<StringTableEntry>& names) = 0;
    virtual void playerJoinedGlobalChat(const StringTableEntry& name) = 0;
    virtual void playerLeftGlobalChat(const StringTableEntry& name) = 0;
    virtual void setMOTD(const std::string& message) = 0;
    virtual void setNeedToUpgrade(bool needed) = 0;
    virtual void setHighScores(const Vector<StringTableEntry>& groupNames, const Vector<std::string>& names,
                               const Vector<std::string>& scores) = 0;
    /// -1, 0 or 1, if the master is sound.
    virtual void gotPlayerLevelRating(S32 rating) = 0;
    virtual void gotTotalLevelRating(S16 rating) = 0;
    virtual void levelNotInDatabase() = 0;

protected:
    /// What the player is doing with the controls. The tick sets its time.
    virtual Move getCurrentMove() = 0;
    /// A game is about to be joined, so its screen should be showing.
    virtual void onJoiningGame() = 0;
    /// Adds a finished line to the message area.
    virtual void showMessage(const Color& color, const std::string& text) = 0;

    /// Ends both connections and the level.
    void shutDown();

private:
    [[gnu::format(printf, 4, 0)]] void showFormattedMessage(const Color& color, size_t maxLength, const char* format,
                                                            va_list args);
    void beginJoining(ClientRole role);
    RefPtr<GameConnection> createConnection();
    void advanceWorld(U32 timeDelta);

    SafePtr<GameConnection> mConnectionToServer;
    RefPtr<ClientInfo> mClientInfo;
    SafePtr<ClientInfo> mLocalRemoteClientInfo;
    std::string mEnteredServerAccessPassword;
};

}  // namespace Vorn
