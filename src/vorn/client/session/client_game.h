#pragma once

#include "vorn/client/session/chat_room.h"
#include "vorn/client/session/level_rating.h"
#include "vorn/core/config/input_code.h"
#include "vorn/game/rules/game_client.h"

#include <array>
#include <set>

namespace Vorn {

class GameUserInterface;
class UIManager;
enum class ParamType : U32;

/// How far the two sticks are pushed, each from 0 to 1: left, right, up and down of the stick that steers, then the
/// same of the one that aims.
using JoystickAxes = std::array<F32, 8>;

/// A client with screens: it passes what the game tells the player on to them, and the player's wishes on to the
/// server. A process has one, unless it is a dedicated server.
///
/// Each group of operations below names the source file that holds it.
class ClientGame : public GameClient
{
public:
    ClientGame(const Qor::Address& bindAddress, GameSettingsPtr settings);
    ~ClientGame() override;

    UIManager* getUIManager() const { return mUIManager.get(); }
    GameUserInterface* getGameScreen() const;
    ChatRoom& getLobby() { return mLobby; }
    InputMode getInputMode() const;
    JoystickAxes& getJoystickAxes() { return mJoystickAxes; }

    /// Advances the game, and then the screens.
    void idle(U32 timeDelta) override;

    // A playback advances the objects by a clock of its own.
    using Game::forEachObjectToIdle;

    /// From 1 to 9.
    static S32 getExpLevel(S32 gamesPlayed);

    // The player's wishes. Each does nothing without a connection, or without a level. (client_game.cpp)

    void suspendGame();
    void unsuspendGame();
    /// False when not connected.
    bool setBusyChatting(bool busy);
    void requestCommanderMap(bool open);
    void changeTeams(S32 team);
    void changePlayerTeam(const StringTableEntry& name, S32 team);

    void sendChat(bool global, const std::string& message);
    /// For a canned line, which travels as an index once the server knows it.
    void sendChatSTE(bool global, const StringTableEntry& message);
    /// A chat command that only the server, or its level script, may know.
    void sendCommand(const StringTableEntry& command, const Vector<std::string>& args);

    // The game screen (client_game.cpp)

    /// Forgets what is left of the last game.
    void onGameUIActivated();
    void toggleShowAllObjectOutlines() { mShowAllObjectOutlines = !mShowAllObjectOutlines; }
    bool showAllObjectOutlines() const { return mShowAllObjectOutlines; }
    void setHelpItemsEnabled(bool enabled);
    void resetHelpItems();

    const std::string& getPreviousLevelName() const { return mPreviousLevelName; }
    void setPreviousLevelName(const std::string& name) override { mPreviousLevelName = name; }
    void setGameType(GameType* gameType) override;

    void onStartGhosting() override;
    void onEndGhosting() override;
    void onLevelInfoReceived(bool engineerEnabled) override;
    void onSyncMessagesComplete() override;
    void onGameOver() override;
    void setSpawnDelayed(bool delayed) override;
    void onLocalShipArrived() override;
    void newLoadoutHasArrived(const LoadoutTracker& loadout) override;
    void setActiveWeapon(U32 weaponIndex) override;
    void gotEngineerResponseEvent(U32 response) override;
    void quitEngineerHelper() override;
    void addInlineHelpItem(HelpItem item) override;
    void removeInlineHelpItem(HelpItem item, bool markAsSeen) override;

    UI::FxManager& getFxManager() override;
    bool isShowingCoordinates() override;
    Point worldToScreenPoint(const Point& point, S32 canvasWidth, S32 canvasHeight) override;
    F32 getCommanderZoomFraction() override;
    F32 getObjectiveArrowHighlightAlpha() override;
    void renderBasicInterfaceOverlay() override;

    void enableLevelLoadDisplay() override;
    void serverLoadedLevel(const std::string& levelName) override;
    void disableLevelLoadDisplay(bool fade) override;

    // Other players, and what they and the server say (client_game_messages.cpp)

    /// Whether the name is a player's exactly, or in any letter case that of just one player; it is then given the
    /// spelling of that player.
    bool checkName(std::string& name) const;
    /// Not the name that the player chose, if another had it already.
    const StringTableEntry& getNameOnServer() const;

    /// Hides a player's global and team chat, but not his private messages.
    void addToMuteList(const std::string& name) { mMuteList.insert(name); }
    void removeFromMuteList(const std::string& name) { mMuteList.erase(name); }
    bool isOnMuteList(const std::string& name) const { return mMuteList.contains(name); }
    void addToVoiceMuteList(const std::string& name) { mVoiceMuteList.insert(name); }
    void removeFromVoiceMuteList(const std::string& name) { mVoiceMuteList.erase(name); }
    bool isOnVoiceMuteList(const std::string& name) const { return mVoiceMuteList.contains(name); }

    void onPlayerJoined(ClientInfo* clientInfo, bool isLocalClient, bool playAlert, bool showMessage) override;
    void onPlayerQuit(const StringTableEntry& name) override;
    void gotChatMessage(const StringTableEntry& sender, const std::string& message, bool global) override;
    void gotChatPM(const StringTableEntry& from, const StringTableEntry& to, const std::string& message) override;
    void gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData) override;
    void gotAnnouncement(const std::string& text) override;
    void displayMessageBox(const std::string& title, const std::string& instructions,
                           const Vector<StringTableEntry>& lines) override;
    void displayShutdownMessage(U16 seconds, const StringTableEntry& requester, const std::string& reason,
                                bool thisClientAsked) override;
    void cancelShutdown() override;

