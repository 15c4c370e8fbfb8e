// GameUserInterface: keys, mouse and joystick.

#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/client/hud/connection_stats_overlay.h"
#include "vorn/client/hud/fps_renderer.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/hud/level_info_displayer.h"
#include "vorn/client/hud/voice_recorder.h"
#include "vorn/client/screens/game_menu_screen.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/client/session/level_rating.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/game/items/engineer_deployer.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {
namespace {

using enum BindingName;

// A key's position in each of these lists is the slot or preset index that findBinding returns, so
// the order is part of the meaning: ActivateModule2 stands at 1 and therefore drives slot 1.
// Reordering a list would move its keys to other slots.
constexpr BindingName ModuleKeys[] = {ActivateModule1, ActivateModule2};
constexpr BindingName WeaponKeys[] = {SelWeapon1, SelWeapon2, SelWeapon3};
constexpr BindingName LoadPresetKeys[] = {LoadLoadoutPreset1, LoadLoadoutPreset2, LoadLoadoutPreset3};
constexpr BindingName SavePresetKeys[] = {SaveLoadoutPreset1, SaveLoadoutPreset2, SaveLoadoutPreset3};
// Only membership counts for this list: it serves to notice a player who presses a thrust key
// while the joystick is in force.
constexpr BindingName ThrustKeys[] = {ShipUp, ShipDown, ShipLeft, ShipRight};
/// What a player can use while he sits out.
constexpr BindingName SpectatorKeys[] = {OutOfGameChat, GlobalChat, TeamChat, Command, ShowScoreboard};

// The two parts of the lesson on the keyboard controls.
constexpr U8 LearnedToMove = 0x01;
// Everything in the whole lesson except the bit for moving, so the two parts together always make
// up the whole and never overlap.
constexpr U8 LearnedToFire = HelpItemManager::WholeLesson & ~LearnedToMove;

// How long the warning stays, in milliseconds. It is drawn for as long as mJoystickWarningTimer
// has time left.
constexpr U32 JoystickWarningMs = 3000;
constexpr S32 LongScriptStep = 10;

/// The position in the list of the action that the key means.
std::optional<S32> findBinding(const UserInterface& screen, std::span<const BindingName> bindings, InputCode code)
{
    // The first match wins if one key is bound to several actions in the list.
    for (size_t i = 0; i < bindings.size(); ++i)
        if (screen.checkInputCode(bindings[i], code))
            return S32(i);
    // An empty result is needed to mean "not found", because 0 is a real position. Callers test
    // the optional itself, so a match on the first key still counts as true.
    return std::nullopt;
}

// True when the key itself goes down while the modifier is already held. Pressing the modifier
// last does not trigger the combination, as the pressed code is then the modifier's.
bool isCombination(InputCode pressed, InputCode modifier, InputCode key)
{
    return pressed == key && InputCodeManager::checkModifier(modifier);
}

}  // namespace

// The move

Move GameUserInterface::getCurrentMove()
{
    // The fallback when another screen or the console has the keyboard: held keys and the mouse
    // then add nothing to the move.
    Move move = mControls.getHandsOffMove();
    if (isCurrent() && !Console::get().isVisible()) {
        // A helper that disables movement takes away the thrust alone. The move is still built by
        // mControls below, just with a zero thrust.
        const Point thrust = mHelperManager->isMovementDisabled() ? Point() : getKeyboardThrust();
        if (thrust.x > 0 || thrust.y > 0)
            mHelpItemManager->removeInlineHelpItem(HelpItem::KeyboardControls, true, LearnedToMove);

        // Read anew for each move, so a change in the settings takes effect with the next one.
        const auto controlMode = getSettings()->getIniSettings()->settings.getValue<RelAbs>("ControlMode");
        move = mControls.getMove(thrust, controlMode == RelAbs::Relative);
    }

    // The options menu lets the player try a joystick out before he chooses it.
    if (getGame()->getInputMode() == InputMode::Joystick || getUIManager()->isCurrentUI<OptionsMenuUserInterface>())
        mControls.applyJoystick(move, getGame()->getJoystickAxes());
    return move;
}

