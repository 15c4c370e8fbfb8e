/*
 * Builds the rows of the in-game menu from the state of the client's game, and turns a chosen row
 * into another screen, a request to the server or the end of the game. Both an activation and a
 * permissions reply lead to buildMenu, which clears the list and adds the rows anew, with the
 * player's role read from the connection. The row actions run later, when a row is chosen, so
 * those that need the connection or the game type look them up again at that moment. The robots
 * menu sends its own requests and then goes straight back to the game screen.
 */
#include "vorn/client/screens/game_menu_screen.h"

#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/screens/level_menu_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/client/screens/player_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/level_choice.h"

namespace Vorn {
namespace {

// 2 * 60 * 1000 = 120000 ms. The row's label and addTwoMinutes both say two minutes, so all three
// have to change together.
constexpr U32 AddedTimeMs = 2 * 60 * 1000;
constexpr U32 InputModeNoticeMs = 2800;

}  // namespace

GameMenuUserInterface::GameMenuUserInterface(ClientGame* game) : MenuUserInterface(game, "GAME MENU") {}

void GameMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    buildMenu();
    setSubtitle("", Colors::Cyan);
}

/// The subtitle holds the server's answer to a password, which is old by now.
void GameMenuUserInterface::onReactivate()
{
    // The rows are not rebuilt on the way back from a submenu, and mLastInputMode is left alone
    // too. That lets onEscape notice an input mode that was changed in the options.
    setSubtitle("", Colors::Cyan);
}

void GameMenuUserInterface::idle(U32 timeDelta)
{
    MenuUserInterface::idle(timeDelta);

    GameConnection* connection = getGame()->getConnectionToServer();
    // The connection can be null. Clearing the waiting flag makes one reply cause one rebuild;
    // otherwise the menu would be rebuilt on every idle call after the reply.
    if (connection && connection->waitingForPermissionsReply() && connection->gotPermissionsReply()) {
        connection->setWaitingForPermissionsReply(false);
        buildMenu();
    }
}

void GameMenuUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();

    // Compares with the mode noted when the rows were built. After a change the notice gets 2800
    // ms; without one it is set to 0, which also ends a notice that was still running.
    const bool inputModeChanged = getGame()->getInputMode() != mLastInputMode;
    getGame()->getGameScreen()->setInputModeNoticeTime(inputModeChanged ? InputModeNoticeMs : 0);
}

void GameMenuUserInterface::buildMenu()
{
    // The row lambdas capture this local pointer by value, because they run long after buildMenu
    // has returned.
    UIManager* ui = getUIManager();
    mLastInputMode = getGame()->getInputMode();

    clearMenuItems();
    addItem(
        "OPTIONS", [ui] { ui->activate<OptionsMenuUserInterface>(); }, "", InputCode::O);
    addItem(
        "INSTRUCTIONS", [ui] { ui->activate<InstructionsUserInterface>(); }, "", InputCode::I,
        getInputCode(BindingName::Help));

    const GameConnection* connection = getGame()->getConnectionToServer();
    // Without a connection, or while a recording is played back, there is no server to send
    // requests to. The menu then has just the options, the instructions and the quit row.
    if (connection && !connection->isPlayback())
        addServerRows(*connection);

    addQuitRow();
}

void GameMenuUserInterface::addServerRows(const GameConnection& connection)
{
    UIManager* ui = getUIManager();
    const ClientInfo& player = *connection.getClientInfo();

    addGameMenuItems();
    if (player.isLevelChanger())
        addLevelChangerRows();
    if (player.isAdmin())
        addAdminMenuItems();
    // Level changers and admins who are not the owner still get this row, so they can enter a
    // password for a further role.
    if (!player.isOwner())
        addItem(
            "ENTER PASSWORD", [ui] { ui->activate<LevelChangeOrAdminPasswordEntryUserInterface>(); }, "", InputCode::A,
            InputCode::E);
    // Both conditions must hold: the server has to offer its recordings, and it must not be
    // reached over a local connection.
    if (connection.isOffered(GameConnection::RecordingsOffered) && !connection.isLocalConnection())
        addItem("DOWNLOAD RECORDED GAME", [ui] { ui->activate<PlaybackServerDownloadUserInterface>(); });
}

void GameMenuUserInterface::addGameMenuItems()
{
    // Before a game type exists there is nothing to switch, so no rows are added.
    const GameType* gameType = getGame()->getGameType();
    if (!gameType)
        return;

    // The offer is read when the menu is built. A menu that stays open keeps showing the waiting
    // text, whose two rows read as one sentence, until the next activation or permissions reply.
    switch (gameType->getTeamSwitchOffer()) {
    case GameType::TeamSwitchOffer::Allowed:
        addItem(
            "SWITCH TEAMS", [this] { getGame()->changeOwnTeam(); }, "", InputCode::S, InputCode::T);
        break;
    case GameType::TeamSwitchOffer::MustWait:
        addItem<MessageMenuItem>("WAITING FOR SERVER TO ALLOW", Colors::Red);
        addItem<MessageMenuItem>("YOU TO SWITCH TEAMS AGAIN", Colors::Red);
        break;
    case GameType::TeamSwitchOffer::None:
        break;
    }
}

