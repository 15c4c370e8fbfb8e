// GameUserInterface: its life from one game to the next, and the passing of time.

#include "vorn/client/hud/game_screen.h"

#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/client/hud/connection_stats_overlay.h"
#include "vorn/client/hud/fps_renderer.h"
#include "vorn/client/hud/level_info_displayer.h"
#include "vorn/client/hud/voice_recorder.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/terrain/barrier.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

// Starts to run in endLevelSync(), once the level has arrived.
constexpr U32 ProgressFadeMs = 1000;

/// What a newcomer is taught after the welcome and the basic controls, in this order.
constexpr HelpItem TutorialItems[] = {
    HelpItem::ModulesAndWeapons, HelpItem::ModuleControls, HelpItem::ChangeWeapons,    HelpItem::CommandersMap,
    HelpItem::ChangeLoadout,     HelpItem::GameModes,      HelpItem::GameTypeAndTimer, HelpItem::EnergyGauge,
    HelpItem::ViewScoreboard,    HelpItem::TryCloak,       HelpItem::TryTurbo,         HelpItem::MoreHelp,
};

}  // namespace

GameUserInterface::GameUserInterface(ClientGame* game)
    : UserInterface(game), mView(game), mMessages(game->getSettings()),
      mHelperManager(std::make_unique<HelperManager>(game)),
      mHelpItemManager(std::make_unique<HelpItemManager>(game->getSettings())),
      mLoadoutIndicator(std::make_unique<UI::LoadoutIndicator>()),
      mLevelInfoDisplayer(std::make_unique<UI::LevelInfoDisplayer>(game)),
      mFpsRenderer(std::make_unique<UI::FpsRenderer>(game)),
      mConnectionStats(std::make_unique<ConnectionStatsOverlay>()),
      mVoiceRecorder(std::make_unique<VoiceRecorder>(game))
{}

// Defined here because std::unique_ptr needs the complete types of the helpers and widgets to
// delete them, and this is where they are included.
GameUserInterface::~GameUserInterface() = default;

// Clears what belongs to the previous game, whereas onReactivate() keeps the running game's state
// and only tidies up the input.
void GameUserInterface::onActivate()
{
    mWaitingForSync = true;
    mMissionKeyDown = false;
    // A key still marked as held from the last game would keep the scoreboard or the level info in
    // view.
    mScoreboardKeyDown = false;
    mControls = {};

    // Drops the ship but not the level's extents; those are cleared in resetGameView() and set in
    // endLevelSync().
    mView.getCamera().forgetShip();
    mView.getCamera().resetCommanderMap();
    Barrier::clearRenderItems();

    mMessages.clear();
    mShutdownNotice.dismiss();
    mConnectionStats->reset();
    mLoadoutIndicator->reset();
    mHelperManager->reset();
    *mLevelInfoDisplayer = UI::LevelInfoDisplayer(getGame());

    Cursor::disableCursor();
    onMouseMoved();
    // Comes last, so that the game finds the screen already reset.
    getGame()->onGameUIActivated();
}

void GameUserInterface::onReactivate()
{
    // The chat helper may still be open on return, and then the player is still busy.
    if (!mHelperManager->isHelperActive(ChatHelperType))
        getGame()->setBusyChatting(false);

    // A module key may have been let go while another screen received the input, so none may count
    // as held.
    mControls.releaseModuleKeys();
    Cursor::disableCursor();
    onMouseMoved();
}

void GameUserInterface::idle(U32 timeDelta)
{
    for (Timer* timer : {&mInputModeNoticeTimer, &mJoystickWarningTimer, &mProgressFadeTimer})
        timer->update(timeDelta);

    mControls.idle(timeDelta);
    // The layout goes along with the time, since a chat line's expiry depends on whether a panel
    // covers it.
    mMessages.idle(timeDelta, mPlan.getTopDrop(), mPlan.getCovered());
    mShutdownNotice.idle(timeDelta);
    mLevelLoadList.idle(timeDelta);
    mLevelInfoDisplayer->idle(timeDelta);
    mFpsRenderer->idle(timeDelta);
    mConnectionStats->idle(timeDelta, getGame()->getConnectionToServer());
    mHelperManager->idle(timeDelta);
    mVoiceRecorder->idle(timeDelta);
    mLoadoutIndicator->idle(timeDelta);

    // During playback the effects don't advance with the screen's own clock.
    if (!isPlayingBack())
        idleEffects(timeDelta);
    // Help items get no time while something else has the player's attention, so they wait instead
    // of passing unseen.
    if (mayShowHelpItems())
        mHelpItemManager->idle(timeDelta, getGame());

    idleCamera(timeDelta);
}

