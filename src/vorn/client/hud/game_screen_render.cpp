// GameUserInterface: the order in which a frame is drawn.

#include "vorn/client/helpers/chat_helper.h"
#include "vorn/client/helpers/help_item_manager.h"
#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/client/hud/connection_stats_overlay.h"
#include "vorn/client/hud/fps_renderer.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/hud/hud_art.h"
#include "vorn/client/hud/level_info_displayer.h"
#include "vorn/client/hud/scoreboard.h"
#include "vorn/client/hud/time_left_renderer.h"
#include "vorn/client/hud/voice_recorder.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/client/session/client_game.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/scripting/event_manager.h"
#include "vorn/game/ship/ship.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {
namespace {

/// Below the middle of the canvas, clear of the ship.
constexpr S32 HelpMessageOffset = 40;
// The lowest brightness that an open helper can press the help messages down to. The level
// information and the scoreboard key may go lower.
constexpr F32 DimmestUnderHelper = 0.2f;
constexpr S32 LostContactOffset = -30;
/// The margin below the clock, which its size leaves out.
constexpr S32 ClockClearance = 7;

}  // namespace

// Draws from back to front, so the order of the calls decides what covers what. The console comes
// last and lies on top of everything.
void GameUserInterface::render()
{
    ClientGame* game = getGame();
    const GameConnection* connection = game->getConnectionToServer();
    // Without a full connection the notice is all that is drawn. The connection may be null or
    // still on its way here, whereas the code below uses it without a test.
    if (!game->isConnectedToServer()) {
        renderConnectingNotice(connection ? GameConnection::getConnectionStateString(connection->getConnectionState())
                                          : nullptr);
        return;
    }

    // Must run before any drawing, since the panels below take their positions and their
    // permission to show from mPlan.
    planHud();
    renderWorld();
    // Below another screen the frame ends here, with the world drawn and no panels over it.
    if (!mPlan.showsHud())
        return;

    if (const Ship* ship = game->getLocalPlayerShip(); ship && !mWaitingForSync)
        renderEnergyBar(ship->getEnergy());
    renderPlayerNotices();

    // Below the level's title while it shows, so that neither hides the other.
    const S32 drop = mPlan.getTopDrop();
    // These panels share one drop, so they move down together when the level's title takes the top
    // of the canvas.
    mMessages.render(drop, mPlan.getCovered());
    mLoadoutIndicator->render(game, drop, mPlan.getCovered());
    renderSyncProgress();
    mVoiceRecorder->render();
    mFpsRenderer->render(getCanvasWidth(), drop, mPlan.getCovered());
    mConnectionStats->render(connection, drop, mPlan.getCovered());
    if (mPlan.showsHelpers())
        mHelperManager->render();

    if (const GameType* gameType = game->getGameType())
        gameType->renderInterfaceOverlay(getCanvasWidth(), getCanvasHeight());
    // Drawn after the game mode's overlay and so in front of it.
    renderLevelInfo();

    if (connection->isContactLost())
        renderMessageBox("SERVER CONNECTION PROBLEMS", "",
                         "We have lost contact with the server; You can't play until the connection has been "
                         "re-established.\n\nTrying to reconnect... [[SPINNER]]",
                         LostContactOffset);
    mShutdownNotice.render(*this);
    renderConsole();
}

void GameUserInterface::planHud()
{
    const ClientGame& game = *getGame();
    const GameType* gameType = game.getGameType();
    const UserInterface* current = getUIManager()->getCurrentUI();
    // The plan is rebuilt from scratch for each frame, so nothing carries over from the last one.
    // This screen counts as being behind another when it is not the current one, unless the
    // current screen uses it as its view. With no current screen at all it counts as behind.
    mPlan = HudPlan({
        .behindAnotherScreen = current != this && !(current && current->showsGameScreenAsItsView()),
        .scoreboardKeyDown = mScoreboardKeyDown,
        .gameOver = gameType && gameType->isGameOver(),
        .menuOpen = mHelperManager->isMenuOpen(),
        .chatLine = mHelperManager->isChatLineOpen() ? ChatHelper::getBand() : CanvasBand(),
        .levelInfoShowing = gameType && isLevelInfoShowing(),
        .levelInfoBottom = mLevelInfoDisplayer->getTopPanelBottom(),
        .commanderMapShown = mView.getCamera().isCommanderMapShown(),
        .keyNoticeWaiting = hasLevelUpMessage() || game.isSpawnDelayed(),
    });
    // A second step, because the frame's limit depends on the clock's size, and getClockBoxSize
    // asks the new mPlan whether the scoreboard shows. Measured earlier, it would go by the plan
    // of the frame before.
    if (gameType && mPlan.mayShowScoreboard())
        mPlan.setScoreboardFrame(getScoreboardFrame(game, getScoreboardLowestY()));
}

