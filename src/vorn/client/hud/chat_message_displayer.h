#pragma once

#include "vorn/client/hud/hud_plan.h"
#include "vorn/core/base/color.h"
#include "vorn/core/base/setting_enums.h"
#include "vorn/core/base/timer.h"

#include <optional>
#include <string>

namespace Vorn {

/// A short list of coloured lines, which slide in and out. A long message is wrapped, and its lines expire together.
class ChatMessageDisplayer
{
public:
    struct Style
    {
        S32 lineCount;
        bool expires;    ///< The oldest message leaves every few seconds.
        bool growsDown;  ///< The oldest line stands at the anchor; otherwise the newest does.
        S32 wrapWidth;
        S32 fontSize;
        S32 lineGap;
    };

    struct ColorString
    {
        Color color;
        std::string text;
        U32 groupId;  ///< The same for all lines of one message.
    };

    explicit ChatMessageDisplayer(const Style& style) : mStyle(style) {}

    void clear();
    void onChatMessageReceived(const Color& color, const std::string& text);
    /// Oldest first.
    const Vector<ColorString>& getLines() const { return mLines; }

    /// The oldest message's time runs only while all its lines are drawn, so that none expires unseen under a panel:
    /// not while one of them would fall in the covered band, with the list anchored at `anchorY`.
    void idle(U32 timeDelta, S32 anchorY = 0, const CanvasBand& covered = {});
    /// An announcement takes the place of the newest line, and pushes the others up. Lines that would fall in the
    /// covered band are left out.
    void render(S32 anchorY, bool announcementShowing, DisplayMode mode, const CanvasBand& covered = {}) const;

private:
    void dropOldestLine();
    void dropOldestMessage();
    S32 getLineHeight() const;
    /// Of the line with that index, oldest first; the leaving line is the one before the first.
    CanvasBand getLineBand(S32 anchorY, bool announcementShowing, S32 index) const;
    bool isOldestMessageCovered(S32 anchorY, const CanvasBand& covered) const;

    Style mStyle;
    Vector<ColorString> mLines;
    std::optional<ColorString> mLeavingLine;  ///< Dropped, but still drawn while it slides out.
    U32 mNextGroupId = 0;
    Timer mSlideTimer;
    Timer mExpiryTimer;
};

}  // namespace Vorn
