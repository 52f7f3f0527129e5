/*
 * Decodes the Theora video of an Ogg file whose bytes stay in memory while it is open. `Open`
 * reads the headers, and `StartDecoder` must succeed before there are frames or a duration; then
 * `DecodeFrame` moves on by one packet and `GetFrame` gives access to the picture. `FeedSync`
 * copies file data into the sync layer, which cuts it into pages; the stream layer makes packets
 * of these for the decoder. `IsNextFrameDue` compares the number of the last frame with the
 * caller's time.
 */
#include "engine/video/TheoraStream.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace nf::graphics
{

namespace
{

constexpr const char* kChannel = "sound";
constexpr uint32_t kLargeFile = 64 << 10;
constexpr uint32_t kLargeFileChunk = 32 << 10;
// The tail searched by `MeasureDuration` grows by this much a step, up to 16 x 4096 = 65536 bytes.
constexpr uint32_t kTailStep = 4096;
constexpr int kTailSteps = 16;
constexpr int kHeaderCount = 3;

/// Wide enough for a frame index times a frame rate's terms and 1000.
using Wide = unsigned __int128;

} // namespace

uint32_t CTheoraStream::GetMaxFrameSide()
{
    return platform::kMaxTextureSide;
}

uint32_t CTheoraStream::GetChunkSizeFor(uint32_t fileSize)
{
    if (fileSize >= kLargeFile)
        return kLargeFileChunk;
    // An eighth of the size rounded up to a power of two: 10000 bytes give 16384 / 8 = 2048. Up to
    // 4 bytes give 0, with which `FeedSync` delivers nothing.
    return std::bit_ceil(fileSize) / 8;
}

CTheoraStream::CTheoraStream() = default;

CTheoraStream::~CTheoraStream()
{
    Close();
}

bool CTheoraStream::Open(const char* file)
{
    Close();
    uint32_t size = 0;
    const void* data = core::CFileSystem::Instance().ReadFile(file, &size);
    if (!data)
    {
        core::LogError(kChannel, "Video \"%s\" is missing", file);
        return false;
    }
    // The memory must stay until `Close`, because `FeedSync` and `MeasureDuration` read from it.
    m_Data = static_cast<const uint8_t*>(data);
    m_Size = size;
    m_ReadPosition = 0;
    m_ChunkSize = GetChunkSizeFor(size);
    // These come before `ReadHeaders`, since after a failure there `Close` clears all three.
    ogg_sync_init(&m_Sync);
    theora_info_init(&m_Info);
    theora_comment_init(&m_Comment);
    if (!ReadHeaders(file))
    {
        Close();
        return false;
    }
    return true;
}

bool CTheoraStream::ReadHeaders(const char* file)
{
    // The beginning-of-stream pages come first; the first that starts a Theora stream names the stream to play.
    int headers = 0;
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_Sync, &m_Page);
        // Negative means that bytes were skipped in search of a page, 0 that the sync layer needs
        // more data.
        if (result < 0)
            continue;
        if (result == 0)
        {
            if (FeedSync() == 0)
            {
                core::LogError(kChannel, "Video \"%s\" ends before its first headers", file);
                return false;
            }
            continue;
        }
        // The first page without the beginning mark ends the search. It has already left the sync
        // layer, so it must enter the stream here, or its packets would be lost.
        if (!ogg_page_bos(&m_Page))
        {
            if (m_HasStream)
                ogg_stream_pagein(&m_Stream, &m_Page);
            break;
        }
        // Each starting page gets a trial stream, since only its first packet tells whether it is
        // Theora.
        ogg_stream_state candidate;
        if (ogg_stream_init(&candidate, ogg_page_serialno(&m_Page)) != 0)
        {
            core::LogError(kChannel, "Video \"%s\": can't set up an Ogg stream", file);
            return false;
        }
        ogg_stream_pagein(&candidate, &m_Page);
        if (ogg_stream_packetout(&candidate, &m_Packet) != 1)
        {
            ogg_stream_clear(&candidate);
            core::LogError(kChannel, "Video \"%s\" has a broken first page", file);
            return false;
        }
        if (!m_HasStream && theora_decode_header(&m_Info, &m_Comment, &m_Packet) >= 0)
        {
            // The copy takes over the candidate's buffers, so the candidate must not be cleared on
            // this path.
            std::memcpy(&m_Stream, &candidate, sizeof(candidate));
            m_HasStream = true;
            headers = 1;
        }
        else
            ogg_stream_clear(&candidate);
    }
    if (!m_HasStream)
    {
        core::LogError(kChannel, "Video \"%s\" has no Theora stream", file);
        return false;
    }

    while (headers < kHeaderCount)
    {
        int result;
        // Header packets can share a page, so the stream is emptied before another page is taken.
        // The loop stops at the third header and leaves later packets for `DecodeFrame`.
        while (headers < kHeaderCount && (result = ogg_stream_packetout(&m_Stream, &m_Packet)) != 0)
        {
            if (result < 0 || theora_decode_header(&m_Info, &m_Comment, &m_Packet) < 0)
            {
                core::LogError(kChannel, "Video \"%s\" has broken headers", file);
                return false;
            }
            ++headers;
        }
        if (headers == kHeaderCount)
            break;
        const int page = ogg_sync_pageout(&m_Sync, &m_Page);
        if (page > 0)
            ogg_stream_pagein(&m_Stream, &m_Page);
        else if (page == 0 && FeedSync() == 0)
        {
            core::LogError(kChannel, "Video \"%s\" ends inside its headers", file);
            return false;
        }
    }

    // The limit applies to the padded frame, which can be larger than the picture that `GetFrame`
    // hands out.
    const uint32_t maxSide = GetMaxFrameSide();
    if (m_Info.width == 0 || m_Info.height == 0 || m_Info.width > maxSide || m_Info.height > maxSide)
    {
        core::LogError(kChannel, "Video \"%s\" has frames of %u x %u", file, m_Info.width, m_Info.height);
        return false;
    }
    return true;
}