void GameUserInterface::renderWorld()
{
    // While the level's objects are still arriving the world stays blank, and renderSyncProgress
    // draws the bar in its place.
    if (!mWaitingForSync)
        mView.render(*mHelperManager, *mHelpItemManager, getBackgroundDimFactor());
}

/// What is in the middle of the canvas, where the player looks. The scoreboard stands there too.
void GameUserInterface::renderPlayerNotices() const
{
    const ClientGame* game = getGame();
    const bool showsNotices = mPlan.showsCentralNotices();

    // At most one of the two shows, and the level-up message wins if both are waiting.
    if (showsNotices && hasLevelUpMessage())
        renderLevelUpNotice(game->getLocalClientInfo()->getShowLevelUpMessage());
    else if (showsNotices && game->isSpawnDelayed())
        renderRespawnNotice(game->getReturnToGameTime());

    // The tutorial is for playing, and does not advance during a playback.
    if (showsNotices && !isPlayingBack())
        mHelpItemManager->renderMessages(game, F32(getCanvasHeight() / 2 + HelpMessageOffset),
                                         getBackgroundDimFactor());

    // The reticle does not depend on the plan's central notices: it shows whenever the player can
    // aim with the mouse on this screen.
    if (game->getInputMode() == InputMode::Keyboard && isCurrent() && !isPlayingBack())
        renderReticle(mMousePos);
    if (showsNotices && mJoystickWarningTimer.getCurrent() > 0)
        renderJoystickWarning(mJoystickWarningTimer.getCurrent());
}

void GameUserInterface::renderSyncProgress() const
{
    const GameType* gameType = getGame()->getGameType();
    // Also keeps the division below from having a zero divisor. With 30 of 120 objects added, the
    // bar stands at 0.25; once the wait is over, it stays full and fades with its timer.
    if (!gameType || gameType->getObjectsExpected() <= 0)
        return;

    if (mWaitingForSync)
        renderSyncProgressBar(F32(getGame()->getObjectsAdded()) / F32(gameType->getObjectsExpected()), 1);
    else if (mProgressFadeTimer.getCurrent() > 0)
        renderSyncProgressBar(1, mProgressFadeTimer.getFraction());
}

// Ends the input mode notice for good instead of holding it back: the timer is cleared, so it does
// not come back when the level information closes.
void GameUserInterface::renderLevelInfo()
{
    if (!mPlan.showsLevelInfo())
        return;

    mLevelInfoDisplayer->render();
    // The two would overlap.
    mInputModeNoticeTimer.clear();
}

void GameUserInterface::renderBasicInterfaceOverlay()
{
    const ClientGame& game = *getGame();

    // A progress of 0 means that there is no bar to draw.
    if (GameConnection* connection = game.getConnectionToServer(); connection && connection->getFileProgress() != 0)
        renderFileTransferBar(connection->getFileProgress());
    if (mInputModeNoticeTimer.getCurrent() > 0 && mPlan.showsCentralNotices())
        renderInputModeNotice(mInputModeNoticeTimer.getCurrent(),
                              game.getInputMode() == InputMode::Joystick ? "Joystick" : "Keyboard");

    if (game.getGameType()) {
        if (mPlan.showsScoreboard())
            renderScoreboard(game, getScoreboardLowestY());
        // The last argument makes it draw. getClockBoxSize passes false there to get the size
        // alone.
        TimeLeftRenderer(game).render(mPlan.showsScoreboard(), true);
    }

    renderTalkingPlayers(game);
    if (EventManager::get()->isPaused())
        renderScriptsPausedNotice();
}

bool GameUserInterface::isScoreboardVisible() const
{
    // Tells whether the scoreboard is wanted, by key or because the game is over. Whether this
    // frame really draws it is for mPlan.showsScoreboard() to say.
    const GameType* gameType = getGame()->getGameType();
    return mScoreboardKeyDown || (gameType && gameType->isGameOver());
}

Point GameUserInterface::getClockBoxSize() const
{
    // Passes the same scoreboard state as the call that draws, so the measured box matches the
    // drawn one. Without a game type there is no clock and the size is zero.
    return getGame()->getGameType() ? TimeLeftRenderer(*getGame()).render(mPlan.showsScoreboard(), false) : Point();
}

/// The scoreboard stays above the clock.
S32 GameUserInterface::getScoreboardLowestY() const
{
    // With a canvas 600 high and a clock box of 50, the scoreboard may reach down to 600 - 50 - 7
    // = 543.
    return getCanvasHeight() - S32(getClockBoxSize().y) - ClockClearance;
}

F32 GameUserInterface::getBackgroundDimFactor() const
{
    if (mScoreboardKeyDown)
        return 0;
    // The darker of the two influences wins. A helper fraction of 0 is raised to 0.2, so with
    // level information at 1 the result is 0.2. With level information at 0.1 the result is 0.1,
    // as the floor holds for helpers alone.
    return std::min(std::max(mHelperManager->getFraction(), DimmestUnderHelper), mLevelInfoDisplayer->getFraction());
}

}  // namespace Vorn
