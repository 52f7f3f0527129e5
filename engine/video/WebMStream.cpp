/*
 * Plays the VP8 video track of a WebM file. Opening parses the file once into an index of blocks,
 * each with its place, size, time and key flag, and leaves the frame data where it is. Later a
 * cursor over that index picks the next block, whose bytes are read into one reused buffer and
 * handed to the decoder. Because VP8 frames build on earlier ones, a seek places the cursor on a
 * suitable block and decodes forward from it. The index and the duration must be final before the
 * cursor is made.
 */
#include "engine/video/WebMStream.h"

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "platform/render/RenderTypes.h"

#include <vpx/vp8dx.h>
#include <webm/callback.h>
#include <webm/reader.h>
#include <webm/status.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace nf::graphics
{

namespace
{

constexpr const char* kChannel = "sound";
constexpr int64_t kNanosecondsPerMs = 1000000;

/// The parser's view of an `NFMkvReader`: a position that moves as it reads and skips.
class CParserReader final : public webm::Reader
{
public:
    explicit CParserReader(NFMkvReader& reader) : m_Reader(reader) {}

    // Reads as much as is there and reports a short read as partial. With 10 bytes left and 16
    // asked for, it gives 10 and kOkPartial; the call after that gives kEndOfFile.
    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) override
    {
        *done = 0;
        const uint64_t size = uint64_t(m_Reader.GetSize());
        const uint64_t available = m_Position < size ? size - m_Position : 0;
        // The cap of 1 GiB keeps the length within a long, which has 32 bits on some platforms. A
        // larger request is answered in parts.
        const uint64_t length = std::min<uint64_t>({count, available, uint64_t(1) << 30});
        if (length == 0)
            return webm::Status(webm::Status::kEndOfFile);
        if (m_Reader.Read(int64_t(m_Position), long(length), buffer) != 0)
            return webm::Status(webm::Status::kEndOfFile);
        m_Position += length;
        *done = length;
        return webm::Status(length == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
    }

    // Moves the position without touching the file, so passing over frame data while indexing
    // costs no reads.
    webm::Status Skip(std::uint64_t count, std::uint64_t* done) override
    {
        const uint64_t size = uint64_t(m_Reader.GetSize());
        const uint64_t available = m_Position < size ? size - m_Position : 0;
        *done = std::min(count, available);
        m_Position += *done;
        if (*done == 0)
            return webm::Status(webm::Status::kEndOfFile);
        return webm::Status(*done == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
    }

    std::uint64_t Position() const override { return m_Position; }

private:
    // Only a reference: the reader must outlive this object and stay open while the parser runs.
    NFMkvReader& m_Reader;
    uint64_t m_Position = 0;
};

/// Collects the video track and the position, time and kind of each of its blocks in one pass.
class CIndexer final : public webm::Callback
{
public:
    explicit CIndexer(uint64_t fileSize) : m_FileSize(fileSize) {}

    // One tick is a millisecond unless OnInfo brings another scale.
    int64_t TimecodeScale = kNanosecondsPerMs;
    double DurationTicks = 0;
    int64_t TrackNumber = -1;
    uint64_t DefaultDurationNs = 0; ///< The video track's frame step; 0 when it gives none.
    int64_t Width = 0;
    int64_t Height = 0;
    std::vector<WebMBlock> Blocks;

    webm::Status OnElementBegin(const webm::ElementMetadata& metadata, webm::Action* action) override
    {
        // The parser makes room for a text or binary element before it reads it: one that claims more bytes than the
        // file has would take gigabytes.
        *action = webm::Action::kRead;
        // Elements of unknown size pass, since live recordings use them. The limits are subtracted
        // one after another, so no sum can overflow: in a file of 1000 bytes, an element at 900
        // with a header of 10 may claim up to 90.
        if (metadata.size != webm::kUnknownElementSize && metadata.position != webm::kUnknownElementPosition &&
            metadata.header_size != webm::kUnknownHeaderSize &&
            (metadata.position > m_FileSize || metadata.header_size > m_FileSize - metadata.position ||
             metadata.size > m_FileSize - metadata.position - metadata.header_size))
            return webm::Status(webm::Status::kElementOverflow);
        return Ok();
    }

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // A scale too large for int64_t turns negative in this cast, and Index refuses it.
        TimecodeScale = int64_t(info.timecode_scale.value());
        if (info.duration.is_present())
            DurationTicks = info.duration.value();
        return Ok();
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override
    {
        // The first video track wins; once TrackNumber is set, further tracks change nothing.
        if (TrackNumber < 0 && track.track_type.value() == webm::TrackType::kVideo)
        {
            TrackNumber = int64_t(track.track_number.value());
            if (track.default_duration.is_present())
                DefaultDurationNs = track.default_duration.value();
            Width = int64_t(track.video.value().pixel_width.value());
            Height = int64_t(track.video.value().pixel_height.value());
        }
        return Ok();
    }

    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        // Blocks carry only their distance from the cluster's time, so it is kept for Begin to
        // add.
        m_ClusterTime = int64_t(cluster.timecode.value());
        *action = webm::Action::kRead;
        return Ok();
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // A simple block has its own key flag and no group around it, so it is complete at its own
        // end.
        Begin(block, block.is_key_frame);
        return Ok();
    }

    webm::Status OnSimpleBlockEnd(const webm::ElementMetadata&, const webm::SimpleBlock&) override
    {
        // The block is stored at its end because its offset and size arrive in between, through
        // OnFrame. One without a frame is dropped.
        if (m_Pending && m_HaveFrame)
            Blocks.push_back(m_Block);
        m_Pending = false;
        return Ok();
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override
    {
        *action = webm::Action::kRead;
        // A block in a group has no key flag. The true is provisional until OnBlockGroupEnd has
        // seen the references.
        Begin(block, true);
        return Ok();
    }

    webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override
    {
        // Only now is it known whether the block refers to another.
        m_Block.Key = group.references.empty();
        if (m_Pending && m_HaveFrame)
            Blocks.push_back(m_Block);
        m_Pending = false;
        return Ok();
    }

    webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, std::uint64_t* remaining) override
    {
        // When a block holds several laced frames, only the first is recorded.
        if (m_Pending && !m_HaveFrame)
        {
            m_Block.Offset = frame.position;
            m_Block.Size = frame.size;
            m_HaveFrame = true;
        }
        // The data must be passed over for blocks of other tracks too, or the parser would not
        // reach the next element. Partial skips are repeated, and the loop gives up only when a
        // skip moves nothing.
        while (*remaining > 0)
        {
            std::uint64_t skipped = 0;
            const webm::Status status = reader->Skip(*remaining, &skipped);
            *remaining -= skipped;
            if (!status.completed_ok() && skipped == 0)
                return status;
        }
        return Ok();
    }

private:
    static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }

    void Begin(const webm::Block& block, bool key)
    {
        // Blocks that come before the track entry are left out, as TrackNumber is still -1 then.
        m_Pending = TrackNumber >= 0 && int64_t(block.track_number) == TrackNumber && block.num_frames > 0;
        m_HaveFrame = false;
        m_Block = {};
        // Ticks become milliseconds: a cluster at 5000 with a block at 40 gives 5040 at a scale of
        // 1000000, and 504 at a scale of 100000. The block's part is signed and may lie before the
        // cluster's time.
        m_Block.Time = (m_ClusterTime + block.timecode) * TimecodeScale / kNanosecondsPerMs;
        m_Block.Key = key;
    }

    uint64_t m_FileSize;
    int64_t m_ClusterTime = 0;
    // Set from the begin to the end of a block of the chosen track; m_HaveFrame tells whether its
    // place in the file is known yet.
    bool m_Pending = false;
    bool m_HaveFrame = false;
    WebMBlock m_Block;
};

/// The last block's time and one frame's time after it: the track's frame step when it gives one, else the interval
/// before the last block; 0 without blocks.
int64_t GetEndOfLastFrame(const std::vector<WebMBlock>& blocks, uint64_t defaultDurationNs)
{
    if (blocks.empty())
        return 0;
    const int64_t last = blocks.back().Time;
    // A track step of 33333333 ns is rounded to 33 ms. Without one, blocks at 0, 40, 80 and 80
    // lead back past the equal time to 40, so the step is 40 and the end 120. A lone block leaves
    // the step at 0.
    int64_t step = 0;
    if (defaultDurationNs > 0)
        step = int64_t(std::min<uint64_t>((defaultDurationNs + kNanosecondsPerMs / 2) / kNanosecondsPerMs, 1 << 30));
    else
    {
        // Blocks that share their time with the last one say nothing of the step.
        for (size_t i = blocks.size() - 1; i-- > 0 && step == 0;)
            step = std::max<int64_t>(last - blocks[i].Time, 0);
    }
    return last + step;
}

} // namespace

