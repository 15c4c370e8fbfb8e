#pragma once

#include "vorn/media/audio/sound_effect.h"
#include "vorn/media/audio/sound_profile.h"

#include <array>
#include <memory>
#include <string>

namespace Vorn {

/// Shares a few OpenAL sources among the effects that want to play: those nearest to the listener win.
/// An OpenAL context must be current for as long as it lives.
///
/// The effects that play at once share the loudness of one effect at full volume: when the levels at which the
/// listener would hear them add up to more, all are turned down alike, so that a crowded fight does not clip while an
/// effect heard alone, and the music, play as loud as ever.
class EffectMixer
{
public:
    static constexpr S32 SourceCount = 16;
    static constexpr S32 VoiceSampleRate = 8000;

    /// Reads each sample when it is first played. Logs a failure, such as a missing sample, and returns null.
    static std::unique_ptr<EffectMixer> create(bool modernSet, const std::string& sfxDir);
    ~EffectMixer();

    EffectMixer(const EffectMixer&) = delete;
    EffectMixer& operator=(const EffectMixer&) = delete;

    /// The effect starts in the next `update`, if it is important enough.
    void queue(const RefPtr<SoundEffect>& effect);
    void queueVoice(const RefPtr<SoundEffect>& effect, const RefPtr<Qor::ByteBuffer>& samples);
    void stop(const RefPtr<SoundEffect>& effect);
    void updatePosition(const SoundEffect& effect) const;
    void setListener(const Point& position);

    void update(F32 sfxVolume, F32 voiceVolume);
    /// Whether no effect is playing or waiting to.
    bool isSilent() const { return mPlayList.empty(); }

private:
    static constexpr S32 VoiceBufferCount = 32;

    using SourceFlags = std::array<bool, SourceCount>;

    enum class SampleState
    {
        Unread,
        Loaded,
        Broken,  ///< Its failure has been logged, and it plays nothing.
    };

    EffectMixer(bool modernSet, std::string sfxDir);

    bool prepare();
    std::string getSamplePath(U32 id) const;
    /// Whether the id's buffer holds its sample, reading it first if need be.
    bool loadSample(U32 id);
    SourceFlags pollSources();
    void dropFinishedEffects(const SourceFlags& isBusy);
    void sortByPriority();
    void evictLeastImportant(SourceFlags& isBusy);
    void start(SoundEffect& effect);
    F32 getGain(const SoundEffect& effect) const;
    /// The effect's gain after the distance to the listener, as the source will weigh it; 1 at most.
    F32 getLevelAtListener(const SoundEffect& effect) const;
    void shareLoudness();
    void updateGain(const SoundEffect& effect) const;
    bool appendVoiceSamples(U32 source, const Qor::ByteBuffer& samples);
    void reclaimVoiceBuffers(U32 source);

    std::string mSfxDir;
    std::array<SFXProfile, NumSFXBuffers> mProfiles;
    std::array<SampleState, NumSFXBuffers> mSampleStates{};
    std::array<U32, SourceCount> mSources{};
    std::array<U32, NumSFXBuffers> mEffectBuffers{};
    std::array<U32, VoiceBufferCount> mVoiceBuffers{};
    Vector<U32> mFreeVoiceBuffers;

    Vector<RefPtr<SoundEffect>> mPlayList;
    Point mListenerPosition;
    F32 mSfxVolume = 0;
    F32 mVoiceVolume = 0;
    /// Applies to every effect but voices.
    F32 mCrowdGain = 1;
};

}  // namespace Vorn
