/*
 * Draws the tutorial messages that the manager holds, as centred text stacked downwards.
 * renderMessages picks either the preview or the list on show, and renderMessage draws one message
 * and measures it on the way. Those measurements give the bounds from which three messages draw a
 * line to the display they explain. The state is only read here; the timers that drive the roll-up
 * advance in HelpItemManager::idle.
 */
#include "vorn/client/helpers/help_item_manager.h"

#include "vorn/client/helpers/loadout_indicator.h"
#include "vorn/client/hud/game_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/scissor_helper.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn {

namespace {

constexpr S32 FontSize = 18;
constexpr S32 LineHeight = 24;
constexpr S32 GapBetweenMessages = 15;

constexpr S32 BracketArm = 15;
constexpr S32 BracketGap = 10;  // beside the text
constexpr S32 BracketBelowBaseline = 10;

/// The room that a message takes up; it is centred on the canvas.
struct MessageBounds
{
    S32 left;
    S32 top;
    S32 bottom;
};

/// A bracket that lies along a display. Its arms point down when `arm` is positive.
struct DisplayBracket
{
    S32 left;
    S32 right;
    S32 y;
    S32 arm;
};

/// Brackets the message and a display, and joins the two with a line that meets the display's bracket at `joinX`.
void drawPointer(const MessageBounds& message, const DisplayBracket& display, S32 joinX)
{
    const bool onLeft = joinX < getCanvasWidth() / 2;
    // Only the left edge is stored, and the right one mirrors it because the message is centred.
    // On a canvas 800 wide with message.left = 250, x is 240 on the left side or 560 on the right.
    const S32 x = onLeft ? message.left - BracketGap : getCanvasWidth() - (message.left - BracketGap);
    const S32 armEnd = onLeft ? x + BracketArm : x - BracketArm;
    renderPoints({{armEnd, message.top}, {x, message.top}, {x, message.bottom}, {armEnd, message.bottom}},
                 DrawMode::LineStrip);

    const auto [left, right, y, arm] = display;
    renderPoints({{left, y + arm}, {left, y}, {right, y}, {right, y + arm}}, DrawMode::LineStrip);

    const S32 middle = (message.top + message.bottom) / 2;
    renderPoints({{x, middle}, {joinX, middle}, {joinX, y}}, DrawMode::LineStrip);
}

void pointAtLoadoutStrip(const MessageBounds& message, S32 stripWidth)
{
    constexpr S32 Left = 5;
    constexpr S32 Padding = 5;
    constexpr S32 BelowStrip = 42;

    const DisplayBracket bracket{Left, Left + stripWidth + 2 * Padding, BelowStrip, -BracketArm};
    const S32 clearOfMessage = message.left - BracketGap - BracketArm;
    // The middle of a wide strip can lie above the message, where the line would run through the
    // text, so the join is held to the left of the message's bracket. A strip of 600 and
    // message.left = 250 give min(310, 225) = 225.
    drawPointer(message, bracket, std::min((bracket.left + bracket.right) / 2, clearOfMessage));
}

void pointAtClock(const MessageBounds& message, const Point& clockSize)
{
    constexpr S32 RightMargin = 2;
    constexpr S32 Padding = 5;
    constexpr S32 Clearance = 17;

    const S32 right = getCanvasWidth() - RightMargin;
    const S32 left = right - S32(clockSize.x) - 2 * Padding;
    // The bracket lies above the clock with its arms down. For a clock 100 wide on a canvas of 800
    // it runs from 688 to 798, and the line meets it at 743.
    drawPointer(message, {left, right, getCanvasHeight() - S32(clockSize.y) - Clearance, BracketArm},
                (left + right) / 2);
}

void pointAtEnergyGauge(const MessageBounds& message)
{
    constexpr S32 Left = 10;
    constexpr S32 Right = 220;
    constexpr S32 AboveBottom = 49;

    drawPointer(message, {Left, Right, getCanvasHeight() - AboveBottom, BracketArm}, (Left + Right) / 2);
}

/// In the current colour, with the first line's baseline at y.
void renderMessage(const ClientGame* game, HelpItem item, F32 y)
{
    const S32 centerX = getCanvasWidth() / 2;
    S32 widest = 0;
    F32 baseline = y;
    for (const char* text : getHelpItemInfo(item).lines) {
        const UI::SymbolString line(text, game->getSettings()->getInputCodeManager(), HelpItemContext, FontSize, false);
        line.renderAligned(centerX, baseline, UI::AlignmentCenter);
        widest = std::max(widest, line.getWidth());
        baseline += LineHeight;
    }

    // The loop leaves the baseline one line past the last, so a LineHeight comes off again: three
    // lines from y = 100 end at 172, and the bottom is 172 - 24 + 10 = 158.
    const MessageBounds bounds{centerX - widest / 2, S32(y) - LineHeight,
                               S32(baseline) - LineHeight + BracketBelowBaseline};
    if (item == HelpItem::ModulesAndWeapons)
        pointAtLoadoutStrip(bounds, game->getGameScreen()->getLoadoutIndicator().getWidth());
    else if (item == HelpItem::GameTypeAndTimer)
        pointAtClock(bounds, game->getGameScreen()->getClockBoxSize());
    else if (item == HelpItem::EnergyGauge)
        pointAtEnergyGauge(bounds);
}

}  // namespace

void HelpItemManager::renderMessages(const ClientGame* game, F32 y, F32 alpha) const
{
    if (game->isSpawnDelayed())
        return;

    FontContextScope font(HelpItemContext);

    // The counter is a valid item here, since debugAdvanceHelpItem sets it before it starts this
    // timer. The preview is drawn even while help is off.
    if (mTestingTimer.getCurrent() > 0) {
        setGLColor(Colors::Red, alpha);
        renderMessage(game, static_cast<HelpItem>(mTestingCtr), y);
        return;
    }

    if (!mEnabled)
        return;

    const auto mode = mGameSettings->getIniSettings()->settings.getValue<DisplayMode>("WindowMode");
    for (const ShownItem& shown : mHelpItems) {
        const F32 height = F32(getHelpItemInfo(shown.helpItem).lines.size() * LineHeight + GapBetweenMessages);
        // Three lines take 3 * 24 + 15 = 87. At a presence of 0.25 the text has moved up by 65.25,
        // and the next message starts only 21.75 below this one.
        const F32 rolledUp = height * (1 - shown.getPresence());

        ScissorHelper clip;
        // The window stays in place while the text slides up behind its top edge. It is tied to
        // fading, because a pointer to a display reaches far outside it.
        clip.enable(shown.fading, mode, 0, y - FontSize, getCanvasWidth(), height);
        setGLColor(Colors::Green, alpha);
        renderMessage(game, shown.helpItem, y - rolledUp);
        clip.disable();

        y += height - rolledUp;
    }
}

}  // namespace Vorn