// Reader

NFMkvReader::~NFMkvReader()
{
    Close();
}

int NFMkvReader::OpenStream(core::FilePtr file, int64_t offset, int64_t size)
{
    // One source at a time: a reader that has a file must be closed before it takes another. The
    // offset is added to each later read, so positions count from the start of the entry and not
    // of the file that contains it.
    if (!file || m_File || offset < 0 || size < 0)
        return -1;
    m_File = std::move(file);
    m_Memory = nullptr;
    m_BaseOffset = offset;
    m_Size = size;
    return 0;
}

int NFMkvReader::OpenPath(const char* path)
{
    if (!path || m_File || !core::IsSafeContentPath(path))
        return -1;
    core::FilePtr file = core::OpenFile(path, "rb");
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0)
        return -1;
    const int64_t size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0)
        return -1;
    return OpenStream(std::move(file), 0, size);
}

// The bytes are not copied, so they must stay valid until Close or the next successful open.
int NFMkvReader::OpenMemory(const uint8_t* data, int64_t size)
{
    if (!data || size < 0 || m_File)
        return -1;
    m_Memory = data;
    m_BaseOffset = 0;
    m_Size = size;
    return 0;
}

void NFMkvReader::Close()
{
    m_File.reset();
    m_Memory = nullptr;
    m_BaseOffset = 0;
    m_Size = 0;
}

