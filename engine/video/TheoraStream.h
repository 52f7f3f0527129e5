#pragma once

#include "engine/video/YuvConversion.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>

namespace nf::graphics
{

/// One Ogg Theora file read whole into memory and decoded frame by frame on the calling thread.
///
/// The file is fed to the Ogg layer in chunks; pages of other logical streams are passed over.
class CTheoraStream
{
public:
    /// Larger frames than a texture can hold are refused.
    static uint32_t GetMaxFrameSide();
    /// The size of the chunks a file of that many bytes is fed in.
    static uint32_t GetChunkSizeFor(uint32_t fileSize);

    CTheoraStream();
    CTheoraStream(const CTheoraStream&) = delete;
    CTheoraStream& operator=(const CTheoraStream&) = delete;
    ~CTheoraStream();

    /// Reads the file and its three Theora headers; false, with a log line, when there is no playable Theora stream.
    bool Open(const char* file);
    /// Sets up the decoder from the headers. False when it cannot.
    bool StartDecoder();
    /// Gives back the file and everything else.
    void Close();
    bool IsOpen() const { return m_Data != nullptr; }

    /// The playing time as the Theora page nearest the end of the file says; 0 when none says. Leaves the feeding
    /// where it was.
    uint32_t MeasureDuration();

    /// Decodes the next frame. False at the end of the data, which sets the end flag, or when the decoder refuses the
    /// packet.
    bool DecodeFrame();
    /// The picture of the last decoded frame; false while there is none.
    bool GetFrame(YuvFrame& frame);
    /// Starts again from the beginning of the file with a fresh decoder.
    void Rewind();

    /// When the last decoded frame is due: the start of its presentation, in whole milliseconds.
    int32_t GetDecodedTime() const { return m_DecodedTime; }
    /// Whether the frame after the last decoded one is due at that time, so that the last one is over. True while no
    /// frame has been decoded.
    bool IsNextFrameDue(uint32_t timeMs) const;
    /// How many packets the decoder took since the start of the file.
    uint32_t GetDecodedCount() const { return m_DecodedCount; }
    bool IsAtEnd() const { return m_End; }
    void ClearEnd() { m_End = false; }
    uint32_t GetChunkSize() const { return m_ChunkSize; }
    uint32_t GetFileSize() const { return m_Size; }
    /// The coded frame's size from the header; 0 while closed.
    uint32_t GetFrameWidth() const { return IsOpen() ? m_Info.width : 0; }
    uint32_t GetFrameHeight() const { return IsOpen() ? m_Info.height : 0; }
    /// The region of the coded frame that is shown; the rest pads the frame to whole blocks. 0 while closed.
    uint32_t GetPictureWidth() const { return IsOpen() ? m_Info.frame_width : 0; }
    uint32_t GetPictureHeight() const { return IsOpen() ? m_Info.frame_height : 0; }
    uint32_t GetPictureX() const { return IsOpen() ? m_Info.offset_x : 0; }
    uint32_t GetPictureY() const { return IsOpen() ? m_Info.offset_y : 0; }

private:
    /// Hands the next chunk of the file to the sync layer; 0 at the end of the data.
    uint32_t FeedSync();
    bool ReadHeaders(const char* file);
    /// The end time of a granule position's frame in whole milliseconds, within 0 .. INT32_MAX.
    int32_t GetGranuleMs(ogg_int64_t granule);

    ogg_stream_state m_Stream{};
    ogg_sync_state m_Sync{};
    ogg_page m_Page{};
    ogg_packet m_Packet{};
    theora_comment m_Comment{};
    theora_info m_Info{};
    theora_state m_Decoder{};
    int32_t m_DecodedTime = 0;
    int64_t m_DecodedFrame = -1; ///< The last decoded frame's index from the start of the stream; -1 for none.
    uint32_t m_DecodedCount = 0;
    const uint8_t* m_Data = nullptr;
    uint32_t m_ReadPosition = 0;
    uint32_t m_Size = 0;
    uint32_t m_ChunkSize = 0;
    bool m_End = false;
    bool m_HasStream = false;
    bool m_HasDecoder = false;
    bool m_HasFrame = false;
};

} // namespace nf::graphics
