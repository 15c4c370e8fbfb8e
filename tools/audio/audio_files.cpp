/*
 * Turns samples in memory into the bytes of a WAV or an Ogg Vorbis file, and leaves writing them
 * to the caller. A WAV is put together from nested chunks of little-endian numbers. Vorbis goes
 * through an encoder object that writes its headers when constructed, takes the music in batches
 * and returns the bytes when finished; inside it, samples become blocks, blocks become packets,
 * and packets are gathered into pages.
 */
#include "audio/audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Audio {
namespace {

// The type decides how many bytes are written, lowest first on any machine: 258 as 16 bits gives 2
// and then 1.
template <typename Integer>
std::string littleEndian(Integer value)
{
    std::string bytes;
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// The tag must have 4 characters, which is why "fmt " ends in a space. The size counts the
// contents alone, without the tag and the size itself.
std::string chunk(const std::string& tag, const std::string& contents)
{
    return tag + littleEndian(static_cast<std::uint32_t>(contents.size())) + contents;
}

class VorbisEncoder
{
public:
    explicit VorbisEncoder(int channelCount)
    {
        constexpr float Quality = 0.4f;
        // A fixed number keeps the serial from making two encodings of the same music differ.
        constexpr int SerialNumber = 1;

        vorbis_info_init(&mInfo);
        if (vorbis_encode_init_vbr(&mInfo, channelCount, SampleRate, Quality) != 0)
            throw std::runtime_error("The Vorbis encoder refuses its settings");
        vorbis_analysis_init(&mAnalysis, &mInfo);
        vorbis_block_init(&mAnalysis, &mBlock);
        ogg_stream_init(&mStream, SerialNumber);
        writeHeaders();
    }

    // Clears in the reverse order of the setup, as the block depends on the analysis and the
    // analysis on the info.
    ~VorbisEncoder()
    {
        ogg_stream_clear(&mStream);
        vorbis_block_clear(&mBlock);
        vorbis_dsp_clear(&mAnalysis);
        vorbis_info_clear(&mInfo);
    }

    // A copy would release the same library memory a second time.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // The count must be above 0, because 0 tells the library that the stream ends. Each side needs
    // at least start + count samples.
    void write(const Stereo& music, std::size_t start, int count)
    {
        float** channels = vorbis_analysis_buffer(&mAnalysis, count);
        for (std::size_t side = 0; side < music.size(); ++side)
            std::copy_n(&music[side][start], count, channels[side]);
        encode(count);
    }

    // Call this once and last: after the end is marked, no more samples can follow. The flush then
    // brings out a last page that isn't full.
    std::string finish()
    {
        encode(0);
        takePages(ogg_stream_flush);
        return mBytes;
    }

private:
    void writeHeaders()
    {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        std::array<ogg_packet, 3> headers;
        vorbis_analysis_headerout(&mAnalysis, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers)
            ogg_stream_packetin(&mStream, &header);
        vorbis_comment_clear(&comment);

        takePages(ogg_stream_flush);  // the audio must start on a page of its own
    }

    /// A count of 0 ends the stream.
    void encode(int newSampleCount)
    {
        vorbis_analysis_wrote(&mAnalysis, newSampleCount);
        // One batch may complete several blocks or none. Samples that don't fill a block stay in
        // the library until the next call.
        while (vorbis_analysis_blockout(&mAnalysis, &mBlock) == 1) {
            ogg_packet packet;
            vorbis_analysis(&mBlock, &packet);
            ogg_stream_packetin(&mStream, &packet);
            takePages(ogg_stream_pageout);
        }
    }

    // The function passed in decides when a page is ready: ogg_stream_pageout waits until enough
    // data has gathered, while ogg_stream_flush gives out whatever there is.
    void takePages(int (*nextPage)(ogg_stream_state*, ogg_page*))
    {
        for (ogg_page page; nextPage(&mStream, &page) != 0;) {
            mBytes.append(page.header, page.header + page.header_len);
            mBytes.append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info mInfo;
    vorbis_dsp_state mAnalysis;
    vorbis_block mBlock;
    ogg_stream_state mStream;
    std::string mBytes;
};

}  // namespace

std::string encodeWav(const Sound& sound)
{
    constexpr std::uint16_t PcmFormat = 1;
    constexpr std::uint16_t ChannelCount = 1;
    constexpr std::uint16_t BytesPerSample = 2;

    // The fields are the format, channels, samples per second, bytes per second, bytes per frame
    // and bits per sample. The explicit types matter: 8 * BytesPerSample is an int and would
    // otherwise take 4 bytes instead of 2.
    const std::string format = littleEndian(PcmFormat) + littleEndian(ChannelCount) +
                               littleEndian<std::uint32_t>(SampleRate) +
                               littleEndian<std::uint32_t>(SampleRate * BytesPerSample) + littleEndian(BytesPerSample) +
                               littleEndian<std::uint16_t>(8 * BytesPerSample);
    std::string data;
    // Clamping keeps loud samples from wrapping around: 1.5 becomes 32767, just as 1.0 does, and
    // -1.0 becomes -32767.
    for (const float sample : sound.samples())
        data += littleEndian(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * INT16_MAX)));

    return chunk("RIFF", "WAVE" + chunk("fmt ", format) + chunk("data", data));
}

std::string encodeOggVorbis(const Stereo& music)
{
    constexpr std::size_t BatchSize = 4096;
    // The first side's length stands for both, so the other must not be shorter. With 10000
    // samples the batches are 4096, 4096 and 1808.
    const std::size_t length = music[0].size();

    VorbisEncoder encoder(static_cast<int>(music.size()));
    for (std::size_t start = 0; start < length; start += BatchSize)
        encoder.write(music, start, static_cast<int>(std::min(BatchSize, length - start)));
    return encoder.finish();
}

}  // namespace Audio