int NFMkvReader::Read(int64_t position, long length, uint8_t* buffer)
{
    // Reads are all or nothing: 0 means that the whole length was delivered, -1 that the buffer
    // must not be used. A position at the very end fails even for a length of 0.
    if (position < 0 || length < 0 || position >= m_Size)
        return -1;
    if (length == 0)
        return 0;
    // A read across the end would return the next pack entry's bytes.
    if (length > m_Size - position)
        return -1;
    if (m_File)
    {
        // Seeking before each read lets blocks be fetched in any order.
        if (fseeko(m_File.get(), m_BaseOffset + position, SEEK_SET) != 0)
            return -1;
        return fread(buffer, 1, size_t(length), m_File.get()) == size_t(length) ? 0 : -1;
    }
    if (!m_Memory)
        return -1;
    std::memcpy(buffer, m_Memory + position, size_t(length));
    return 0;
}

int NFMkvReader::Length(int64_t* total, int64_t* available)
{
    if (!m_File && !m_Memory)
        return -1;
    // Both figures are the same because the whole source is at hand; either pointer may be null.
    if (total)
        *total = m_Size;
    if (available)
        *available = m_Size;
    return 0;
}

// Track reader

void CWebMTrackReader::Reset()
{
    // Position 0 alone would mean that the first block is current; m_AtStart says that no block
    // has been taken yet.
    m_Position = 0;
    m_AtStart = true;
}

