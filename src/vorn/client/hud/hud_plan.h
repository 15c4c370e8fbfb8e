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
/// for the scoreboard and for the slide-out menus; below another screen only the world is drawn, since that
/// screen's own texts stand where the panels do.
class HudPlan
{
public:
    struct Situation
    {
        bool behindAnotherScreen = false;
        bool scoreboardKeyDown = false;
        bool gameOver = false;
        bool helperOpen = false;
        bool levelInfoShowing = false;
        /// Of the level's title panel as it slides.
        S32 levelInfoBottom = 0;
    };

    explicit HudPlan(const Situation& situation) : mSituation(situation) {}

    bool showsHud() const { return !mSituation.behindAnotherScreen; }
    /// At the end of a game it gives way to a menu that the player opens; a held key brings it over the menu.
    bool showsScoreboard() const;
    /// The slide-out menus, open or sliding away.
    bool showsHelpers() const { return showsHud() && !mSituation.scoreboardKeyDown; }
    bool showsLevelInfo() const;
    /// The boxes and help texts in the middle of the canvas, where the scoreboard goes.
    bool showsCentralNotices() const { return showsHud() && !showsScoreboard(); }
    /// How far the texts at the top of the canvas are lowered, to clear the level's title.
    S32 getTopDrop() const { return showsLevelInfo() ? mSituation.levelInfoBottom : 0; }

    /// Once the scoreboard's frame is known, what it hides is left out.
    void setScoreboardFrame(const CanvasBand& frame) { mScoreboardFrame = frame; }
    /// The part of the canvas that nothing else may use: the scoreboard's frame when it is drawn.
    CanvasBand getCovered() const { return showsScoreboard() ? mScoreboardFrame : CanvasBand(); }
    bool isClear(const CanvasBand& band) const { return !getCovered().overlaps(band); }

private:
    Situation mSituation;
    CanvasBand mScoreboardFrame;
};

}  // namespace Vorn
