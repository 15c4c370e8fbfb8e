#pragma once

#include "vorn/client/screens/user_interface.h"

namespace Vorn {

/// Scrolls the sections of the credits up the canvas, and holds the last one for a while.
class CreditsScroller
{
public:
    CreditsScroller();

    /// Back to just below the canvas.
    void resetPosition();
    /// True when the hold has ended: with the music if any was playing at the start, or else after a few seconds.
    bool advance(U32 timeDelta, bool isMusicPlaying);
    void render() const;

private:
    struct CreditsInfo
    {
        Vector<std::string> lines;
        F32 pos = 0;  ///< The y of the first line.
    };

    bool hold(U32 timeDelta, bool isMusicPlaying);

    Vector<CreditsInfo> mCredits;
    bool mWaitForMusic = false;
    S32 mHoldTime;  ///< What is left of the hold when there is no music to wait for.
};

/// The splash screen and then the credits. Any key leaves both.
class CreditsUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    MusicLocation getMusicLocation() const override { return MusicLocationCredits; }

    void render() override { mScroller.render(); }
    void idle(U32 timeDelta) override;
    void onActivate() override;
    void onReactivate() override;
    bool onKeyDown(InputCode code) override;

private:
    void quit();

    CreditsScroller mScroller;
};

}  // namespace Vorn
