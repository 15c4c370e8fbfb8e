#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Rows of the canvas, from `top` up to but not including `bottom`. Empty when they meet.
struct CanvasBand
{
    S32 top = 0;
    S32 bottom = 0;

    bool overlaps(const CanvasBand& other) const { return top < other.bottom && other.top < bottom; }
};

/// Which of the game screen's panels one frame draws, so that none is drawn over another. The scoreboard takes the
/// middle of the canvas, and the texts that would run under it make way for it; the level's introduction makes way
/// for the scoreboard, the slide-out menus, the commander's map and the notice that waits for a key; below another
/// screen only the world is drawn, since that screen's own texts stand where the panels do.
class HudPlan
{
public:
    struct Situation
    {
        bool behindAnotherScreen = false;
        bool scoreboardKeyDown = false;
        bool gameOver = false;
        /// A slide-out menu other than the chat line.
        bool menuOpen = false;
        /// Empty while the chat line is closed.
        CanvasBand chatLine;
        bool levelInfoShowing = false;
        /// Of the level's title panel as it slides.
        S32 levelInfoBottom = 0;
        /// Open or zooming.
        bool commanderMapShown = false;
        /// The respawn or promotion notice, which stays until the player presses a key.
        bool keyNoticeWaiting = false;
    };

    explicit HudPlan(const Situation& situation) : mSituation(situation) {}

    bool showsHud() const { return !mSituation.behindAnotherScreen; }
    /// The scoreboard's frame is needed to tell.
    bool mayShowScoreboard() const { return showsHud() && (mSituation.scoreboardKeyDown || mSituation.gameOver); }
    void setScoreboardFrame(const CanvasBand& frame) { mScoreboardFrame = frame; }
    /// At the end of a game it gives way to a slide-out menu that the player opens, and to the chat line where it
    /// would cover that; the held key brings it back over them.
    bool showsScoreboard() const;
    /// Open or sliding away.
    bool showsHelpers() const { return showsHud() && !mSituation.scoreboardKeyDown; }
    bool showsLevelInfo() const;
    /// The boxes and help texts in the middle of the canvas, where the scoreboard goes.
    bool showsCentralNotices() const { return showsHud() && !showsScoreboard(); }
    /// How far the texts at the top of the canvas are lowered, to clear the level's title.
    S32 getTopDrop() const { return showsLevelInfo() ? mSituation.levelInfoBottom : 0; }
    /// The part of the canvas that the texts leave to the scoreboard.
    CanvasBand getCovered() const { return showsScoreboard() ? mScoreboardFrame : CanvasBand(); }

private:
    Situation mSituation;
    CanvasBand mScoreboardFrame;
};

}  // namespace Vorn