// Reads which keys are down at this moment instead of counting presses and releases. This is why
// onKeyDown marks a key as up once a helper has used it.
Point GameUserInterface::getKeyboardThrust() const
{
    // Each axis is the difference of two keys, so opposite keys cancel out: left and right
    // together give 1 - 1 = 0. Right and up give (1, -1), since y grows downwards.
    const auto held = [this](BindingName binding) { return InputCodeManager::getState(getInputCode(binding)) ? 1 : 0; };
    return {held(ShipRight) - held(ShipLeft), held(ShipDown) - held(ShipUp)};
}

// Keeps the position as well as aiming by it, because the reticle is drawn from the stored value
// and aimAtMouse reads it from there.
void GameUserInterface::onMouseMoved()
{
    mMousePos = DisplayManager::getScreenInfo()->getMousePos();
    aimAtMouse();
}

// Aims along the line from the ship to the mouse, so what matters is where the ship stands on the
// canvas.
void GameUserInterface::aimAtMouse()
{
    // In the normal view the ship is taken to be in the middle: on a canvas of 800 by 600 a mouse
    // at (500, 300) gives (100, 0), straight to the right. On the commander's map the ship can be
    // anywhere, so its world position is projected first. Without a ship on the map the aim stays
    // as it was.
    if (!mView.getCamera().isCommanderMapOn())
        mControls.aimAlong(mMousePos - Point(getCanvasWidth(), getCanvasHeight()) / 2);
    else if (const Ship* ship = getGame()->getLocalPlayerShip())
        mControls.aimAlong(mMousePos -
                           mView.worldToScreenPoint(ship->getRenderPos(), getCanvasWidth(), getCanvasHeight()));
}

// Who gets a key

bool GameUserInterface::onKeyDown(InputCode code)
{
    // With a helper open this test is skipped, so typing or picking from a menu does not bring the
    // player back. Otherwise the key that wakes him is used up and does nothing else, except
    // Escape, which goes on to its usual work below.
    if (!mHelperManager->isHelperActive() && wakeUpOn(code) && code != InputCode::Escape)
        return true;

    // This sets the flag without using up the key, which still passes through the handlers below.
    if (checkInputCode(OutOfGameChat, code))
        getGame()->setBusyChatting(true);
    // The order decides who gets a key that several could use: the base class, then the console,
    // then the keys of this screen. The first to accept it ends the search.
    if (UserInterface::onKeyDown(code) || Console::get().onKeyDown(code) || handleScreenKey(code))
        return true;

    // An open helper is asked before the ship, so a number that picks a menu entry does not also
    // select a weapon.
    if (mHelperManager->isHelperActive() && mHelperManager->processInputCode(code)) {
        // Or a key that picks from a menu would also fly the ship.
        InputCodeManager::setState(code, false);
        return true;
    }

    // Text is being typed in either case. Going on would let the letters fire, switch weapons or
    // open menus.
    if (Console::get().isVisible() || mHelperManager->isHelperActive(ChatHelperType))
        return false;

    // Does not use up the key, so the handlers after it see the same press.
    handleHelpDebugKey(code);
    // The engineer must come first: its trigger is an ordinary module key, which handleShipKey
    // would otherwise take as a press of the module.
    return handleEngineerKey(code) || handlePlayKey(code);
}

// Releases are handled without asking whether the console or a helper is open. A key pressed
// before a menu opened is thus still let go when it comes up, and firing, a module or the
// scoreboard does not stay stuck on.
void GameUserInterface::onKeyUp(InputCode code)
{
    if (checkInputCode(Mission, code))
        hideMission();
    else if (const auto slot = findBinding(*this, ModuleKeys, code))
        releaseModuleKey(*slot);
    else if (checkInputCode(Fire, code))
        mControls.setFireKeyDown(false);
    else if (checkInputCode(ShowScoreboard, code))
        setScoreboardKeyDown(false);
    else if (checkInputCode(VoiceChat, code) && mVoiceRecorder->isRecording())
        mVoiceRecorder->requestStop();
}

// The console has the first claim on a character, and what it refuses goes to the helpers.
void GameUserInterface::onTextInput(char character)
{
    if (!Console::get().onKeyDown(character))
        mHelperManager->onTextInput(character);
}