const WebMBlock* CWebMTrackReader::Next()
{
    if (m_Blocks.empty())
        return nullptr;
    if (m_AtStart)
    {
        // The first call hands out the block at the cursor without moving. At the end the cursor
        // stays on the last block, which remains the current one.
        m_AtStart = false;
        return &m_Blocks[m_Position];
    }
    if (m_Position + 1 >= m_Blocks.size())
        return nullptr;
    return &m_Blocks[++m_Position];
}

const WebMBlock* CWebMTrackReader::GetCurrent() const
{
    return m_AtStart || m_Blocks.empty() ? nullptr : &m_Blocks[m_Position];
}

// Gives the block that Next would return, without moving. The two must make the same choice, since
// callers plan by the one and decode by the other.
const WebMBlock* CWebMTrackReader::PeekNext() const
{
    if (m_Blocks.empty())
        return nullptr;
    if (m_AtStart)
        return &m_Blocks[m_Position];
    return m_Position + 1 < m_Blocks.size() ? &m_Blocks[m_Position + 1] : nullptr;
}

int64_t CWebMTrackReader::GetStart(const WebMBlock& block) const
{
    // The first block is on show from time 0 even when it is stamped later: a first block at 40
    // starts at 0. A negative stamp is kept.
    return IndexOf(block) == 0 ? std::min<int64_t>(block.Time, 0) : block.Time;
}

int64_t CWebMTrackReader::GetDuration(const WebMBlock& block) const
{
    const size_t index = IndexOf(block);
    // A block lasts until the next one's time, the last one until the end of the video. Of blocks
    // at 0, 40 and 40, the second lasts 0 ms: it is decoded but has no time on screen. Times that
    // run backwards also give 0.
    const int64_t end = index + 1 < m_Blocks.size() ? m_Blocks[index + 1].Time : m_Duration;
    return std::max<int64_t>(end - GetStart(block), 0);
}

void CWebMTrackReader::Pop()
{
    if (m_Stack.empty())
        return;
    m_Position = m_Stack.back();
    m_Stack.pop_back();
}

void CWebMTrackReader::PlaceAt(size_t index)
{
    m_Position = index;
    m_AtStart = false;
}

// Returns how many blocks are to be decoded, counted from the cursor's block, or 0 when the
// picture can stay. skipFirst says that the cursor's block is the one on screen and must not be
// decoded again.
int CWebMTrackReader::SeekTo(int64_t t, bool& skipFirst)
{
    skipFirst = false;
    // A time at or past the end changes nothing, so the last picture stays.
    if (t >= m_Duration || m_Blocks.empty())
        return 0;
    const WebMBlock* current = GetCurrent();
    if (current && Contains(*current, t))
        return 0;
    const bool hasOnScreen = current != nullptr;
    const int64_t onScreen = hasOnScreen ? current->Time : 0;

    if (current && onScreen <= t)
    {
        // Forward: to the last key block at or before t, when a key block after t shows that the scan went far
        // enough; otherwise on from the frame on screen.
        size_t lastKey = m_Position;
        // With a block each 40 ms, keys at 0, 400 and 800 and 80 on screen, a seek to 500 passes
        // the key at 400 and stops at the one at 800. The cursor goes to 400, and three blocks are
        // decoded: 400, 440 and 480.
        bool passed = false;
        for (size_t i = m_Position + 1; i < m_Blocks.size(); ++i)
        {
            if (!m_Blocks[i].Key)
                continue;
            if (m_Blocks[i].Time > t)
            {
                if (passed)
                    PlaceAt(lastKey);
                break;
            }
            lastKey = i;
            passed = true;
        }
    }
    else
    {
        // Backward, or from before the first block: from the start to the last key block at or before t; the first
        // block when there is none.
        size_t lastKey = 0;
        // Blocks are taken to be in order of time: the scan stops at the first one later than t.
        for (size_t i = 0; i < m_Blocks.size() && m_Blocks[i].Time <= t; ++i)
            if (m_Blocks[i].Key)
                lastKey = i;
        PlaceAt(lastKey);
    }

    const WebMBlock& placed = m_Blocks[m_Position];
    if (Contains(placed, t))
        return hasOnScreen && placed.Time == onScreen ? 0 : 1;

    // Count from the cursor to the block that holds t; blocks up to the one on screen are decoded already.
    int count = 1;
    for (size_t i = m_Position + 1; i < m_Blocks.size(); ++i)
    {
        ++count;
        if (hasOnScreen && m_Blocks[i].Time == onScreen)
        {
            m_Position = i;
            count = 1;
        }
        if (Contains(m_Blocks[i], t))
            break;
    }
    // With a block each 40 ms, 80 on screen and no key up to 210, the cursor stays at 80. The
    // count is 4 and skipFirst is true, so 120, 160 and 200 are decoded.
    skipFirst = hasOnScreen && m_Blocks[m_Position].Time == onScreen;
    return count;
}

