#pragma once

#include "vorn/client/widgets/slide_out_widget.h"
#include "vorn/core/base/timer.h"

namespace Vorn {
class ClientGame;
}

namespace Vorn::UI {

/// The two panels that introduce a level: its name, rating and credits at the top, and the rules at the right edge.
/// They close by themselves when the display timer runs out. Without a level they draw nothing.
class LevelInfoDisplayer : public SlideOutWidget
{
public:
    explicit LevelInfoDisplayer(ClientGame* game) : mGame(game) {}

    void idle(U32 timeDelta) override;
    /// Also true while the panels rest on the screen for their time.
    bool isAnimating() const override;
    void render() const;
    /// Where the top panel ends on the canvas as it slides, when it is drawn; 0 when it is out of sight.
    S32 getTopPanelBottom() const;

    void resetDisplayTimer() { mDisplayTimer.resetTo(DisplayTimeMs); }
    void clearDisplayTimer() { mDisplayTimer.clear(); }
    bool isDisplayTimerActive() const { return mDisplayTimer.getCurrent() > 0; }
    /// Fits the slide to the current level's side panel.
    void updateWidth();

private:
    static constexpr U32 DisplayTimeMs = 6000;

    ClientGame* mGame;
    Timer mDisplayTimer;
};

}  // namespace Vorn::UI
