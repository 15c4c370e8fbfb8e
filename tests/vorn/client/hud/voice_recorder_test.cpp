/*
 * Runs voice chat from a held key to a team mate's client without sound hardware. The capture
 * functions of OpenAL are defined here and read from one global microphone, which hum fills on
 * each tick while the device is open. The recorder takes the samples out, and what arrives at the
 * other client ends up in Listener, where length, loudness and pitch are measured.
 */
#include "vorn/client/hud/voice_recorder.h"

#include "support/client/command_test.h"
#include "support/core/installation.h"
#include "vorn/game/rules/game_manager.h"
#include "vorn/media/audio/sound_system.h"

#include <AL/alc.h>
#include <cmath>

namespace {

/// Stands behind OpenAL's capture functions, which this program defines itself.
struct
{
    bool isPluggedIn = false;
    bool isOpen = false;
    std::vector<Vorn::S16> heard;
} gMicrophone;

}  // namespace

ALCdevice* alcCaptureOpenDevice(const ALCchar*, ALCuint, ALCenum, ALCsizei) noexcept
{
    gMicrophone.isOpen = gMicrophone.isPluggedIn;
    // The address serves as a handle that is not null; the functions below ignore it.
    return gMicrophone.isOpen ? reinterpret_cast<ALCdevice*>(&gMicrophone) : nullptr;
}

ALCboolean alcCaptureCloseDevice(ALCdevice*) noexcept
{
    gMicrophone.isOpen = false;
    return ALC_TRUE;
}

void alcCaptureStart(ALCdevice*) noexcept {}
void alcCaptureStop(ALCdevice*) noexcept {}

void alcCaptureSamples(ALCdevice*, ALCvoid* buffer, ALCsizei count) noexcept
{
    // The count must not exceed what alcGetIntegerv has reported, since copy_n does not check it.
    // Samples beyond the count are dropped by the clear.
    std::copy_n(gMicrophone.heard.begin(), count, static_cast<Vorn::S16*>(buffer));
    gMicrophone.heard.clear();
}

ALCenum alcGetError(ALCdevice*) noexcept
{
    return ALC_NO_ERROR;
}

void alcGetIntegerv(ALCdevice*, ALCenum what, ALCsizei, ALCint* value) noexcept
{
    *value = what == ALC_CAPTURE_SAMPLES ? static_cast<ALCint>(gMicrophone.heard.size()) : 0;
}

namespace Vorn::Test {
namespace {

constexpr S32 SamplesPerMs = 8;
constexpr F32 ToneHz = 400;

/// Keeps the decoded voices that it would play.
class Listener : public HeadlessClient
{
public:
    using HeadlessClient::HeadlessClient;

    void queueVoiceChatBuffer(const RefPtr<SoundEffect>&, const RefPtr<Qor::ByteBuffer>& buffer) override
    {
        const auto* first = reinterpret_cast<const S16*>(buffer->getBuffer());
        samples.insert(samples.end(), first, first + buffer->getBufferSize() / sizeof(S16));
    }

    std::vector<S16> samples;
};

class VoiceRecorderTest : public CommandTest
{
protected:
    VoiceRecorderTest()
    {
        // The microphone is global, so what an earlier test left in it has to go first.
        gMicrophone = {};
        SoundSystem::init(true, installedPath("sfx"), installedPath("music"), 0);
    }

    ~VoiceRecorderTest() override { SoundSystem::shutdown(); }

    /// A quiet tone, from now on.
    void hum()
    {
        gMicrophone.isPluggedIn = true;
        // The phase lives in the closure, so the wave runs on smoothly from one tick to the next.
        onEachTick([phase = 0.0f]() mutable {
            for (U32 i = 0; gMicrophone.isOpen && i < TickMs * SamplesPerMs; ++i) {
                // At 8000 samples a second a 400 Hz wave takes 20 samples, so this adds a
                // twentieth of a turn.
                phase += Float2Pi * ToneHz / (1000 * SamplesPerMs);
                gMicrophone.heard.push_back(static_cast<S16>(2000 * std::sin(phase)));
            }
        });
    }
};

TEST(VoiceLeveller, RaisesQuietSpeechButRecoversSlowlyFromAShout)
{
    VoiceLeveller leveller;
    const auto levelled = [&](S16 sample) {
        leveller.level({&sample, 1});
        return sample;
    };

    // Silence stays 0, and 2048 is raised about eightfold. After the shout the same 2048 comes out
    // as 2028, because the gain has been cut and has not yet climbed back.
    EXPECT_EQ(levelled(0), 0);
    EXPECT_EQ(levelled(2048), 16383);
    EXPECT_EQ(levelled(-32768), -30839);
    EXPECT_EQ(levelled(2048), 2028);
}

TEST_F(VoiceRecorderTest, ATeamMateHearsWhatIsSaidWhileTheKeyIsHeld)
{
    hostAndPlay();
    const auto mateSettings = std::make_shared<GameSettings>();
    mateSettings->getMasterServerList()->clear();
    auto listener = std::make_unique<Listener>(Qor::Address("IP:127.0.2.1:0"), mateSettings);
    Listener* mate = listener.get();
    GameManager::addClientGame(std::move(listener));
    ASSERT_TRUE(connect(*mate) && waitForShip(*mate));
    hum();

    keyDown(keyFor(BindingName::VoiceChat));
    step(1000);
    screenshot("voice_meter");
    keyUp(keyFor(BindingName::VoiceChat));
    step(1000);

    EXPECT_FALSE(gMicrophone.isOpen);
    // One second with the key down gives about 1150 ms of sound, or 9200 samples, give or take
    // 480.
    ASSERT_NEAR(mate->samples.size(), 1150 * SamplesPerMs, 60 * SamplesPerMs);
    // The tone peaks at 2000, so a peak above 12000 means that it has been levelled up.
    EXPECT_GT(std::ranges::max(mate->samples), 12000);

    S32 waves = 0;
    // Counts upward zero crossings over 4000 samples, which is half a second and so about 200
    // waves.
    for (size_t i = 4000; i < 8000; ++i)
        waves += mate->samples[i - 1] < 0 && mate->samples[i] >= 0;
    EXPECT_NEAR(waves, ToneHz / 2, 3);
}

TEST_F(VoiceRecorderTest, OnlyTheServersRefusalIsMentioned)
{
    hostAndPlay();
    messageArea().clear();
    // No microphone is plugged in yet, and that failure stays silent.
    hold(keyFor(BindingName::VoiceChat), 500);
    EXPECT_EQ(shownMessages(), "");

    hum();
    keyDown(keyFor(BindingName::VoiceChat));
    EXPECT_TRUE(gMicrophone.isOpen);
    connection(client()).s2rVoiceChatEnable(false);
    // The key is still down, so the device is closed by the refusal and not by a release.
    step(600);
    EXPECT_FALSE(gMicrophone.isOpen);

    keyUp(keyFor(BindingName::VoiceChat));
    press(keyFor(BindingName::VoiceChat));
    EXPECT_EQ(shownMessages(), "!!! Voice chat not allowed on this server");
}

}  // namespace
}  // namespace Vorn::Test
