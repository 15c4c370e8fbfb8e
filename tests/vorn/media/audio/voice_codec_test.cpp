/*
 * Sends sine tones through the Speex encoder and decoder and checks the size, level and pitch of
 * what comes back. The codec does not return the same samples, so a tone is judged by its strength
 * at one frequency. A frame holds 160 samples and takes 33 bytes.
 */
#include "vorn/media/audio/voice_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

namespace Vorn {
namespace {

constexpr F64 SampleRate = 8000;

F64 angleAt(F64 hertz, std::size_t sample)
{
    return 2 * std::numbers::pi * hertz * static_cast<F64>(sample) / SampleRate;
}

RefPtr<Qor::ByteBuffer> makeTone(F64 hertz, F64 amplitude, U32 count)
{
    std::vector<S16> samples(count);
    for (U32 i = 0; i < count; ++i)
        samples[i] = static_cast<S16>(amplitude * std::sin(angleAt(hertz, i)));
    return Qor::ByteBuffer::copyOf(samples.data(), count * sizeof(S16));
}

std::vector<S16> toSamples(const Qor::ByteBuffer& buffer)
{
    std::vector<S16> samples(buffer.getBufferSize() / sizeof(S16));
    std::memcpy(samples.data(), buffer.getBuffer(), buffer.getBufferSize());
    return samples;
}

F64 amplitudeAt(F64 hertz, const std::vector<S16>& samples)
{
    // Turns a unit vector at the given frequency and adds up the samples along it. Only the length
    // of the sum is used, so a delay in the codec does not matter.
    std::complex<F64> sum;
    for (std::size_t i = 0; i < samples.size(); ++i)
        sum += std::polar(1.0, angleAt(hertz, i)) * F64(samples[i]);
    // A sine of amplitude A adds up to about A * n / 2 over n samples, hence the factor of 2 / n.
    return 2 * std::abs(sum) / static_cast<F64>(samples.size());
}

TEST(VoiceCodecTest, AToneSurvives)
{
    const auto frames = SpeexVoiceEncoder().compressBuffer(makeTone(440, 8000, 8000));
    const std::vector<S16> heard = toSamples(*SpeexVoiceDecoder().decompressBuffer(frames));

    // The 8000 samples are exactly 50 frames, so none are left over.
    EXPECT_EQ(heard.size(), 8000u);
    EXPECT_NEAR(amplitudeAt(440, heard), 8000, 1200);
    EXPECT_LT(amplitudeAt(880, heard), 200);
}

TEST(VoiceCodecTest, OnlyWholeFramesAreSentEachPaddedTo33Bytes)
{
    SpeexVoiceEncoder encoder;
    // One whole frame and 159 samples, one short of a second frame.
    const auto samples = makeTone(440, 8000, 319);
    // Copied first, because compressing removes the samples it has used from the buffer and leaves
    // the rest for the next call.
    const std::vector<S16> original = toSamples(*samples);

    const auto frames = encoder.compressBuffer(samples);
    ASSERT_EQ(frames->getBufferSize(), 33u);
    // The encoded frame fills 28 bytes, and 5 zeros pad it to 33.
    EXPECT_EQ(std::ranges::count(frames->getBytes().subspan(28), 0), 5);
    EXPECT_EQ(toSamples(*samples), std::vector<S16>(original.begin() + 160, original.end()));

    EXPECT_TRUE(encoder.compressBuffer(samples).isNull());
    EXPECT_EQ(samples->getBufferSize(), 159 * sizeof(S16));
}

TEST(VoiceCodecTest, BadAndShortFramesDecodeAsSilence)
{
    // Two frames of 33 bytes and a rest of 4. The short rest counts as a frame too, so 3 * 160 =
    // 480 samples of silence come out.
    const std::vector<U8> garbage(70, 0xFF);
    const auto samples = SpeexVoiceDecoder().decompressBuffer(Qor::ByteBuffer::copyOf(garbage.data(), garbage.size()));

    EXPECT_EQ(toSamples(*samples), std::vector<S16>(480, 0));
}

}  // namespace
}  // namespace Vorn
