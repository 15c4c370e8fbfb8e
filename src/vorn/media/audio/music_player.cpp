/*
 * Streams one music file at a time, steered by a pending command and a state that `update` works
 * through on each call. A change of location or a caller sets the command, `applyCommand` turns it
 * into a state, and `advanceState` carries that out and moves the fades. A piece that ends or has
 * faded out reaches `onStreamEnded`, which leaves a Play command for a later `update`;
 * `chooseFile` then goes by the location of that moment.
 */
#include "vorn/media/audio/music_player.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"

#include <AL/al.h>
#include <AL/alure.h>

#include <utility>

namespace Vorn {
namespace {

constexpr const char* MenuFile = "menu.ogg";
constexpr const char* CreditsFile = "credits.ogg";

constexpr U32 FadeInMs = 1000;
constexpr U32 FadeOutMs = 500;

constexpr S32 StreamChunkBytes = 250000;
constexpr S32 StreamBufferCount = 3;
constexpr S32 LoopForever = -1;

// Cuts off rather than rounds: 0.52 and 0.58 both give 5, so `update` leaves the gain alone when
// the volume moves between them.
S32 toTenths(F32 volume)
{
    return static_cast<S32>(volume * 10);
}

}  // namespace

MusicPlayer::MusicPlayer(const std::string& musicDir, F32 volume) : mMusicDir(musicDir), mVolume(volume)
{
    mHasAnyMusic = findMusic();
    alGenSources(1, &mSource);
    // The position counts from the listener and stays at its default of zero, so music does not
    // pan or fade as the listener moves.
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    setGain(1);
}

MusicPlayer::~MusicPlayer()
{
    // The stream goes first, because its end callback holds a pointer to this player.
    closeStream();
    alDeleteSources(1, &mSource);
}

bool MusicPlayer::findMusic()
{
    const Vector<std::string> extensions = {"669", "ABC", "AMF", "AMS", "DBM", "DMF", "DSM", "FAR", "IT",
                                            "MDL", "Med", "MID", "MOD", "MT2", "MTM", "OKT", "OGG", "PAT",
                                            "PSM", "PTM", "S3M", "STM", "Ult", "UMX", "Wav", "XM"};

    if (!getFilesFromFolder(mMusicDir, mGameTracks, extensions.data(), extensions.size())) {
        Qor::logMessage(Qor::LogWarning,
                        "Could not read music files from folder \"%s\".  Game will proceed without music",
                        mMusicDir.c_str());
        return false;
    }
    if (mGameTracks.empty()) {
        Qor::logMessage(Qor::LogWarning, "No music files found in folder \"%s\".  Game will proceed without music",
                        mMusicDir.c_str());
        return false;
    }

    mHasMenuMusic = mGameTracks.remove(MenuFile);
    mHasCreditsMusic = mGameTracks.remove(CreditsFile);
    return true;
}

void MusicPlayer::update(U32 timeDelta, F32 volume, MusicLocation location)
{
    if (!mHasAnyMusic)
        return;

    if (toTenths(volume) != toTenths(mVolume)) {
        mVolume = volume;
        // Full gain even in the middle of a fade; `advanceState` sets the faded value again in the
        // same call.
        setGain(1);
    }
    // Runs before `applyCommand`, so that time already past does not shorten a fade begun in this
    // call.
    mFadeTimer.update(timeDelta);
    followLocation(location);

    // The editor is silent; a pending command waits until the user leaves it.
    if (mLocation == MusicLocationEditor && mState == MusicStopped)
        return;

    applyCommand();
    advanceState();
}

// A negative count wraps around. With 5 tracks, index 0 and a count of -1, the sum is -2, which
// the first `%` keeps; adding 5 and taking `%` again gives 3, and the end of the track makes it 4,
// the last one.
bool MusicPlayer::skipTracks(S32 count)
{
    const S32 trackCount = mGameTracks.size();
    if (trackCount == 0)
        return false;

    // The end of the fading track moves on by one more.
    mTrackIndex = ((mTrackIndex + count - 1) % trackCount + trackCount) % trackCount;
    mCommand = MusicCommandFadeOut;
    return true;
}

// A move to another location replaces a command still pending. The first location reported does
// not, so the Play set at construction survives.
void MusicPlayer::followLocation(MusicLocation location)
{
    const MusicLocation previous = std::exchange(mLocation, location);
    if (previous != location && previous != MusicLocationNone)
        mCommand = mState == MusicStopped ? MusicCommandPlay : MusicCommandFadeOut;
}

void MusicPlayer::applyCommand()
{
    // Cleared before it is acted on, so a command runs once; one that `onStreamEnded` sets during
    // `advanceState` waits for the next call.
    switch (std::exchange(mCommand, MusicCommandNone)) {
    case MusicCommandNone:
        break;
    case MusicCommandStop:
        closeStream();
        mState = MusicStopped;
        break;
    case MusicCommandPlay:
        mState = mState == MusicPaused ? MusicResuming : MusicStarting;
        break;
    case MusicCommandPause:
        if (isPlaying())
            mState = MusicPausing;
        break;
    case MusicCommandFadeIn:
        if (!isPlaying()) {
            mState = MusicStarting;
            mFadeTimer.resetTo(FadeInMs);
        }
        break;
    case MusicCommandFadeOut:
        if (mState != MusicStopped) {
            mState = MusicFadingOut;
            mFadeTimer.resetTo(FadeOutMs);
        }
        break;
    }
}

void MusicPlayer::advanceState()
{
    switch (mState) {
    case MusicStarting:
        // A failed start leaves no command behind, so it is not tried again on each call but waits
        // for a new command or location.
        mState = startStream() ? MusicFadingIn : MusicStopped;
        // Sets the gain at once, as a finished fade-out has left it at zero.
        advanceFade();
        break;
    case MusicFadingIn:
    case MusicFadingOut:
        advanceFade();
        break;
    case MusicStopping:
        onStreamEnded();
        break;
    case MusicPausing:
        alurePauseSource(mSource);
        mState = MusicPaused;
        break;
    case MusicResuming:
        alureResumeSource(mSource);
        setGain(1);
        mState = MusicPlaying;
        break;
    case MusicStateNone:
    case MusicPlaying:
    case MusicStopped:
    case MusicPaused:
        break;
    }
}

/// A piece that starts while the timer is not running is at full volume at once.
void MusicPlayer::advanceFade()
{
    const bool isOver = mFadeTimer.getCurrent() == 0;
    if (mState == MusicFadingIn) {
        setGain(1 - mFadeTimer.getFraction());
        if (isOver)
            mState = MusicPlaying;
    } else if (mState == MusicFadingOut) {
        setGain(mFadeTimer.getFraction());
        if (isOver)
            mState = MusicStopping;
    }
}

std::string MusicPlayer::chooseFile() const
{
    if (mLocation == MusicLocationMenus && mHasMenuMusic)
        return MenuFile;
    if (mLocation == MusicLocationCredits && mHasCreditsMusic)
        return CreditsFile;
    if (mLocation == MusicLocationGame && !mGameTracks.empty())
        return mGameTracks[mTrackIndex];
    return "";
}

bool MusicPlayer::startStream()
{
    closeStream();
    const std::string file = chooseFile();
    if (file.empty()) {
        Qor::logMessage(Qor::LogError, "Music is invalid for this location");
        return false;
    }

    const std::string path = joinDir(mMusicDir, file);
    alGetError();  // ALURE refuses to work while an earlier error stands
    mStream = alureCreateStreamFromFile(path.c_str(), StreamChunkBytes, 0, nullptr);
    if (!mStream) {
        Qor::logMessage(Qor::LogError, "Failed to create music stream for: %s", path.c_str());
        return false;
    }

    // The menu piece does not end by itself; the others play once and then report to
    // `onStreamEnded`.
    const S32 repeats = mLocation == MusicLocationMenus ? LoopForever : 0;
    const auto onEnded = [](void* player, ALuint) { static_cast<MusicPlayer*>(player)->onStreamEnded(); };
    if (!alurePlaySourceStream(mSource, mStream, StreamBufferCount, repeats, onEnded, this)) {
        Qor::logMessage(Qor::LogError, "Failed to play music file: %s", path.c_str());
        closeStream();
        return false;
    }

    mCurrentFile = file;
    return true;
}

void MusicPlayer::closeStream()
{
    if (!mStream)
        return;

    alGetError();
    // `AL_FALSE` keeps the end callback from running. It would call `onStreamEnded`, which would
    // turn a Stop into a new Play.
    alureStopSource(mSource, AL_FALSE);
    alureDestroyStream(std::exchange(mStream, nullptr), 0, nullptr);
    mCurrentFile.clear();
}

void MusicPlayer::onStreamEnded()
{
    // Must come before `closeStream`, which empties `mCurrentFile`. Menu and credits pieces were
    // taken out of the list, so they do not move the place among the game tracks.
    if (mGameTracks.contains(mCurrentFile))
        mTrackIndex = (mTrackIndex + 1) % mGameTracks.size();

    closeStream();
    mState = MusicStopped;
    mCommand = MusicCommandPlay;
}

void MusicPlayer::setGain(F32 fraction) const
{
    alSourcef(mSource, AL_GAIN, fraction * mVolume);
}

}  // namespace Vorn
