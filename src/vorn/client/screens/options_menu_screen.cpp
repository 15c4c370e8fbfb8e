/*
 * Builds the option menus and carries their choices into the settings, the window, the input
 * devices and the server connection. Each menu rebuilds its rows from the current settings when it
 * is activated. Many rows apply a change from their callback as they are stepped, while the
 * autologin and in-game help rows are read when the menu is left. Every onEscape() ends in
 * saveAndLeave(), so values that are still held in a row must be stored before that call.
 */
#include "vorn/client/screens/options_menu_screen.h"

#include "vorn/client/screens/key_def_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/controller_button_row.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"
#include "vorn/media/input/joystick.h"

namespace Vorn {
namespace {

constexpr S32 ButtonRowY = 440;
constexpr S32 ButtonCaptionY = 456;
constexpr S32 ButtonCaptionSize = 12;

// Together with the mute entry this gives 11 options, so an option's index is also its step, from
// 0 to 10.
constexpr S32 VolumeSteps = 10;

constexpr U32 ResetNoticeMs = 4000;
constexpr S32 ResetNoticeTop = 400;

using Options = Vector<std::string>;

SettingsCollection& getValues(const ClientGame& game)
{
    return game.getSettings()->getIniSettings()->settings;
}

void saveAndLeave(const UserInterface& screen)
{
    screen.getSettings()->save();
    screen.getUIManager()->reactivatePrevUI();
}

DisplayMode getDisplayMode(const ClientGame& game)
{
    return getValues(game).getValue<DisplayMode>("WindowMode");
}

void switchDisplayMode(const ClientGame& game, DisplayMode mode)
{
    // The old mode has to be noted before the new one is set, because getDisplayMode() reads the
    // same setting. In the other order both would be equal, and stepDisplayMode() could not find
    // the full-screen mode to return to. The window follows last, when the setting already holds
    // the new mode.
    game.getSettings()->getIniSettings()->previousDisplayMode = getDisplayMode(game);
    getValues(game).setValue("WindowMode", mode);
    VideoSystem::actualizeScreenMode(game.getSettings(), false, game.getUIManager()->isInEditorScreenMode());
}

// Index 0 is the keyboard and index n the joystick n - 1, which addPrimaryInputRow() and
// onPrimaryInputChanged() rely on.
Options getPrimaryInputOptions()
{
    Options options = {"KEYBOARD"};
    for (S32 number = 1; number <= Joystick::detectedJoystickNames.size(); ++number)
        options.push_back("JOYSTICK " + intToString(number));
    return options;
}

Options getVolumeOptions()
{
    Options options = {"0 [MUTE]"};
    for (S32 step = 1; step <= VolumeSteps; ++step)
        options.push_back(intToString(step));
    return options;
}

}  // namespace

// The index is cast to DisplayMode and back, so the options must stand in the order of its values.
// The callback keeps the game pointer, so the game must outlive the row.
MenuItemPtr getWindowModeMenuItem(ClientGame* game)
{
    return std::make_shared<ToggleMenuItem>(
        "DISPLAY MODE:", Options{"WINDOWED", "FULLSCREEN STRETCHED", "FULLSCREEN"},
        static_cast<S32>(getDisplayMode(*game)), true,
        [game](S32 index) { switchDisplayMode(*game, static_cast<DisplayMode>(index)); },
        "Set the game mode to windowed or fullscreen", InputCode::G);
}

// The options menu

OptionsMenuUserInterface::OptionsMenuUserInterface(ClientGame* game) : MenuUserInterface(game, "OPTIONS MENU") {}

void OptionsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void OptionsMenuUserInterface::setupMenus()
{
    UIManager* ui = getUIManager();
    // Kept as the starting point against which saveAutologin() tells whether the player changed
    // the row.
    mAutologinWasOn = !getSettings()->isPlayerNameUnset();

    clearMenuItems();
    addItem(
        "INPUT", [ui] { ui->activate<InputOptionsMenuUserInterface>(); }, "Joystick settings, Remap keys",
        InputCode::I);
    addItem(
        "SOUNDS & MUSIC", [ui] { ui->activate<SoundOptionsMenuUserInterface>(); },
        "Change sound and music related options", InputCode::S);
    addItem(
        "IN-GAME HELP", [ui] { ui->activate<InGameHelpOptionsUserInterface>(); },
        "Change settings related to in-game tutorial/help", InputCode::H);
    // The list owns the row; this pointer holds until the next clearMenuItems(), after which it is
    // set anew here.
    mAutologinRow = addItem<YesNoMenuItem>(
        "AUTOLOGIN:", mAutologinWasOn,
        "If selected, you will automatically log in on start, bypassing the first screen", InputCode::A);
    addMenuItem(getWindowModeMenuItem(getGame()));
}

/// An untouched row leaves the stored login alone, which need not be the one used last.
void OptionsMenuUserInterface::saveAutologin() const
{
    const bool autologin = mAutologinRow->getIntValue() != 0;
    if (autologin == mAutologinWasOn)
        return;

    // Switching on from off makes the current player name the stored login. Switching off does not
    // touch the name here.
    if (autologin)
        getSettings()->updatePlayerName(getGame()->getPlayerName());
    getSettings()->setAutologin(autologin);
}

void OptionsMenuUserInterface::onEscape()
{
    saveAutologin();
    saveAndLeave(*this);
}

// In the game the modes go round from windowed to stretched, unstretched and back to windowed. In
// the editor the step is between windowed and one full-screen mode: from unstretched it goes to
// windowed, switchDisplayMode() notes unstretched as the previous mode, and the next step returns
// to it.
void OptionsMenuUserInterface::stepDisplayMode() const
{
    const DisplayMode current = getDisplayMode(*getGame());
    const DisplayMode previous = getSettings()->getIniSettings()->previousDisplayMode;

    // Stands for a windowed game, and for a windowed editor whose previous mode was not a
    // full-screen one.
    DisplayMode next = DISPLAY_MODE_FULL_SCREEN_STRETCHED;
    if (getUIManager()->isInEditorScreenMode()) {
        // To the editor both full-screen modes are alike, so it goes back to the one that the game had.
        if (isFullScreenMode(current))
            next = DISPLAY_MODE_WINDOWED;
        else if (isFullScreenMode(previous))
            next = previous;
    } else if (current == DISPLAY_MODE_FULL_SCREEN_STRETCHED) {
        next = DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED;
    } else if (current == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED) {
        next = DISPLAY_MODE_WINDOWED;
    }
    switchDisplayMode(*getGame(), next);
}

bool OptionsMenuUserInterface::isFullScreenMode(DisplayMode mode)
{
    return mode == DISPLAY_MODE_FULL_SCREEN_STRETCHED || mode == DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED;
}

// Input

InputOptionsMenuUserInterface::InputOptionsMenuUserInterface(ClientGame* game)
    : MenuUserInterface(game, "INPUT OPTIONS")
{}

void InputOptionsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void InputOptionsMenuUserInterface::setupMenus()
{
    // Detection comes before the rows, since the input row lists the joysticks found here.
    Joystick::initJoystick(getSettings());
    Joystick::enableJoystick(getSettings(), true);

    clearMenuItems();
    addPrimaryInputRow();
    addJoystickPresetRow();
    addItem(
        "DEFINE KEYS / BUTTONS", [this] { getUIManager()->activate<KeyDefMenuUserInterface>(); },
        "Remap keyboard or joystick controls", InputCode::D, InputCode::K);
    addControlModeRow();
}

void InputOptionsMenuUserInterface::addPrimaryInputRow()
{
    const bool usesKeyboard = getGame()->getInputMode() == InputMode::Keyboard;
    // Shifted by one for the keyboard entry. If joystick index 1 was in use and one joystick is
    // left, this gives 2 while the valid options are 0 and 1, and the check below falls back to
    // the keyboard.
    const S32 index = usesKeyboard ? 0 : 1 + InputCodeManager::getJoystickIndex();
    // The member must be set before that check, because onPrimaryInputChanged() reads and refills
    // the row through it.
    mPrimaryInputRow = addItem<ToggleMenuItem>(
        "PRIMARY INPUT:", getPrimaryInputOptions(), index, true, [this](S32 chosen) { onPrimaryInputChanged(chosen); },
        "Specify whether you want to play with your keyboard or joystick", InputCode::P, InputCode::I);

    // The joystick in use has been pulled out.
    if (!mPrimaryInputRow->getOptions().isValidIndex(index))
        onPrimaryInputChanged(0);
}

void InputOptionsMenuUserInterface::addJoystickPresetRow()
{
    Options names;
    Joystick::getAllJoystickPrettyNames(names);

    // The same index picks the name in the row and the entry in Joystick::presets, so both lists
    // must share one order. The setting keeps the identifier rather than the index.
    const auto choosePreset = [this](S32 index) {
        getValues(*getGame()).setValue("JoystickType", Joystick::presets[index].identifier);
        Joystick::setSelectedPresetIndex(index);
    };
    addItem<ToggleMenuItem>("JOYSTICK:", names, Joystick::selectedPresetIndex, true, choosePreset,
                            "Choose which joystick to use in joystick mode", InputCode::J);
}

void InputOptionsMenuUserInterface::addControlModeRow()
{
    SettingsCollection& values = getValues(*getGame());
    // The index is cast straight to RelAbs, so the two names must follow the order of its values.
    // The callback's reference is bound to the settings object, not to a local copy, and so stays
    // usable after this function returns.
    addItem<ToggleMenuItem>(
        "CONTROLS:", Options{toUpperCase(toString(RelAbs::Relative)), toUpperCase(toString(RelAbs::Absolute))},
        static_cast<S32>(values.getValue<RelAbs>("ControlMode")), true,
        [&values](S32 index) { values.setValue("ControlMode", static_cast<RelAbs>(index)); },
        "Set controls to absolute (normal) or relative (like a tank) mode", InputCode::C);
}

/// Joysticks may have been plugged in or pulled out since the row last listed them.
void InputOptionsMenuUserInterface::onPrimaryInputChanged(S32 index)
{
    // The row still shows the list from before the new detection; one is taken off for the
    // keyboard entry.
    const S32 countBefore = mPrimaryInputRow->getOptions().size() - 1;
    Joystick::initJoystick(getSettings());
    const S32 count = Joystick::detectedJoystickNames.size();

    // A choice beyond the joysticks now present falls back to the keyboard. If the row had listed
    // the keyboard alone and one joystick has since appeared, index 0 becomes 1, so stepping the
    // row selects the newcomer.
    if (index > count)
        index = 0;
    else if (countBefore == 0 && count == 1)
        index = 1;
    // The options go in before the index, which may not exist in the old list.
    mPrimaryInputRow->setOptions(getPrimaryInputOptions());
    mPrimaryInputRow->setOptionIndex(index);

    getInputCodeManager()->setInputMode(index == 0 ? InputMode::Keyboard : InputMode::Joystick);
    // Choosing the keyboard leaves the joystick index as it was. Option 2 stands for joystick
    // index 1.
    if (index > 0)
        InputCodeManager::setJoystickIndex(index - 1);
    Joystick::enableJoystick(getSettings(), true);
}

void InputOptionsMenuUserInterface::render()
{
    MenuUserInterface::render();
    UI::makeControllerButtonRow().render(getCanvasWidth() / 2, ButtonRowY);
    drawCenteredString(ButtonCaptionY, ButtonCaptionSize, "[Debug builds only]");
}

void InputOptionsMenuUserInterface::onEscape()
{
    saveAndLeave(*this);
}

// Sound

SoundOptionsMenuUserInterface::SoundOptionsMenuUserInterface(ClientGame* game)
    : MenuUserInterface(game, "SOUND OPTIONS")
{}

void SoundOptionsMenuUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void SoundOptionsMenuUserInterface::setupMenus()
{
    // The callbacks below hold this reference, so the settings object must outlive the rows.
    IniSettings& ini = *getSettings()->getIniSettings();

    clearMenuItems();
    addVolumeRow("SFX VOLUME:", "Set sound effects volume", InputCode::S, ini.effectsVolume,
                 [&ini](F32 volume) { ini.effectsVolume = volume; });

    // With music switched off on the command line, a plain message takes the place of the volume
    // row, so the stored music volume cannot be changed from this menu.
    if (getSettings()->isCmdLineParamSpecified(ParamId::NoMusic))
        addItem<MessageMenuItem>("MUSIC MUTED FROM COMMAND LINE", Colors::Red);
    else
        addVolumeRow("MUSIC VOLUME:", "Set music volume", InputCode::M, ini.getMusicVolume(),
                     [&ini](F32 volume) { ini.setMusicVolume(volume); });

    addVolumeRow("VOICE CHAT VOLUME:", "Set voice chat volume", InputCode::V, ini.voiceChatVolume,
                 [this](F32 volume) { setVoiceChatVolume(volume); });

    addItem<ToggleMenuItem>(
        "VOICE ECHO:", Options{"DISABLED", "ENABLED"}, static_cast<S32>(ini.settings.getValue<YesNo>("VoiceEcho")),
        true, [&ini](S32 index) { ini.settings.setValue("VoiceEcho", static_cast<YesNo>(index)); },
        "Toggle whether you hear your voice on voice chat", InputCode::E);
}

void SoundOptionsMenuUserInterface::addVolumeRow(const char* prompt, const char* help, InputCode key, F32 volume,
                                                 std::function<void(F32)> store)
{
    // The cast makes this a floating-point division: step 7 stores 0.7, where whole numbers would
    // give 0 for each step below 10.
    const auto onStep = [store = std::move(store)](S32 step) { store(static_cast<F32>(step) / VolumeSteps); };
    // A stored volume may lie between two steps: 0.58 gives 5.8 and shows as step 6. The stored
    // value itself stays as it is until the row is stepped.
    const auto nearestStep = static_cast<S32>(std::lround(volume * VolumeSteps));
    addItem<ToggleMenuItem>(prompt, getVolumeOptions(), nearestStep, false, onStep, help, key);
}

/// The server sends no voices to a player who has muted them.
void SoundOptionsMenuUserInterface::setVoiceChatVolume(F32 volume) const
{
    // The exchange stores the new volume and yields the old one, so one line both saves and
    // compares. The server is told when the volume crosses zero: 0.5 to 0.4 sends nothing, 0.1 to
    // 0 sends false. Without a connection the volume is just stored.
    const bool wasOn = std::exchange(getSettings()->getIniSettings()->voiceChatVolume, volume) != 0;
    const bool isOn = volume != 0;

    GameConnection* connection = getGame()->getConnectionToServer();
    if (connection && isOn != wasOn)
        connection->s2rVoiceChatEnable(isOn);
}

void SoundOptionsMenuUserInterface::onEscape()
{
    saveAndLeave(*this);
}

// In-game help

InGameHelpOptionsUserInterface::InGameHelpOptionsUserInterface(ClientGame* game)
    : MenuUserInterface(game, "IN-GAME HELP OPTIONS")
{}

void InGameHelpOptionsUserInterface::onActivate()
{
    MenuUserInterface::onActivate();
    setupMenus();
}

void InGameHelpOptionsUserInterface::setupMenus()
{
    clearMenuItems();
    // This row has no callback, so a change takes effect in onEscape().
    mShowHelpRow = addItem<YesNoMenuItem>("SHOW IN-GAME HELP:", getSettings()->getShowInGameHelp(),
                                          "Show help/tutorial messages in game", InputCode::H);
    addItem(
        "RESET HELP MESSAGES", [this] { resetHelpMessages(); },
        "Reset all help/tutorial messages to their unseen state", InputCode::R);
}

void InGameHelpOptionsUserInterface::resetHelpMessages()
{
    // Takes effect at once, without waiting for the menu to be left; the notice is the player's
    // sign that it happened.
    getGame()->resetHelpItems();
    showNotice(ResetNoticeMs, ResetNoticeTop, "Messages Reset");
}

void InGameHelpOptionsUserInterface::onEscape()
{
    const bool show = mShowHelpRow->getIntValue() != 0;
    // The running game and the stored setting are separate, so both are given the value, the
    // setting before saveAndLeave() writes it out.
    getGame()->setHelpItemsEnabled(show);
    getSettings()->setShowInGameHelp(show);
    saveAndLeave(*this);
}

}  // namespace Vorn
