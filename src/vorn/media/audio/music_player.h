#pragma once

#include "vorn/core/base/timer.h"
#include "vorn/media/audio/music_location.h"

#include <string>

struct alureStream;

namespace Vorn {

enum MusicCommand
{
    MusicCommandNone,
    MusicCommandStop,
    MusicCommandPlay,
    MusicCommandPause,
    MusicCommandFadeIn,
    MusicCommandFadeOut
};

enum MusicState
{
    MusicStateNone,
    MusicFadingIn,
    MusicFadingOut,
    MusicPlaying,
    MusicStopped,
    MusicPaused,
    MusicStarting,
    MusicStopping,
    MusicPausing,
    MusicResuming
};

/// Streams the music of wherever the user is. Whenever a piece ends or has faded out, the piece that the location
/// then calls for begins. An OpenAL context must be current for as long as it lives, and `alureUpdate` feeds it.
class MusicPlayer
{
public:
    /// Finds the music files; warns and stays silent when there are none.
    MusicPlayer(const std::string& musicDir, F32 volume);
    ~MusicPlayer();

    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void update(U32 timeDelta, F32 volume, MusicLocation location);

    /// Takes effect in the next `update`.
    void setCommand(MusicCommand command) { mCommand = command; }

    /// Moves forward or back among the game tracks. Returns whether there are any.
    bool skipTracks(S32 count);

    bool isPlaying() const { return mState == MusicPlaying || mState == MusicFadingIn; }

    /// The file that is being streamed; empty for none.
    const std::string& getCurrentFile() const { return mCurrentFile; }

private:
    bool findMusic();
    void followLocation(MusicLocation location);
    void applyCommand();
    void advanceState();
    void advanceFade();
    std::string chooseFile() const;
    bool startStream();
    void closeStream();
    void onStreamEnded();
    void setGain(F32 fraction) const;

    std::string mMusicDir;
    Vector<std::string> mGameTracks;
    bool mHasMenuMusic = false;
    bool mHasCreditsMusic = false;
    bool mHasAnyMusic = false;
    S32 mTrackIndex = 0;

    U32 mSource = 0;
    alureStream* mStream = nullptr;
    std::string mCurrentFile;

    F32 mVolume;
    MusicState mState = MusicStateNone;
    MusicCommand mCommand = MusicCommandPlay;
    MusicLocation mLocation = MusicLocationNone;
    Timer mFadeTimer;
};

}  // namespace Vorn
