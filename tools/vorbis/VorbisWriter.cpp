/*
 * Turns interleaved float samples into an Ogg Vorbis file in memory, and makes sine tones to feed
 * it. EncodeVorbis prepares the encoder settings and hands the samples to a one-use encoder
 * object, which writes the three header packets, then the audio in chunks, then an empty chunk
 * that ends the stream. Samples become Vorbis blocks, blocks become packets and packets become Ogg
 * pages, whose bytes collect in one vector.
 */
#include "tools/vorbis/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace nf::tools
{

namespace
{

constexpr size_t kFramesPerBlock = 1024;

/// Encodes one logical stream into memory.
class CVorbisEncoder
{
public:
    // libvorbis keeps a pointer to info, so info must outlive this object.
    CVorbisEncoder(vorbis_info& info, int serial) : m_Channels(info.channels)
    {
        vorbis_analysis_init(&m_Dsp, &info);
        vorbis_block_init(&m_Dsp, &m_Block);
        ogg_stream_init(&m_Stream, serial);
    }

    // The C states own memory through raw pointers, so a copy would free it twice.
    CVorbisEncoder(const CVorbisEncoder&) = delete;
    CVorbisEncoder& operator=(const CVorbisEncoder&) = delete;

    ~CVorbisEncoder()
    {
        // The block refers to the analysis state and is therefore cleared before it.
        ogg_stream_clear(&m_Stream);
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_Dsp);
    }

    std::vector<uint8_t> Encode(std::span<const float> samples)
    {
        WriteHeaders();
        // Every pass takes at least one whole frame, because a count of 0 would end the stream
        // early. Stereo input of 5000 samples goes in as 1024, 1024 and 452 frames. Leftover
        // samples that do not fill a frame are dropped.
        while (samples.size() >= m_Channels)
        {
            const size_t frames = std::min(kFramesPerBlock, samples.size() / m_Channels);
            WriteFrames(samples, frames);
            samples = samples.subspan(frames * m_Channels);
        }
        WriteFrames({}, 0); // Ends the stream.
        return std::move(m_File);
    }

private:
    void WriteHeaders()
    {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&m_Dsp, &comment, &headers[0], &headers[1], &headers[2]);
        vorbis_comment_clear(&comment);

        // The audio must begin on a page of its own.
        for (ogg_packet& header : headers)
            ogg_stream_packetin(&m_Stream, &header);
        for (ogg_page page; ogg_stream_flush(&m_Stream, &page);)
            Append(page);
    }

    void WriteFrames(std::span<const float> samples, size_t frames)
    {
        float** channels = vorbis_analysis_buffer(&m_Dsp, static_cast<int>(frames));
        // Splits the interleaved samples by channel: sample 5 of a stereo chunk is frame 2 of
        // channel 1.
        for (size_t index = 0; index < frames * m_Channels; ++index)
            channels[index % m_Channels][index / m_Channels] = samples[index];
        vorbis_analysis_wrote(&m_Dsp, static_cast<int>(frames));

        // One chunk may yield no block or several, as the encoder holds samples back until it has
        // enough.
        while (vorbis_analysis_blockout(&m_Dsp, &m_Block) == 1)
        {
            vorbis_analysis(&m_Block, nullptr);
            vorbis_bitrate_addblock(&m_Block);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&m_Dsp, &packet) == 1;)
                ogg_stream_packetin(&m_Stream, &packet);
            for (ogg_page page; ogg_stream_pageout(&m_Stream, &page);)
                Append(page);
        }
    }

    void Append(const ogg_page& page)
    {
        m_File.insert(m_File.end(), page.header, page.header + page.header_len);
        m_File.insert(m_File.end(), page.body, page.body + page.body_len);
    }

    size_t m_Channels;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    ogg_stream_state m_Stream;
    std::vector<uint8_t> m_File;
};

} // namespace

PcmSound MakeTone(double seconds, double frequency, int channels, int rate, float amplitude)
{
    PcmSound sound{channels, rate, {}};
    // Rounded, so that a product just below a whole number does not lose a frame.
    const long frames = std::lround(seconds * rate);
    sound.Samples.reserve(frames * channels);
    for (long frame = 0; frame < frames; ++frame)
    {
        const double phase = 2 * std::numbers::pi * frequency * static_cast<double>(frame) / rate;
        for (int channel = 0; channel < channels; ++channel)
            sound.Samples.push_back(amplitude * static_cast<float>(std::sin(phase * (channel + 1))));
    }
    return sound;
}

std::vector<uint8_t> EncodeVorbis(const PcmSound& sound, const VorbisOptions& options)
{
    vorbis_info info;
    vorbis_info_init(&info);
    std::vector<uint8_t> file;
    // The temporary encoder is gone at the end of this statement, before info is cleared.
    if (sound.Channels > 0 && vorbis_encode_init_vbr(&info, sound.Channels, sound.Rate, options.Quality) == 0)
        file = CVorbisEncoder(info, options.Serial).Encode(sound.Samples);
    vorbis_info_clear(&info);
    return file;
}

} // namespace nf::tools
