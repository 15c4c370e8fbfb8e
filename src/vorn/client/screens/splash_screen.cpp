/*
 * Plays the logo animation as a chain of timed phases, then gives way to the screen below it in
 * the stack. Activation starts the first phase, idle time moves on to the next whenever the timer
 * has run out, and drawing depends only on the phase and the fraction of it that is left. A key
 * that the base class does not use ends the animation early by the same exit, and may then be
 * handed to the screen that appears.
 */
#include "vorn/client/screens/splash_screen.h"

#include "vorn/client/screens/ui_manager.h"
#include "vorn/media/art/logo_art.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"

namespace Vorn {
namespace {

constexpr U32 ConvergingMs = 1500;
constexpr U32 StillMs = 150;
constexpr U32 RisingMs = 800;

/// How much larger than the logo each letter starts, by its bit in the logo's mask.
constexpr F32 LetterZoom[] = {20, 50, 10, 2, 14, 6, 33, 9, 30, 15};

// `left` falls from 1 to 0 during a phase.

void renderConverging(S32 y, F32 left)
{
    setGLColor(Color(0, left, 1));
    // The zoom shrinks with the square of the time left, so letters rush in and settle gently. The
    // first one, with 20, is drawn at 21 times its size at the start, at 6 times halfway (1 + 0.25
    // * 20) and at its true size at the end.
    for (U32 bit = 0; bit < std::size(LetterZoom); ++bit)
        renderLogo(y, 1 + left * left * LetterZoom[bit], 1u << bit);
}

void renderRising(S32 fromY, F32 left)
{
    const F32 done = 1 - left;
    // Starts at pure blue, the colour on which the converging phase ends, so the change of phase
    // does not show. It ends at pure green.
    setGLColor(Color(0, std::sqrt(done), 1 - done * done));
    renderLogo(static_cast<S32>(left * F32(fromY - MenuLogoY) + MenuLogoY), 1);
}

}  // namespace

void SplashUserInterface::onActivate()
{
    mWasSkipped = false;
    enterPhase(Phase::Converging, ConvergingMs);
}

void SplashUserInterface::enterPhase(Phase phase, U32 durationMs)
{
    mPhase = phase;
    mPhaseTimer.resetTo(durationMs);
}

void SplashUserInterface::idle(U32 timeDelta)
{
    mPhaseTimer.update(timeDelta);
    if (mPhaseTimer.getCurrent() > 0)
        return;

    if (mPhase == Phase::Converging)
        enterPhase(Phase::Still, StillMs);
    else if (mPhase == Phase::Still)
        enterPhase(Phase::Rising, RisingMs);
    else
        quit();
}

void SplashUserInterface::quit()
{
    // The phase changes before the return, since returning already runs the next screen's hook,
    // which may ask whether this one has been shown.
    enterPhase(Phase::Done, 0);
    getUIManager()->reactivatePrevUI();
}

void SplashUserInterface::render()
{
    const S32 middle = getCanvasHeight() / 2;
    if (mPhase == Phase::Converging)
        renderConverging(middle, mPhaseTimer.getFraction());
    else if (mPhase == Phase::Still)
        renderConverging(middle, 0);
    else if (mPhase == Phase::Rising)
        renderRising(middle, mPhaseTimer.getFraction());
}

bool SplashUserInterface::onKeyDown(InputCode code)
{
    // A key that opens another screen from here does not skip the logo. The animation stands still
    // meanwhile, as this screen gets no idle time in the background.
    if (UserInterface::onKeyDown(code))
        return true;

    // Set before quitting, so that the next screen can already see it in its onReactivate.
    mWasSkipped = true;
    quit();

    // Asked for only after quitting, when it is the screen below. A mouse button merely makes that
    // screen notice the pointer, and Enter and Escape are dropped, so skipping with them chooses
    // nothing there.
    UserInterface* next = getUIManager()->getCurrentUI();
    if (isBetween(code, InputCode::MouseLeft, InputCode::MouseRight))
        next->onMouseMoved();
    else if (code != InputCode::Enter && code != InputCode::Escape)
        next->onKeyDown(code);
    return true;
}

}  // namespace Vorn
