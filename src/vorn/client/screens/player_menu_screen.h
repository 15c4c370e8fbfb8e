// The menus that list the players and the teams. Both follow the game while they are open.
#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

enum PlayerAction
{
    PlayerActionKick,
    PlayerActionChangeTeam,
};

/// Lets an admin choose a player, to kick him or to change his team.
class PlayerMenuUserInterface : public MenuUserInterface
{
public:
    using MenuUserInterface::MenuUserInterface;

    /// Enters the screen.
    void show(PlayerAction action);

    void render() override;
    void onActivate() override;

private:
    void onEscape() override;
    void buildRows();
    void processSelection(const std::string& name) const;

    PlayerAction mAction = PlayerActionKick;
};

/// Chooses a team for the player himself or, when entered from the player menu, for the one chosen there.
class TeamMenuUserInterface : public MenuUserInterface
{
public:
    explicit TeamMenuUserInterface(ClientGame* game);

    /// Enters the screen, for the player of that name.
    void show(std::string nameToChange);

    void render() override;
    void onActivate() override;

private:
    void onEscape() override;
    void buildRows();
    void updateTitle();
    void processSelection(S32 team) const;

    std::string mNameToChange;
};

}  // namespace Vorn
