/*
 * Shows a recording through the ordinary game screen, with speed buttons and a time bar drawn over
 * it. `idle` turns real time into recorded time with `mClock` and moves the effects and the
 * playback on by the same amount. A key press is offered first to these controls, then to the
 * spectator bindings, and otherwise goes to the game screen. The playback is looked up at each
 * use, because the connection can end while this screen is open.
 */
#include "vorn/client/playback/playback_game_screen.h"

#include "vorn/client/helpers/helper_manager.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/playback/game_recorder_playback.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/input/cursor.h"

namespace Vorn {
namespace {

constexpr F32 BarLeft = 200;
constexpr F32 BarWidth = 400;
constexpr F32 BarTop = 550;
constexpr F32 BarBottom = 560;
/// With the pointer above this the controls get out of the way.
constexpr F32 HideControlsAbove = 100;

constexpr F32 ButtonSize = 20;
constexpr F32 ButtonTop = 510;
constexpr F32 ButtonBottom = ButtonTop + ButtonSize;

struct SpeedButton
{
    PlaybackSpeed speed;
    F32 left;
};

constexpr SpeedButton SpeedButtons[] = {
    {PlaybackSpeed::Paused, 200},
    {PlaybackSpeed::Slow, 250},
    {PlaybackSpeed::Normal, 300},
    {PlaybackSpeed::Fast, 350},
};

void drawBar(F32 left, F32 width)
{
    drawHollowRect(left, ButtonTop, left + width, ButtonBottom);
}

void drawArrow(F32 left, F32 width)
{
    renderPoints({{left, ButtonTop}, {left, ButtonBottom}, {left + width, ButtonTop + ButtonSize / 2}},
                 DrawMode::LineLoop);
}

// Each symbol fills the square of `ButtonSize` that `handleClick` tests. For the pause button at
// 200 the bars reach from 200 to about 206.7 and from about 213.3 to 220.
void drawButton(const SpeedButton& button)
{
    constexpr F32 Half = ButtonSize / 2;
    constexpr F32 Third = ButtonSize / 3;

    switch (button.speed) {
    case PlaybackSpeed::Paused:
        drawBar(button.left, Third);
        drawBar(button.left + 2 * Third, Third);
        break;
    case PlaybackSpeed::Slow:
        drawBar(button.left, Half / 2);
        drawArrow(button.left + Half, Half);
        break;
    case PlaybackSpeed::Normal:
        drawArrow(button.left, ButtonSize);
        break;
    case PlaybackSpeed::Fast:
        drawArrow(button.left, Half);
        drawArrow(button.left + Half, Half);
        break;
    }
}

}  // namespace

GameRecorderPlayback* PlaybackGameUserInterface::getPlayback() const
{
    // Null when there is no connection, or when it is not a playback. Callers have to check.
    return dynamic_cast<GameRecorderPlayback*>(getGame()->getConnectionToServer());
}

void PlaybackGameUserInterface::onActivate()
{
    // The game screen is never entered itself, and would still show what the last game left on it.
    getGame()->getGameScreen()->onActivate();

    // Starts at normal speed with no fraction left over. `onReactivate` leaves the clock alone, so
    // a chosen speed survives a visit to another screen.
    mClock = {};
    mShowTimeBar = true;
    Cursor::enableCursor();
}

void PlaybackGameUserInterface::onReactivate()
{
    Cursor::enableCursor();
}

void PlaybackGameUserInterface::idle(U32 timeDelta)
{
    GameUserInterface* gameScreen = getGame()->getGameScreen();
    // The game screen itself runs on real time, so it stays alive while the recording is paused.
    gameScreen->idle(timeDelta);

    GameRecorderPlayback* playback = getPlayback();
    if (!playback)
        return;

    // In slow motion a step of 10 ms gives 2 ms and keeps two quarters, so the next one gives 3.
    // When the result is 0, as it is whenever playback is paused, neither the effects nor the
    // world move.
    if (const U32 recordedTime = mClock.advance(timeDelta); recordedTime > 0) {
        gameScreen->idleEffects(recordedTime);
        playback->advancePlayback(recordedTime);
    }
    // A recorded call may have ended the suspension, and the client's own tick is to move nothing.
    getGame()->setGameSuspended(true);
}

void PlaybackGameUserInterface::render()
{
    getGame()->getGameScreen()->render();
    if (const GameRecorderPlayback* playback = getPlayback(); playback && mShowTimeBar)
        renderTimeBar(*playback);
}

void PlaybackGameUserInterface::renderMasterStatus()
{
    renderMasterStatusInPlayback(getGame()->getGameScreen()->getHudPlan().getCovered());
}

void PlaybackGameUserInterface::renderTimeBar(const GameRecorderPlayback& playback) const
{
    // A recording of length 0 would otherwise divide by zero. With 30 of 120 seconds played the
    // mark stands at 300.
    const F32 played = static_cast<F32>(playback.getPlayedTime()) / std::max(playback.getTotalTime(), 1u);

    setGLColor(Colors::White);
    drawHollowRect(BarLeft, BarTop, BarLeft + BarWidth, BarBottom);
    drawVertLine(BarLeft + BarWidth * played, BarTop, BarBottom);
    for (const SpeedButton& button : SpeedButtons)
        drawButton(button);
}

bool PlaybackGameUserInterface::onKeyDown(InputCode code)
{
    GameUserInterface* gameScreen = getGame()->getGameScreen();
    GameRecorderPlayback* playback = getPlayback();
    // The controls come before the spectator keys, since the left mouse button may also be bound
    // to `Fire`.
    if (playback && code == InputCode::MouseLeft &&
        handleClick(DisplayManager::getScreenInfo()->getMousePos(), *playback))
        return true;

    // Letters and the space bar are also triggers.
    const bool isTyping = gameScreen->getHelperManager().isHelperActive() || Console::get().isVisible();
    // While a helper or the console is open, the key has to reach the game screen as input and
    // must not change the followed player.
    if (playback && !isTyping && handleSpectatorKey(code, *playback))
        return true;
    return gameScreen->onKeyDown(code);
}

bool PlaybackGameUserInterface::handleClick(const Point& pos, GameRecorderPlayback& playback)
{
    if (pos.y >= ButtonTop && pos.y <= ButtonBottom) {
        for (const SpeedButton& button : SpeedButtons)
            if (pos.x >= button.left && pos.x <= button.left + ButtonSize)
                mClock.setSpeed(button.speed);
        // The whole row takes the click, even between the buttons, so a near miss does not switch
        // to another player.
        return true;
    }

    if (pos.y >= BarTop && pos.y <= BarBottom) {
        // Clicks beside the bar count as its nearer end. At x = 500 the fraction is 0.75, which in
        // a recording of 120000 ms seeks to 90000.
        const F64 fraction = std::clamp((pos.x - BarLeft) / BarWidth, 0.0f, 1.0f);
        playback.seekTo(static_cast<U32>(playback.getTotalTime() * fraction));
        // Seeking plays records too, and one of them may have ended the suspension, just as in
        // `idle`.
        getGame()->setGameSuspended(true);
        return true;
    }
    return false;
}

bool PlaybackGameUserInterface::handleSpectatorKey(InputCode code, GameRecorderPlayback& playback)
{
    using enum BindingName;
    const auto isAnyOf = [&](std::initializer_list<BindingName> bindings) {
        return std::ranges::any_of(bindings, [&](BindingName binding) { return checkInputCode(binding, code); });
    };

    // The directions match those of `addPendingMove`: fire goes to the next player and a module to
    // the previous one.
    if (isAnyOf({SelNextWeapon, SelNextWeapon2, Fire}))
        playback.changeSpectate(1);
    else if (isAnyOf({SelPrevWeapon, ActivateModule1, ActivateModule2}))
        playback.changeSpectate(-1);
    else
        return false;
    return true;
}

void PlaybackGameUserInterface::onKeyUp(InputCode code)
{
    // Releases are passed on even when the press was used up here.
    getGame()->getGameScreen()->onKeyUp(code);
}

void PlaybackGameUserInterface::onTextInput(char character)
{
    getGame()->getGameScreen()->onTextInput(character);
}

void PlaybackGameUserInterface::onMouseMoved()
{
    // Screen coordinates grow downwards, so this hides the controls while the pointer is in the
    // top 100 units. The flag affects drawing only.
    mShowTimeBar = DisplayManager::getScreenInfo()->getMousePos().y >= HideControlsAbove;
}

}  // namespace Vorn
