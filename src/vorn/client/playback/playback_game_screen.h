#pragma once

#include "vorn/client/playback/playback_clock.h"
#include "vorn/client/screens/user_interface.h"
#include "vorn/core/base/point.h"

namespace Vorn {

class GameRecorderPlayback;

/// Shows a recorded game: the game screen, with a time bar and speed buttons over it. The client's connection to the
/// server is a `GameRecorderPlayback` meanwhile.
class PlaybackGameUserInterface : public UserInterface
{
public:
    using UserInterface::UserInterface;

    void onActivate() override;
    void onReactivate() override;
    void idle(U32 timeDelta) override;
    void render() override;
    void renderMasterStatus() override;
    MusicLocation getMusicLocation() const override { return MusicLocationGame; }
    bool showsGameScreenAsItsView() const override { return true; }

    bool onKeyDown(InputCode code) override;
    void onKeyUp(InputCode code) override;
    void onTextInput(char character) override;
    void onMouseMoved() override;

private:
    /// Null once the player has left the recording.
    GameRecorderPlayback* getPlayback() const;
    bool handleClick(const Point& pos, GameRecorderPlayback& playback);
    bool handleSpectatorKey(InputCode code, GameRecorderPlayback& playback);
    void renderTimeBar(const GameRecorderPlayback& playback) const;

    PlaybackClock mClock;
    bool mShowTimeBar = true;
};

}  // namespace Vorn
