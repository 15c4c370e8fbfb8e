#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

/// Sets up a server in this process and starts it. It stays current while the server reads its levels.
class HostMenuUserInterface : public MenuUserInterface
{
public:
    explicit HostMenuUserInterface(ClientGame* game);

    void render() override;
    /// While the levels are read, their names fill the bottom of the canvas.
    void renderMasterStatus() override;
    void onActivate() override;

private:
    void onEscape() override;
    static bool isReadingLevels();
    void setupMenus();
    void saveSettings() const;
    void startHostingGame() const;

    MenuItem* mNameRow = nullptr;
    MenuItem* mDescriptionRow = nullptr;
    MenuItem* mMapDownloadsRow = nullptr;
    MenuItem* mRecordGamesRow = nullptr;
};

/// Whether a hosted game is filled up with robots, and how far.
class RobotOptionsMenuUserInterface : public MenuUserInterface
{
public:
    explicit RobotOptionsMenuUserInterface(ClientGame* game);

    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void saveSettings() const;

    MenuItem* mPlayWithBotsRow = nullptr;
    MenuItem* mMinPlayersRow = nullptr;
};

/// The passwords of a hosted game. Only those that are edited get stored, because the others may have come from the
/// command line.
class ServerPasswordsMenuUserInterface : public MenuUserInterface
{
public:
    explicit ServerPasswordsMenuUserInterface(ClientGame* game);

    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void saveSettings() const;
};

}  // namespace Vorn
