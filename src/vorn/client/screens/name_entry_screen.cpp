/*
 * Runs the login form: activation rebuilds the rows from the stored settings and tells the game
 * that it is not ready for the master server. Choosing PLAY leaves the screen, for the previous
 * one if there is one and the main menu otherwise, and then passes the typed values to the game.
 */
#include "vorn/client/screens/name_entry_screen.h"

#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/widgets/text_entry_menu_item.h"
#include "vorn/client/widgets/toggle_menu_item.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {
namespace {

// Must match the order in which setupMenus() adds the rows, since playSelectedCallback() reads the
// values by these indices.
enum Row
{
    PlayRow,
    NicknameRow,
    PasswordRow,
    SavePasswordRow,
};

constexpr U32 MaxLength = 32;

constexpr S32 HintHeight = 55;  // above the bottom of the canvas
constexpr S32 HintSize = 15;
constexpr S32 HintLineStep = 20;

}  // namespace

void NameEntryUserInterface::onActivate()
{
    MenuUserInterfaceWithIntroductoryAnimation::onActivate();
    setupMenus();
    getGame()->setReadyToConnectToMaster(false);
}

void NameEntryUserInterface::setupMenus()
{
    const GameSettings& settings = *getSettings();
    const std::string lastName = settings.getIniSettings()->settings.getValue<std::string>("LastName");
    const std::string password = settings.getPlayerPassword();

    // Without this, each activation would append another set of rows. Text typed earlier is
    // replaced by what the settings hold.
    clearMenuItems();
    // The editing hint would be drawn across the two lines that renderExtras() puts at the bottom.
    mShowEditingHints = false;

    addItem("PLAY", [this] { playSelectedCallback(); });
    addItem<TextEntryMenuItem>("NICKNAME:", lastName, settings.getDefaultName(), "", MaxLength)
        ->setFilter(FilterPlayerName);
    addItem<MaskedTextEntryMenuItem>("PASSWORD:", password, "", "", MaxLength);
    // Starts at yes exactly when a password is already stored.
    addItem<YesNoMenuItem>("SAVE PASSWORD:", !password.empty())->setSize(MenuItemSizeSmall);
}

void NameEntryUserInterface::playSelectedCallback()
{
    if (getUIManager()->hasPrevUI())
        getUIManager()->reactivatePrevUI();
    else
        getUIManager()->activate<MainMenuUserInterface>();

    // The rows are read after the switch to the other screen, so leaving this one must not clear
    // them.
    getGame()->setLoginCredentials(getMenuItem(NicknameRow)->getValue(), getMenuItem(PasswordRow)->getValue(),
                                   getMenuItem(SavePasswordRow)->getIntValue() != 0);
}

void NameEntryUserInterface::renderExtras()
{
    const S32 y = getCanvasHeight() - HintHeight;
    setGLColor(Colors::Green);
    drawCenteredString(y, HintSize,
                       "A password is only needed if you are using a reserved name.  You can reserve your");
    drawCenteredString(y + HintLineStep, HintSize,
                       "nickname by registering on the Quarkblitz forums.  Registration is free.");
}

}  // namespace Vorn
