/*
 * Plays an Ogg Vorbis file out of a block of memory: pages become packets, packets become decoded
 * samples, and samples become interleaved 16-bit PCM. Opening and rewinding both build the decoder
 * anew and parse the headers again, so a failure in either leaves the stream closed. Reading first
 * drains what the decoder holds and feeds it another packet only when it is empty. Seeking bisects
 * the bytes for a page that ends at or before the target, restarts the decoder there and decodes
 * the surplus into nothing.
 */
#include "sound/openalpool/OggVorbisStream.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "sound/openalpool/DeferredMessageBox.h"
#include "sound/openalpool/VorbisCodebooks.h"

#include <cmath>

namespace nf::sound
{

namespace
{

constexpr int kHeaderPacketCount = 3;
constexpr int kSetupHeader = 2;
constexpr double kMinSeekSeconds = 0.001;
// Caps the target so that llround stays within int64_t even for an infinite time, and so that it
// remains below the INT64_MAX that FindSeekPoint uses for "no page".
constexpr double kMaxSeekFrame = 0x1p62;

// Sample by sample, frame 3 of the second of two channels goes to byte (3 * 2 + 1) * 2 = 14.
template <size_t Channels>
void Interleave(const float* const* channels, size_t frames, uint8_t* destination)
{
    for (size_t channel = 0; channel < Channels; ++channel)
    {
        const float* samples = channels[channel];
        for (size_t frame = 0; frame < frames; ++frame)
            StoreLE(destination + (frame * Channels + channel) * sizeof(int16_t), ToPcm16(samples[frame]));
    }
}

/// The frame count that the stream's last page from the reader's position on states.
std::optional<int64_t> FindFinalFrameCount(COggPageReader& reader)
{
    std::optional<int64_t> frames;
    while (reader.NextOwnPage())
    {
        // A page on which no packet ends states -1, so the last real position is kept.
        if (const int64_t granule = ogg_page_granulepos(&reader.GetPage()); granule >= 0)
            frames = granule;
        if (ogg_page_eos(&reader.GetPage()))
            break;
    }
    return frames;
}

} // namespace

bool COggVorbisStream::Open(std::string_view file)
{
    core::CFileBlock block = core::CFileSystem::Instance().Read(file);
    if (!OpenMemory(block.GetBytes()))
    {
        core::LogWarning("sound", "Cannot open \"%.*s\" as mono or stereo Ogg Vorbis", static_cast<int>(file.size()),
                         file.data());
        return false;
    }
    // m_Data already views the block's bytes, so this relies on the move leaving them at the same
    // address.
    m_File = std::move(block);
    return true;
}

bool COggVorbisStream::OpenMemory(ByteSpan data)
{
    Close();
    m_Data = data;
    return Rewind();
}

void COggVorbisStream::Close()
{
    // The decoder goes before the bytes it reads from. The empty m_Data is what makes IsOpen false
    // afterwards.
    ReleaseDecoder();
    m_Data = {};
    m_File.Reset();
}

bool COggVorbisStream::Rewind()
{
    ReleaseDecoder();
    return IsOpen() && OpenHeaders();
}

bool COggVorbisStream::OpenHeaders()
{
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    m_Reader.Reset(m_Data);
    if (ReadHeaderPackets() && StartSynthesis())
        return true;
    Close();
    return false;
}

bool COggVorbisStream::ReadHeaderPackets()
{
    // Other logical streams may come first.
    ogg_packet packet;
    do
    {
        if (!m_Reader.NextPacket(packet))
            return false;
    } while (!vorbis_synthesis_idheader(&packet));
    // From here on the reader is bound to the stream whose identification header was just found.
    m_Reader.KeepSerial();

    for (int header = 0; header < kHeaderPacketCount; ++header)
    {
        // The loop above already fetched header 0, so only the second and third are read here.
        if (header > 0 && !m_Reader.NextPacket(packet))
            return false;
        // The setup header is examined before libvorbis gets to parse it.
        if (header == kSetupHeader && !AreCodebooksAcceptable(packet))
            return false;
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return false;
    }
    return true;
}

bool COggVorbisStream::StartSynthesis()
{
    // The upper bound on the rate keeps the cast in GetRate lossless.
    const bool isPlayable = (m_Info.channels == 1 || m_Info.channels == 2) && m_Info.rate <= INT32_MAX;
    return isPlayable && vorbis_synthesis_init(&m_Dsp, &m_Info) == 0 && vorbis_block_init(&m_Dsp, &m_Block) == 0;
}

void COggVorbisStream::ReleaseDecoder()
{
    // Each leaves its record zeroed, and accepts a zeroed one.
    vorbis_block_clear(&m_Block);
    // The decoder state points to m_Info and its setup, so m_Info has to be cleared after it.
    vorbis_dsp_clear(&m_Dsp);
    vorbis_comment_clear(&m_Comment);
    vorbis_info_clear(&m_Info);
    m_Reader.Clear();
    m_AtEnd = false;
}

size_t COggVorbisStream::Read(void* destination, size_t bytes)
{
    // A remainder that is no whole frame is left unused: 8191 bytes of stereo give 2047 frames, or
    // 8188 bytes. A closed stream has a frame size of 2, so the division holds there too.
    return ReadFrames(static_cast<uint8_t*>(destination), bytes / GetFrameSize()) * GetFrameSize();
}

// The end is noticed only when frames are still wanted and no packet is left. A read that takes
// exactly the last frames therefore leaves m_AtEnd false, and the next one returns 0.
size_t COggVorbisStream::ReadFrames(uint8_t* destination, size_t frames)
{
    size_t done = 0;
    while (done < frames && !IsAtEnd())
    {
        float** channels = nullptr;
        if (const int available = vorbis_synthesis_pcmout(&m_Dsp, &channels); available > 0)
        {
            const size_t count = std::min<size_t>(available, frames - done);
            if (destination)
                (IsStereo() ? Interleave<2> : Interleave<1>)(channels, count, destination + done * GetFrameSize());
            // Only what was taken is given back. With 1024 frames available and 512 wanted, the
            // other 512 wait in the decoder for the next call.
            vorbis_synthesis_read(&m_Dsp, static_cast<int>(count));
            done += count;
        }
        else if (ogg_packet packet; m_Reader.NextPacket(packet))
            DecodePacket(packet);
        else
            m_AtEnd = true;
    }
    return done;
}

void COggVorbisStream::DecodePacket(ogg_packet& packet)
{
    const int result = vorbis_synthesis(&m_Block, &packet);
    // Not an error: after a seek that resumes at a header page, the remaining header packets come
    // through here and are passed over.
    if (result == OV_ENOTAUDIO)
        return;
    if (result != 0)
        core::LogWarning("sound", "vorbis_synthesis failed");
    else if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0)
        core::LogWarning("sound", "vorbis_synthesis_blockin failed");
}

