/*
 * Plays sound effects and voice through a fixed set of OpenAL sources, which the effects compete
 * for. queue() puts an effect on the play list without a source; update() then clears out what has
 * finished, ranks the rest by distance, takes sources from the lowest ranks and starts the
 * newcomers. An effect's mSourceIndex ties it to its source, and NoSource means that it is waiting
 * or done. Voice differs in that its samples go through a pool of buffers, which are queued on a
 * source and reclaimed once played. create() must succeed before anything else is used.
 */
#include "vorn/media/audio/effect_mixer.h"

#include "qor/base/log.h"
#include "vorn/core/base/file_utils.h"

#include <AL/al.h>
#include <AL/alure.h>

#include <algorithm>
#include <cmath>

namespace Vorn {
namespace {

constexpr S32 MaxQueuedEffects = 100;

/// An effect this far away has priority 0.
constexpr F32 PriorityRange = 500;

/// Hearing from above the plane of play keeps nearby sounds from jumping between the ears.
constexpr F32 ListenerHeight = PriorityRange / 2;

/// What the effects that play at once may add up to: as loud as one effect at full volume.
constexpr F32 CrowdLevel = 1;

/// A source's gain, after the distance, is capped at this.
constexpr F32 MaxSourceGain = 1;

/// OpenAL refuses coordinates that are not finite, and overflows on huge ones.
Point audible(const Point& position)
{
    constexpr F32 Limit = 1e20f;
    const auto limited = [](F32 coordinate) { return std::fabs(coordinate) < Limit ? coordinate : 0; };
    return Point(limited(position.x), limited(position.y));
}

S32 getSourceInt(U32 source, ALenum parameter)
{
    ALint value = 0;
    alGetSourcei(source, parameter, &value);
    return value;
}

// A paused source counts as active, since it still holds its place.
bool isActive(U32 source)
{
    const S32 state = getSourceInt(source, AL_SOURCE_STATE);
    return state != AL_STOPPED && state != AL_INITIAL;
}

// Reading the error also clears it, and it may stem from an earlier call. Code that wants to judge
// one call therefore clears the error first.
bool lastCallFailed()
{
    return alGetError() != AL_NO_ERROR;
}

}  // namespace

std::unique_ptr<EffectMixer> EffectMixer::create(bool modernSet, const std::string& sfxDir)
{
    std::unique_ptr<EffectMixer> mixer(new EffectMixer(modernSet, sfxDir));
    // On failure the mixer is destroyed on return, and its destructor runs on whatever prepare()
    // got done.
    return mixer->prepare() ? std::move(mixer) : nullptr;
}

EffectMixer::EffectMixer(bool modernSet, std::string sfxDir) : mSfxDir(std::move(sfxDir))
{
    for (U32 id = 0; id < NumSFXBuffers; ++id)
        mProfiles[id] = SFXProfile::get(static_cast<SoundId>(id), modernSet);
}

EffectMixer::~EffectMixer()
{
    // Others may still hold these effects, which would otherwise seem to play on a source that no
    // longer exists.
    for (const RefPtr<SoundEffect>& effect : mPlayList)
        effect->mSourceIndex = SoundEffect::NoSource;

    // Sources go first, because OpenAL refuses to delete a buffer that is still attached to one.
    alDeleteSources(SourceCount, mSources.data());
    alDeleteBuffers(NumSFXBuffers, mEffectBuffers.data());
    alDeleteBuffers(VoiceBufferCount, mVoiceBuffers.data());
}

bool EffectMixer::prepare()
{
    alGetError();
    alGenSources(SourceCount, mSources.data());
    if (lastCallFailed()) {
        Qor::logMessage(Qor::LogError, "Failed to create OpenAL sources!\n");
        return false;
    }

    alGenBuffers(NumSFXBuffers, mEffectBuffers.data());
    alGenBuffers(VoiceBufferCount, mVoiceBuffers.data());
    if (lastCallFailed()) {
        Qor::logMessage(Qor::LogError, "Failed to create OpenAL buffers!\n");
        return false;
    }
    mFreeVoiceBuffers = {mVoiceBuffers.begin(), mVoiceBuffers.end()};

    // getLevelAtListener() repeats this model by hand, so the two must change together. A failure
    // here costs accuracy and not the sound, hence a mere warning.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    if (lastCallFailed())
        Qor::logMessage(Qor::LogWarning, "Failed to set proper sound gain distance model!  Sounds will be off..\n");

    // Each sample is read when it is first played, but a missing one is told at once, as a broken installation.
    for (U32 id = 0; id < NumSFXBuffers; ++id) {
        const std::string path = getSamplePath(id);
        if (!fileExists(path)) {
            Qor::logMessage(Qor::LogError, "Failure (1) loading sound file '%s': Game will proceed without sound.",
                            path.c_str());
            return false;
        }
    }
    return true;
}

std::string EffectMixer::getSamplePath(U32 id) const
{
    return joinDir(mSfxDir, mProfiles[id].fileName);
}

bool EffectMixer::loadSample(U32 id)
{
    // A file is tried once. A broken one keeps that state, so later plays fail quietly without
    // reading or logging again.
    if (mSampleStates[id] == SampleState::Unread) {
        const std::string path = getSamplePath(id);
        const bool isLoaded = alureBufferDataFromFile(path.c_str(), mEffectBuffers[id]);
        mSampleStates[id] = isLoaded ? SampleState::Loaded : SampleState::Broken;
        if (!isLoaded)
            Qor::logMessage(Qor::LogError, "Failure loading sound file '%s': it will not be played.", path.c_str());
    }
    return mSampleStates[id] == SampleState::Loaded;
}

void EffectMixer::queue(const RefPtr<SoundEffect>& effect)
{
    // An effect can be on the list once: queueing it again while it plays or waits does nothing.
    const bool isNew = !effect->isPlaying() && !mPlayList.contains(effect);
    if (!isNew || effect->mSoundId >= NumSFXBuffers || mPlayList.size() >= MaxQueuedEffects)
        return;

    // Read now, so that the first play starts in the same frame as any other.
    const bool isVoice = effect->mSoundId == SFXVoice && effect->mSamples.isValid();
    // Voice that brings its samples needs no file. The effect gets its source later, in update().
    if (isVoice || loadSample(effect->mSoundId))
        mPlayList.push_back(effect);
}

void EffectMixer::queueVoice(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples)
{
    // Stored even for an effect that is not playing yet, since start() sends these samples when it
    // gets a source.
    effect->mSamples = samples;
    if (!effect->isPlaying()) {
        queue(effect);
        return;
    }

    // Restarting a source plays its whole queue, so what it has already played must leave first.
    const U32 source = mSources[effect->mSourceIndex];
    reclaimVoiceBuffers(source);
    // A source that ran dry has stopped and needs a new start; one still playing runs on into the
    // added buffer.
    if (appendVoiceSamples(source, *samples) && !isActive(source))
        alSourcePlay(source);
}

void EffectMixer::stop(const RefPtr<SoundEffect>& effect)
{
    // The source must be stopped before the index is cleared, as the index is the way to find it.
    if (effect->isPlaying())
        alSourceStop(mSources[effect->mSourceIndex]);
    effect->mSourceIndex = SoundEffect::NoSource;
    mPlayList.remove(effect);
}

void EffectMixer::updatePosition(const SoundEffect& effect) const
{
    if (!effect.isPlaying())
        return;

    const U32 source = mSources[effect.mSourceIndex];
    const bool isRelative = mProfiles[effect.mSoundId].isRelative;
    // A relative sound sits at the listener itself, so its own position is ignored.
    const Point position = isRelative ? Point() : audible(effect.mPosition);
    alSourcei(source, AL_SOURCE_RELATIVE, isRelative);
    alSource3f(source, AL_POSITION, position.x, position.y, 0);
}

void EffectMixer::setListener(const Point& position)
{
    // This flat copy is what ranking and loudness use; the height goes to OpenAL here and is added
    // again in getLevelAtListener().
    mListenerPosition = audible(position);
    alListener3f(AL_POSITION, mListenerPosition.x, mListenerPosition.y, -ListenerHeight);
}

void EffectMixer::update(F32 sfxVolume, F32 voiceVolume)
{
    mSfxVolume = sfxVolume;
    mVoiceVolume = voiceVolume;

    // The order counts: finished effects must leave before ranking, or they would take places from
    // waiting ones, and eviction must free sources before the loop below hands them out. Loudness
    // is shared last, over the effects that remain in the first SourceCount places.
    SourceFlags isBusy = pollSources();
    dropFinishedEffects(isBusy);
    sortByPriority();
    evictLeastImportant(isBusy);
    shareLoudness();

    for (S32 i = 0; i < std::min(mPlayList.size(), SourceCount); ++i) {
        SoundEffect& effect = *mPlayList[i];
        if (effect.isPlaying()) {
            updateGain(effect);
            continue;
        }

        // An effect without a source among the first SourceCount leaves at most SourceCount - 1
        // others holding one, so a source is free. Ending the search one early keeps the iterator
        // valid in any case.
        const auto freeSource = std::find(isBusy.begin(), isBusy.end() - 1, false);
        *freeSource = true;
        effect.mSourceIndex = static_cast<S32>(freeSource - isBusy.begin());
        // If this fails, the source stays inactive and the next update() drops the effect as
        // finished.
        start(effect);
    }
}

EffectMixer::SourceFlags EffectMixer::pollSources()
{
    SourceFlags isBusy;
    for (S32 i = 0; i < SourceCount; ++i) {
        reclaimVoiceBuffers(mSources[i]);
        isBusy[i] = isActive(mSources[i]);
    }
    return isBusy;
}

void EffectMixer::dropFinishedEffects(const SourceFlags& isBusy)
{
    mPlayList.eraseIf([&](const RefPtr<SoundEffect>& effect) {
        // An effect without a source is waiting and not finished, so it stays.
        const bool hasFinished = effect->isPlaying() && !isBusy[effect->mSourceIndex];
        if (hasFinished)
            effect->mSourceIndex = SoundEffect::NoSource;
        return hasFinished;
    });
}

void EffectMixer::sortByPriority()
{
    for (const RefPtr<SoundEffect>& effect : mPlayList) {
        const bool isRelative = mProfiles[effect->mSoundId].isRelative;
        const F32 distance = isRelative ? 0 : mListenerPosition.distanceTo(audible(effect->mPosition));
        // 1 at the listener, 0 at 500 units and negative beyond: 750 gives -0.5. Relative sounds
        // have 1.
        effect->mPriority = (PriorityRange - distance) / PriorityRange;
    }
    mPlayList.sort([](const auto& a, const auto& b) { return a->mPriority > b->mPriority; });
}

/// An evicted effect's source is not stopped here, because a more important effect is about to take it.
void EffectMixer::evictLeastImportant(SourceFlags& isBusy)
{
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (S32 i = mPlayList.size() - 1; i >= SourceCount; --i) {
        SoundEffect& effect = *mPlayList[i];
        if (effect.isPlaying())
            isBusy[effect.mSourceIndex] = false;
        effect.mSourceIndex = SoundEffect::NoSource;

        // A looping effect stays on the list and can get a source again when it moves up. A
        // one-shot is dropped, as it would come too late.
        if (!mProfiles[effect.mSoundId].isLooping)
            mPlayList.erase(i);
    }
}

void EffectMixer::start(SoundEffect& effect)
{
    const U32 source = mSources[effect.mSourceIndex];
    // Stopping marks the whole queue as processed, so the next call can take back all voice
    // buffers that the previous user left. OpenAL also refuses a new buffer on a playing source.
    alSourceStop(source);
    reclaimVoiceBuffers(source);

    if (effect.mSoundId == SFXVoice && effect.mSamples.isValid()) {
        // Detaches a sample left from an earlier effect: a source that has one set directly does
        // not accept queued buffers.
        alSourcei(source, AL_BUFFER, AL_NONE);
        if (!appendVoiceSamples(source, *effect.mSamples))
            return;
    } else {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(mEffectBuffers[effect.mSoundId]));
    }

