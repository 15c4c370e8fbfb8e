/*
 * Brings up input, window, fonts and console in a fixed order, then creates the client game and
 * picks its first screen. The window must be open before the game is started, and closing takes
 * the parts down again after storing the window's position. In between, a listener on the video
 * system passes display mode changes to the console and to the current screen of each client game.
 * Shutdown is requested through SDL's event queue, so it is handled by whoever reads the events.
 */
#include "vorn/client/session/client_startup.h"

#include "vorn/client/screens/level_name_entry_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"
#include "vorn/media/input/cursor.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/text/font_manager.h"

#include <SDL.h>

namespace Vorn {
namespace {

// The list holds games by a base type, hence the cast. A client without a current screen is passed
// over.
void onDisplayModeChanged()
{
    Console::get().onScreenModeChanged();
    for (const auto& client : GameManager::getClientGames())
        if (const auto* game = dynamic_cast<ClientGame*>(client.get()))
            if (UserInterface* screen = game->getUIManager()->getCurrentUI())
                screen->onDisplayModeChange();
}

void showConfigurationErrors(UIManager& screens, const Vector<std::string>& errors)
{
    // Errors are numbered from 1, one to a line. With none, the message stays empty and no box is
    // opened.
    std::string message;
    for (S32 i = 0; i < errors.size(); ++i)
        message += formatString("%d.  %s\n", i + 1, errors[i].c_str());

    if (!message.empty())
        screens.displayMessageBox("CONFIGURATION ERROR", PressEscToContinue, message);
}

}  // namespace

bool openClientWindow(GameSettings* settings)
{
    InputCodeManager::resetStates();
    Joystick::loadPresets(settings);
    // Zero starts SDL without any subsystem, so joystick and video have to be started separately
    // by the calls that follow.
    SDL_Init(0);
    Joystick::initJoystick(settings);
    Joystick::enableJoystick(settings, false);

    if (!VideoSystem::init())
        return false;

    // SDL reports typed characters as text only while text input is on.
    SDL_StartTextInput();
    Cursor::init();
    FontManager::initialize(settings, true);

    // There is no position yet that would be worth storing.
    settings->getIniSettings()->previousDisplayMode = DISPLAY_MODE_UNKNOWN;
    VideoSystem::actualizeScreenMode(settings, false, false);
    // Set after the first mode has been applied, so that this first change does not reach the
    // console before it is initialized.
    VideoSystem::setDisplayModeListener(onDisplayModeChanged);

    Console::get().initialize();
    return true;
}

void closeClientWindow(GameSettings* settings)
{
    // The joystick was started before the window, so it is shut down even when the window never
    // opened and the rest is skipped.
    Joystick::shutdownJoystick();
    if (!DisplayManager::getScreenInfo()->getWindow())
        return;

    IniSettings& values = *settings->getIniSettings();
    // Only a windowed display has a position of its own to keep. It must be read before the video
    // system shuts down.
    if (values.settings.getValue<DisplayMode>("WindowMode") == DISPLAY_MODE_WINDOWED) {
        values.windowXPos = VideoSystem::getWindowPositionX();
        values.windowYPos = VideoSystem::getWindowPositionY();
    }

    // An empty listener detaches onDisplayModeChanged() first, so no mode change can call into a
    // console or fonts that are already gone.
    VideoSystem::setDisplayModeListener({});
    Console::get().quit();
    FontManager::cleanup();
    Cursor::cleanup();
    VideoSystem::shutdown();
}

ClientGame& startClientGame(const GameSettingsPtr& settings, const Qor::Address& bindAddress)
{
    const IniSettings& values = *settings->getIniSettings();
    const std::string lastName = values.settings.getValue<std::string>("LastName");
    Game::seedRandomNumberGenerator(lastName);

    auto owned = std::make_unique<ClientGame>(bindAddress, settings);
    // The reference is taken before ownership moves to the GameManager. Moving the pointer leaves
    // the game itself where it is, so the reference stays valid.
    ClientGame& game = *owned;
    GameManager::addClientGame(std::move(owned));

    UIManager& screens = *game.getUIManager();
    screens.getUI<LevelNameEntryUserInterface>()->setLevelName(values.lastEditorName);

    // Without a name the client is not made ready for the master yet; setLoginCredentials() does
    // that once a name has been given.
    if (settings->isPlayerNameUnset()) {
        screens.activate<NameEntryUserInterface>();
        Game::seedRandomNumberGenerator(lastName);
    } else {
        screens.activate<MainMenuUserInterface>();
        game.setReadyToConnectToMaster(true);
        Game::seedRandomNumberGenerator(settings->getPlayerName());
    }

    showConfigurationErrors(screens, settings->getConfigurationErrors());
    return game;
}

void requestShutdown()
{
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_Event event{.type = SDL_QUIT};
    SDL_PushEvent(&event);
}

}  // namespace Vorn
