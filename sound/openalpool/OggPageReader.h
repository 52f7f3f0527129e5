#pragma once

#include "engine/core/Bytes.h"

#include <ogg/ogg.h>

#include <optional>

namespace nf::sound
{

/// Cuts an Ogg file in memory into pages, and the pages of one logical stream into packets.
class COggPageReader
{
public:
    /// `chunkSize` bytes at a time are handed to libogg.
    explicit COggPageReader(size_t chunkSize) : m_ChunkSize(chunkSize) {}
    COggPageReader(const COggPageReader&) = delete;
    COggPageReader& operator=(const COggPageReader&) = delete;
    ~COggPageReader() { Clear(); }

    /// Starts at the beginning of the data, which must outlive its use. Without a serial number the reader follows the
    /// stream of whichever page it reads, until KeepSerial.
    void Reset(ByteSpan data, std::optional<int> serial = std::nullopt);
    void Clear();

    void KeepSerial() { m_AdoptSerial = false; }
    int GetSerial() const { return static_cast<int>(m_Stream.serialno); }

    /// Drops everything buffered; reading goes on with the first page that starts at or after the position.
    bool SeekToByte(size_t position);

    /// Moves to the next page of any stream, skipping damaged bytes. False at the end.
    bool NextPage();
    /// As NextPage, passing over the pages of other streams.
    bool NextOwnPage();
    const ogg_page& GetPage() const { return m_Page; }

    /// Makes the current page's packets available to TakePacket.
    bool SubmitPage();
    /// The next packet of the submitted pages; its bytes are valid until another page is submitted.
    bool TakePacket(ogg_packet& packet);
    /// The stream's next packet, reading as many pages as that takes. False at the end.
    bool NextPacket(ogg_packet& packet);

    /// Whether a page was asked for and none was left.
    bool IsAtEnd() const { return m_AtEnd; }

private:
    bool FeedChunk();

    ogg_stream_state m_Stream = {};
    ogg_sync_state m_Sync = {};
    ogg_page m_Page = {};
    ByteSpan m_Data;
    size_t m_Position = 0;
    bool m_AtEnd = false;
    size_t m_ChunkSize;
    bool m_AdoptSerial = false;
};

} // namespace nf::sound