    // Connections that come and go (client_game_connections.cpp)

    void onConnectionTerminated(const Qor::Address& serverAddress, Qor::TerminationReason reason,
                                const std::string& text, bool established) override;
    void onArrangedConnectionRejected(const std::string& text) override;
    void onConnectedToMaster() override;
    void onConnectionToMasterTerminated(Qor::TerminationReason reason, const std::string& text,
                                        bool wasConnected) override;

    // The menus (client_game_menus.cpp)

    /// Goes back to the editor if the game was its test game, and otherwise to the main menu.
    void returnToMenus();
    /// Switches at once when there is just one other team, and otherwise lets the player choose.
    void changeOwnTeam();
    /// Lets an admin choose the player whose team is to change.
    void showPlayerTeamMenu();

    std::string getRequestedServerName() override;
    void gotPermissionsReply(ClientRole role) override;
    void gotWrongPassword() override;
    void gotRecordedGameList(const Vector<std::string>& names) override;
    void gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 clientIdentityToken,
                         S32 serverId) override;
    void gotQueryResponse(const Qor::Address& address, const QueryResponse& response) override;
    void gotServerListFromMaster(const Vector<ServerAddress>& servers) override;
    void gotGlobalChatMessage(const std::string& sender, const std::string& message, bool isPrivate) override;
    void setPlayersInGlobalChat(const Vector<StringTableEntry>& names) override;
    void playerJoinedGlobalChat(const StringTableEntry& name) override;
    void playerLeftGlobalChat(const StringTableEntry& name) override;
    void setMOTD(const std::string& message) override;
    void setNeedToUpgrade(bool needed) override;
    void setHighScores(const Vector<StringTableEntry>& groupNames, const Vector<std::string>& names,
                       const Vector<std::string>& scores) override;

    // Levels that the editor reads (client_game_editor.cpp)

    void addPolyWall(QbObject* wall, GridDatabase* database) override;
    void addWallItem(QbObject* wall, GridDatabase* database) override;

    // The rating of the current level (client_game_rating.cpp)

    bool isLevelInDatabase() const { return getLevelDatabaseId() != 0; }
    bool needsRating() const;
    /// The player's vote is -1, 0 or 1, once it is known.
    S32 getPlayerLevelRating() const { return mPlayerLevelRating; }
    S16 getTotalLevelRating() const { return mTotalLevelRating; }
    /// Tells the player why not.
    bool canRateLevel();
    /// Returns the new vote.
    S32 toggleLevelRating();
    void resetRatings();
    /// A vote that the level database refuses falls back to the last one saved.
    void saveRatings();
    void restoreRatings();

    void setLevelDatabaseId(U32 id) override;
    void gotPlayerLevelRating(S32 rating) override;
    void gotTotalLevelRating(S16 rating) override;
    void levelNotInDatabase() override;

    // Loadouts, server settings and the login (client_game_requests.cpp)

    void requestLoadoutPreset(S32 index);
    void showLoadoutChangeMessages(const LoadoutTracker& loadout, const std::string& prefix,
                                   const std::string& sameText);
    /// An empty password clears it, unless one is `required`. That of a role is saved for the next visit.
    void changePassword(ParamType type, const std::string& password, bool required);
    void changeServerParam(ParamType type, const std::string& value);
    void setLoginCredentials(const std::string& name, const std::string& password, bool savePassword);
    /// Runs a chat command, given with or without its slash.
    void runCommand(const std::string& line);

protected:
    Move getCurrentMove() override;
    void onJoiningGame() override;
    void showMessage(const Color& color, const std::string& text) override;

    RefPtr<AbstractTeam> createTeam() const override;
    bool addWallFromLevelLine(S32 argc, const char** argv, const std::string& fileName, GridDatabase* database,
                              S32 id) override;

private:
    void offerHelpOnNearbyObjects();
    void warnIfNobodyElseCanJoin();
    bool isLocalPlayer(const StringTableEntry& name) const { return name == getNameOnServer(); }
    void showPermissionsReply(const char* text);
    /// Asks the master, if it is there and the ratings are still wanted.
    void requestLevelRating();

    /// False unless the editor is among the screens below the current one.
    bool returnToEditor();
    void askForName();
    void askForServerPassword(const Qor::Address& serverAddress);

    ChatRoom mLobby;
    std::unique_ptr<UIManager> mUIManager;
    JoystickAxes mJoystickAxes{};
    std::set<std::string> mMuteList;
    std::set<std::string> mVoiceMuteList;
    std::string mPreviousLevelName;
    bool mShowAllObjectOutlines = false;
    bool mMasterTimeoutNoticeShown = false;
    bool mShuttingDown = false;

    S32 mPlayerLevelRating = UnknownRating;
    S32 mPlayerLevelRatingOrig = UnknownRating;
    S16 mTotalLevelRating = UnknownRating;
    S16 mTotalLevelRatingOrig = UnknownRating;
};

}  // namespace Vorn