bool COggVorbisStream::Seek(double seconds)
{
    // Written as a negation so that NaN is refused as well. Nothing has moved yet at this point,
    // while a later failure leaves the stream at another position.
    if (!IsOpen() || !(seconds >= kMinSeekSeconds))
        return false;

    const int64_t target = std::llround(std::min(seconds * GetRate(), kMaxSeekFrame));
    const std::optional<SeekPoint> point = FindSeekPoint(target);
    if (!point)
    {
        DeferMessageBox("Error", "Audio seek to time failed.");
        return false;
    }

    ResumeAfter(*point);
    // For 2.5 s at 44100 Hz the target is frame 110250. If the page found ends at frame 110000,
    // 250 frames are decoded and dropped. Fewer than that means the stream ended before the
    // target.
    const auto surplus = static_cast<size_t>(target - point->Frame);
    return ReadFrames(nullptr, surplus) == surplus;
}

/// Moves to the next page that states its position and holds a whole packet to restart the decoder with.
bool COggVorbisStream::NextSeekablePage()
{
    while (m_Reader.NextOwnPage())
    {
        const ogg_page* page = &m_Reader.GetPage();
        // ogg_page_packets also counts a packet that began on an earlier page and ends here. A
        // continued page with a count of 1 thus holds no whole packet and is skipped.
        const int partialPackets = ogg_page_continued(page) ? 1 : 0;
        if (ogg_page_granulepos(page) >= 0 && ogg_page_packets(page) > partialPackets)
            return true;
    }
    return false;
}

/// Bisects the file for the last page that ends at or before the frame.
std::optional<COggVorbisStream::SeekPoint> COggVorbisStream::FindSeekPoint(int64_t frame)
{
    std::optional<SeekPoint> best;
    size_t low = 0;
    size_t high = m_Data.size();
    // Offsets below low lead to pages that end at or before the frame, and offsets from high on
    // lead to later pages or to none. Each round shrinks the range by at least one byte, so the
    // loop ends.
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        m_Reader.SeekToByte(middle);
        const int64_t pageEnd = NextSeekablePage() ? ogg_page_granulepos(&m_Reader.GetPage()) : INT64_MAX;
        if (pageEnd > frame)
        {
            high = middle;
            continue;
        }
        // The offset kept is the probe, not the page's start, so ResumeAfter has to search from it
        // with the same NextSeekablePage to reach the same page.
        if (!best || pageEnd > best->Frame)
            best = SeekPoint{middle, pageEnd};
        low = middle + 1;
    }
    return best;
}

void COggVorbisStream::ResumeAfter(const SeekPoint& point)
{
    // ReadFrames would decode nothing while this is set, and a seek back from the end must work.
    m_AtEnd = false;
    vorbis_synthesis_restart(&m_Dsp);
    m_Reader.SeekToByte(point.Offset);
    if (!NextSeekablePage() || !m_Reader.SubmitPage())
        return;

    // Packets overlap, so the first one after a restart yields nothing. Spending the page's last packet on that makes
    // the output begin exactly where the page ends.
    std::optional<ogg_packet> last;
    for (ogg_packet packet; m_Reader.TakePacket(packet);)
        last = packet;
    if (last)
        DecodePacket(*last);
}

double COggVorbisStream::GetDuration() const
{
    if (!IsOpen())
        return 0;

    // A reader of its own, bound to the same serial, leaves m_Reader where playback needs it.
    COggPageReader reader(m_ChunkSize);
    reader.Reset(m_Data, m_Reader.GetSerial());
    // The tail doubles until it contains a page with a position. For 10000 bytes and a chunk of
    // 8192 the search starts at byte 1808, then at 0, after which it gives up.
    for (size_t tail = m_ChunkSize;; tail *= 2)
    {
        const size_t start = m_Data.size() - std::min(tail, m_Data.size());
        reader.SeekToByte(start);
        if (const std::optional<int64_t> frames = FindFinalFrameCount(reader))
            return static_cast<double>(*frames) / GetRate();
        if (start == 0)
            return 0;
    }
}

} // namespace nf::sound
