/*
 * Shows a message over the previous screen and goes back to that screen when it is done. mFadeTime
 * decides how it ends: at zero a key press calls quit(), otherwise the timer does. The timer is
 * loaded on activation, so the fade time must be set before that, and reset() must come before any
 * other setting because it overwrites them all.
 */
#include "vorn/client/screens/message_screen.h"

#include "qor/base/log.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 DefaultMargin = 100;
constexpr U32 NoticeMs = 3500;
constexpr F32 FadeOutMs = 1000;
constexpr F32 BoxAlpha = 0.95f;

constexpr S32 TitleSize = 30;
constexpr S32 LineSize = 18;
constexpr S32 LineStep = 24;

// From the edges of the box
constexpr S32 TitleInset = 15;
constexpr S32 FirstLineInset = 55;
constexpr S32 PromptInset = 33;

}  // namespace

MessageUserInterface::MessageUserInterface(ClientGame* game) : UserInterface(game)
{
    reset();
}

void MessageUserInterface::reset()
{
    mTitle = "Message";
    mLines = {};
    setSize(getCanvasWidth() - 2 * DefaultMargin, getCanvasHeight() - 2 * DefaultMargin);
    mFadeTime = 0;
    mBox = true;
    mColor = Colors::White;
}

// Leaves the lines and the size alone, but clears the title, so a title for a notice has to be set
// afterwards.
void MessageUserInterface::setNoticeStyle()
{
    mTitle.clear();
    mFadeTime = NoticeMs;
    mBox = false;
    mColor = Colors::PaleRed;
}

void MessageUserInterface::setMessage(S32 line, std::string text)
{
    if (line >= 1 && line <= MaxLines)
        mLines[line - 1] = std::move(text);
    else
        Qor::logMessage(Qor::LogError, "Invalid line number in setMessage: %d", line);
}

void MessageUserInterface::setSize(S32 width, S32 height)
{
    mWidth = width;
    mHeight = height;
}

void MessageUserInterface::quit()
{
    getUIManager()->reactivatePrevUI();
}

void MessageUserInterface::onActivate()
{
    mFadeTimer.resetTo(mFadeTime);
}

void MessageUserInterface::idle(U32 timeDelta)
{
    if (mFadeTimer.update(timeDelta))
        quit();
}

bool MessageUserInterface::onKeyDown(InputCode code)
{
    // A key that the base class handles does not dismiss the message, and a timed message waits
    // for its timer whatever is pressed.
    if (!UserInterface::onKeyDown(code) && mFadeTime == 0)
        quit();
    return false;
}

F32 MessageUserInterface::getAlpha() const
{
    // A notice of 3500 ms is opaque for 2500 ms and then fades; with 500 ms left this gives 0.5.
    return mFadeTime == 0 ? 1 : std::min(1.0f, F32(mFadeTimer.getCurrent()) / FadeOutMs);
}

void MessageUserInterface::render()
{
    getUIManager()->renderPrevUI(this);

    const S32 left = (getCanvasWidth() - mWidth) / 2;
    const S32 top = (getCanvasHeight() - mHeight) / 2;
    const S32 right = getCanvasWidth() - left;
    const S32 bottom = getCanvasHeight() - top;
    const F32 alpha = getAlpha();

    if (mBox) {
        drawFilledRect(left, top, right, bottom, Colors::Red30, BoxAlpha * alpha);
        setGLColor(Colors::White, alpha);
        drawHollowRect(left, top, right, bottom);
    }

    setGLColor(mColor, alpha);
    drawCenteredString(top + TitleInset, TitleSize, mTitle);
    for (S32 i = 0; i < MaxLines; ++i)
        drawCenteredString(top + FirstLineInset + LineStep * i, LineSize, mLines[i]);
    if (mFadeTime == 0)
        drawCenteredString(bottom - PromptInset, LineSize, "Hit any key to continue");
}

}  // namespace Vorn
