/*
 * Codes 16-bit voice samples into speex frames of a fixed size and decodes them again. The base
 * classes walk through a buffer frame by frame, and the speex classes handle one frame at a time.
 * A speex coder carries its state from frame to frame, so each voice stream needs its own encoder
 * and decoder, fed in order.
 */
#include "vorn/media/audio/voice_codec.h"

#include <speex/speex.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vorn {
namespace {

// Part of the wire format: with no lengths sent, both ends must step by the same number of bytes.
constexpr U32 SpeexFrameBytes = 33;

/// The best whose frames (28 bytes) fit.
constexpr S32 SpeexQuality = 6;

}  // namespace

// With frames of 160 samples, or 320 bytes, a buffer of 1000 bytes yields 3 coded frames (99
// bytes) and keeps 40 bytes.
RefPtr<Qor::ByteBuffer> VoiceEncoder::compressBuffer(const RefPtr<Qor::ByteBuffer>& samples)
{
    std::vector<S16> frame(getSamplesPerFrame());
    const U32 frameBytes = static_cast<U32>(frame.size() * sizeof(S16));
    const U32 frameCount = samples->getBufferSize() / frameBytes;
    if (frameCount == 0)
        return nullptr;

    // Takes room for the largest frames up front, since `compressFrame` writes into it without
    // being told the limit.
    const auto frames = Qor::makeRef<Qor::ByteBuffer>(frameCount * getMaxCompressedFrameSize());
    U32 written = 0;
    for (U32 i = 0; i < frameCount; ++i) {
        std::memcpy(frame.data(), samples->getBuffer() + i * frameBytes, frameBytes);
        written += compressFrame(frame.data(), frames->getBuffer() + written);
    }
    frames->grow(written);

    const U32 remainingBytes = samples->getBufferSize() % frameBytes;
    // The rest moves to the front, so that samples appended later follow it directly and complete
    // the frame.
    std::memmove(samples->getBuffer(), samples->getBuffer() + frameCount * frameBytes, remainingBytes);
    samples->grow(remainingBytes);
    return frames;
}

RefPtr<Qor::ByteBuffer> VoiceDecoder::decompressBuffer(const RefPtr<Qor::ByteBuffer>& frames)
{
    const U32 size = frames->getBufferSize();
    const U32 frameSamples = getSamplesPerFrame();

    std::vector<S16> samples;
    samples.reserve((size / getAvgCompressedFrameSize() + 1) * frameSamples);
    // For 70 bytes the offset goes 0, 33, 66 and ends at 99, which gives 3 frames. It may pass
    // `size`, but `size - offset` is only worked out while it is below. Each call must return more
    // than 0, or the loop would not end.
    for (U32 offset = 0; offset < size;) {
        samples.resize(samples.size() + frameSamples);
        offset += decompressFrame(&samples[samples.size() - frameSamples], frames->getBuffer() + offset, size - offset);
    }
    return Qor::ByteBuffer::copyOf(samples.data(), static_cast<U32>(samples.size() * sizeof(S16)));
}

// Serves both directions: the caller passes speex's matching pair of functions, and the second
// frees what the first made.
struct SpeexState
{
    SpeexState(void* (*create)(const SpeexMode*), void (*destroy)(void*))
        : coder(create(speex_lib_get_mode(SPEEX_MODEID_NB)), destroy)
    {
        speex_bits_init(&bits);
    }

    ~SpeexState() { speex_bits_destroy(&bits); }

    std::unique_ptr<void, void (*)(void*)> coder;
    SpeexBits bits;
};

SpeexVoiceEncoder::SpeexVoiceEncoder() : mState(std::make_unique<SpeexState>(speex_encoder_init, speex_encoder_destroy))
{
    S32 quality = SpeexQuality;
    speex_encoder_ctl(mState->coder.get(), SPEEX_SET_QUALITY, &quality);
}

// Defined here because the header only declares `SpeexState`, and `unique_ptr` needs the whole
// type to delete it.
SpeexVoiceEncoder::~SpeexVoiceEncoder() = default;

U32 SpeexVoiceEncoder::getSamplesPerFrame() const
{
    S32 count = 0;
    speex_encoder_ctl(mState->coder.get(), SPEEX_GET_FRAME_SIZE, &count);
    return count;
}

U32 SpeexVoiceEncoder::getMaxCompressedFrameSize() const
{
    return SpeexFrameBytes;
}

U32 SpeexVoiceEncoder::compressFrame(const S16* samples, U8* dest)
{
    std::vector<S16> input(samples, samples + getSamplesPerFrame());  // the coder may overwrite it
    speex_bits_reset(&mState->bits);
    speex_encode_int(mState->coder.get(), input.data(), &mState->bits);

    // Speex writes only 28 bytes at this quality, so the last 5 stay zero and fill up the fixed
    // size.
    std::fill_n(dest, SpeexFrameBytes, 0);
    speex_bits_write(&mState->bits, reinterpret_cast<char*>(dest), SpeexFrameBytes);
    return SpeexFrameBytes;
}

SpeexVoiceDecoder::SpeexVoiceDecoder() : mState(std::make_unique<SpeexState>(speex_decoder_init, speex_decoder_destroy))
{}

SpeexVoiceDecoder::~SpeexVoiceDecoder() = default;

U32 SpeexVoiceDecoder::getSamplesPerFrame() const
{
    S32 count = 0;
    speex_decoder_ctl(mState->coder.get(), SPEEX_GET_FRAME_SIZE, &count);
    return count;
}

U32 SpeexVoiceDecoder::getAvgCompressedFrameSize() const
{
    return SpeexFrameBytes;
}

U32 SpeexVoiceDecoder::decompressFrame(S16* dest, const U8* source, U32 availableBytes)
{
    speex_bits_read_from(&mState->bits, reinterpret_cast<const char*>(source),
                         static_cast<S32>(std::min(availableBytes, SpeexFrameBytes)));
    // A frame that cannot be decoded becomes silence of the same length, so later frames keep
    // their place in time.
    if (speex_decode_int(mState->coder.get(), &mState->bits, dest) != 0)
        std::fill_n(dest, getSamplesPerFrame(), 0);
    return SpeexFrameBytes;
}

}  // namespace Vorn
