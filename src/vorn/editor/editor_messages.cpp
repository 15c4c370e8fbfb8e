/*
 * Keeps the texts laid over the level and draws them. The setters store a text and start its
 * timer, `idle` counts the timers down and turns a pending info text into symbols, and `render`
 * draws what still has time left. An expired text stays stored; its timer alone decides whether it
 * shows. The level's problems are passed in at each draw and have no timer.
 */
#include "vorn/editor/editor_messages.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr U32 TimedMessageMs = 5000;
constexpr U32 WarningMs = 4000;
constexpr F32 FadeMs = 1000;
constexpr S32 MessageSize = 25;

constexpr S32 InfoSize = 12;
constexpr S32 InfoMargin = 15;

// The opacity follows the time left and is capped at 1, so a text stays solid until its last
// second: 3000 ms left give 1, and 250 ms left give 0.25.
F32 getFade(const Timer& timer)
{
    return std::min(static_cast<F32>(timer.getCurrent()) / FadeMs, 1.0f);
}

}  // namespace

void EditorMessages::setTimedMessage(const std::string& text, bool success)
{
    mTimedMsg = text;
    mTimedMsgColor = success ? Colors::Green : Colors::Red;
    mTimedMsgTimer.resetTo(TimedMessageMs);
}

void EditorMessages::setWarning(const std::string& line1, const std::string& line2)
{
    mWarnMsg1 = line1;
    mWarnMsg2 = line2;
    mWarnMsgTimer.resetTo(WarningMs);
}

void EditorMessages::clearInfoMessage()
{
    // The pending text has to go too, or a message set just before this call would still appear at
    // the next `idle`.
    mPendingInfoMsg.clear();
    mInfoMsg.clear();
}

void EditorMessages::idle(U32 timeDelta, const InputCodeManager* inputCodeManager)
{
    mTimedMsgTimer.update(timeDelta);
    mWarnMsgTimer.update(timeDelta);

    // Parsing waits until here because it needs the input code manager. Emptying the pending text
    // afterwards means that each message is parsed once. An empty pending text leaves the shown
    // line alone, so clearInfoMessage is the way to remove it.
    if (!mPendingInfoMsg.empty()) {
        UI::SymbolList symbols;
        UI::SymbolString::symbolParse(inputCodeManager, mPendingInfoMsg, symbols, HelpContext, InfoSize, false,
                                      &Colors::Red);
        mInfoMsg.setSymbols(std::move(symbols));
        mPendingInfoMsg.clear();
    }
}

void EditorMessages::render(const LevelProblems& problems) const
{
    if (mTimedMsgTimer.getCurrent() > 0)
        renderTimedMessage();
    renderWarnings(problems);
    mInfoMsg.render(InfoMargin, mInfoMsg.getHeight() + InfoMargin, UI::AlignmentLeft);
}

void EditorMessages::renderTimedMessage() const
{
    constexpr F32 Top = 515;
    constexpr F32 Bottom = 555;
    constexpr S32 TextTop = 520;
    constexpr F32 CornerInset = 10;
    constexpr S32 Padding = 20;
    constexpr S32 WidestMargin = 200;
    constexpr F32 BoxAlpha = 0.8f;

    const F32 fade = getFade(mTimedMsgTimer);
    const S32 width = getStringWidth(MessageSize, mTimedMsg) + Padding;
    // The margin is at most 200, so short texts share one box width and long ones widen it. On a
    // canvas 800 wide, a width of 300 would give 250 and is cut to 200, for a box from 200 to 600;
    // a width of 600 gives 100, for a box from 100 to 700.
    const auto left = static_cast<F32>(std::min(WidestMargin, (getCanvasWidth() - width) / 2));
    const F32 right = static_cast<F32>(getCanvasWidth()) - left;

    setGLColor(Colors::Black, BoxAlpha * fade);
    drawFancyBox(left, Top, right, Bottom, CornerInset, DrawMode::TriangleFan);
    setGLColor(Colors::Blue, fade);
    drawFancyBox(left, Top, right, Bottom, CornerInset, DrawMode::LineLoop);
    setGLColor(mTimedMsgColor, fade);
    drawCenteredString(TextTop, MessageSize, mTimedMsg);
}

void EditorMessages::renderWarnings(const LevelProblems& problems) const
{
    constexpr S32 WarningPitch = 30;
    constexpr S32 ProblemsTop = 65;
    constexpr S32 ProblemSize = 20;
    constexpr S32 ProblemPitch = 25;

    if (mWarnMsgTimer.getCurrent() > 0) {
        setGLColor(Colors::PaleRed, getFade(mWarnMsgTimer));
        drawCenteredString(getCanvasHeight() / 4, MessageSize, mWarnMsg1);
        drawCenteredString(getCanvasHeight() / 4 + WarningPitch, MessageSize, mWarnMsg2);
    }

    // Both lists advance the same y, so warnings follow straight after the errors: two errors
    // stand at 65 and 90, and the first warning at 115. An empty list takes no room.
    S32 y = ProblemsTop;
    const auto drawList = [&y](const Vector<std::string>& lines, const Color& color) {
        setGLColor(color);
        for (const std::string& line : lines) {
            drawCenteredString(y, ProblemSize, line);
            y += ProblemPitch;
        }
    };
    drawList(problems.errors, Colors::PaleRed);
    drawList(problems.warnings, Colors::Yellow);
}

}  // namespace Vorn
