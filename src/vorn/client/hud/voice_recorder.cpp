/*
 * Records the microphone while recording is on, raises the samples close to full scale, encodes
 * them and hands them to the game type for the server. `idle` drives the work through a timer, and
 * each step appends new samples to `mPendingAudio`, levels just those and passes the buffer to the
 * encoder. A stop is a countdown over such steps, and the last one sends the rest before the
 * device is closed. `render` draws the peak that the latest step left in `mMaxSample`.
 */
#include "vorn/client/hud/voice_recorder.h"

#include "vorn/client/session/client_game.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/media/audio/sound_system.h"
#include "vorn/media/audio/voice_codec.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr S32 FullScale = 32767;
/// Added to the peak, so that the hiss of a quiet room is not raised to full scale.
constexpr S32 Headroom = 2048;
constexpr F32 ReferenceDecay = 0.95f;

constexpr U32 FirstStepMs = 250;
constexpr U32 StepMs = 100;
constexpr U8 StepsAfterRelease = 2;
/// The most that one remote call carries.
constexpr U32 MaxVoiceBytes = 1023;

constexpr S32 MeterSteps = 50;
constexpr F32 MeterStepWidth = 2;
constexpr F32 MeterLeft = 10;
constexpr F32 MeterTop = 130;
constexpr F32 MeterBottom = 145;

/// From green through yellow to red.
Color getMeterColor(S32 step)
{
    // Step 10 gives 0.4 and so (0.4, 1, 0), step 25 gives yellow, and step 40 gives 1.6 and so (1,
    // 0.4, 0).
    const F32 halves = 2.0f * step / MeterSteps;
    return {std::min(halves, 1.0f), std::min(2 - halves, 1.0f), 0};
}

}  // namespace

S32 VoiceLeveller::level(std::span<S16> samples)
{
    S32 peak = 0;
    for (const S16 sample : samples)
        peak = std::max(peak, std::abs(sample));

    // A peak of 8000 gives a reference of 10048, a gain of about 3.26 and a returned peak of
    // 26088. If the next peak is 1000, the reference only falls to 9545. It cannot go below
    // `Headroom`, so the division is never by zero and the gain stays under 16.
    mLevelReference = std::max(static_cast<S32>(mLevelReference * ReferenceDecay), peak + Headroom);
    const F32 gain = static_cast<F32>(FullScale) / mLevelReference;
    for (S16& sample : samples)
        sample = static_cast<S16>(std::clamp(static_cast<S32>(sample * gain), -FullScale, FullScale));
    return static_cast<S32>(peak * gain);
}

VoiceRecorder::VoiceRecorder(ClientGame* game) : mGame(game), mEncoder(std::make_unique<SpeexVoiceEncoder>()) {}

/// Sends nothing more, because the game is going too.
VoiceRecorder::~VoiceRecorder()
{
    if (mRecording)
        SoundSystem::stopRecording();
}

bool VoiceRecorder::isVoiceAllowed() const
{
    const GameConnection* connection = mGame->getConnectionToServer();
    return connection && connection->isVoiceChatEnabled();
}

void VoiceRecorder::start()
{
    if (!isVoiceAllowed())
        return mGame->displayErrorMessage("!!! Voice chat not allowed on this server");

    mStopCountdown = 0;
    if (mRecording || !SoundSystem::startRecording())
        return;

    mRecording = true;
    mMaxSample = 0;
    mProcessTimer.resetTo(FirstStepMs);

    // What the device heard before the key went down is not for others.
    mPendingAudio = Qor::makeRef<Qor::ByteBuffer>();
    SoundSystem::captureSamples(mPendingAudio);
    mPendingAudio->resize(0);
}

void VoiceRecorder::requestStop()
{
    // `process` calls this on every step while voice is not allowed. Setting the countdown anew
    // each time would keep it from ever reaching 0.
    if (mStopCountdown == 0)
        mStopCountdown = StepsAfterRelease;
}

void VoiceRecorder::stop()
{
    if (!mRecording)
        return;

    sendCapturedAudio();
    SoundSystem::stopRecording();
    mRecording = false;
    mPendingAudio = nullptr;
}

void VoiceRecorder::idle(U32 timeDelta)
{
    if (mRecording && mProcessTimer.update(timeDelta)) {
        mProcessTimer.resetTo(StepMs);
        process();
    }
}

void VoiceRecorder::process()
{
    if (!isVoiceAllowed())
        requestStop();

    // From 2, the first step still sends and the second one stops, which sends what is left.
    if (mStopCountdown > 0 && --mStopCountdown == 0)
        stop();
    else
        sendCapturedAudio();
}

void VoiceRecorder::sendCapturedAudio()
{
    // Samples left over from the last step are already levelled. Only those behind them are new,
    // and levelling the whole buffer would amplify the old ones twice.
    const size_t oldCount = mPendingAudio->getBufferSize() / sizeof(S16);
    SoundSystem::captureSamples(mPendingAudio);

    const std::span samples(reinterpret_cast<S16*>(mPendingAudio->getBuffer()),
                            mPendingAudio->getBufferSize() / sizeof(S16));
    if (samples.size() == oldCount)
        return;
    mMaxSample = mLeveller.level(samples.subspan(oldCount));

    const RefPtr<Qor::ByteBuffer> frames = mEncoder->compressBuffer(mPendingAudio);
    const bool echo = mGame->getSettings()->getIniSettings()->settings.getValue<YesNo>("VoiceEcho") == YesNo::Yes;
    // Frames too large for one call are dropped, not split.
    if (frames && frames->getBufferSize() <= MaxVoiceBytes && mGame->getGameType())
        mGame->getGameType()->c2sVoiceChat(echo, frames);
}

void VoiceRecorder::render() const
{
    if (!mRecording)
        return;

    setGLColor(Colors::White);
    drawVertLine(MeterLeft, MeterTop, MeterBottom);
    drawVertLine(MeterLeft + MeterSteps * MeterStepWidth, MeterTop, MeterBottom);

    // Multiplied out to stay in integers: a peak of 26088 draws 39 steps. Full scale draws 49,
    // which leaves the white end line uncovered.
    for (S32 step = 1; step * FullScale < mMaxSample * MeterSteps; ++step) {
        setGLColor(getMeterColor(step));
        drawVertLine(MeterLeft + step * MeterStepWidth, MeterTop, MeterBottom);
    }
}

}  // namespace Vorn
