#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

class GameConnection;

/// The menu behind Esc during a game. It offers what the player's role allows; the server checks every request again.
class GameMenuUserInterface : public MenuUserInterface
{
public:
    explicit GameMenuUserInterface(ClientGame* game);

    void idle(U32 timeDelta) override;
    void onActivate() override;
    void onReactivate() override;

private:
    void onEscape() override;

    void buildMenu();
    void addServerRows(const GameConnection& connection);
    void addGameMenuItems();
    void addLevelChangerRows();
    void addAdminMenuItems();
    void addQuitRow();

    void addTwoMinutes() const;
    void restartLevel() const;
    void endGame() const;

    InputMode mLastInputMode = InputMode::Keyboard;  ///< As it was when the rows were built.
};

/// Asks the server for more or fewer robots.
class RobotsMenuUserInterface : public MenuUserInterface
{
public:
    using MenuUserInterface::MenuUserInterface;

    void onActivate() override;

private:
    void onEscape() override;

    void requestMoreBots() const;
    void requestFewerBots() const;
    void requestNoBots() const;
};

}  // namespace Vorn
