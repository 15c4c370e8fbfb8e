/*
 * Runs the menu of players and the menu of teams, and sends the resulting kick or team change.
 * Both menus rebuild their rows on every render, so they keep up with the game while open.
 * Choosing a player either kicks him at once or passes his name to the team menu. That menu later
 * looks at which screen came before it to tell an admin's change from the player's own.
 */
#include "vorn/client/screens/player_menu_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {
namespace {

/// Keeps a blue team readable on the blue bar of the selection.
constexpr F32 SelectedTeamPaleness = 0.5f;

// Robots are sorted out first, so the admin flag counts for human players alone.
PlayerRowKind getRowKind(const ClientInfo& player)
{
    if (player.isRobot())
        return PlayerRowRobot;
    return player.isAdmin() ? PlayerRowAdmin : PlayerRowHuman;
}

}  // namespace

// Players

void PlayerMenuUserInterface::show(PlayerAction action)
{
    mAction = action;
    mTitle = action == PlayerActionKick ? "CHOOSE PLAYER TO KICK" : "CHOOSE WHOSE TEAM TO CHANGE";
    getUIManager()->activate(this);
}

void PlayerMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    buildRows();
}

void PlayerMenuUserInterface::render()
{
    // Built before the connection is tested, so that a lost connection also empties the list
    // instead of leaving rows for players of a game that is gone.
    buildRows();
    if (getGame()->getConnectionToServer())
        MenuUserInterface::render();
}

void PlayerMenuUserInterface::buildRows()
{
    clearMenuItems();
    if (!getGame()->getConnectionToServer())
        return;

    for (const RefPtr<ClientInfo>& player : getGame()->getClientInfos()) {
        const std::string name = player->getName().getString();
        // The callback keeps the name and not the ClientInfo, so a row does not depend on the
        // player still being there when it is chosen.
        const auto choose = [this, name] { processSelection(name); };
        MenuItem* row = addItem<PlayerMenuItem>(name, choose, getFirstLetterKey(name), getRowKind(*player));
        row->setUnselectedColor(getGame()->getTeamColor(player->getTeamIndex()));
    }
    sortItemsByPrompt();
}

void PlayerMenuUserInterface::processSelection(const std::string& name) const
{
    // Opening the team menu from here makes this screen its previous one, which
    // TeamMenuUserInterface::processSelection relies on.
    if (mAction == PlayerActionChangeTeam)
        return getUIManager()->getUI<TeamMenuUserInterface>()->show(name);

    if (GameType* gameType = getGame()->getGameType())
        gameType->c2sKickPlayer(name);
    getUIManager()->returnToGameScreen();
}

void PlayerMenuUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();
}

// Teams

TeamMenuUserInterface::TeamMenuUserInterface(ClientGame* game) : MenuUserInterface(game)
{
    setSubtitle("[Human Players | Bots | Score]");
}

void TeamMenuUserInterface::show(std::string nameToChange)
{
    mNameToChange = std::move(nameToChange);
    getUIManager()->activate(this);
}

void TeamMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    buildRows();
}

void TeamMenuUserInterface::render()
{
    buildRows();
    updateTitle();
    MenuUserInterface::render();
}

void TeamMenuUserInterface::buildRows()
{
    const ClientGame& game = *getGame();
    // Brings the head counts up to date before the rows are made from the teams.
    game.countTeamPlayers();
    const S32 currentTeam = game.getClientTeamIndex(mNameToChange);

    clearMenuItems();
    for (S32 i = 0; i < game.getTeamCount(); ++i) {
        // Entries that are not a Team get no row. The callback therefore holds the team's own
        // index, which can differ from the row's position.
        auto* team = dynamic_cast<Team*>(game.getTeam(i));
        if (!team)
            continue;

        const auto choose = [this, i] { processSelection(i); };
        MenuItem* row =
            addItem<TeamMenuItem>(team, choose, getFirstLetterKey(team->getName().getString()), i == currentTeam);
        row->setSelectedColor(mixColors(team->getColor(), Colors::White, SelectedTeamPaleness));
    }
}

void TeamMenuUserInterface::updateTitle()
{
    const ClientInfo* me = getGame()->getLocalRemoteClientInfo();
    // With no local client info the name is shown. For the player himself the title reads "TEAM TO
    // SWITCH TO"; for one called Ann it reads "TEAM TO SWITCH Ann TO".
    const bool isMe = me && mNameToChange == me->getName().getString();
    mTitle = "TEAM TO SWITCH " + (isMe ? "" : mNameToChange + " ") + "TO";
}

void TeamMenuUserInterface::processSelection(S32 team) const
{
    UIManager* ui = getUIManager();
    // Choosing the present team sends nothing and just goes back to the game.
    if (team != getGame()->getClientTeamIndex(mNameToChange)) {
        // Coming from the player menu means that an admin acts on the named player. By any other
        // route the change is for the local player, and the name is not sent.
        if (ui->getPrevUI() == ui->getUI<PlayerMenuUserInterface>())
            getGame()->changePlayerTeam(mNameToChange, team);
        else
            getGame()->changeTeams(team);
    }
    ui->returnToGameScreen();
}

void TeamMenuUserInterface::onEscape()
{
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
