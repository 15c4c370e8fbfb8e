/*
 * Plays effects, voice and music through one ALURE device, which is open exactly while the mixer
 * and the music player exist. The device is opened either at once by `init`, or by the first
 * effect after `initOnDemand` has stored the settings. The calls that start a sound meet in
 * `play`, which makes the effect and queues it if there is a mixer. One of the two `processAudio`
 * steps must then run regularly to keep the sound going. Recording uses a capture device of its
 * own, but starts only while the playback device is open and ends with it.
 */
#include "vorn/media/audio/sound_system.h"

#include "qor/base/log.h"
#include "vorn/media/audio/effect_mixer.h"
#include "vorn/media/audio/music_player.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/alure.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <optional>
#include <vector>

namespace Vorn {
namespace {

// The room that OpenAL keeps for samples not yet fetched. At 8000 Hz, 2048 samples last 256 ms, so
// `captureSamples` must be called more often than that or speech is lost.
constexpr S32 CaptureBufferSamples = 2048;

// The two exist together, exactly while the device is open.
std::unique_ptr<EffectMixer> gMixer;
std::unique_ptr<MusicPlayer> gMusic;

ALCdevice* gCaptureDevice = nullptr;
// The state last asked for, which is kept even when the device cannot be paused.
bool gIsDevicePaused = false;

// Owns its strings, because the device may open long after the caller's own are gone.
struct StartSettings
{
    bool modernSet;
    std::string sfxDir;
    std::string musicDir;
    F32 musicVolume;
};

/// Held from `initOnDemand` until the system is shut down: the device opens for an effect, and closes when quiet.
std::optional<StartSettings> gOnDemand;
/// Tried once: a server without a device should not try again for every player who comes.
bool gHasOpenFailed = false;
/// How long the open device has had nothing to play.
U32 gQuietMs = 0;

// On failure nothing stays open, so a later call can start afresh. The device comes first, since
// `alureInitDevice` also makes current the context that OpenAL calls work on. The static below
// registers `shutdown` once, however often the device is reopened.
bool openDevice(const StartSettings& start)
{
    if (!alureInitDevice(nullptr, nullptr)) {
        Qor::logMessage(Qor::LogError, "Failed to open OpenAL device: %s\n", alureGetErrorString());
        return false;
    }

    gMixer = EffectMixer::create(start.modernSet, start.sfxDir);
    if (!gMixer) {
        alureShutdownDevice();
        return false;
    }
    gMusic = std::make_unique<MusicPlayer>(start.musicDir, start.musicVolume);

    // ALURE aborts a process that exits while a stream plays. Registered now, this runs before OpenAL's own clean-up.
    static const bool isRegistered = std::atexit(SoundSystem::shutdown) == 0;
    (void)isRegistered;
    return true;
}

// Releases the users of the device before the device itself. `gOnDemand` is left alone, so after a
// close for quiet the next effect can open the device again.
void closeDevice()
{
    // Makes a repeated close harmless, as when `shutdown` runs again at exit.
    if (!SoundSystem::isInitialized())
        return;

    SoundSystem::stopRecording();
    gMusic.reset();
    gMixer.reset();
    gIsDevicePaused = false;
    gQuietMs = 0;
    alureShutdownDevice();

    // The device's buffers lie among what the server has allocated since, where the heap would keep them.
    malloc_trim(0);
}

void setDevicePaused(bool paused)
{
    if (std::exchange(gIsDevicePaused, paused) == paused)
        return;

    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    // `ALC_SOFT_pause_device` is an optional extension. Without it the device runs on, but the
    // flag is already set, so the server's step still skips its updates.
    if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return;

    // Both functions take a device and return nothing, so one pointer type serves for either.
    void* function = alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT");
    reinterpret_cast<LPALCDEVICEPAUSESOFT>(function)(device);
}

RefPtr<SoundEffect> play(U32 soundId, const RefPtr<Qor::ByteBuffer>& samples, F32 gain, const Point& position,
                         const Point& velocity)
{
    // A failed opening bars further tries until `initOnDemand` clears the flag. A close for quiet
    // does not set it.
    if (gOnDemand && !SoundSystem::isInitialized() && !gHasOpenFailed)
        gHasOpenFailed = !openDevice(*gOnDemand);

    const auto effect = Qor::makeRef<SoundEffect>(soundId, samples, gain, position, velocity);
    SoundSystem::queueEffect(effect);
    return effect;
}

// Without a device the command is dropped, not kept for a later opening.
void commandMusic(MusicCommand command)
{
    if (gMusic)
        gMusic->setCommand(command);
}

}  // namespace

void SoundSystem::init(bool modernSet, const std::string& sfxDir, const std::string& musicDir, F32 musicVolume)
{
    // Also clears `gOnDemand`, so a device opened here is not closed for being quiet.
    shutdown();
    openDevice({modernSet, sfxDir, musicDir, musicVolume});
}

void SoundSystem::initOnDemand(bool modernSet, const std::string& sfxDir, const std::string& musicDir, F32 musicVolume)
{
    shutdown();
    // Must follow `shutdown`, which would clear the settings again.
    gOnDemand = StartSettings{modernSet, sfxDir, musicDir, musicVolume};
    gHasOpenFailed = false;
}

void SoundSystem::shutdown()
{
    // Without settings, a later effect no longer opens the device.
    gOnDemand.reset();
    closeDevice();
}

bool SoundSystem::isInitialized()
{
    return gMixer != nullptr;
}

void SoundSystem::processAudio(U32 timeDelta, F32 sfxVolume, F32 musicVolume, F32 voiceVolume, MusicLocation location)
{
    if (!isInitialized())
        return;

    gMixer->update(sfxVolume, voiceVolume);
    gMusic->update(timeDelta, musicVolume, location);
    alureUpdate();
}

void SoundSystem::processAudio(U32 timeDelta, F32 sfxVolume)
{
    if (!isInitialized())
        return;

    // The cap keeps a device that is not on demand from counting up without end. From 4990 ms, a
    // silent step of 30 ms gives 5000, which meets the limit below; a step with sound starts again
    // from 0.
    gQuietMs = gMixer->isSilent() ? std::min(gQuietMs + timeDelta, QuietCloseMs) : 0;
    // Must return here, since closing destroys the mixer that the next lines use.
    if (gOnDemand && gQuietMs >= QuietCloseMs)
        return closeDevice();

    // Mixing silence would cost an empty server more than all else that it does.
    setDevicePaused(gMixer->isSilent());
    if (gIsDevicePaused)
        return;

    gMixer->update(sfxVolume, 0);
    alureUpdate();
}

RefPtr<SoundEffect> SoundSystem::playSoundEffect(U32 soundId, F32 gain)
{
    return play(soundId, nullptr, gain, Point(), Point());
}

RefPtr<SoundEffect> SoundSystem::playSoundEffectAtPos(U32 soundId, const Point& position)
{
    return play(soundId, nullptr, 1, position, Point());
}

RefPtr<SoundEffect> SoundSystem::playSoundEffectAtPosVel(U32 soundId, const Point& position, const Point& velocity,
                                                         F32 gain)
{
    return play(soundId, nullptr, gain, position, velocity);
}

RefPtr<SoundEffect> SoundSystem::playRecordedBuffer(const RefPtr<Qor::ByteBuffer>& samples, F32 gain)
{
    return play(SFXVoice, samples, gain, Point(), Point());
}

void SoundSystem::queueEffect(const RefPtr<SoundEffect>& effect)
{
    if (gMixer && effect)
        gMixer->queue(effect);
}

void SoundSystem::stopSoundEffect(const RefPtr<SoundEffect>& effect)
{
    if (gMixer && effect)
        gMixer->stop(effect);
}

void SoundSystem::setMovementParams(const RefPtr<SoundEffect>& effect, const Point& position, const Point& velocity)
{
    if (!gMixer || !effect)
        return;

    // The mixer is given only the effect, so the new values have to be stored in it first.
    effect->mPosition = position;
    effect->mVelocity = velocity;
    gMixer->updatePosition(*effect);
}

/// Velocities never reach the mixer: the game has no Doppler effect.
void SoundSystem::setListenerParams(const Point& position, const Point& /*velocity*/)
{
    if (gMixer)
        gMixer->setListener(position);
}

void SoundSystem::queueVoiceChatBuffer(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples)
{
    if (gMixer && effect && samples && samples->getBufferSize() > 0)
        gMixer->queueVoice(effect, samples);
}

bool SoundSystem::startRecording()
{
    // `closeDevice` does nothing when the playback device is closed, so a recording begun without
    // one would outlive `shutdown`.
    if (!isInitialized())
        return false;

    stopRecording();
    gCaptureDevice =
        alcCaptureOpenDevice(nullptr, EffectMixer::VoiceSampleRate, AL_FORMAT_MONO16, CaptureBufferSamples);
    if (!gCaptureDevice)
        return false;

    alcCaptureStart(gCaptureDevice);
    // A device that opens but cannot start is closed again. `stopRecording` clears the pointer,
    // which turns the result below into false.
    if (alcGetError(gCaptureDevice) != ALC_NO_ERROR)
        stopRecording();
    return gCaptureDevice != nullptr;
}

void SoundSystem::captureSamples(const RefPtr<Qor::ByteBuffer>& samples)
{
    if (!gCaptureDevice)
        return;

    ALCint count = 0;
    // Asked first, because requesting more samples than are waiting is an error in OpenAL. A count
    // of 800 then fetches 1600 bytes.
    alcGetIntegerv(gCaptureDevice, ALC_CAPTURE_SAMPLES, 1, &count);
    if (count <= 0)
        return;

    std::vector<U8> captured(count * sizeof(S16));
    alcCaptureSamples(gCaptureDevice, captured.data(), count);
    samples->appendBuffer(captured.data(), static_cast<U32>(captured.size()));
}

void SoundSystem::stopRecording()
{
    if (!gCaptureDevice)
        return;

    alcCaptureStop(gCaptureDevice);
    alcCaptureCloseDevice(gCaptureDevice);
    gCaptureDevice = nullptr;
}

bool SoundSystem::playNextTrack()
{
    return gMusic && gMusic->skipTracks(1);
}

void SoundSystem::playPrevTrack()
{
    if (gMusic)
        gMusic->skipTracks(-1);
}

bool SoundSystem::isMusicPlaying()
{
    return gMusic && gMusic->isPlaying();
}

void SoundSystem::playMusic()
{
    commandMusic(MusicCommandPlay);
}

void SoundSystem::stopMusic()
{
    commandMusic(MusicCommandStop);
}

void SoundSystem::pauseMusic()
{
    commandMusic(MusicCommandPause);
}

void SoundSystem::resumeMusic()
{
    commandMusic(MusicCommandPlay);
}

void SoundSystem::fadeInMusic()
{
    commandMusic(MusicCommandFadeIn);
}

void SoundSystem::fadeOutMusic()
{
    commandMusic(MusicCommandFadeOut);
}

}  // namespace Vorn
