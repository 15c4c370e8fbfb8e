/*
 * Plays effects and voice through an EffectMixer into a loopback device and measures the loudness
 * that comes out. A queued effect starts in the next update, and listening to the device is what
 * moves playback on. The fixture updates the mixer once more before it expects an effect to have
 * ended. The last test reads the shipped sound files directly and needs neither mixer nor device.
 */
#include "vorn/media/audio/effect_mixer.h"

#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/media/loopback_device.h"
#include "support/qor/log_capture.h"
#include "vorn/core/base/file_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace Vorn::Test {
namespace {

// A total loudness below this counts as unheard.
constexpr F64 Silence = 1e-5;

class EffectMixerTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the mixer
    // without checking it.
    void SetUp() override { ASSERT_TRUE(mixer); }

    RefPtr<SoundEffect> play(U32 id, const Point& position = {})
    {
        const auto effect = Qor::makeRef<SoundEffect>(id, nullptr, 1, position, Point());
        mixer->queue(effect);
        mixer->update(1, 1);
        return effect;
    }

    /// Plays one effect to its end, and tells how its beginning sounded.
    LoopbackDevice::Loudness hear(U32 id, const Point& position)
    {
        const RefPtr<SoundEffect> effect = play(id, position);
        const LoopbackDevice::Loudness loudness = device.listen(100);
        // Together with the 100 ms above this outlasts the effects used here, so one call leaves
        // nothing sounding for the next.
        device.listen(2000);
        mixer->update(1, 1);
        EXPECT_FALSE(effect->isPlaying());
        return loudness;
    }

    // Declared before the mixer, so the device exists when the mixer is created and outlives it.
    LoopbackDevice device;
    std::unique_ptr<EffectMixer> mixer = EffectMixer::create(true, installedPath("sfx"));
};

TEST_F(EffectMixerTest, EffectsAreHeardFromWhereTheyHappen)
{
    mixer->setListener(Point(1000, 1000));

    const LoopbackDevice::Loudness left = hear(SFXPhaserProjectile, Point(700, 1000));
    EXPECT_GT(left.left, 2 * left.right);
    const LoopbackDevice::Loudness right = hear(SFXPhaserProjectile, Point(1300, 1000));
    EXPECT_GT(right.right, 2 * right.left);

    // At a distance of 600 the shot can no longer be heard. The flag capture is heard in spite of
    // an unusable position, so its position must not count.
    EXPECT_LT(hear(SFXPhaserProjectile, Point(1000, 1600)).total(), Silence);
    EXPECT_GT(hear(SFXFlagCapture, Point(1e30, NAN)).total(), 0.01);
    // This id is one past the last sound and must stay silent without upsetting the mixer.
    EXPECT_LT(hear(NumSFXBuffers, Point(1000, 1000)).total(), Silence);
}

TEST_F(EffectMixerTest, TheNearestSixteenPlayAndOnlyLoopsWait)
{
    const RefPtr<SoundEffect> distantShot = play(SFXPhaserProjectile, Point(900, 0));
    const RefPtr<SoundEffect> distantLoop = play(SFXShipBoost, Point(600, 0));
    EXPECT_TRUE(distantShot->isPlaying() && distantLoop->isPlaying());

    Vector<RefPtr<SoundEffect>> nearby;
    // These take every source at distances from 0 to 15, which pushes out both of the effects
    // further away.
    for (S32 i = 0; i < EffectMixer::SourceCount; ++i)
        nearby.push_back(play(SFXShieldActive, Point(i, 0)));
    EXPECT_FALSE(distantShot->isPlaying() || distantLoop->isPlaying());

    // Two sources become free, so there would be room for both distant effects. Only the loop
    // comes back; a shot that lost its source is over.
    mixer->stop(nearby[0]);
    mixer->stop(nearby[1]);
    mixer->update(1, 1);
    EXPECT_TRUE(distantLoop->isPlaying());
    EXPECT_FALSE(distantShot->isPlaying());
    EXPECT_TRUE(nearby.back()->isPlaying());
}