    const SFXProfile& profile = mProfiles[effect.mSoundId];
    // Sources are reused, so every setting is written again or the last effect's would linger.
    alSourcei(source, AL_LOOPING, profile.isLooping);
    alSourcef(source, AL_REFERENCE_DISTANCE, profile.fullGainDistance);
    alSourcef(source, AL_MAX_DISTANCE, profile.zeroGainDistance);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1);
    updatePosition(effect);
    updateGain(effect);
    alSourcePlay(source);
}

F32 EffectMixer::getGain(const SoundEffect& effect) const
{
    // Voice follows its own volume alone; the effect's gain and the profile's scale do not touch
    // it.
    return effect.mSoundId == SFXVoice ? mVoiceVolume
                                       : effect.mGain * mProfiles[effect.mSoundId].gainScale * mSfxVolume;
}

/// The clamped linear distance model, with the listener above the plane of play.
F32 EffectMixer::getLevelAtListener(const SoundEffect& effect) const
{
    const SFXProfile& profile = mProfiles[effect.mSoundId];
    F32 attenuation = 1;
    // Also keeps the division below from a zero or negative range.
    if (!profile.isRelative && profile.zeroGainDistance > profile.fullGainDistance) {
        const F32 flatDistance = mListenerPosition.distanceTo(audible(effect.mPosition));
        const F32 distance =
            std::clamp(std::hypot(flatDistance, ListenerHeight), profile.fullGainDistance, profile.zeroGainDistance);
        // With full gain up to 250 and none from 1250, a sound 600 away on the plane is 650 from
        // the raised listener and keeps 0.6.
        attenuation = 1 - (distance - profile.fullGainDistance) / (profile.zeroGainDistance - profile.fullGainDistance);
    }
    return std::clamp(getGain(effect) * attenuation, 0.0f, MaxSourceGain);
}

