#pragma once

#include "vorn/client/hud/game_view.h"
#include "vorn/client/hud/hud_plan.h"
#include "vorn/client/hud/level_load_list.h"
#include "vorn/client/hud/message_area.h"
#include "vorn/client/hud/ship_controls.h"
#include "vorn/client/hud/shutdown_notice.h"
#include "vorn/client/screens/user_interface.h"
#include "vorn/game/rules/help_item.h"

#include <memory>

namespace Vorn {

namespace UI {
class FpsRenderer;
class LevelInfoDisplayer;
class LoadoutIndicator;
}  // namespace UI

class ConnectionStatsOverlay;
class HelperManager;
class HelpItemManager;
class VoiceRecorder;
enum class HelperType;

/// The screen that a player sees while playing: the view of the world, and every display and slide-out menu on top
/// of it. It turns the keys, the mouse and the joystick into the ship's moves.
///
/// It goes on running under the menus that are opened from it. Any of the connection, the level's rules and the
/// player's ship may be missing at any time.
class GameUserInterface : public UserInterface
{
public:
    explicit GameUserInterface(ClientGame* game);
    ~GameUserInterface() override;

    // Its parts

    GameView& getView() { return mView; }
    MessageArea& getMessageArea() { return mMessages; }
    LevelLoadList& getLevelLoadList() { return mLevelLoadList; }
    /// Of the frame drawn last.
    const HudPlan& getHudPlan() const { return mPlan; }
    ShutdownNotice& getShutdownNotice() { return mShutdownNotice; }
    HelperManager& getHelperManager() { return *mHelperManager; }
    HelpItemManager& getHelpItemManager() { return *mHelpItemManager; }
    UI::LoadoutIndicator& getLoadoutIndicator() { return *mLoadoutIndicator; }

    // The course of a game (game_screen.cpp)

    void onActivate() override;
    void onReactivate() override;
    /// The effects stand still during a playback, which has a clock of its own for `idleEffects`.
    void idle(U32 timeDelta) override;
    void idleEffects(U32 timeDelta);
    MusicLocation getMusicLocation() const override { return MusicLocationGame; }
    bool idlesInBackground() const override { return true; }

    /// A new level is on its way.
    void resetGameView();
    /// From the one to the other the level's objects are arriving, and a progress bar stands in for the world.
    void beginLevelSync(bool engineerEnabled);
    void endLevelSync();
    void onGameTypeChanged();

    /// Opens a slide-out menu, with a sound.
    void activateHelper(HelperType type, bool insertBelowTop = false);
    /// Tells the player for that long which input mode is in force.
    void setInputModeNoticeTime(U32 ms) { mInputModeNoticeTimer.resetTo(ms); }

    // Input (game_screen_input.cpp)

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;
    void onMouseDragged() override { onMouseMoved(); }

    Move getCurrentMove();
    void toggleCommanderMap();
    bool isScoreboardKeyDown() const { return mScoreboardKeyDown; }

    // Drawing (game_screen_render.cpp)

    void render() override;
    void renderMasterStatus() override { renderMasterStatusInPlay(mPlan.getCovered()); }
    /// The scoreboard, the clock and the notices that every game mode has. The mode draws its own around them.
    void renderBasicInterfaceOverlay();
    bool isScoreboardVisible() const;
    /// The size of the block of clock and scores in the lower right corner.
    Point getClockBoxSize() const;
    /// How bright the help messages may be: they make way for menus and panels.
    F32 getBackgroundDimFactor() const;

private:
    bool isCurrent() const;
    bool isPlayingBack() const;
    bool isLevelInfoShowing() const;
    bool hasLevelUpMessage() const;
    bool mayShowHelpItems() const;
    void idleCamera(U32 timeDelta);
    void openLevelInfo();
    void queueGameStartHelpItems();
    /// The player has done what the item would teach.
    void markLearned(HelpItem item);

    Point getKeyboardThrust() const;
    void aimAtMouse();

    bool wakeUpOn(InputCode code);
    bool handleScreenKey(InputCode code);
    bool handleEngineerKey(InputCode code);
    void handleHelpDebugKey(InputCode code);
    bool handlePlayKey(InputCode code);
    bool handleScriptStepKey(InputCode code);
    bool handlePresetKey(InputCode code);
    bool handleShipKey(InputCode code);
    bool handleDisplayKey(InputCode code);
    void handleHelperKey(InputCode code);

    void showHelp();
    void showMission();
    void hideMission();
    void onEscape();
    void loadPreset(S32 index);
    void savePreset(S32 index);
    void pressModuleKey(S32 slot);
    void releaseModuleKey(S32 slot);
    void setScoreboardKeyDown(bool down);
    void rateLevel();
    void dropItem();

    /// Which panels this frame draws: below another screen the world alone, in front those that do not overlap.
    void planHud();
    void renderWorld();
    void renderPlayerNotices() const;
    void renderSyncProgress() const;
    void renderLevelInfo();
    S32 getScoreboardLowestY() const;

    GameView mView;
    ShipControls mControls;
    MessageArea mMessages;
    LevelLoadList mLevelLoadList;
    ShutdownNotice mShutdownNotice;

    std::unique_ptr<HelperManager> mHelperManager;
    std::unique_ptr<HelpItemManager> mHelpItemManager;
    std::unique_ptr<UI::LoadoutIndicator> mLoadoutIndicator;
    std::unique_ptr<UI::LevelInfoDisplayer> mLevelInfoDisplayer;
    std::unique_ptr<UI::FpsRenderer> mFpsRenderer;
    std::unique_ptr<ConnectionStatsOverlay> mConnectionStats;
    std::unique_ptr<VoiceRecorder> mVoiceRecorder;
    HudPlan mPlan{{}};  ///< Of the frame being drawn.

    Point mMousePos;  ///< As this screen last saw it; the reticle stays put while a menu has the pointer.
    bool mWaitingForSync = false;
    bool mMissionKeyDown = false;
    bool mScoreboardKeyDown = false;
    Timer mProgressFadeTimer;
    Timer mJoystickWarningTimer;
    Timer mInputModeNoticeTimer;
};

}  // namespace Vorn