TEST_F(EffectMixerTest, VoiceChunksPlayOnceEachAndGiveTheirBuffersBack)
{
    constexpr S32 ChunkMs = 50;
    // The number of samples in 50 ms, whereas the buffer below is measured in bytes.
    std::vector<S16> wave(EffectMixer::VoiceSampleRate * ChunkMs / 1000);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = static_cast<S16>(8000 * std::sin(0.4 * i));
    const auto chunk = Qor::ByteBuffer::copyOf(wave.data(), wave.size() * sizeof(S16));
    const auto voice = Qor::makeRef<SoundEffect>(SFXVoice, nullptr, 1, Point(), Point());

    // Many rounds with the same voice show that played buffers can be used again; a mixer that
    // kept them would run out or fall silent.
    for (S32 i = 0; i < 40; ++i) {
        mixer->queueVoice(voice, chunk);
        mixer->update(0, 1);
        // Queued after the update, this chunk has to follow the first one without another update.
        mixer->queueVoice(voice, chunk);

        // Of four windows of 50 ms, the first two hold the two chunks. The second must be loud,
        // which proves that the later chunk plays, and the fourth silent, which proves that
        // neither is repeated. The third is left unchecked as room for the sound to die away.
        device.listen(ChunkMs);
        ASSERT_GT(device.listen(ChunkMs).total(), 0.05) << i;
        device.listen(ChunkMs);
        ASSERT_LT(device.listen(ChunkMs).total(), 0.001) << i;
    }
}

TEST(EffectMixerSamplesTest, EachIsReadWhenFirstPlayedSoABrokenOneSilencesOnlyItself)
{
    const ScratchFolder sfx;
    for (const auto& file : std::filesystem::directory_iterator(installedPath("sfx")))
        sfx.write(file.path().filename().string(), readFile(file.path().string()));
    // Replaces one good copy, so that any other sound that fails does so for a different reason.
    sfx.write("bounce_wall.wav", "RIFF, but nothing after it");

    const LogCapture log;
    LoopbackDevice device;
    const std::unique_ptr<EffectMixer> mixer = EffectMixer::create(true, sfx.path());
    ASSERT_TRUE(mixer);
    // Creating the mixer must not read the samples yet; the failure may be logged only once the
    // sound is played.
    EXPECT_FALSE(log.contains("bounce_wall.wav"));

    const auto play = [&](U32 id) {
        const auto effect = Qor::makeRef<SoundEffect>(id, nullptr, 1, Point(), Point());
        mixer->queue(effect);
        mixer->update(1, 1);
        return effect;
    };
    const RefPtr<SoundEffect> broken = play(SFXBounceWall);
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_TRUE(log.contains("Failure loading sound file '" + sfx.path("bounce_wall.wav") + "'"));

    // A first play is heard from its first moment, as any later one.
    const RefPtr<SoundEffect> capture = play(SFXFlagCapture);
    EXPECT_TRUE(capture->isPlaying());
    EXPECT_GT(device.listen(50).total(), 0.01);
}

TEST(ShippedEffectsTest, EveryFileIsMonoAndEveryLoopJoinsWithoutAClick)
{
    // These offsets hold for a plain WAV header of 44 bytes followed directly by 16-bit samples. A
    // file with extra chunks before its data would be misread here.
    constexpr std::size_t ChannelCountOffset = 22;
    constexpr std::size_t HeaderSize = 44;

    for (U32 i = 0; i < 2 * NumSFXBuffers; ++i) {
        // Visits each sound with both values of the second argument: i = 5, for instance, gives
        // sound 2 with 1.
        const SFXProfile profile = SFXProfile::get(static_cast<SoundId>(i / 2), i % 2);
        SCOPED_TRACE(profile.fileName);
        const std::string bytes = readFile(joinDir(installedPath("sfx"), profile.fileName));
        ASSERT_GT(bytes.size(), HeaderSize);
        EXPECT_EQ(bytes[ChannelCountOffset], 1);

        std::vector<S16> samples((bytes.size() - HeaderSize) / sizeof(S16));
        std::memcpy(samples.data(), &bytes[HeaderSize], samples.size() * sizeof(S16));
        F64 power = 0;
        for (std::size_t n = 1; n < samples.size(); ++n)
            power += std::pow(samples[n] - samples[n - 1], 2);

        // The root mean square of the steps between neighbouring samples. The jump from the last
        // sample back to the first must stay below three times that, or a loop would click where
        // it joins.
        const F64 usualStep = std::sqrt(power / samples.size());
        EXPECT_LT(std::abs(samples.front() - samples.back()), 3 * usualStep);
    }
}

}  // namespace
}  // namespace Vorn::Test