void GameUserInterface::idleEffects(U32 timeDelta)
{
    mView.getFxManager().idle(timeDelta);
}

void GameUserInterface::idleCamera(U32 timeDelta)
{
    GameCamera& camera = mView.getCamera();
    // Read before the camera moves on, so that the frame in which the zoom ends still corrects the
    // aim.
    const bool wasZooming = camera.isZooming();

    // The camera gets the ship's current position first, and then advances its zoom and extents.
    mView.followShip();
    camera.idle(timeDelta, getGame()->getWorldExtents());

    // A zoom moves the ship under the pointer.
    if (wasZooming && getGame()->getInputMode() == InputMode::Keyboard)
        aimAtMouse();
}

// Goes further than onActivate(): the camera forgets the level's extents as well, and the lessons
// are queued anew.
void GameUserInterface::resetGameView()
{
    mView.getCamera().forgetLevel();
    Barrier::clearRenderItems();

    queueGameStartHelpItems();
    mHelpItemManager->onGameStarting();
}

void GameUserInterface::queueGameStartHelpItems()
{
    HelpItemManager& help = *mHelpItemManager;
    const bool usesJoystick = getGame()->getInputMode() == InputMode::Joystick;

    // Emptied first, so that a second game start doesn't add the same lessons twice. The order of
    // the calls below is the order of teaching.
    help.reset();
    help.addInlineHelpItem(HelpItem::Welcome);
    help.addInlineHelpItem(usesJoystick ? HelpItem::JoystickControls : HelpItem::KeyboardControls);
    for (const HelpItem item : TutorialItems)
        help.addInlineHelpItem(item);
    // The hint about adding bots is left out when the game already has some.
    if (getGame()->getRobotCount() == 0)
        help.addInlineHelpItem(HelpItem::AddBots);
}

// Opens the wait that endLevelSync() closes. The engineer setting is passed on here because it may
// differ from level to level.
void GameUserInterface::beginLevelSync(bool engineerEnabled)
{
    mWaitingForSync = true;
    mHelperManager->setEngineerEnabled(engineerEnabled);

    mLevelInfoDisplayer->updateWidth();
    // With the key held down the level info is already in view, so it is neither opened again nor
    // given a display time.
    if (!mMissionKeyDown) {
        openLevelInfo();
        mLevelInfoDisplayer->resetDisplayTimer();
    }
}

void GameUserInterface::endLevelSync()
{
    mWaitingForSync = false;
    mProgressFadeTimer.resetTo(ProgressFadeMs);
    // Sets the map to the level's size in one go. Left to idle(), extents that are too large would
    // shrink only slowly, and only while the map shows.
    mView.getCamera().setViewExtents(getGame()->getWorldExtents());
}

void GameUserInterface::onGameTypeChanged()
{
    // There may be no game type at this point, and then there is nothing to measure.
    if (getGame()->getGameType())
        mLevelInfoDisplayer->updateWidth();
}

void GameUserInterface::openLevelInfo()
{
    // A running display timer means that the info is already open, so its entrance isn't started a
    // second time.
    if (!mLevelInfoDisplayer->isDisplayTimerActive())
        mLevelInfoDisplayer->onActivated();
}

void GameUserInterface::activateHelper(HelperType type, bool insertBelowTop)
{
    mHelperManager->openHelper(type, insertBelowTop);
    playBoop();
}

void GameUserInterface::markLearned(HelpItem item)
{
    mHelpItemManager->removeInlineHelpItem(item, true);
}

// Asks for this screen to be the current one, with no level-up message, delayed spawn, level info,
// scoreboard or open helper in the way. idle() uses it to decide whether help items get their
// time.
bool GameUserInterface::mayShowHelpItems() const
{
    return isCurrent() && !hasLevelUpMessage() && !getGame()->isSpawnDelayed() && !isLevelInfoShowing() &&
           !isScoreboardVisible() && !mHelperManager->isHelperActive();
}

bool GameUserInterface::isCurrent() const
{
    return getUIManager()->getCurrentUI() == this;
}

bool GameUserInterface::isPlayingBack() const
{
    // There may be no connection, which counts as not playing back.
    const GameConnection* connection = getGame()->getConnectionToServer();
    return connection && connection->isPlayback();
}

bool GameUserInterface::isLevelInfoShowing() const
{
    return mMissionKeyDown || mLevelInfoDisplayer->isAnimating();
}

bool GameUserInterface::hasLevelUpMessage() const
{
    // The value -1 stands for no message.
    return getGame()->getLocalClientInfo()->getShowLevelUpMessage() != -1;
}

}  // namespace Vorn
