/*
 * Keeps a bounded list of wrapped lines and draws it from an anchor, up or down according to its
 * style. Each received message becomes a group of lines with a common id, which idle() drops
 * together once the expiry timer runs out. A dropped line moves to a single leaving slot, from
 * where render() can still draw it during a slide. getLineBand() places the lines both for drawing
 * and for the test that stops the expiry clock.
 */
#include "vorn/client/hud/chat_message_displayer.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/scissor_helper.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr U32 SlideMs = 100;
constexpr U32 ExpiryMs = 5000;
constexpr F32 Left = 15;
constexpr const char* ContinuationIndent = "      ";

}  // namespace

void ChatMessageDisplayer::clear()
{
    mLines.clear();
    mLeavingLine.reset();
}

void ChatMessageDisplayer::onChatMessageReceived(const Color& color, const std::string& text)
{
    // Wrapping measures the text, so it needs the same font context that render() draws with.
    const FontContextScope font(ChatMessageContext);
    for (std::string& line : wrapString(text, mStyle.wrapWidth, mStyle.fontSize, ContinuationIndent)) {
        // Room is made for each line, not for each message, so a long message pushes out its own
        // beginning: of 7 lines in a list of 5, the last 5 stay.
        if (mLines.size() == mStyle.lineCount)
            dropOldestLine();
        mLines.push_back({color, std::move(line), mNextGroupId});
    }

    ++mNextGroupId;
    // There is one clock for the whole list, so a new message also prolongs the stay of the older
    // ones.
    mExpiryTimer.resetTo(ExpiryMs);
    if (!mStyle.growsDown)
        mSlideTimer.resetTo(SlideMs);
}

void ChatMessageDisplayer::idle(U32 timeDelta, S32 anchorY, const CanvasBand& covered)
{
    if (mSlideTimer.update(timeDelta))
        mLeavingLine.reset();

    // The order matters: the expiry timer is updated only after the covered test has passed, so
    // its time stands still under a panel.
    if (mStyle.expires && !isOldestMessageCovered(anchorY, covered) && mExpiryTimer.update(timeDelta) &&
        !mLines.empty()) {
        mExpiryTimer.reset();
        dropOldestMessage();
    }
}

void ChatMessageDisplayer::dropOldestLine()
{
    mLeavingLine = std::move(mLines.front());
    mLines.erase(0);
}

void ChatMessageDisplayer::dropOldestMessage()
{
    // Needs a list that isn't empty. The id is copied because the front line changes with each
    // drop.
    const U32 groupId = mLines.front().groupId;
    while (!mLines.empty() && mLines.front().groupId == groupId)
        dropOldestLine();

    // Only a list that hangs from its oldest line has a gap to close.
    if (mStyle.growsDown)
        mSlideTimer.resetTo(SlideMs);
    else
        mLeavingLine.reset();
}

S32 ChatMessageDisplayer::getLineHeight() const
{
    return mStyle.fontSize + mStyle.lineGap;
}

CanvasBand ChatMessageDisplayer::getLineBand(S32 anchorY, bool announcementShowing, S32 index) const
{
    const S32 lineHeight = getLineHeight();
    // The fraction falls from 1 to 0, so a slide starts one line too low: with the anchor at 100
    // and lines of 20, the offset begins at 120 and passes 110 halfway.
    S32 top = anchorY + S32(mSlideTimer.getFraction() * F32(lineHeight));
    top += mStyle.growsDown ? index * lineHeight : (index - (mLines.size() - 1)) * lineHeight;
    if (announcementShowing)
        top -= lineHeight;
    return {top, top + lineHeight};
}

bool ChatMessageDisplayer::isOldestMessageCovered(S32 anchorY, const CanvasBand& covered) const
{
    for (S32 i = 0; i < mLines.size() && mLines[i].groupId == mLines.front().groupId; ++i)
        if (covered.overlaps(getLineBand(anchorY, false, i)))
            return true;
    return false;
}

void ChatMessageDisplayer::render(S32 anchorY, bool announcementShowing, DisplayMode mode,
                                  const CanvasBand& covered) const
{
    const bool sliding = mSlideTimer.getCurrent() > 0;
    const S32 lineHeight = getLineHeight();
    const S32 areaHeight = mStyle.lineCount * lineHeight;
    // The anchor is the top of the newest line when the list grows up. With the anchor at 400 and
    // 5 lines of 20, the area runs from 320 to 420.
    const S32 areaTop = mStyle.growsDown ? anchorY : anchorY + lineHeight - areaHeight;

    // The leaving line counts as the one before the first.
    S32 oldest = sliding && mLeavingLine ? -1 : 0;
    // An announcement lifts a full list by one line, so the topmost one would leave the area: the
    // leaving line during a slide, else the oldest.
    if (announcementShowing && mLines.size() == mStyle.lineCount)
        ++oldest;

    ScissorHelper scissor;
    scissor.enable(sliding, mode, 0, F32(areaTop), F32(getCanvasWidth()), F32(areaHeight));

    const FontContextScope font(ChatMessageContext);
    for (S32 i = mLines.size() - 1; i >= oldest; --i) {
        const CanvasBand band = getLineBand(anchorY, announcementShowing, i);
        if (covered.overlaps(band))
            continue;
        // Index -1 is reached only if the leaving line exists, as `oldest` was chosen by that.
        const ColorString& line = i >= 0 ? mLines[i] : *mLeavingLine;
        setGLColor(line.color);
        drawString(Left, F32(band.top), F32(mStyle.fontSize), line.text);
    }

    scissor.disable();
}

}  // namespace Vorn