bool CTheoraStream::StartDecoder()
{
    // A second call keeps the running decoder and reports success.
    if (!IsOpen() || m_HasDecoder)
        return m_HasDecoder;
    m_HasDecoder = theora_decode_init(&m_Decoder, &m_Info) == 0;
    return m_HasDecoder;
}

void CTheoraStream::Close()
{
    if (!IsOpen())
        return;
    // A failed `Open` also ends here, perhaps before there is a stream and always before there is
    // a decoder, so each is cleared only if it exists.
    if (m_HasDecoder)
        theora_clear(&m_Decoder);
    if (m_HasStream)
        ogg_stream_clear(&m_Stream);
    ogg_sync_clear(&m_Sync);
    theora_comment_clear(&m_Comment);
    theora_info_clear(&m_Info);
    core::CFileSystem::Instance().ReleaseFile(m_Data);

    m_Stream = {};
    m_Sync = {};
    m_Page = {};
    m_Packet = {};
    m_Comment = {};
    m_Info = {};
    m_Decoder = {};
    m_DecodedTime = 0;
    m_DecodedFrame = -1;
    m_DecodedCount = 0;
    m_Data = nullptr;
    m_ReadPosition = 0;
    m_Size = 0;
    m_ChunkSize = 0;
    m_End = false;
    m_HasStream = false;
    m_HasDecoder = false;
    m_HasFrame = false;
}

uint32_t CTheoraStream::FeedSync()
{
    // The last chunk is cut to what is left: of 10000 bytes in chunks of 2048, the fifth has 1808.
    // After that the result is 0.
    const uint32_t size = std::min(m_ChunkSize, m_Size - m_ReadPosition);
    if (size == 0)
        return 0;
    char* buffer = ogg_sync_buffer(&m_Sync, static_cast<long>(size));
    if (!buffer)
        return 0;
    std::memcpy(buffer, m_Data + m_ReadPosition, size);
    ogg_sync_wrote(&m_Sync, static_cast<long>(size));
    m_ReadPosition += size;
    return size;
}

