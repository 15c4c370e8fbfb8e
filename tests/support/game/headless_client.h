/*
 * Stands in for a player's client in tests: the game takes its input from a field that the test
 * sets, and what it reports lands in public fields. `GameClient` asks for the current move and
 * gets `controls`; its virtual callbacks append to a list, raise a counter or overwrite the latest
 * value. `forget` empties just the message area, chat and sounds, so for the other lists and
 * counters a test compares with an earlier reading. Questions about the screen get fixed answers,
 * as nothing is drawn.
 */
#pragma once

#include "vorn/core/catalog/loadout_tracker.h"
#include "vorn/game/rules/game_client.h"
#include "vorn/game/world/grid_database.h"
#include "vorn/media/effects/fx_manager.h"

#include <optional>

namespace Vorn::Test {

/// The objects of a class that the game holds, oldest first, without those that wait for deletion.
template <typename T>
Vector<T*> objectsIn(const Game& game)
{
    Vector<T*> objects;
    // The cast also accepts classes derived from T. The type number has to be checked as well,
    // because an object marked as deleted can still be in the database. The pointers are borrowed,
    // so look the objects up again after stepping the game rather than keep them.
    for (DatabaseObject* object : *game.getGameObjDatabase()->findObjects_fast())
        if (auto* match = dynamic_cast<T*>(object); match && object->getObjectTypeNumber() != DeletedTypeNumber)
            objects.push_back(match);
    return objects;
}

/// A real client without a window. A test holds its `controls`, and reads here all that its player was told.
class HeadlessClient : public GameClient
{
public:
    // Used for both the game's chat and the lobby's. A private game message has `global` false and
    // a recipient; a private lobby message has `global` false and no recipient.
    struct ChatLine
    {
        std::string sender;
        std::string text;
        bool global = false;
        std::string recipient;  ///< Of a private message.
    };

    struct MessageBox
    {
        std::string title;
        std::string instructions;
        Vector<std::string> lines;
    };

    // What the server announced about its shutdown, with `seconds` as it was at the announcement;
    // it is not counted down here.
    struct ShutdownNotice
    {
        U16 seconds;
        std::string requester;
        std::string reason;
        bool thisClientAsked;
    };

    // `wasEstablished` separates an attempt that never became a connection from a connection that
    // was lost or closed.
    struct Termination
    {
        Qor::TerminationReason reason;
        std::string text;
        bool wasEstablished;
    };

    struct PingAnswer
    {
        Qor::Nonce nonce;
        U32 token;
        S32 serverId;
    };

    HeadlessClient(const Qor::Address& bindAddress, GameSettingsPtr settings);
    ~HeadlessClient() override;

    /// Whether a line of the message area holds the text.
    bool wasTold(std::string_view part) const;
    /// The message area as one text, for a failure's report.
    std::string transcript() const;
    // Covers both plain and positioned sounds, since the last `forget`.
    bool heard(U32 soundId) const;
    /// Empties `messages`, `chat` and `sounds`.
    void forget();

    /// The ghosts of a class.
    template <typename T>
    Vector<T*> objects() const
    {
        return objectsIn<T>(*this);
    }

    /// Whether the level has arrived and play has begun.
    bool isInGame() const { return mSynchronised && isConnectedToServer(); }

    /// What the player does, in every tick until it is changed.
    Move controls;
    // Handed out whenever the base asks for the name, so set it before the step that makes it ask.
    std::string requestedServerName = "Test server";

    // From the game server

    Vector<std::string> messages;
    Vector<Color> messageColors;  ///< One for each of `messages`.
    // Ids in the order of playing, with repeats, so a test can count how often a sound came.
    Vector<U32> sounds;
    Vector<ChatLine> chat;
    // Kept apart from `messages`: `wasTold` does not search it and `forget` does not empty it.
    Vector<std::string> announcements;
    Vector<std::string> voiceSpeakers;
    Vector<MessageBox> messageBoxes;
    Vector<ClientRole> grantedRoles;
    S32 wrongPasswordCount = 0;
    // Empty when no shutdown was announced, and again after one is cancelled.
    std::optional<ShutdownNotice> shutdownNotice;
    // Has a value once a list has come, so an empty list differs from no answer.
    std::optional<Vector<std::string>> recordedGames;
    /// How the latest connection, or attempt at one, ended.
    std::optional<Termination> termination;

    // The game screen

    S32 gameOverCount = 0;
    // Goes up for each arrival and is not reset, so after a respawn compare it with the count from
    // before.
    S32 shipArrivalCount = 0;
    S32 engineerQuitCount = 0;
    Vector<U32> engineerResponses;
    bool shownAsSpawnDelayed = false;
    // The latest loadout that was reported, or empty if none has been; earlier ones are not kept.
    std::optional<LoadoutTracker> shownLoadout;
    U32 shownWeaponIndex = 0;
    Vector<HelpItem> helpItems;  ///< Added and not yet removed.
    bool isLoadDisplayShown = false;
    // One entry for each load reported, so a level that is played twice is listed twice.
    Vector<std::string> loadedLevelNames;

    // The menus

