/*
 * Feeds an in-memory Ogg file to libogg chunk by chunk and draws pages, then packets, from it.
 * NextPacket drives the chain: it takes a buffered packet, or else reads and submits pages of its
 * own stream until one is complete. The sync state holds the raw bytes and the stream state the
 * packets, so a seek has to reset both.
 */
#include "sound/openalpool/OggPageReader.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace nf::sound
{

void COggPageReader::Reset(ByteSpan data, std::optional<int> serial)
{
    Clear();
    m_Data = data;
    m_AdoptSerial = !serial;
    ogg_stream_init(&m_Stream, serial.value_or(0));
    ogg_sync_init(&m_Sync);
}

void COggPageReader::Clear()
{
    ogg_sync_clear(&m_Sync);
    ogg_stream_clear(&m_Stream);
    m_Page = {};
    m_Data = {};
    m_Position = 0;
    m_AtEnd = false;
}

bool COggPageReader::SeekToByte(size_t position)
{
    if (m_Data.empty() || position > m_Data.size())
        return false;
    m_Position = position;
    m_AtEnd = false;
    ogg_sync_reset(&m_Sync);
    ogg_stream_reset(&m_Stream);
    return true;
}

bool COggPageReader::NextPage()
{
    for (;;)
    {
        const int result = ogg_sync_pageout(&m_Sync, &m_Page);
        if (result > 0)
            return true;
        // A negative result means that bytes were skipped to find a page start; the loop then asks
        // again without feeding, since the buffered data may still hold a page.
        if (result == 0 && !FeedChunk())
        {
            m_AtEnd = true;
            return false;
        }
    }
}

bool COggPageReader::NextOwnPage()
{
    while (NextPage())
    {
        const int serial = ogg_page_serialno(&m_Page);
        // Resetting to the new serial number also drops the packets of the stream followed before.
        if (m_AdoptSerial && serial != GetSerial())
            ogg_stream_reset_serialno(&m_Stream, serial);
        if (serial == GetSerial())
            return true;
    }
    return false;
}

bool COggPageReader::SubmitPage()
{
    if (ogg_stream_pagein(&m_Stream, &m_Page) == 0)
        return true;
    core::LogWarning("sound", "ogg_stream_pagein failed");
    return false;
}

bool COggPageReader::TakePacket(ogg_packet& packet)
{
    int result = 0;
    do
        result = ogg_stream_packetout(&m_Stream, &packet);
    while (result < 0); // Reports a gap; the packets behind it are good.
    return result > 0;
}

bool COggPageReader::NextPacket(ogg_packet& packet)
{
    while (!TakePacket(packet))
    {
        if (!NextOwnPage())
            return false;
        SubmitPage();
    }
    return true;
}

bool COggPageReader::FeedChunk()
{
    // Data of 10000 bytes in chunks of 4096 goes out as 4096, 4096 and 1808; the next call returns
    // false.
    const size_t size = std::min(m_ChunkSize, m_Data.size() - m_Position);
    char* buffer = size > 0 ? ogg_sync_buffer(&m_Sync, static_cast<long>(size)) : nullptr;
    if (!buffer)
        return false;
    std::memcpy(buffer, m_Data.data() + m_Position, size);
    ogg_sync_wrote(&m_Sync, static_cast<long>(size));
    m_Position += size;
    return true;
}

} // namespace nf::sound