/// Over the effects that will play after this pass, whether or not they have started.
void EffectMixer::shareLoudness()
{
    F32 total = 0;
    for (S32 i = 0; i < std::min(mPlayList.size(), SourceCount); ++i)
        if (mPlayList[i]->mSoundId != SFXVoice)
            total += getLevelAtListener(*mPlayList[i]);
    // Four effects at 0.5 add up to 2, so each is played at half its gain. A total of 1 or less
    // changes nothing.
    mCrowdGain = total > CrowdLevel ? CrowdLevel / total : 1;
}

void EffectMixer::updateGain(const SoundEffect& effect) const
{
    // Speech is neither counted in the total nor turned down by it, so it stays clear in a crowd.
    const F32 share = effect.mSoundId == SFXVoice ? 1 : mCrowdGain;
    alSourcef(mSources[effect.mSourceIndex], AL_GAIN, getGain(effect) * share);
}

bool EffectMixer::appendVoiceSamples(U32 source, const Qor::ByteBuffer& samples)
{
    if (mFreeVoiceBuffers.empty())
        return false;

    // The buffer stays on the free list until it is queued, so either failure below leaves it
    // ready for the next try.
    const U32 buffer = mFreeVoiceBuffers.back();
    alGetError();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.getBuffer(), static_cast<ALsizei>(samples.getBufferSize()),
                 VoiceSampleRate);
    if (lastCallFailed())
        return false;

    alSourceQueueBuffers(source, 1, &buffer);
    if (lastCallFailed())
        return false;

    mFreeVoiceBuffers.pop_back();
    return true;
}

void EffectMixer::reclaimVoiceBuffers(U32 source)
{
    alGetError();
    for (S32 processed = getSourceInt(source, AL_BUFFERS_PROCESSED); processed > 0; --processed) {
        U32 buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (lastCallFailed())
            return;
        // Samples of ordinary effects must not enter the pool, or speech would later be written
        // over them.
        if (std::ranges::count(mVoiceBuffers, buffer) > 0)
            mFreeVoiceBuffers.push_back(buffer);
    }
}

}  // namespace Vorn
