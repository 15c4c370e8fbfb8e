/*
 * Takes the player from modules to weapons and turns the picks into a request to the server.
 * Activation builds the three item lists and clears the picks; after that processInputCode hands a
 * matching key to pick or pickPreset. The stage is not stored: the number of picked modules
 * decides whether modules or weapons are on offer, and mShowingPresets overrides both. The last
 * weapon sends the design and leaves the menu, and onWidgetClosed adds a help item if
 * requestDesign found a change.
 */
#include "vorn/client/helpers/loadout_helper.h"

#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/ship/ship.h"

namespace Vorn {

namespace {

constexpr Color PickedColor(1, 0.1, 0.1);
constexpr Color RemarkColor(0.2, 0.8, 0.8);

// Both lists are in the order of their keys, which is not that of the modules' and weapons' own numbers.

OverlayMenuItems makeModuleItems(bool engineerEnabled)
{
    OverlayMenuItems items;
    for (const ShipModule module :
         {ModuleTurbo, ModuleShield, ModuleRepair, ModuleSensor, ModuleCloak, ModuleArmor, ModuleEngineer}) {
        // The number is the position in this list, so Turbo gets 1 and Engineer 7. With Engineer
        // last, hiding it leaves no hole in the numbers shown.
        auto item = OverlayMenuItem::numbered(items.size() + 1, module, ModuleInfo::getModuleInfo(module).menuName);
        item.showOnMenu = module != ModuleEngineer || engineerEnabled;
        item.help = module == ModuleArmor ? "(adds mass)" : "";
        item.helpColor = RemarkColor;
        items.push_back(std::move(item));
    }
    return items;
}

OverlayMenuItems makeWeaponItems()
{
    return {
        OverlayMenuItem::numbered(1, WeaponPhaser, "Phaser"),   OverlayMenuItem::numbered(2, WeaponBouncer, "Bouncer"),
        OverlayMenuItem::numbered(3, WeaponTriple, "Triple"),   OverlayMenuItem::numbered(4, WeaponBurst, "Burster"),
        OverlayMenuItem::numbered(5, WeaponMine, "Mine Layer"), OverlayMenuItem::numbered(6, WeaponSeeker, "Seeker"),
    };
}

}  // namespace

void LoadoutHelper::onActivated()
{
    // Built anew at each activation, because pick recolours the items and mEngineerEnabled may
    // have changed.
    mModuleMenuItems = makeModuleItems(mEngineerEnabled);
    mWeaponMenuItems = makeWeaponItems();
    rebuildPresetItems();
    mPickedModules.clear();
    mPickedWeapons.clear();
    mLoadoutChanged = false;
    mShowingPresets = false;

    // One width fits both stages, so the frame keeps it when the weapons follow the modules.
    // showPresets sets another.
    assignWidth(std::max(calcHelperWidth(mModuleMenuItems), calcHelperWidth(mWeaponMenuItems)));
    HelperMenu::onActivated();

    getGame()->removeInlineHelpItem(HelpItem::ChangeLoadout, true);
}

void LoadoutHelper::onWidgetClosed()
{
    HelperMenu::onWidgetClosed();

    // Only requestDesign can raise this flag, so cancelling or taking a preset adds no help item
    // here.
    if (mLoadoutChanged)
        getGame()->addInlineHelpItem(getGame()->levelHasLoadoutZone() ? HelpItem::LoadoutChangedFindZone
                                                                      : HelpItem::LoadoutChangedNoZone);
}

InputCode LoadoutHelper::getActivationKey() const
{
    return getGame()->getSettings()->getInputCodeManager()->getBinding(BindingName::ShowLoadoutMenu);
}

S32 LoadoutHelper::getHelpPage() const
{
    return isPickingModules() ? InstructionsUserInterface::ModulesPage : InstructionsUserInterface::WeaponsPage;
}

bool LoadoutHelper::isPickingModules() const
{
    return mPickedModules.size() < ShipModuleCount;
}

void LoadoutHelper::render()
{
    if (mShowingPresets)
        drawItemMenu("Choose loadout preset:", mPresetItems, getStageItems());
    else if (isPickingModules())
        drawItemMenu(formatString("Pick %d modules:", ShipModuleCount), mModuleMenuItems);
    else
        drawItemMenu(formatString("Pick %d weapons:", ShipWeaponCount), mWeaponMenuItems, mModuleMenuItems);
}

bool LoadoutHelper::processInputCode(InputCode code)
{
    if (HelperMenu::processInputCode(code))
        return true;

    // Items are tried before the activation key, so an item wins if both share a key. A key that
    // finds an item counts as handled even when the pick is then refused.
    if (OverlayMenuItem* option = findOption(mShowingPresets ? mPresetItems : getStageItems(), code)) {
        if (mShowingPresets)
            pickPreset(option->itemIndex);
        else
            pick(*option);
        return true;
    }

    if (code != getActivationKey())
        return false;

    if (mShowingPresets)
        cancel();
    else
        showPresets();
    return true;
}

void LoadoutHelper::pick(OverlayMenuItem& option)
{
    // Read before the push below, which may itself end the module stage.
    const bool isModule = isPickingModules();
    Vector<S32>& picks = isModule ? mPickedModules : mPickedWeapons;
    if (picks.contains(option.itemIndex))
        return;

    picks.push_back(option.itemIndex);
    option.itemColor = PickedColor;
    option.helpColor = PickedColor;
    option.buttonOverrideColor = PickedColor;

    // True just once, for the pick that completes the modules. It starts the scroll to the
    // weapons.
    if (isModule && !isPickingModules())
        resetScrollTimer();

    // Weapons are gathered only after the modules are complete, so both lists are full here, as
    // getDesign needs. The request comes before exitHelper because onWidgetClosed reads the flag
    // that it sets.
    if (mPickedWeapons.size() == ShipWeaponCount) {
        requestDesign();
        exitHelper();
    }
}

LoadoutTracker LoadoutHelper::getDesign() const
{
    // The order of picking becomes the order of the slots: the first weapon picked goes to slot 0.
    // Both lists must be full, since each slot reads the pick at its own index.
    LoadoutTracker design;
    for (S32 slot = 0; slot < ShipModuleCount; slot++)
        design.setModule(slot, static_cast<ShipModule>(mPickedModules[slot]));
    for (S32 slot = 0; slot < ShipWeaponCount; slot++)
        design.setWeapon(slot, static_cast<WeaponType>(mPickedWeapons[slot]));
    return design;
}

void LoadoutHelper::requestDesign()
{
    const LoadoutTracker design = getDesign();
    const Ship* ship = getGame()->getLocalPlayerShip();
    // Without a ship there is nothing to compare with, so the design counts as changed. The flag
    // is set even if there is no connection to send the request over.
    mLoadoutChanged = !ship || !ship->isLoadoutSameAs(design);

    GameConnection* connection = getGame()->getConnectionToServer();
    if (!connection)
        return;

    if (areMessagesVerbose())
        getGame()->showLoadoutChangeMessages(
            design, "Selected loadout: ", "Modifications canceled -- new ship design same as the current");

    // Even an unchanged design is sent, for it replaces any other that is waiting on the server.
    connection->c2sRequestLoadout(design.toU8Vector());
}

void LoadoutHelper::rebuildPresetItems()
{
    mPresetItems.clear();
    for (S32 i = 0; i < GameSettings::LoadoutPresetCount; i++) {
        const LoadoutTracker preset = getGame()->getSettings()->getLoadoutPreset(i);
        auto item = OverlayMenuItem::numbered(i + 1, i, formatString("Preset %d - ", i + 1) + preset.toString(false));
        // An invalid preset is greyed but keeps its line, so key 3 stands for index 2 whatever the
        // other presets hold. pickPreset turns it down and leaves the menu open.
        if (!preset.isValid())
            item.itemColor = Colors::Gray40;
        mPresetItems.push_back(std::move(item));
    }
}

void LoadoutHelper::showPresets()
{
    mShowingPresets = true;
    resetScrollTimer();
    // The width on display is read before setWidth gives the new one, so the frame can change from
    // what the player sees now.
    setStartingWidth(getCurrentDisplayWidth());
    setWidth(calcHelperWidth(mPresetItems));
}

void LoadoutHelper::pickPreset(S32 index)
{
    if (!getGame()->getSettings()->getLoadoutPreset(index).isValid())
        return;

    getGame()->requestLoadoutPreset(index);
    exitHelper();
}

}  // namespace Vorn