    Vector<PingAnswer> pingAnswers;
    Vector<QueryResponse> queryAnswers;
    // One entry per call from the master, not merged: two calls with three servers each give two
    // lists of three.
    Vector<Vector<ServerAddress>> serverLists;
    Vector<ChatLine> lobbyChat;
    // The lobby as last described: set as a whole, then changed as players join and leave.
    Vector<std::string> lobbyPlayers;
    std::string motd;
    bool needsUpgrade = false;
    Vector<std::string> highScoreNames;
    // Empty until a rating arrives, so that a rating of 0 can be told from none.
    std::optional<S32> playerLevelRating;
    std::optional<S16> totalLevelRating;
    bool isLevelUnknownToDatabase = false;
    // Holds a value after a refusal, even if the text that came with it is empty.
    std::optional<std::string> arrangedConnectionRefusal;

    void idle(U32 timeDelta) override;
    std::string getRequestedServerName() override { return requestedServerName; }

    void onEndGhosting() override;
    void onSyncMessagesComplete() override;
    void onConnectionTerminated(const Qor::Address& serverAddress, Qor::TerminationReason reason,
                                const std::string& text, bool established) override;
    void gotEngineerResponseEvent(U32 response) override;
    void gotVoiceChat(const StringTableEntry& name, const RefPtr<Qor::ByteBuffer>& voiceData) override;
    void onArrangedConnectionRejected(const std::string& text) override;

    void gotChatMessage(const StringTableEntry& sender, const std::string& message, bool global) override;
    void gotChatPM(const StringTableEntry& from, const StringTableEntry& to, const std::string& message) override;
    void gotAnnouncement(const std::string& text) override { announcements.push_back(text); }
    void gotPermissionsReply(ClientRole role) override { grantedRoles.push_back(role); }
    void gotWrongPassword() override { ++wrongPasswordCount; }
    void displayMessageBox(const std::string& title, const std::string& instructions,
                           const Vector<StringTableEntry>& lines) override;
    void displayShutdownMessage(U16 seconds, const StringTableEntry& requester, const std::string& reason,
                                bool thisClientAsked) override;
    // Takes the notice away, so a test that wants to see it must look before the cancellation
    // arrives.
    void cancelShutdown() override { shutdownNotice.reset(); }
    void gotRecordedGameList(const Vector<std::string>& names) override { recordedGames = names; }

    RefPtr<SoundEffect> playSoundEffect(U32 soundId, F32 gain = 1) override;
    RefPtr<SoundEffect> playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                F32 gain = 1) override;
    // The client has effects of its own, which its `idle` advances.
    UI::FxManager& getFxManager() override { return mEffects; }

    void onGameOver() override { ++gameOverCount; }
    void setSpawnDelayed(bool delayed) override { shownAsSpawnDelayed = delayed; }
    void onLocalShipArrived() override { ++shipArrivalCount; }
    void newLoadoutHasArrived(const LoadoutTracker& loadout) override { shownLoadout = loadout; }
    void setActiveWeapon(U32 weaponIndex) override { shownWeaponIndex = weaponIndex; }
    void quitEngineerHelper() override { ++engineerQuitCount; }
    void addInlineHelpItem(HelpItem item) override;
    void removeInlineHelpItem(HelpItem item, bool markAsSeen) override;

    bool isShowingCoordinates() override { return false; }
    // World and screen coordinates are the same here, whatever the canvas size.
    Point worldToScreenPoint(const Point& point, S32, S32) override { return point; }
    F32 getCommanderZoomFraction() override { return 0; }
    F32 getObjectiveArrowHighlightAlpha() override { return 0; }
    void renderBasicInterfaceOverlay() override {}

    void enableLevelLoadDisplay() override { isLoadDisplayShown = true; }
    void serverLoadedLevel(const std::string& levelName) override { loadedLevelNames.push_back(levelName); }
    void disableLevelLoadDisplay(bool) override { isLoadDisplayShown = false; }

    void gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 token, S32 serverId) override;
    void gotQueryResponse(const Qor::Address& address, const QueryResponse& response) override;
    void gotServerListFromMaster(const Vector<ServerAddress>& servers) override { serverLists.push_back(servers); }
    void gotGlobalChatMessage(const std::string& sender, const std::string& message, bool isPrivate) override;
    void setPlayersInGlobalChat(const Vector<StringTableEntry>& names) override;
    void playerJoinedGlobalChat(const StringTableEntry& name) override;
    void playerLeftGlobalChat(const StringTableEntry& name) override;
    void setMOTD(const std::string& message) override { motd = message; }
    void setNeedToUpgrade(bool needed) override { needsUpgrade = needed; }
    void setHighScores(const Vector<StringTableEntry>& groupNames, const Vector<std::string>& names,
                       const Vector<std::string>& scores) override;
    void gotPlayerLevelRating(S32 rating) override { playerLevelRating = rating; }
    void gotTotalLevelRating(S16 rating) override { totalLevelRating = rating; }
    void levelNotInDatabase() override { isLevelUnknownToDatabase = true; }

protected:
    RefPtr<AbstractTeam> createTeam() const override { return Qor::makeRef<Team>(); }
    // Reports that no wall was added, and leaves the database as it was.
    bool addWallFromLevelLine(S32, const char**, const std::string&, GridDatabase*, S32) override { return false; }
    // Gives a copy each time, so a move stays in force tick after tick until the test changes
    // `controls`.
    Move getCurrentMove() override { return controls; }
    // Forgets how the last connection ended, so that a value found while joining belongs to this
    // attempt.
    void onJoiningGame() override { termination.reset(); }
    void showMessage(const Color& color, const std::string& text) override;

private:
    UI::FxManager mEffects;
    // Not enough alone: `isInGame` also asks whether the connection stands.
    bool mSynchronised = false;
};

}  // namespace Vorn::Test
