/*
 * Takes the player through building with the Engineer module in two stages, told apart by whether
 * an item is selected. While none is, keys pick from the menu; once one is, the module's key
 * checks the spot and asks the server to build, and other keys are left for flying. The same local
 * check colours the marker in the world and decides whether a request is sent.
 */
#include "vorn/client/helpers/engineer_helper.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/art/teleporter_art.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {

namespace {

constexpr S32 InstructionsLeft = 15;
constexpr F32 TeleporterMarkerRadius = 75;
constexpr F32 WallMarkerHalfSize = 5;

// Decides both the wording of the instructions and the shape of the marker, so the two agree.
bool mountsOnWall(U32 objectType)
{
    return objectType == EngineeredTurret || objectType == EngineeredForceField;
}

}  // namespace

EngineerHelper::EngineerHelper(ClientGame* game, HelperManager* manager)
    : HelperMenu(game, manager), mMenuItems{
                                     OverlayMenuItem::numbered(1, EngineeredTurret, "Turret"),
                                     OverlayMenuItem::numbered(2, EngineeredForceField, "Force Field"),
                                     OverlayMenuItem::numbered(3, EngineeredTeleporterEntrance, "Teleporter"),
                                     OverlayMenuItem::numbered(4, EngineeredTeleporterExit, "Teleporter Exit"),
                                 }
{
    // The exit is hidden but must stay in the list, because render looks up the name by object
    // type. For the same reason the items have to stand in the order of those types.
    mMenuItems[EngineeredTeleporterExit].showOnMenu = false;
}

void EngineerHelper::onActivated()
{
    assignWidth(calcHelperWidth(mMenuItems));
    HelperMenu::onActivated();
    // Every opening starts with the choice, so setSelectedEngineeredObject has an effect only when
    // called after this.
    mSelectedItem.reset();
}

void EngineerHelper::setSelectedEngineeredObject(U32 objectType)
{
    // A number outside the list is ignored and the selection stays as it was. This keeps the
    // lookup in render within bounds.
    if (objectType < EngineeredItemCount)
        mSelectedItem = objectType;
}

void EngineerHelper::exitHelper()
{
    // The server has a half-built teleporter to take down.
    if (mSelectedItem == EngineeredTeleporterExit && getGame()->isConnectedToServer())
        getGame()->getConnectionToServer()->c2sEngineerInterrupted(*mSelectedItem);

    HelperMenu::exitHelper();
}

bool EngineerHelper::isEngineerKey(InputCode code) const
{
    // The key alone is not enough: the ship must carry the Engineer in the very slot that key
    // activates. Without a ship no key counts.
    const Ship* ship = getGame()->getLocalPlayerShip();
    if (!ship)
        return false;

    const InputCodeManager* bindings = getGame()->getSettings()->getInputCodeManager();
    return (code == bindings->getBinding(BindingName::ActivateModule1) && ship->getModule(0) == ModuleEngineer) ||
           (code == bindings->getBinding(BindingName::ActivateModule2) && ship->getModule(1) == ModuleEngineer);
}

bool EngineerHelper::processInputCode(InputCode code)
{
    if (HelperMenu::processInputCode(code))
        return true;
    if (isChoosing())
        return processChoosingKey(code);
    // Keys that are not the module's are reported as unused, so the ship can still be steered
    // while placing.
    if (!isEngineerKey(code))
        return false;

    requestDeployment();
    return true;
}

bool EngineerHelper::processChoosingKey(InputCode code)
{
    if (const OverlayMenuItem* option = findOption(mMenuItems, code)) {
        mSelectedItem = option->itemIndex;
        return true;
    }

    // Pressing the module's key again without choosing closes the menu. When the ship is gone, any
    // key that picks nothing closes it too.
    if (getGame()->getLocalPlayerShip() && !isEngineerKey(code))
        return false;

    exitHelper();
    return true;
}

void EngineerHelper::requestDeployment() const
{
    ClientGame* game = getGame();
    EngineerDeployer deployer;
    // Needs a selected item, which processInputCode makes sure of. A spot refused here costs no
    // message to the server, and the player reads why. The helper stays open either way, so he can
    // try again.
    if (!deployer.checkDeployLocation(game->getGameObjDatabase(), game->getLocalPlayerShip(), *mSelectedItem))
        game->displayErrorMessage("%s", deployer.getErrorMessage().c_str());
    else if (game->isConnectedToServer())
        game->getConnectionToServer()->c2sEngineerDeployObject(*mSelectedItem);
}

void EngineerHelper::render()
{
    if (isChoosing()) {
        drawItemMenu("Choose One:", mMenuItems);
        return;
    }

    setGLColor(Colors::Green);
    drawStringf(InstructionsLeft, MenuTextTop, MenuFontSize, "Placing %s.", mMenuItems[*mSelectedItem].name.c_str());
    drawString(InstructionsLeft, MenuTextTop + MenuLineHeight, MenuFontSize,
               mountsOnWall(*mSelectedItem) ? "Aim at a spot on a wall, and activate the module again."
                                            : "Aim at a spot in open space, and activate the module again.");
}

void EngineerHelper::renderEngineeredItemDeploymentMarker(const Ship& ship) const
{
    Point position;
    Point normal;
    // The order matters: the selection may be read only once isChoosing has been ruled out. No
    // marker is drawn when the ship's aim finds no spot.
    if (isChoosing() || !EngineerDeployer::findDeployPoint(&ship, *mSelectedItem, position, normal))
        return;

    // Asks what requestDeployment will ask, so green means that pressing the key now would pass
    // the local check.
    const bool allowed = EngineerDeployer().checkDeployLocation(getGame()->getGameObjDatabase(), &ship, *mSelectedItem);
    const Color& color = allowed ? Colors::Green : Colors::Red;
    if (mountsOnWall(*mSelectedItem))
        drawHollowSquare(position, WallMarkerHalfSize, &color);
    else
        renderTeleporterOutline(position, TeleporterMarkerRadius, color);
}

}  // namespace Vorn