// Stream

CWebMStream::CWebMStream() = default;

CWebMStream::~CWebMStream()
{
    Close();
}

bool CWebMStream::Open(const char* file)
{
    Close();
    if (!file)
        return false;
    m_Reader = std::make_unique<NFMkvReader>();
    uint32_t offset = 0;
    uint32_t size = 0;
    core::FilePtr packed = core::CFileSystem::Instance().OpenFileStream(file, &offset, &size);
    // The file system may give a stream into a larger file, with the place and size of the entry.
    // Without one, the name is opened as a path of its own.
    const int opened = packed ? m_Reader->OpenStream(std::move(packed), offset, size) : m_Reader->OpenPath(file);
    if (opened != 0)
    {
        core::LogError(kChannel, "Video \"%s\" is missing", file);
        Close();
        return false;
    }
    return Finish(file);
}

// Frames are read from this memory each time one is decoded, so it must stay valid until Close.
bool CWebMStream::OpenMemory(const uint8_t* data, size_t size)
{
    Close();
    m_Reader = std::make_unique<NFMkvReader>();
    if (m_Reader->OpenMemory(data, int64_t(size)) != 0)
    {
        Close();
        return false;
    }
    return Finish("(memory)");
}

bool CWebMStream::Finish(const char* name)
{
    if (!Index(name))
    {
        Close();
        return false;
    }
    // Made only after Index has settled the blocks and the duration, neither of which changes
    // again before Close.
    m_Track = std::make_unique<CWebMTrackReader>(m_Blocks, m_Duration);
    // The flag makes Close destroy the decoder only when it was really set up.
    m_HasDecoder = vpx_codec_dec_init(&m_Decoder, vpx_codec_vp8_dx(), nullptr, 0) == VPX_CODEC_OK;
    if (!m_HasDecoder)
    {
        core::LogError(kChannel, "Video \"%s\": the VP8 decoder cannot start", name);
        Close();
        return false;
    }
    m_Open = true;
    return true;
}

