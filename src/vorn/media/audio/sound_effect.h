#pragma once

#include "qor/base/object.h"
#include "qor/stream/byte_buffer.h"
#include "vorn/core/base/point.h"
#include "vorn/media/audio/sound_id.h"

namespace Vorn {

/// One sound that is playing or waiting to. Whoever wants to move or stop it keeps a `RefPtr` to it.
class SoundEffect : public Qor::Object
{
public:
    /// `samples` is for `SFXVoice` only. An id that is no `SoundId` makes an effect that never plays.
    SoundEffect(U32 soundId, RefPtr<Qor::ByteBuffer> samples, F32 gain, const Point& position, const Point& velocity)
        : mSoundId(soundId), mPosition(position), mVelocity(velocity), mSamples(std::move(samples)), mGain(gain)
    {}

    /// Whether the sound has one of the mixer's sources.
    bool isPlaying() const { return mSourceIndex != NoSource; }

private:
    friend class EffectMixer;
    friend class SoundSystem;

    static constexpr S32 NoSource = -1;

    U32 mSoundId;
    Point mPosition;
    Point mVelocity;
    RefPtr<Qor::ByteBuffer> mSamples;
    F32 mGain;
    S32 mSourceIndex = NoSource;
    F32 mPriority = 0;
};

}  // namespace Vorn
