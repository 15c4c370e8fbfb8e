#pragma once

// Turns voice samples (16-bit mono at 8000 Hz) into frames for the network and back. On the wire the frames are
// simply joined, without a header or a count.

#include "qor/base/object.h"
#include "qor/stream/byte_buffer.h"
#include "vorn/core/base/types.h"

#include <memory>

namespace Vorn {

class VoiceEncoder : public Qor::Object
{
public:
    /// Codes every whole frame of `samples` and leaves only the rest there. Null when there is no whole frame.
    RefPtr<Qor::ByteBuffer> compressBuffer(const RefPtr<Qor::ByteBuffer>& samples);

private:
    virtual U32 getSamplesPerFrame() const = 0;
    virtual U32 getMaxCompressedFrameSize() const = 0;

    /// Returns the number of bytes written.
    virtual U32 compressFrame(const S16* samples, U8* dest) = 0;
};

class VoiceDecoder : public Qor::Object
{
public:
    /// Bytes left over at the end count as one more frame.
    RefPtr<Qor::ByteBuffer> decompressBuffer(const RefPtr<Qor::ByteBuffer>& frames);

private:
    virtual U32 getSamplesPerFrame() const = 0;
    virtual U32 getAvgCompressedFrameSize() const = 0;

    /// Always fills a whole frame of samples. Returns the number of bytes used up.
    virtual U32 decompressFrame(S16* dest, const U8* source, U32 availableBytes) = 0;
};

/// The state of one speex narrowband coder, whose frames hold 160 samples in exactly 33 bytes.
struct SpeexState;

class SpeexVoiceEncoder : public VoiceEncoder
{
public:
    SpeexVoiceEncoder();
    ~SpeexVoiceEncoder() override;

private:
    U32 getSamplesPerFrame() const override;
    U32 getMaxCompressedFrameSize() const override;
    U32 compressFrame(const S16* samples, U8* dest) override;

    std::unique_ptr<SpeexState> mState;
};

class SpeexVoiceDecoder : public VoiceDecoder
{
public:
    SpeexVoiceDecoder();
    ~SpeexVoiceDecoder() override;

private:
    U32 getSamplesPerFrame() const override;
    U32 getAvgCompressedFrameSize() const override;
    U32 decompressFrame(S16* dest, const U8* source, U32 availableBytes) override;

    std::unique_ptr<SpeexState> mState;
};

}  // namespace Vorn