bool CWebMStream::Index(const char* name)
{
    CIndexer indexer(uint64_t(m_Reader->GetSize()));
    CParserReader reader(*m_Reader);
    webm::WebmParser parser;
    // One call takes in the whole file. Anything but full completion counts as unreadable, so a
    // file cut off in the middle of an element is refused.
    const webm::Status status = parser.Feed(&indexer, &reader);
    if (!status.completed_ok())
    {
        core::LogError(kChannel, "Video \"%s\" is not a readable WebM file (%d)", name, int(status.code));
        return false;
    }
    if (indexer.TrackNumber < 0)
    {
        core::LogError(kChannel, "Video \"%s\" has no video track", name);
        return false;
    }
    const int64_t maxSide = int64_t(platform::kMaxTextureSide);
    if (indexer.Width <= 0 || indexer.Height <= 0 || indexer.Width > maxSide || indexer.Height > maxSide)
    {
        core::LogError(kChannel, "Video \"%s\" has frames of %lld x %lld", name, static_cast<long long>(indexer.Width),
                       static_cast<long long>(indexer.Height));
        return false;
    }
    if (indexer.TimecodeScale <= 0)
        return false;
    m_TimecodeScale = indexer.TimecodeScale;
    m_TrackNumber = indexer.TrackNumber;
    m_Width = indexer.Width;
    m_Height = indexer.Height;
    const double duration = indexer.DurationTicks * double(indexer.TimecodeScale) / kNanosecondsPerMs;
    // Converting a NaN or a value beyond int64_t would be undefined, so such durations, like
    // negative ones, become 0 and the blocks decide. 5000 ticks at a scale of 1000000 give 5000
    // ms.
    m_Duration = duration > 0 && duration < 9e15 ? int64_t(duration) : 0;
    m_Blocks = std::move(indexer.Blocks);
    // A live recording carries no duration, and many muxers end it at the last block's time: the video lasts at
    // least until its last frame has been shown for one frame's time.
    m_Duration = std::max(m_Duration, GetEndOfLastFrame(m_Blocks, indexer.DefaultDurationNs));

    const uint64_t fileSize = uint64_t(m_Reader->GetSize());
    uint64_t largest = 0;
    for (const WebMBlock& block : m_Blocks)
    {
        // Comparing with what is left after the offset avoids a sum that could overflow. It also
        // bounds the largest size by the file's, before memory is taken for it.
        if (block.Offset > fileSize || block.Size > fileSize - block.Offset)
        {
            core::LogError(kChannel, "Video \"%s\" has a frame outside the file", name);
            return false;
        }
        largest = std::max(largest, block.Size);
    }
    // Decoding can only begin at a key frame, so an index without one, or with no blocks at all,
    // is refused.
    if (!std::any_of(m_Blocks.begin(), m_Blocks.end(), [](const WebMBlock& block) { return block.Key; }))
    {
        core::LogError(kChannel, "Video \"%s\" has no key frame", name);
        return false;
    }
    try
    {
        // Sized once for the largest block, so Decode can read any block of the index without
        // checking the room.
        m_FrameData.resize(size_t(largest));
    }
    catch (const std::bad_alloc&)
    {
        core::LogError(kChannel, "Video \"%s\": no memory for frames of %llu bytes", name,
                       static_cast<unsigned long long>(largest));
        return false;
    }
    return true;
}

// Runs before each open, after each failed one and on destruction, so it must cope with any
// half-built state and with being called twice.
void CWebMStream::Close()
{
    m_Track.reset();
    m_Reader.reset();
    m_FrameData = {};
    m_Blocks = {};
    if (m_HasDecoder)
        vpx_codec_destroy(&m_Decoder);
    m_Decoder = {};
    m_HasDecoder = false;
    m_Open = false;
    m_TrackNumber = -1;
    m_Duration = 0;
    m_Width = 0;
    m_Height = 0;
    // The image belongs to the decoder destroyed above, so the pointer must go with it.
    m_Image = nullptr;
    m_DecodeCount = 0;
    m_SizeReported = false;
}

void CWebMStream::Decode(const WebMBlock& block)
{
    if (!m_Open || block.Size == 0 || m_Reader->Read(int64_t(block.Offset), long(block.Size), m_FrameData.data()) != 0)
        return;
    // Counts each block that was read, including those skipped or refused below.
    ++m_DecodeCount;
    const auto size = static_cast<unsigned>(block.Size);
    vpx_codec_stream_info_t info{};
    // libvpx refuses the peek unless this field holds the size of the structure.
    info.sz = sizeof(info);
    // Only key frames carry a size in VP8, so the comparison is made for them alone. A skipped one
    // does not reach the decoder, and the image shown before stays valid.
    if (vpx_codec_peek_stream_info(vpx_codec_vp8_dx(), m_FrameData.data(), size, &info) == VPX_CODEC_OK && info.is_kf &&
        (int64_t(info.w) != m_Width || int64_t(info.h) != m_Height))
    {
        // A key frame of another size would make images that the frame buffer cannot hold.
        if (!m_SizeReported)
            core::LogError(kChannel, "A WebM key frame of %u x %u in a video of %lld x %lld is skipped", info.w, info.h,
                           static_cast<long long>(m_Width), static_cast<long long>(m_Height));
        m_SizeReported = true;
        return;
    }
    // The next decode call may reuse the memory behind the old image, so the pointer is dropped
    // first. If decoding then fails, there is no image.
    m_Image = nullptr;
    if (vpx_codec_decode(&m_Decoder, m_FrameData.data(), size, nullptr, 1) != VPX_CODEC_OK)
        return;
    vpx_codec_iter_t iterator = nullptr;
    // A frame that is not meant to be shown gives no image, which leaves m_Image null.
    const vpx_image_t* image = vpx_codec_get_frame(&m_Decoder, &iterator);
    if (image && (int64_t(image->d_w) != m_Width || int64_t(image->d_h) != m_Height))
        image = nullptr;
    m_Image = image;
}