/// Brings back a player who sits out. False when he does not, or when the key is one that he may use meanwhile.
bool GameUserInterface::wakeUpOn(InputCode code)
{
    // A level-up message is ended by any key, even one of the spectator keys. A delayed spawn
    // alone is not ended by those: with no message up, ShowScoreboard gives false here and goes on
    // to open the scoreboard.
    const bool wakes = hasLevelUpMessage() || (getGame()->isSpawnDelayed() && !findBinding(*this, SpectatorKeys, code));
    if (wakes) {
        // Both states are reset whichever of them held, so one key press is enough when the two
        // coincide.
        getGame()->getLocalClientInfo()->setShowLevelUpMessage(-1);
        getGame()->undelaySpawn();
    }
    return wakes;
}

/// The keys that work whatever is open.
bool GameUserInterface::handleScreenKey(InputCode code)
{
    if (checkInputCode(Help, code)) {
        showHelp();
    } else if (isCombination(code, InputCode::Ctrl, InputCode::Slash) && !mHelperManager->isHelperActive()) {
        // The combination counts as handled even if the console cannot be opened, so it does not
        // fall through to the game keys.
        if (Console::get().isOk())
            Console::get().toggleVisibility();
    } else if (checkInputCode(Mission, code)) {
        showMission();
    } else if (isCombination(code, InputCode::Ctrl, InputCode::M)) {
        mMessages.cycleMessageMode();
    } else {
        // Tells onKeyDown to go on to the helpers and the ship.
        return false;
    }
    return true;
}

void GameUserInterface::handleHelpDebugKey(InputCode code)
{
    if (isCombination(code, InputCode::Shift, InputCode::H))
        mHelpItemManager->debugShortenTimers();
    else if (isCombination(code, InputCode::Ctrl, InputCode::H))
        mHelpItemManager->debugAdvanceHelpItem();
}

// Turns the module key into the opening of the engineer's menu when that slot holds the engineer
// module. Any other case returns false, and the key goes on as a normal module press.
bool GameUserInterface::handleEngineerKey(InputCode code)
{
    const Ship* ship = getGame()->getLocalPlayerShip();
    const auto slot = findBinding(*this, ModuleKeys, code);
    // The tests for the ship and the slot stand before getModule, which needs both of them.
    if (mHelperManager->isHelperActive() || !ship || !slot || ship->getModule(U32(*slot)) != ModuleEngineer)
        return false;

    if (const std::string objection = EngineerDeployer::checkResourcesAndEnergy(ship); !objection.empty())
        getGame()->displayErrorMessage("%s", objection.c_str());
    else
        activateHelper(EngineerHelperType);
    // The key is used up even when the objection was shown, so a refused attempt does not press
    // the module after all.
    return true;
}

bool GameUserInterface::handlePlayKey(InputCode code)
{
    // The presets come before the weapons, whose keys they share but for a modifier.
    if (handleScriptStepKey(code) || handlePresetKey(code) || handleShipKey(code) || handleDisplayKey(code))
        return true;
    // The keys above work beside an open helper, while those that open helpers or drop an item
    // need its consent.
    if (!mHelperManager->allowsGameKeys())
        return false;

    handleHelperKey(code);
    // From here on the key counts as handled even if handleHelperKey had no use for it.
    return true;
}

// Adds steps to the script event manager: Alt and the closing bracket add 1, Ctrl and the bracket
// add LongScriptStep, which is 10.
bool GameUserInterface::handleScriptStepKey(InputCode code)
{
    if (isCombination(code, InputCode::Alt, InputCode::CloseBracket))
        EventManager::get()->addSteps(1);
    else if (isCombination(code, InputCode::Ctrl, InputCode::CloseBracket))
        EventManager::get()->addSteps(LongScriptStep);
    else
        return false;
    return true;
}

bool GameUserInterface::handlePresetKey(InputCode code)
{
    if (const auto toLoad = findBinding(*this, LoadPresetKeys, code))
        loadPreset(*toLoad);
    else if (const auto toSave = findBinding(*this, SavePresetKeys, code))
        savePreset(*toSave);
    else
        return false;
    return true;
}

