/*
 * Asks for a password and hands what was typed to the ClientGame, either to join a server or to
 * ask the current one for more rights. The joining screens send the stored address along with the
 * text, so setAddress has to be called before the player accepts. They leave by way of the main
 * menu, while the screen for rights goes back to wherever it was opened from.
 */
#include "vorn/client/screens/password_entry_screen.h"

#include "vorn/client/hud/game_screen.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"

namespace Vorn {
namespace {

constexpr F32 GameDimming = 0.5f;

}  // namespace

PasswordEntryUserInterface::PasswordEntryUserInterface(ClientGame* game) : TextEntryUserInterface(game)
{
    setSecret(true);
}

void PasswordEntryUserInterface::render()
{
    // With no connection there is no game to show behind the line, as when a server is still being
    // joined. The game is drawn first, then dimmed, so that the entry line stays at full
    // brightness on top.
    if (getGame()->getConnectionToServer()) {
        getGame()->getGameScreen()->render();
        dimUnderlyingUI(GameDimming);
    }
    TextEntryUserInterface::render();
}

void ServerAccessPasswordEntryUserInterface::onAccept(const std::string& text)
{
    getGame()->submitServerAccessPassword(mAddress, text);
}

/// Returns, where it can: a game screen left below the main menu would go on running.
void ServerAccessPasswordEntryUserInterface::onEscape()
{
    UIManager& screens = *getUIManager();
    if (screens.cameFrom<MainMenuUserInterface>())
        screens.reactivate(screens.getUI<MainMenuUserInterface>());
    else
        screens.activate<MainMenuUserInterface>(false);
}

ServerPasswordEntryUserInterface::ServerPasswordEntryUserInterface(ClientGame* game)
    : ServerAccessPasswordEntryUserInterface(game)
{
    mTitle = "ENTER SERVER PASSWORD:";
    mInstr2 = "Enter the password required for access to the server";
}

LevelChangeOrAdminPasswordEntryUserInterface::LevelChangeOrAdminPasswordEntryUserInterface(ClientGame* game)
    : PasswordEntryUserInterface(game)
{
    mTitle = "ENTER PASSWORD:";
    mInstr2 = "Enter level change or admin password to change levels on this server";
}

void LevelChangeOrAdminPasswordEntryUserInterface::onAccept(const std::string& text)
{
    const bool sent = getGame()->submitServerPermissionsPassword(text);
    // The screen closes whether or not the password went out. Only a successful send puts the note
    // on the game menu, so the player is not told of a check that was not asked for.
    getUIManager()->reactivatePrevUI();
    if (sent)
        getUIManager()->getUI<GameMenuUserInterface>()->setSubtitle("** checking password **");
}

void LevelChangeOrAdminPasswordEntryUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