int32_t CTheoraStream::GetGranuleMs(ogg_int64_t granule)
{
    const double ms = theora_granule_time(&m_Decoder, granule) * 1000;
    // Written as a negation so that NaN gives 0 too, as do negative times.
    if (!(ms > 0))
        return 0;
    return ms >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

uint32_t CTheoraStream::MeasureDuration()
{
    // `GetGranuleMs` needs the decoder to interpret a granule position.
    if (!m_HasDecoder)
        return 0;
    // A sync layer of its own, so that decoding goes on from the headers.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    uint32_t duration = 0;
    bool found = false;
    const int serial = m_Stream.serialno;
    for (int step = 1; step <= kTailSteps && !found; ++step)
    {
        // A longer tail has its new bytes in front of the old ones, so each step starts afresh and
        // cannot append.
        ogg_sync_reset(&sync);
        const uint32_t size = std::min(step * kTailStep, m_Size);
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
        if (!buffer)
            break;
        std::memcpy(buffer, m_Data + (m_Size - size), size);
        ogg_sync_wrote(&sync, static_cast<long>(size));
        ogg_page page;
        ogg_sync_pageseek(&sync, &page); // The tail may start inside a page: this finds the first boundary.
        int result;
        while (!found && (result = ogg_sync_pageout(&sync, &page)) != 0)
        {
            // A page on which no packet ends has no granule position.
            if (result < 0 || ogg_page_serialno(&page) != serial || ogg_page_granulepos(&page) < 0)
                continue;
            duration = static_cast<uint32_t>(GetGranuleMs(ogg_page_granulepos(&page)));
            found = true;
        }
        if (size == m_Size)
            break;
    }
    ogg_sync_clear(&sync);
    return duration;
}

bool CTheoraStream::DecodeFrame()
{
    if (!m_HasDecoder)
        return false;
    // A gap in the stream gives -1 and is passed over like a lack of packets: the loop goes on
    // until a whole packet arrives or the file ends.
    while (ogg_stream_packetout(&m_Stream, &m_Packet) != 1)
    {
        // The header phase may have left whole pages in the sync layer: they come before more of the file.
        bool paged = false;
        int result;
        while ((result = ogg_sync_pageout(&m_Sync, &m_Page)) != 0)
        {
            if (result > 0)
                ogg_stream_pagein(&m_Stream, &m_Page); // Refuses the pages of other streams.
            paged |= result > 0;
        }
        if (!paged && FeedSync() == 0)
        {
            m_End = true;
            return false;
        }
    }
    // A refused packet also returns false but leaves `m_End` unset, which tells it from the end of
    // the file.
    if (theora_decode_packetin(&m_Decoder, &m_Packet) < 0)
        return false;
    ++m_DecodedCount;
    m_HasFrame = true;
    // The granule position counts the frames up to the end of this one; it is due from its start.
    const ogg_int64_t frame = theora_granule_frame(&m_Decoder, m_Decoder.granulepos);
    // Without a usable position the frame is numbered one after the last; from -1 that makes the
    // first frame 0.
    m_DecodedFrame = frame >= 0 ? frame : m_DecodedFrame + 1;
    // Multiplied before dividing, to lose less than a millisecond: at 30000/1001 frames a second,
    // frame 30 starts at 30 x 1001 x 1000 / 30000 = 1001 ms.
    const Wide start = Wide(m_DecodedFrame) * m_Info.fps_denominator * 1000 / m_Info.fps_numerator;
    m_DecodedTime = static_cast<int32_t>(std::min<Wide>(start, INT32_MAX));
    return true;
}

bool CTheoraStream::IsNextFrameDue(uint32_t timeMs) const
{
    // Nothing is decoded yet, so the first frame is due at any time. After frame 0 at 25 frames a
    // second the next is due from 40 ms, as 1000 <= 40 x 25.
    if (m_DecodedFrame < 0)
        return true;
    // (frame + 1) x denominator / numerator seconds <= time / 1000, exactly.
    return Wide(m_DecodedFrame + 1) * m_Info.fps_denominator * 1000 <= Wide(timeMs) * m_Info.fps_numerator;
}

bool CTheoraStream::GetFrame(YuvFrame& frame)
{
    yuv_buffer buffer;
    if (!m_HasFrame || theora_decode_YUVout(&m_Decoder, &buffer) != 0)
        return false;
    // The picture within the padded frame, which the header parser has checked; at an odd offset its first pixel
    // shares a chroma sample with the one before it.
    const int x = int(m_Info.offset_x);
    const int y = int(m_Info.offset_y);
    frame.Width = int(m_Info.frame_width);
    frame.Height = int(m_Info.frame_height);
    // The planes are not copied: the pointers lead into the decoder's own buffers, so they must be
    // used before the next `DecodeFrame`, `Rewind` or `Close`. With an offset of 5, luma starts at
    // column 5, chroma at column 2, and `ChromaX` is 1.
    frame.Y = buffer.y + std::ptrdiff_t{y} * buffer.y_stride + x;
    frame.U = buffer.u + std::ptrdiff_t{y / 2} * buffer.uv_stride + x / 2;
    frame.V = buffer.v + std::ptrdiff_t{y / 2} * buffer.uv_stride + x / 2;
    frame.YStride = buffer.y_stride;
    frame.UStride = buffer.uv_stride;
    frame.VStride = buffer.uv_stride;
    frame.ChromaX = x % 2;
    frame.ChromaY = y % 2;
    return true;
}

void CTheoraStream::Rewind()
{
    if (!m_HasDecoder)
        return;
    ogg_stream_reset(&m_Stream);
    // The decoder is made anew from `m_Info`, which still holds the parsed headers. If that fails,
    // `m_HasDecoder` turns false and `DecodeFrame` gives no more frames.
    theora_clear(&m_Decoder);
    m_Decoder = {};
    m_HasDecoder = theora_decode_init(&m_Decoder, &m_Info) == 0;
    m_HasFrame = false;
    // Pages already buffered belong to the old position and are discarded. Reading restarts at
    // byte 0, so the header packets pass through `DecodeFrame` again.
    ogg_sync_reset(&m_Sync);
    m_ReadPosition = 0;
    m_End = false;
    m_DecodedTime = 0;
    m_DecodedFrame = -1;
    m_DecodedCount = 0;
}

} // namespace nf::graphics
