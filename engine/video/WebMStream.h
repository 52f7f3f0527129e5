#pragma once

#include "engine/core/FileHelpers.h"

#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nf::graphics
{

/// Serves the bytes of one WebM file, from a range of an open pack file, a loose file or memory.
class NFMkvReader
{
public:
    NFMkvReader() = default;
    NFMkvReader(const NFMkvReader&) = delete;
    NFMkvReader& operator=(const NFMkvReader&) = delete;
    virtual ~NFMkvReader();

    /// The file's bytes are `size` bytes from `offset` on. -1 when the stream is null or a file is open already.
    int OpenStream(core::FilePtr file, int64_t offset, int64_t size);
    /// A loose file; -1 when it cannot be opened or measured, or the path leaves the content folder.
    int OpenPath(const char* path);
    int OpenMemory(const uint8_t* data, int64_t size);
    void Close();

    /// Exactly `length` bytes from `position` on: 0, or -1 when any of them lies outside the file or cannot be read.
    virtual int Read(int64_t position, long length, uint8_t* buffer);
    /// Both become the size; -1 when nothing is open.
    virtual int Length(int64_t* total, int64_t* available);

    int64_t GetSize() const { return m_Size; }

private:
    core::FilePtr m_File;
    const uint8_t* m_Memory = nullptr;
    int64_t m_BaseOffset = 0;
    int64_t m_Size = 0;
};

/// One video block of the track: where its first frame lies and when it is shown.
struct WebMBlock
{
    int64_t Time = 0; ///< Milliseconds.
    bool Key = false;
    uint64_t Offset = 0;
    uint64_t Size = 0;
};

/// A cursor over the video blocks of a stream, in file order.
class CWebMTrackReader
{
public:
    CWebMTrackReader(const std::vector<WebMBlock>& blocks, int64_t duration) : m_Blocks(blocks), m_Duration(duration) {}

    /// Before the first block.
    void Reset();
    /// Moves on to the next block; null at the end, where the cursor stays on the last block.
    const WebMBlock* Next();
    /// The block the cursor stands on; null before the first.
    const WebMBlock* GetCurrent() const;
    /// When the block is shown: its time, but from 0 on for a first block that comes later, as in a trimmed file.
    int64_t GetStart(const WebMBlock& block) const;
    /// From its start until the next block, or the stream's end for the last one.
    int64_t GetDuration(const WebMBlock& block) const;
    const WebMBlock* PeekNext() const;

    /// Saves and restores the position (not the flag of standing before the first block).
    void Push() { m_Stack.push_back(m_Position); }
    void Pop();

    /// Places the cursor for showing time `t`. Returns how many blocks must be decoded from the cursor on, and
    /// whether the first of them is on screen already (time `onScreen`); 0 when nothing needs decoding.
    int SeekTo(int64_t t, bool& skipFirst);

private:
    size_t IndexOf(const WebMBlock& block) const { return size_t(&block - m_Blocks.data()); }
    bool Contains(const WebMBlock& block, int64_t t) const
    {
        const int64_t start = GetStart(block);
        return start <= t && t < start + GetDuration(block);
    }
    void PlaceAt(size_t index);

    const std::vector<WebMBlock>& m_Blocks;
    int64_t m_Duration;
    size_t m_Position = 0;
    bool m_AtStart = true;
    std::vector<size_t> m_Stack;
};

/// One WebM file with a VP8 video track, decoded block by block on whichever single thread holds it.
class CWebMStream
{
public:
    CWebMStream();
    CWebMStream(const CWebMStream&) = delete;
    CWebMStream& operator=(const CWebMStream&) = delete;
    ~CWebMStream();

    /// From a mounted pack, else a loose file.
    bool Open(const char* file);
    /// From memory that outlives the stream.
    bool OpenMemory(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return m_Open; }

    void DecodeNext();
    /// Decodes on up to a block with a duration, then puts the cursor back; the number of blocks decoded.
    int DecodeAhead();
    /// Moves on without decoding.
    void Skip(int count);
    void SeekTo(uint32_t timeMs);
    /// The last decoded image of the stream's size; null when there is none.
    const vpx_image_t* GetImage() const { return m_Image; }

    void GetCurrentTimes(int64_t& time, int64_t& duration) const;
    void PeekNext(int64_t& time, int64_t& duration) const;
    /// As PeekNext, but over a block of no duration to the one after it.
    void PeekNextNonZero(int64_t& time, int64_t& duration);

    int64_t GetDuration() const { return m_Duration; }
    int64_t GetWidth() const { return m_Width; }
    int64_t GetHeight() const { return m_Height; }

    // What tests look at.
    const std::vector<WebMBlock>& GetBlocks() const { return m_Blocks; }
    size_t GetLargestFrame() const { return m_FrameData.size(); }
    /// Blocks handed to the decoder since opening.
    int GetDecodeCount() const { return m_DecodeCount; }
    int64_t GetTimecodeScale() const { return m_TimecodeScale; }

private:
    bool Index(const char* name);
    bool Finish(const char* name);
    void Decode(const WebMBlock& block);

    std::unique_ptr<NFMkvReader> m_Reader;
    vpx_codec_ctx_t m_Decoder{};
    bool m_Open = false;
    bool m_HasDecoder = false;
    std::unique_ptr<CWebMTrackReader> m_Track;
    int64_t m_TrackNumber = -1;
    std::vector<uint8_t> m_FrameData;
    int64_t m_Duration = 0;
    int64_t m_Width = 0;
    int64_t m_Height = 0;
    int64_t m_TimecodeScale = 1000000;
    std::vector<WebMBlock> m_Blocks;
    const vpx_image_t* m_Image = nullptr;
    int m_DecodeCount = 0;
    bool m_SizeReported = false;
};

} // namespace nf::graphics
