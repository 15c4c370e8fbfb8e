// The option menus. Most changes take effect at once, and leaving a menu writes the settings file.
#pragma once

#include "vorn/client/screens/menu_screen.h"
#include "vorn/core/base/setting_enums.h"

namespace Vorn {

class ToggleMenuItem;

/// The "DISPLAY MODE:" row, which switches the window as it is stepped.
MenuItemPtr getWindowModeMenuItem(ClientGame* game);

/// The display mode, the automatic login, and the way to the other option menus.
class OptionsMenuUserInterface : public MenuUserInterface
{
public:
    explicit OptionsMenuUserInterface(ClientGame* game);

    /// What Alt+Enter does, whichever screen is current.
    void stepDisplayMode() const;
    static bool isFullScreenMode(DisplayMode mode);

    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void saveAutologin() const;

    MenuItem* mAutologinRow = nullptr;
    bool mAutologinWasOn = false;
};

/// Keyboard or joystick, and how the ship is steered.
class InputOptionsMenuUserInterface : public MenuUserInterface
{
public:
    explicit InputOptionsMenuUserInterface(ClientGame* game);

    void render() override;
    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void addPrimaryInputRow();
    void addJoystickPresetRow();
    void addControlModeRow();
    void onPrimaryInputChanged(S32 index);

    ToggleMenuItem* mPrimaryInputRow = nullptr;
};

/// The volumes, and the echo of the player's own voice.
class SoundOptionsMenuUserInterface : public MenuUserInterface
{
public:
    explicit SoundOptionsMenuUserInterface(ClientGame* game);

    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void addVolumeRow(const char* prompt, const char* help, InputCode key, F32 volume, std::function<void(F32)> store);
    void setVoiceChatVolume(F32 volume) const;
};

/// Switches the hints of the game screen on and off, or starts them afresh.
class InGameHelpOptionsUserInterface : public MenuUserInterface
{
public:
    explicit InGameHelpOptionsUserInterface(ClientGame* game);

    void onActivate() override;

private:
    void onEscape() override;
    void setupMenus();
    void resetHelpMessages();

    MenuItem* mShowHelpRow = nullptr;
};

}  // namespace Vorn