bool GameUserInterface::handleShipKey(InputCode code)
{
    // May be null. A weapon key is then still used up, but nothing is sent to the server.
    GameType* gameType = getGame()->getGameType();

    if (const auto moduleSlot = findBinding(*this, ModuleKeys, code)) {
        pressModuleKey(*moduleSlot);
    } else if (checkInputCode(Fire, code)) {
        // Stays set until onKeyUp clears it, so holding the key keeps firing requested.
        mControls.setFireKeyDown(true);
        mHelpItemManager->removeInlineHelpItem(HelpItem::KeyboardControls, true, LearnedToFire);
    } else if (const auto weaponSlot = findBinding(*this, WeaponKeys, code)) {
        if (gameType)
            gameType->c2sSelectWeapon(U32(*weaponSlot));
        markLearned(HelpItem::ChangeWeapons);
    } else if (checkInputCode(SelNextWeapon, code) || checkInputCode(SelNextWeapon2, code)) {
        if (gameType)
            gameType->c2sChooseNextWeapon();
    } else if (checkInputCode(SelPrevWeapon, code)) {
        if (gameType)
            gameType->c2sChoosePrevWeapon();
    } else {
        return false;
    }
    return true;
}

bool GameUserInterface::handleDisplayKey(InputCode code)
{
    // The case with Ctrl must be tested first. The plain test matches the same key with or without
    // it, and would leave the connection statistics out of reach.
    if (checkInputCode(FPS, code) && InputCodeManager::checkModifier(InputCode::Ctrl))
        mConnectionStats->toggleVisibility();
    else if (checkInputCode(FPS, code))
        mFpsRenderer->toggleVisibility();
    else if (checkInputCode(ToggleRating, code))
        rateLevel();
    else if (code == InputCode::Escape || code == InputCode::ButtonBack)
        onEscape();
    else if (checkInputCode(ShowCmdrMap, code))
        toggleCommanderMap();
    else if (checkInputCode(ShowScoreboard, code))
        setScoreboardKeyDown(true);
    else if (checkInputCode(VoiceChat, code))
        mVoiceRecorder->start();
    else
        return false;
    return true;
}

/// Only the chat line opens on top of another helper.
void GameUserInterface::handleHelperKey(InputCode code)
{
    if (checkInputCode(TeamChat, code))
        mHelperManager->activateChatHelper(ChatType::TeamChat);
    else if (checkInputCode(GlobalChat, code))
        mHelperManager->activateChatHelper(ChatType::GlobalChat);
    else if (checkInputCode(Command, code))
        mHelperManager->activateChatHelper(ChatType::CmdChat);

    // One helper at a time from here on: with a helper open, whether it was there before or is the
    // chat line just opened, the remaining keys do nothing.
    if (mHelperManager->isHelperActive())
        return;

    if (checkInputCode(QuickChat, code))
        activateHelper(QuickChatHelperType);
    else if (checkInputCode(ShowLoadoutMenu, code))
        activateHelper(LoadoutHelperType);
    else if (checkInputCode(DropItem, code))
        dropItem();
    else if (getGame()->getInputMode() == InputMode::Joystick && findBinding(*this, ThrustKeys, code))
        mJoystickWarningTimer.resetTo(JoystickWarningMs);
}

// What the keys do

void GameUserInterface::showHelp()
{
    playBoop();
    getGame()->setBusyChatting(true);
    markLearned(HelpItem::MoreHelp);

    // Inside a helper the help is left to the helper manager, and outside it the instructions
    // screen takes over.
    if (mHelperManager->isHelperActive())
        mHelperManager->activateHelp(getUIManager());
    else
        getUIManager()->activate<InstructionsUserInterface>();
}

void GameUserInterface::showMission()
{
    // A held key may report itself again and again. Setting the flag and reading its old value in
    // one step lets the first press through and ignores the repeats.
    if (std::exchange(mMissionKeyDown, true))
        return;

    openLevelInfo();
    // Done after opening, so that the display timer does not end the panel while the key is held.
    // hideMission takes it down on release.
    mLevelInfoDisplayer->clearDisplayTimer();
    markLearned(HelpItem::GameModes);
}

void GameUserInterface::hideMission()
{
    // A release without a press that this screen saw changes nothing, so level information that
    // was opened in another way is not closed by it.
    if (std::exchange(mMissionKeyDown, false))
        mLevelInfoDisplayer->onDeactivated();
}

