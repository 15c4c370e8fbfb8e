/*
 * Builds the home menu, whose rows open the other screens, and draws a scrolling message behind
 * it. The rows are added once, in the constructor, and the inherited menu code handles their keys.
 * The message's position is worked out in each frame from the game clock and the time at which the
 * message was set, so no scroll position is stored. The notice about an outdated version appears
 * once at most in the life of this object.
 */
#include "vorn/client/screens/main_menu_screen.h"

#include "qor/base/text_cut.h"
#include "vorn/client/screens/credits_screen.h"
#include "vorn/client/screens/high_scores_screen.h"
#include "vorn/client/screens/host_menu_screen.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/query_servers_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/client_startup.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/editor/editor_screen.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr S32 RoomForLogo = 40;

constexpr size_t MaxMotdLength = 255;
constexpr F32 MotdY = 540;
constexpr S32 MotdSize = 20;
// One unit in 10 ms makes 100 units a second.
constexpr U32 MotdMsPerUnit = 10;

constexpr S32 InvitationHeight = 31;  // above the bottom of the canvas
constexpr S32 InvitationSize = 16;

// Makes the callback of a row that opens the given screen. The UI manager is asked for when the
// row is chosen, not while the menu is being constructed, and the menu must outlive the callback.
template <typename Screen>
MenuItem::Callback opens(const UserInterface* from)
{
    return [from] { from->getUIManager()->activate<Screen>(); };
}

}  // namespace

MainMenuUserInterface::MainMenuUserInterface(ClientGame* game) : MenuUserInterfaceWithIntroductoryAnimation(game)
{
    using enum InputCode;
    addItem("JOIN LAN/INTERNET GAME", opens<QueryServersUserInterface>(this), "", J);
    addItem("HOST GAME", opens<HostMenuUserInterface>(this), "", H);
    // The codes at the end are shortcuts, and this row has two. The Help binding is looked up here
    // once, when the menu is built.
    addItem("SUPER SECRET", opens<InstructionsUserInterface>(this), "", I, getInputCode(BindingName::Help));
    addItem("OPTIONS", opens<OptionsMenuUserInterface>(this), "", O);
    addItem("HIGH SCORES", opens<HighScoresUserInterface>(this), "", S);
    addItem(
        "LEVEL EDITOR", [this] { openEditor(); }, "", L, E);
    addItem("CREDITS", opens<CreditsUserInterface>(this), "", C);
    addItem("QUIT", requestShutdown, "", Q);
}

void MainMenuUserInterface::openEditor()
{
    getGame()->setLevelDatabaseId(0);
    getUIManager()->getUI<EditorUserInterface>()->setLevelFileName("");
    getUIManager()->activate<EditorUserInterface>();
}

void MainMenuUserInterface::setMotd(std::string_view message)
{
    mDailyMessage = Qor::cutAtCharacter(message, MaxMotdLength);
    // Restarts the scroll, since a distance of zero puts the text at the right edge.
    mDailyMessageTime = getGame()->getCurrentTime();
}

void MainMenuUserInterface::setNeedToUpgrade(bool needToUpgrade)
{
    mVersionOutdated = needToUpgrade;
    // The flag follows each call, but the box does not come back if the value turns false and then
    // true again.
    if (needToUpgrade && !mOutdatedNoticeShown)
        showOutdatedNotice();
}

void MainMenuUserInterface::showOutdatedNotice()
{
    mOutdatedNoticeShown = true;
    getUIManager()->displayMessageBox(
        "OUTDATED VERSION", "",
        formatString("You are running an older version of Quarkblitz.  You will only be able to play with players who "
                     "still have the same outdated version.\n\nTo get the latest, visit %s",
                     GameWebAddress));
}

// The base class measures the row under the pointer from this method too, so the shift for the
// logo applies to mouse choices as well.
S32 MainMenuUserInterface::getYStart() const
{
    return MenuUserInterface::getYStart() + RoomForLogo;
}

void MainMenuUserInterface::render()
{
    renderDailyMessage();
    MenuUserInterfaceWithIntroductoryAnimation::render();
}

/// It enters at the right edge, and again once it has left at the other.
void MainMenuUserInterface::renderDailyMessage() const
{
    // The font is chosen before the width is measured, so that the lap matches the text as drawn.
    const FontContextScope font(MotdContext);
    const U32 travelled = (getGame()->getCurrentTime() - mDailyMessageTime) / MotdMsPerUnit;
    // A message 300 wide on a canvas of 800 has a lap of 1100: x runs from 800 down to -299 and
    // starts over. An empty message still leaves the canvas width, so the remainder below never
    // divides by zero.
    const U32 lap = getCanvasWidth() + getStringWidth(MotdSize, mDailyMessage);

    setGLColor(Colors::White);
    // Both parts become F32 before the subtraction, because x goes negative and an unsigned
    // difference would wrap.
    drawString(F32(getCanvasWidth()) - F32(travelled % lap), MotdY, MotdSize, mDailyMessage);
}

void MainMenuUserInterface::renderExtras()
{
    setGLColor(Colors::White);
    drawCenteredStringf(getCanvasHeight() - InvitationHeight, InvitationSize, "Meet the other pilots at %s",
                        GameWebAddress);
}

}  // namespace Vorn
