// ClientGame: what it passes on to the menus, and the menus that it opens.

#include "vorn/client/screens/chat_screen.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/high_scores_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/password_entry_screen.h"
#include "vorn/client/screens/playback_select_screen.h"
#include "vorn/client/screens/player_menu_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {

// Prefers the editor when the game was started from there, and otherwise falls back to the main
// menu. With no earlier screen to go back to, the current one stays.
void ClientGame::returnToMenus()
{
    // returnToEditor() both tests and acts: true means that the editor is already active again, so
    // the main menu must not be reactivated after it.
    if (!returnToEditor() && mUIManager->hasPrevUI())
        mUIManager->reactivate(mUIManager->getUI<MainMenuUserInterface>());
}

void ClientGame::askForName()
{
    // A repeated request while the name entry is already showing leaves that screen alone instead
    // of activating it again.
    if (!mUIManager->isCurrentUI<NameEntryUserInterface>())
        mUIManager->activate<NameEntryUserInterface>();
}

void ClientGame::askForServerPassword(const Qor::Address& serverAddress)
{
    // The screen is told which server the password is for before it is activated, so it never
    // opens with the address of an earlier request.
    mUIManager->getUI<ServerPasswordEntryUserInterface>()->setAddress(serverAddress);
    mUIManager->activate<ServerPasswordEntryUserInterface>();
}

// During a game

void ClientGame::changeOwnTeam()
{
    // Nothing happens until the client has a game type.
    if (!getGameType())
        return;

    // With exactly two teams and a ship there is only one other team to go to, so the menu is
    // skipped. Without a ship the current team is not known here, and with any other number of
    // teams the player has to choose.
    if (const Ship* ship = getLocalPlayerShip(); ship && getTeamCount() == 2) {
        // Teams are numbered from 0, so 1 - 0 gives 1 and 1 - 1 gives 0.
        changeTeams(1 - ship->getTeam());
        mUIManager->returnToGameScreen();
    } else {
        // The menu is given the name that the server uses for this player, which may differ from
        // the one set locally.
        mUIManager->getUI<TeamMenuUserInterface>()->show(getNameOnServer().getString());
    }
}

void ClientGame::showPlayerTeamMenu()
{
    mUIManager->getUI<PlayerMenuUserInterface>()->show(PlayerActionChangeTeam);
}

// Each role gets one message, for the role granted and not for what it includes. A role outside
// these three shows nothing.
void ClientGame::gotPermissionsReply(ClientRole role)
{
    if (role == ClientRole::Owner)
        showPermissionsReply("You've been granted ownership permissions of this server");
    else if (role == ClientRole::Admin)
        showPermissionsReply("You've been granted permission to manage players and change levels");
    else if (role == ClientRole::LevelChanger)
        showPermissionsReply("You've been granted permission to change levels");
}

void ClientGame::gotWrongPassword()
{
    showPermissionsReply("Incorrect password");
}

// The reply appears where the player is looking: as the subtitle of the game menu if that is open,
// and otherwise as a command reply. There the text is an argument to "%s", so a percent sign in it
// is not read as a format.
void ClientGame::showPermissionsReply(const char* text)
{
    if (mUIManager->isCurrentUI<GameMenuUserInterface>())
        mUIManager->getUI<GameMenuUserInterface>()->setSubtitle(text);
    else
        displayCommandReply("%s", text);
}

// The server browser

std::string ClientGame::getRequestedServerName()
{
    return mUIManager->getUI<QueryServersUserInterface>()->lastJoinedServerName();
}

void ClientGame::gotPingResponse(const Qor::Address& address, const Qor::Nonce& nonce, U32 clientIdentityToken,
                                 S32 serverId)
{
    // The browser screen receives replies whether or not it is the current one, since getUI() is
    // used here without activating anything.
    mUIManager->getUI<QueryServersUserInterface>()->gotPingResponse(address, nonce, clientIdentityToken, serverId);
}

void ClientGame::gotQueryResponse(const Qor::Address& address, const QueryResponse& response)
{
    mUIManager->getUI<QueryServersUserInterface>()->gotQueryResponse(address, response);
}

void ClientGame::gotServerListFromMaster(const Vector<ServerAddress>& servers)
{
    mUIManager->getUI<QueryServersUserInterface>()->onMasterServerList(servers);
}

// The lobby

void ClientGame::gotGlobalChatMessage(const std::string& sender, const std::string& message, bool isPrivate)
{
    mUIManager->getUI<ChatUserInterface>()->addMessage(sender, message, isPrivate, false, false);
}

void ClientGame::setPlayersInGlobalChat(const Vector<StringTableEntry>& names)
{
    // This hands over a whole list of names, while the join and leave calls below report a single
    // name at a time.
    mUIManager->getUI<ChatUserInterface>()->setPlayersInChat(names);
}

void ClientGame::playerJoinedGlobalChat(const StringTableEntry& name)
{
    mUIManager->getUI<ChatUserInterface>()->playerJoinedChat(name);
}

void ClientGame::playerLeftGlobalChat(const StringTableEntry& name)
{
    mUIManager->getUI<ChatUserInterface>()->playerLeftChat(name);
}

// Other news from the master

void ClientGame::setMOTD(const std::string& message)
{
    mUIManager->getUI<MainMenuUserInterface>()->setMotd(message);
}

void ClientGame::setNeedToUpgrade(bool needed)
{
    mUIManager->getUI<MainMenuUserInterface>()->setNeedToUpgrade(needed);
}

void ClientGame::setHighScores(const Vector<StringTableEntry>& groupNames, const Vector<std::string>& names,
                               const Vector<std::string>& scores)
{
    mUIManager->getUI<HighScoresUserInterface>()->setHighScores(groupNames, names, scores);
}

void ClientGame::gotRecordedGameList(const Vector<std::string>& names)
{
    mUIManager->getUI<PlaybackServerDownloadUserInterface>()->setFileList(names);
}

}  // namespace Vorn