void CWebMStream::DecodeNext()
{
    if (!m_Open)
        return;
    if (const WebMBlock* block = m_Track->Next())
        Decode(*block);
}

int CWebMStream::DecodeAhead()
{
    if (!m_Open)
        return 0;
    int count = 0;
    // The cursor's position is saved and put back, but the decoder does move on. The blocks
    // counted here are already decoded and are to be passed with Skip, not decoded again.
    m_Track->Push();
    while (const WebMBlock* block = m_Track->Next())
    {
        Decode(*block);
        ++count;
        // Blocks without time on screen are decoded on the way, since later ones may build on
        // them. From 40, with blocks at 80, 80 and 120 to follow, both at 80 are decoded and the
        // result is 2.
        if (m_Track->GetDuration(*block) != 0)
            break;
    }
    m_Track->Pop();
    return count;
}

void CWebMStream::Skip(int count)
{
    // Moves the cursor only; the decoder and the image stay as they are.
    for (int i = 0; m_Open && i < count; ++i)
        m_Track->Next();
}

void CWebMStream::SeekTo(uint32_t timeMs)
{
    if (!m_Open || int64_t{timeMs} > m_Duration)
        return;
    bool skipFirst = false;
    const int count = m_Track->SeekTo(timeMs, skipFirst);
    if (count <= 0)
        return;
    const WebMBlock* block = m_Track->GetCurrent();
    // The cursor already stands on the first block of the count, so that one is decoded from its
    // place, unless it is on screen. DecodeNext moves before it decodes, hence the loop from 1.
    if (block && !skipFirst)
        Decode(*block);
    for (int i = 1; i < count; ++i)
        DecodeNext();
}

void CWebMStream::GetCurrentTimes(int64_t& time, int64_t& duration) const
{
    const WebMBlock* block = m_Open ? m_Track->GetCurrent() : nullptr;
    // Both values are 0 when the stream is closed or no block has been taken yet.
    time = block ? m_Track->GetStart(*block) : 0;
    duration = block ? m_Track->GetDuration(*block) : 0;
}

void CWebMStream::PeekNext(int64_t& time, int64_t& duration) const
{
    const WebMBlock* block = m_Open ? m_Track->PeekNext() : nullptr;
    time = block ? m_Track->GetStart(*block) : 0;
    duration = block ? m_Track->GetDuration(*block) : 0;
}

void CWebMStream::PeekNextNonZero(int64_t& time, int64_t& duration)
{
    PeekNext(time, duration);
    if (!m_Open || duration != 0)
        return;
    const WebMBlock* next = m_Track->PeekNext();
    if (!next)
        return;
    // The subtraction is valid because the cursor hands out pointers into this same block list,
    // not into a copy.
    const size_t index = size_t(next - m_Blocks.data());
    if (index + 1 < m_Blocks.size())
    {
        // The block's own time will do here: GetStart differs from it only for the first block,
        // and this index is at least 1.
        time = m_Blocks[index + 1].Time;
        duration = m_Track->GetDuration(m_Blocks[index + 1]);
    }
}

} // namespace nf::graphics