void GameMenuUserInterface::addLevelChangerRows()
{
    UIManager* ui = getUIManager();
    addItem(
        "ROBOTS", [ui] { ui->activate<RobotsMenuUserInterface>(); }, "", InputCode::B, InputCode::R);
    addItem(
        "PLAY DIFFERENT LEVEL", [ui] { ui->activate<LevelMenuUserInterface>(); }, "", InputCode::L, InputCode::P);
    addItem(
        "ADD TIME (2 MINS)", [this] { addTwoMinutes(); }, "", InputCode::T, InputCode::Digit2);
    addItem("RESTART LEVEL", [this] { restartLevel(); });
}

void GameMenuUserInterface::addAdminMenuItems()
{
    auto* playerMenu = getUIManager()->getUI<PlayerMenuUserInterface>();
    const GameType* gameType = getGame()->getGameType();

    // Changing teams needs a game type that has teams to choose from. The kick row below has no
    // such condition.
    if (gameType && gameType->hasTeamsToChooseFrom())
        addItem(
            "CHANGE A PLAYER'S TEAM", [game = getGame()] { game->showPlayerTeamMenu(); }, "", InputCode::C);
    addItem(
        "KICK A PLAYER", [playerMenu] { playerMenu->show(PlayerActionKick); }, "", InputCode::K);
}

void GameMenuUserInterface::addQuitRow()
{
    // Just the label and the shortcut keys depend on where the player came from; both rows run
    // endGame.
    if (getUIManager()->cameFrom<EditorUserInterface>())
        addItem(
            "RETURN TO EDITOR", [this] { endGame(); }, "", InputCode::Q, InputCode::R);
    else
        addItem(
            "QUIT GAME", [this] { endGame(); }, "", InputCode::Q);
}

void GameMenuUserInterface::addTwoMinutes() const
{
    // The game type may have changed since the row was built, so it is fetched here. The menu
    // closes even if there is none.
    if (GameType* gameType = getGame()->getGameType())
        gameType->addTime(AddedTimeMs);
    getUIManager()->reactivatePrevUI();
}

void GameMenuUserInterface::restartLevel() const
{
    // REPLAY_LEVEL goes in the place of a level's index, so the server is asked for the current
    // level again.
    if (GameConnection* connection = getGame()->getConnectionToServer())
        connection->c2sRequestLevelChange(REPLAY_LEVEL, false);
    getUIManager()->reactivatePrevUI();
}

/// The end of the connection brings back the editor or the main menu.
void GameMenuUserInterface::endGame() const
{
    // The client leaves first, and the server game in this process is deleted after that.
    getGame()->closeConnectionToGameServer();
    GameManager::deleteServerGame();
}

// Robots

void RobotsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();

    // The same menu object is activated again and again, so without this the rows would pile up.
    clearMenuItems();
    addItem(
        "MORE ROBOTS", [this] { requestMoreBots(); }, "Add a robot to each team", InputCode::M);
    addItem(
        "FEWER ROBOTS", [this] { requestFewerBots(); }, "Remove a robot from each team", InputCode::F);
    addItem(
        "REMOVE ALL ROBOTS", [this] { requestNoBots(); }, "Remove all robots from the game", InputCode::R);
}

void RobotsMenuUserInterface::onEscape()
{
    // Escape goes back one screen, to wherever this menu was opened from, while the requests below
    // skip that screen and return to the game.
    getUIManager()->reactivatePrevUI();
}

void RobotsMenuUserInterface::requestMoreBots() const
{
    getGame()->sendCommand("MoreBots", {});
    getGame()->removeInlineHelpItem(HelpItem::AddBots, true);
    getUIManager()->returnToGameScreen();
}

void RobotsMenuUserInterface::requestFewerBots() const
{
    if (getGame()->getRobotCount() == 0)
        getGame()->displayErrorMessage("!!! There are no robots to kick");

    // The server's count is the one that matters, so it is asked all the same.
    getGame()->sendCommand("FewerBots", {});
    getUIManager()->returnToGameScreen();
}

void RobotsMenuUserInterface::requestNoBots() const
{
    // This request goes through the game type instead of sendCommand, so without a game type
    // nothing is sent.
    if (GameType* gameType = getGame()->getGameType())
        gameType->c2sKickBots();
    getUIManager()->returnToGameScreen();
}

}  // namespace Vorn
