/*
 * Drives the static SoundSystem from opening through playing to shutdown, and asks OpenAL itself
 * for the current context and the source gains. An effect that was asked for starts in the next
 * processAudio. As the state is shared by the whole process, the tests that open the device here
 * shut it down again, and the one that exits while playing runs in a child process.
 */
#include "vorn/media/audio/sound_system.h"

#include "qor/base/platform.h"
#include "support/core/installation.h"
#include "support/core/scratch_folder.h"
#include "support/qor/log_capture.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

namespace Vorn::Test {
namespace {

TEST(SoundSystemTest, AMissingFileLeavesTheGameSilentAndTheDeviceClosed)
{
    const ScratchFolder empty;
    const LogCapture log;
    // An empty folder makes the opening fail, and the device must not stay open after that.
    SoundSystem::init(true, empty.path(), empty.path(), 1);
    EXPECT_TRUE(log.contains("Failure (1) loading sound file '" + empty.path("phaser.wav") + "'"));
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // Even then an effect object has to come back, as it is used below, and processAudio must
    // remain callable.
    const RefPtr<SoundEffect> effect = SoundSystem::playSoundEffect(SFXShipBoost);
    SoundSystem::processAudio(10, 1, 1, 1, MusicLocationMenus);
    EXPECT_FALSE(effect->isPlaying() || SoundSystem::isMusicPlaying() || SoundSystem::startRecording());
}

TEST(SoundSystemTest, TheProcessCanExitWhileMusicPlays)
{
    const auto playAndExit = [] {
        SoundSystem::init(false, installedPath("sfx"), installedPath("music"), 1);
        const RefPtr<SoundEffect> effect = SoundSystem::playSoundEffect(SFXShipBoost);
        SoundSystem::processAudio(10, 1, 1, 1, MusicLocationMenus);
        // Exits without a shutdown, so cleanup at exit meets a device that is still playing. Code
        // 0 needs both effect and music to play, so a silent run cannot pass.
        std::exit(effect->isPlaying() && SoundSystem::isMusicPlaying() ? 0 : 1);
    };
    // This style starts the test program afresh for the child instead of running on in a fork,
    // which would lack any threads that audio had started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playAndExit(), ::testing::ExitedWithCode(0), "");
}

/// The device plays in real time, while the caller's clock stands still.
void playOut(const RefPtr<SoundEffect>& effect)
{
    // Gives up after 1000 rounds of 10 ms, so an effect that never ends fails the test instead of
    // hanging it.
    for (S32 i = 0; i < 1000 && effect->isPlaying(); ++i) {
        Qor::sleepMilliseconds(10);
        // Passing zero keeps the wait from counting as quiet time, so callers can measure the
        // quiet spell exactly.
        SoundSystem::processAudio(0, 1);
    }
    // A fatal failure leaves only this function; a caller that must stop as well has to check for
    // it.
    ASSERT_FALSE(effect->isPlaying());
}

TEST(SoundSystemTest, ADedicatedServersAlertWakesTheRestingDevice)
{
    SoundSystem::init(true, installedPath("sfx"), installedPath("music"), 1);
    SoundSystem::processAudio(10, 1);

    const RefPtr<SoundEffect> alert = SoundSystem::playSoundEffect(SFXPlayerJoined);
    SoundSystem::processAudio(10, 1);
    ASSERT_TRUE(alert->isPlaying());

    playOut(alert);
    // The full quiet time passes in one step, which would close a device opened on demand.
    SoundSystem::processAudio(SoundSystem::QuietCloseMs, 1);
    EXPECT_TRUE(SoundSystem::isInitialized()) << "a device opened for good stays open";
    SoundSystem::shutdown();
}

TEST(SoundSystemTest, OnDemandTheDeviceIsOpenOnlyFromAnAlertUntilAQuietSpellAfterIt)
{
    SoundSystem::initOnDemand(true, installedPath("sfx"), installedPath("music"), 1);
    SoundSystem::processAudio(10, 1);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // The second round shows that a closed device opens again for a new alert.
    for (const SoundId sound : {SFXPlayerJoined, SFXPlayerLeft}) {
        const RefPtr<SoundEffect> alert = SoundSystem::playSoundEffect(sound);
        // The whole quiet time passes in the very call that starts the alert, and it must not
        // count.
        SoundSystem::processAudio(SoundSystem::QuietCloseMs, 1);
        EXPECT_NE(alcGetCurrentContext(), nullptr);
        ASSERT_TRUE(alert->isPlaying()) << "the time that an alert plays is not quiet";

        ASSERT_NO_FATAL_FAILURE(playOut(alert));
        // One millisecond short of the limit the device stays open, and the single one below
        // closes it.
        SoundSystem::processAudio(SoundSystem::QuietCloseMs - 1, 1);
        EXPECT_NE(alcGetCurrentContext(), nullptr);
        SoundSystem::processAudio(1, 1);
        EXPECT_EQ(alcGetCurrentContext(), nullptr) << "after the alert of " << sound;
    }
    SoundSystem::shutdown();
}

/// The gains of the sources that play.
Vector<F32> playingGains()
{
    // The sources are found by trying low names in turn. One with a higher name would be missed,
    // and the count checked by the caller would then be wrong.
    constexpr U32 HighestSourceName = 256;
    Vector<F32> gains;
    for (U32 source = 1; source <= HighestSourceName; ++source) {
        ALint state = AL_STOPPED;
        ALfloat gain = 0;
        if (alIsSource(source))
            alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alGetSourcef(source, AL_GAIN, &gain);
            gains.push_back(gain);
        }
    }
    return gains;
}

TEST(SoundSystemTest, EffectsThatPlayAtOnceShareTheLoudnessOfOneAsTheListenerHearsThem)
{
    constexpr F32 FlagGain = 0.45f;
    constexpr F32 ExplosionGain = 1;
    constexpr F32 FarAway = 2000;
    // Near effects keep their own gain until the sum passes 1. Two flags give 0.45 * 2 = 0.9 and
    // are left alone; three would give 1.35 and are held to 1. With 15 explosions out of earshot
    // the flag keeps 0.45 and the sum is 15.45.
    const struct
    {
        S32 nearCount;
        S32 farCount;
        F32 totalGain;
    } cases[] = {
        {1, 0, FlagGain},
        {2, 0, 2 * FlagGain},
        {3, 0, 1},
        {16, 0, 1},
        // A world effect this far off is not heard, so it takes nothing from the near one.
        {1, 15, FlagGain + 15 * ExplosionGain},
    };

    // With no music to play, no further source joins the gains that are counted.
    const ScratchFolder noMusic;
    for (const auto& test : cases) {
        SoundSystem::init(true, installedPath("sfx"), noMusic.path(), 0);
        SoundSystem::setListenerParams(Point(), Point());
        Vector<RefPtr<SoundEffect>> effects;
        for (S32 i = 0; i < test.nearCount; ++i)
            effects.push_back(SoundSystem::playSoundEffect(SFXFlagCapture));
        for (S32 i = 0; i < test.farCount; ++i)
            effects.push_back(SoundSystem::playSoundEffectAtPosVel(SFXShipExplode, Point(FarAway, 0), Point()));
        // The gains are set in this call, so they can be read only after it.
        SoundSystem::processAudio(10, 1, 0, 0, MusicLocationMenus);

        const Vector<F32> gains = playingGains();
        const auto context = ::testing::Message() << test.nearCount << " near, " << test.farCount << " far";
        EXPECT_EQ(gains.size(), test.nearCount + test.farCount) << context;
        EXPECT_NEAR(std::accumulate(gains.begin(), gains.end(), 0.0f), test.totalGain, 1e-4) << context;
        SoundSystem::shutdown();
    }
}

}  // namespace
}  // namespace Vorn::Test
