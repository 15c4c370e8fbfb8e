#pragma once

#include "vorn/media/audio/music_location.h"
#include "vorn/media/audio/sound_effect.h"

#include <string>

namespace Vorn {

/// All that the process plays and records: effects, music and voice chat. Main thread only; volumes run from 0 to 1.
///
/// Until `init` has succeeded every operation does nothing, and those that play still return an effect.
class SoundSystem
{
public:
    /// A failure is logged and leaves the game silent. Each effect is read from its file when it is first played.
    static void init(bool modernSet, const std::string& sfxDir, const std::string& musicDir, F32 musicVolume);
    /// The same, with the device open only while there are effects to play: it opens for an effect, and closes once
    /// every effect has played and the server's step has counted `QuietCloseMs` of quiet. A dedicated server plays
    /// only the alerts of players who come and go, and an open device holds some 9 MB and a thread of its own.
    static void initOnDemand(bool modernSet, const std::string& sfxDir, const std::string& musicDir, F32 musicVolume);
    static constexpr U32 QuietCloseMs = 5000;

    /// Also runs by itself when the process exits.
    static void shutdown();
    static bool isInitialized();

    /// The client's step for each frame.
    static void processAudio(U32 timeDelta, F32 sfxVolume, F32 musicVolume, F32 voiceVolume, MusicLocation location);

    /// The step of a dedicated server, which plays alerts only, `timeDelta` ms after the last.
    static void processAudio(U32 timeDelta, F32 sfxVolume);

    // Effects. `soundId` is a `SoundId`; any other number, such as one from a peer, plays nothing.

    static RefPtr<SoundEffect> playSoundEffect(U32 soundId, F32 gain = 1);
    static RefPtr<SoundEffect> playSoundEffectAtPos(U32 soundId, const Point& position);
    static RefPtr<SoundEffect> playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                       F32 gain = 1);
    static void queueEffect(const RefPtr<SoundEffect>& effect);
    static void stopSoundEffect(const RefPtr<SoundEffect>& effect);
    static void setMovementParams(const RefPtr<SoundEffect>& effect, const Point& position, const Point& velocity);
    static void setListenerParams(const Point& position, const Point& velocity);

    // Voice chat. Samples are 16-bit mono at 8000 Hz.

    static RefPtr<SoundEffect> playRecordedBuffer(const RefPtr<Qor::ByteBuffer>& samples, F32 gain);

    /// Plays the samples after those that the voice effect is already playing.
    static void queueVoiceChatBuffer(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples);

    static bool startRecording();

    /// Appends what the microphone has heard since the last call.
    static void captureSamples(const RefPtr<Qor::ByteBuffer>& samples);
    static void stopRecording();

    // Music. A command takes effect in the next `processAudio`.

    /// Returns whether there is any game music.
    static bool playNextTrack();
    static void playPrevTrack();
    static bool isMusicPlaying();
    static void playMusic();
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static void fadeInMusic();
    static void fadeOutMusic();
};

}  // namespace Vorn