// Each press does the first thing that applies. If another player's shutdown notice is showing,
// one press dismisses it and the next opens the game menu.
void GameUserInterface::onEscape()
{
    ClientGame* game = getGame();

    // The player's own shutdown can be called off only through the connection, so without one the
    // key falls back to dismissing the notice.
    if (mShutdownNotice.isMineToCancel() && game->isConnectedToServer()) {
        game->getConnectionToServer()->c2sRequestCancelShutdown();
        mShutdownNotice.cancel();
        return;
    }
    if (mShutdownNotice.isShowing()) {
        mShutdownNotice.dismiss();
        return;
    }

    playBoop();
    if (game->isConnectedToServer()) {
        game->setBusyChatting(true);
        getUIManager()->activate<GameMenuUserInterface>();
        return;
    }

    // An attempt that is under way leaves this screen as it ends; the wait for the master's answer does not.
    game->closeConnectionToGameServer();
    if (isCurrent())
        game->returnToMenus();
}

// The index counts from 0 and the message from 1: index 0 is reported as preset 1.
void GameUserInterface::loadPreset(S32 index)
{
    if (getSettings()->getLoadoutPreset(index).isValid())
        getGame()->requestLoadoutPreset(index);
    else
        getGame()->displayErrorMessage("Preset %d is undefined -- to define it, try Ctrl+%d", index + 1, index + 1);
}

void GameUserInterface::savePreset(S32 index)
{
    // The loadout is the one that the indicator tracks, not read from the ship. An invalid one is
    // dropped without a message, and the stored preset keeps its value.
    const LoadoutTracker& loadout = mLoadoutIndicator->getLoadout();
    if (!loadout.isValid())
        return;

    getSettings()->setLoadoutPreset(loadout, index);
    getGame()->displaySuccessMessage("Current loadout saved as preset %d", index + 1);
}

void GameUserInterface::pressModuleKey(S32 slot)
{
    const Ship* ship = getGame()->getLocalPlayerShip();
    // Without a ship the controls are not told of the press at all. If they do not accept it, the
    // indicator and the lessons stay unchanged too.
    if (!ship || !mControls.pressModuleKey(slot))
        return;

    const ShipModule module = ship->getModule(U32(slot));
    mLoadoutIndicator->setModulePrimary(module, true);

    markLearned(HelpItem::ModuleControls);
    if (module == ModuleCloak)
        markLearned(HelpItem::TryCloak);
    else if (module == ModuleTurbo)
        markLearned(HelpItem::TryTurbo);
}

// Works without a ship, since the ship may be gone by the time the key comes up. For the same
// reason the module is looked up in the indicator's loadout and not in the ship.
void GameUserInterface::releaseModuleKey(S32 slot)
{
    mControls.releaseModuleKey(slot);
    mLoadoutIndicator->setModulePrimary(mLoadoutIndicator->getLoadout().getModule(U32(slot)), false);
}

void GameUserInterface::toggleCommanderMap()
{
    GameCamera& camera = mView.getCamera();
    // Must come first: the sound and the request to the server both go by the state after the
    // switch.
    camera.toggleCommanderMap();

    getGame()->playSoundEffect(camera.isCommanderMapOn() ? SFXUICommUp : SFXUICommDown);
    getGame()->requestCommanderMap(camera.isCommanderMapOn());
    markLearned(HelpItem::CommandersMap);
}

void GameUserInterface::setScoreboardKeyDown(bool down)
{
    // The server hears of changes alone. Holding the key sends one request to start the updates,
    // its repeats return here, and the release sends one to stop them.
    if (std::exchange(mScoreboardKeyDown, down) == down)
        return;

    if (GameType* gameType = getGame()->getGameType())
        gameType->c2sRequestScoreboardUpdates(down);
    markLearned(HelpItem::ViewScoreboard);
}

void GameUserInterface::rateLevel()
{
    if (!getGame()->canRateLevel())
        return;

    // The call that changes the rating also returns the new one, so it must run just once for each
    // key press.
    getGame()->displaySuccessMessage("Your rating: %s", ratingToString(getGame()->toggleLevelRating()).c_str());
    markLearned(HelpItem::RateThisLevel);
}

void GameUserInterface::dropItem()
{
    const Ship* ship = getGame()->getLocalPlayerShip();
    GameType* gameType = getGame()->getGameType();
    if (!ship || !gameType)
        return;

    // Checked here so that the player gets an answer at once and no request is sent for nothing.
    if (gameType->isCarryingItems(ship))
        gameType->c2sDropItem();
    else
        getGame()->displayErrorMessage("You don't have any items to drop!");
}

}  // namespace Vorn
