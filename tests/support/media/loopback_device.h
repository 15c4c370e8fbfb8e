/*
 * Mixes OpenAL sound into memory on request and measures how loud each stereo channel was. The
 * constructor makes its context the current one, so sources that a test plays afterwards are mixed
 * here. Each listen() then pulls the next stretch of that mix, and the destructor leaves no
 * context current.
 */
#pragma once

#define AL_ALEXT_PROTOTYPES

#include "vorn/core/base/types.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cmath>
#include <vector>

namespace Vorn::Test {

/// An OpenAL device whose time passes only when a test listens to it.
class LoopbackDevice
{
public:
    /// Root mean squares.
    struct Loudness
    {
        F64 left = 0;
        F64 right = 0;

        F64 total() const { return left + right; }
    };

    LoopbackDevice()
    {
        // Pairs of key and value, ended by zero. listen() relies on this layout: two interleaved
        // floats to a frame.
        const ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 SampleRate,
                                 0};
        mDevice = alcLoopbackOpenDeviceSOFT(nullptr);
        mContext = alcCreateContext(mDevice, format);
        alcMakeContextCurrent(mContext);
    }

    ~LoopbackDevice()
    {
        // A context must not be current when it is destroyed, and a device closes only once its
        // contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        alcCloseDevice(mDevice);
    }

    LoopbackDevice(const LoopbackDevice&) = delete;
    LoopbackDevice& operator=(const LoopbackDevice&) = delete;

    Loudness listen(S32 ms)
    {
        // Frames, not floats: 10 ms make 441 frames and 882 floats. At least 1 ms is needed, since
        // the mean divides by this count.
        const S32 count = SampleRate * ms / 1000;
        std::vector<F32> samples(2 * count);
        alcRenderSamplesSOFT(mDevice, samples.data(), count);

        Loudness power;
        for (S32 i = 0; i < count; ++i) {
            power.left += std::pow(samples[2 * i], 2);
            power.right += std::pow(samples[2 * i + 1], 2);
        }
        return {std::sqrt(power.left / count), std::sqrt(power.right / count)};
    }

private:
    static constexpr S32 SampleRate = 44100;

    ALCdevice* mDevice;
    ALCcontext* mContext;
};

}  // namespace Vorn::Test
