#pragma once

#include "qor/stream/byte_buffer.h"
#include "vorn/core/base/timer.h"

#include <memory>
#include <span>

namespace Vorn {

class ClientGame;
class VoiceEncoder;

/// Brings speech close to full scale. The gain drops at once for a loud sound, and then slowly rises again.
class VoiceLeveller
{
public:
    /// Amplifies the samples in place, and returns the loudest of them afterwards.
    S32 level(std::span<S16> samples);

private:
    S32 mLevelReference = 0;
};

/// Sends what the microphone hears to the server while the voice key is held, and draws a level meter meanwhile.
/// Without a microphone it silently stays idle.
class VoiceRecorder
{
public:
    explicit VoiceRecorder(ClientGame* game);
    ~VoiceRecorder();

    /// Also takes back a `requestStop`.
    void start();
    /// Recording goes on for a moment, so that the last word is not cut off.
    void requestStop();
    void stop();
    bool isRecording() const { return mRecording; }

    void idle(U32 timeDelta);
    void render() const;

private:
    bool isVoiceAllowed() const;
    void process();
    void sendCapturedAudio();

    ClientGame* mGame;
    std::unique_ptr<VoiceEncoder> mEncoder;
    VoiceLeveller mLeveller;
    RefPtr<Qor::ByteBuffer> mPendingAudio;  ///< Samples that do not fill a frame yet.
    Timer mProcessTimer;
    bool mRecording = false;
    U8 mStopCountdown = 0;  ///< Steps until recording ends; 0 when it is to go on.
    S32 mMaxSample = 0;
};

}  // namespace Vorn
