#pragma once

#include "engine/core/FileBlock.h"
#include "sound/openalpool/OggPageReader.h"

#include <vorbis/codec.h>

#include <algorithm>

namespace nf::sound
{

/// A decoded sample, nominally -1..1, as 16-bit PCM: truncated toward zero and clamped.
inline int16_t ToPcm16(float sample)
{
    // With the bound first, a NaN becomes the bound.
    return static_cast<int16_t>(std::min(32767.0f, std::max(-32768.0f, sample * 32768.0f)));
}

/// Decodes a mono or stereo Ogg Vorbis file from memory, piece by piece, into interleaved 16-bit PCM.
class COggVorbisStream
{
public:
    static constexpr size_t kDefaultChunkSize = 8192;

    explicit COggVorbisStream(size_t chunkSize = kDefaultChunkSize) : m_Reader(chunkSize), m_ChunkSize(chunkSize) {}
    COggVorbisStream(const COggVorbisStream&) = delete;
    COggVorbisStream& operator=(const COggVorbisStream&) = delete;
    ~COggVorbisStream() { Close(); }

    /// Opens a content file; after a failure the stream is closed.
    bool Open(std::string_view file);
    /// The same for bytes that stay valid until the stream is closed.
    bool OpenMemory(ByteSpan data);
    void Close();
    bool IsOpen() const { return !m_Data.empty(); }

    /// Decodes up to `bytes` bytes of whole frames and returns how many; a null destination drops them.
    size_t Read(void* destination, size_t bytes);
    /// Also true while closed.
    bool IsAtEnd() const { return !IsOpen() || m_AtEnd; }

    bool Rewind();
    /// Moves to the exact frame. False for a time past the end, and for one below a millisecond: that is Rewind's job.
    bool Seek(double seconds);

    /// In seconds, from the last pages alone; the read position does not move.
    double GetDuration() const;
    /// Frames per second; 0 while closed.
    int32_t GetRate() const { return static_cast<int32_t>(m_Info.rate); }
    bool IsStereo() const { return m_Info.channels == 2; }
    /// The bytes of one sample of every channel.
    size_t GetFrameSize() const { return (IsStereo() ? 2 : 1) * sizeof(int16_t); }

private:
    struct SeekPoint
    {
        size_t Offset; ///< The first seekable page from here on is the one meant.
        int64_t Frame; ///< The first frame after that page.
    };

    bool OpenHeaders();
    bool ReadHeaderPackets();
    bool StartSynthesis();
    void ReleaseDecoder();

    size_t ReadFrames(uint8_t* destination, size_t frames);
    void DecodePacket(ogg_packet& packet);

    bool NextSeekablePage();
    std::optional<SeekPoint> FindSeekPoint(int64_t frame);
    void ResumeAfter(const SeekPoint& point);

    COggPageReader m_Reader;
    core::CFileBlock m_File;
    ByteSpan m_Data;
    size_t m_ChunkSize;
    bool m_AtEnd = false;
    vorbis_info m_Info = {};
    vorbis_comment m_Comment = {};
    vorbis_dsp_state m_Dsp = {};
    vorbis_block m_Block = {};
};

} // namespace nf::sound
