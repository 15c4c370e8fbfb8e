#pragma once

#include "vorn/client/widgets/line_editor.h"
#include "vorn/client/widgets/scroll_back.h"

#include <array>
#include <optional>
#include <string_view>

namespace Vorn::UI {

class ConsoleFont;

/// A translucent panel that slides down over the whole window: a scroll-back above one input line with a history.
/// Only `draw` needs a window. All the room that its text needs is made when it is made or resized, so that typing,
/// entering and browsing allocate nothing.
class TextConsole
{
public:
    static constexpr U32 MaxInputLength = 255;
    static constexpr S32 MaxHistory = 255;

    /// The size of the window, in pixels.
    TextConsole(S32 width, S32 height);
    void fitToViewport(S32 width, S32 height);

    void output(std::string_view text) { mScrollBack.write(text); }
    const ScrollBack& getScrollBack() const { return mScrollBack; }

    /// Each returns whether it was used, which it is only while the panel is in or coming in.
    bool onKey(InputCode code, bool shiftHeld, bool numLockOn);
    bool onChar(char character);
    /// The line that Enter has just finished, once. It lasts until the next key.
    std::optional<std::string_view> takeEnteredLine()
    {
        return std::exchange(mLineEntered, false) ? std::optional<std::string_view>(mEnteredLine) : std::nullopt;
    }
    /// The input line, or the line of the history that stands in for it.
    const std::string& getShownLine() const;

    bool isVisible() const { return mVisibility != 0; }
    void show();
    void hide();

    /// Every frame drawn is also one step of a slide.
    void draw(const ConsoleFont& font, bool cursorShown);

private:
    bool takesInput() const { return mVisibility > 0; }
    void enterLine();
    void addToHistory(const std::string& line);
    /// Counted from the oldest line kept.
    const std::string& getHistoryLine(S32 index) const;
    void browseHistory(S32 direction);
    void adoptBrowsedLine();
    /// Returns the share of its height by which the panel is raised in this frame.
    F32 advanceSlide();
    void drawText(bool cursorShown) const;

    S32 mWidth;
    S32 mHeight;
    ScrollBack mScrollBack;
    LineEditor mInputLine{MaxInputLength};
    std::string mEnteredLine;
    bool mLineEntered = false;

    /// A ring of lines: the next entered line goes into the slot at the head, which holds the oldest once all are full.
    std::array<std::string, MaxHistory> mHistory;
    S32 mHistoryHead = 0;
    S32 mHistoryCount = 0;
    std::optional<S32> mHistoryBrowse;  ///< The line shown, counted as getHistoryLine counts.

    /// 0 is hidden and 1 at rest. It counts down to 1 while the panel slides in, and up to 0 while it slides out.
    S32 mVisibility = 0;
};

}  // namespace Vorn::UI
