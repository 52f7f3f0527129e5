/*
 * Encodes painted frames into an Ogg Theora file in memory and rearranges finished Ogg files page
 * by page. `EncodeTheora` checks the options and creates a `CTheoraEncoder` for one run: headers
 * first, then each frame is painted, given noise, placed in the coded frame and compressed, its
 * packets going through libogg's stream into pages that are appended to the file.
 * `PaintIndexPattern` and `ReadIndexPattern` are a pair that carries a frame's number through
 * compression. `InterleaveOgg` and `PadOgg` build on `SplitOggPages` and copy whole pages
 * unchanged, so checksums stay valid. Failure shows as an empty result.
 */
#include "tools/theora/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstring>

namespace nf::tools
{

namespace
{

// Painter and reader share this grid. Its 16 cells hold 16 bits, so frame 65536 looks like frame
// 0.
constexpr int kGrid = 4;
// Dark and bright lie well to either side of the 128 at which `ReadIndexPattern` decides.
constexpr uint8_t kDark = 48;
constexpr uint8_t kBright = 208;
constexpr size_t kPageHeaderSize = 27;
// The fixed header and a segment table with a single entry.
constexpr size_t kSmallestPage = kPageHeaderSize + 1;
// An entry below 255 ends its packet, so one segment holds at most 254 bytes if the packet is to
// end there.
constexpr size_t kLargestOneSegmentPage = kSmallestPage + 254;

void Append(std::vector<uint8_t>& file, const ogg_page& page)
{
    // The page points into libogg's own memory, which the next call may reuse, so the bytes are
    // copied at once.
    file.insert(file.end(), page.header, page.header + page.header_len);
    file.insert(file.end(), page.body, page.body + page.body_len);
}

/// The shift of the granule position that leaves room for the interval.
int GetGranuleShift(int keyframeInterval)
{
    int shift = 0;
    // Finds the smallest power of two that holds the interval: 64 gives 6 and 65 gives 7.
    while ((1 << shift) < keyframeInterval && shift < 31)
        ++shift;
    return shift;
}

/// The same noise every time for the same frame.
class CNoise
{
public:
    // The multiplication moves the seeds of neighbouring frames far apart; unsigned arithmetic may
    // wrap here.
    explicit CNoise(uint32_t seed) : m_State(seed * 2654435761u + 12345u) {}

    int Next(int amplitude)
    {
        m_State = m_State * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat after short periods in a generator of this kind. The
        // result lies in -amplitude to amplitude: for 2, the remainder 0 to 4 becomes -2 to 2. The
        // amplitude must not be negative.
        return static_cast<int>((m_State >> 8) % uint32_t(2 * amplitude + 1)) - amplitude;
    }

private:
    uint32_t m_State;
};

int GetPictureWidth(const TheoraOptions& options)
{
    // The picture size counts only when both sides are set. `GetPictureHeight` tests the same
    // condition, so a width without a height gives the whole frame.
    return options.PictureWidth > 0 && options.PictureHeight > 0 ? options.PictureWidth : options.Width;
}

int GetPictureHeight(const TheoraOptions& options)
{
    return options.PictureWidth > 0 && options.PictureHeight > 0 ? options.PictureHeight : options.Height;
}

/// Writes one logical stream into memory.
class CTheoraEncoder
{
public:
    explicit CTheoraEncoder(const TheoraOptions& options) : m_Options(options)
    {
        th_info info;
        th_info_init(&info);
        info.frame_width = static_cast<ogg_uint32_t>(options.Width);
        info.frame_height = static_cast<ogg_uint32_t>(options.Height);
        info.pic_width = static_cast<ogg_uint32_t>(GetPictureWidth(options));
        info.pic_height = static_cast<ogg_uint32_t>(GetPictureHeight(options));
        info.pic_x = static_cast<ogg_uint32_t>(options.PictureX);
        info.pic_y = static_cast<ogg_uint32_t>(options.PictureY);
        info.fps_numerator = static_cast<ogg_uint32_t>(options.FpsNumerator);
        info.fps_denominator = static_cast<ogg_uint32_t>(options.FpsDenominator);
        info.aspect_numerator = 1;
        info.aspect_denominator = 1;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = TH_PF_420;
        info.quality = options.Quality;
        info.keyframe_granule_shift = GetGranuleShift(options.KeyframeInterval);
        // Null when the library refuses the settings. The constructor doesn't report that;
        // `Encode` tests for it.
        m_Encoder = th_encode_alloc(&info);
        th_info_clear(&info);
        if (m_Encoder)
        {
            // A variable, because the library may write back the interval it has really set. The
            // granule shift above comes from the same option, so it has room for this distance.
            ogg_uint32_t interval = static_cast<ogg_uint32_t>(options.KeyframeInterval);
            th_encode_ctl(m_Encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));
        }
        // Runs even without an encoder, since the destructor clears the stream in either case.
        ogg_stream_init(&m_Stream, options.Serial);
    }

    // A copy would free the same encoder twice.
    CTheoraEncoder(const CTheoraEncoder&) = delete;
    CTheoraEncoder& operator=(const CTheoraEncoder&) = delete;

    ~CTheoraEncoder()
    {
        ogg_stream_clear(&m_Stream);
        if (m_Encoder)
            th_encode_free(m_Encoder);
    }

    // Good for one call: it ends the stream and moves the file out.
    std::vector<uint8_t> Encode(const FramePainter& painter)
    {
        if (!m_Encoder || !WriteHeaders())
            return {};
        YuvPicture picture(GetPictureWidth(m_Options), GetPictureHeight(m_Options));
        YuvPicture coded(m_Options.Width, m_Options.Height);
        for (int frame = 0; frame < m_Options.FrameCount; ++frame)
        {
            // The picture is reused, and painters such as `PaintIndexPattern` set only luma.
            // Without the reset, earlier content and noise would carry over into the next frame.
            std::fill(picture.Y.begin(), picture.Y.end(), uint8_t{16});
            std::fill(picture.U.begin(), picture.U.end(), uint8_t{128});
            std::fill(picture.V.begin(), picture.V.end(), uint8_t{128});
            if (painter)
                painter(frame, picture);
            else
                PaintIndexPattern(frame, picture);
            // Comes before `Place`, so noise touches only the picture and the luma around it stays
            // black.
            AddNoise(frame, picture);
            Place(picture, coded);
            if (!WriteFrame(coded, frame + 1 == m_Options.FrameCount))
                return {};
        }
        Flush();
        return std::move(m_File);
    }

private:
    bool WriteHeaders()
    {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        bool first = true;
        int result;
        // Positive for each header packet, 0 when all are out and negative on failure. The library
        // must deliver all headers before it takes the first frame.
        while ((result = th_encode_flushheader(m_Encoder, &comment, &packet)) > 0)
        {
            ogg_stream_packetin(&m_Stream, &packet);
            if (first)
                Flush(); // The identification header has a page of its own.
            first = false;
        }
        th_comment_clear(&comment);
        // Ends the page, so that the first frame begins on a new one.
        Flush();
        return result == 0;
    }

    /// The picture into the coded frame at its offset. A chroma sample of the frame takes the chroma of the first
    /// picture pixel it covers, or of the nearest one.
    void Place(YuvPicture& picture, YuvPicture& coded) const
    {
        const int left = m_Options.PictureX;
        const int top = m_Options.PictureY;
        // Luma outside the picture keeps the 16 it was created with. The copy relies on
        // `EncodeTheora` having checked that the picture fits.
        for (int y = 0; y < picture.Height; ++y)
            std::copy_n(&picture.LumaAt(0, y), picture.Width, &coded.LumaAt(left, top + y));
        for (int y = 0; y < coded.Height; y += 2)
        {
            const int py = std::clamp(y - top, 0, picture.Height - 1);
            for (int x = 0; x < coded.Width; x += 2)
            {
                // With `PictureX` 5, the sample at x = 4 gives -1 and is clamped to picture column
                // 0, while x = 6 takes column 1.
                const int px = std::clamp(x - left, 0, picture.Width - 1);
                coded.UAt(x, y) = picture.UAt(px, py);
                coded.VAt(x, y) = picture.VAt(px, py);
            }
        }
    }

    void AddNoise(int frame, YuvPicture& picture) const
    {
        if (m_Options.Noise <= 0)
            return;
        // A new generator for each frame, seeded with its index, makes the noise independent of
        // the frames before it.
        CNoise noise(static_cast<uint32_t>(frame));
        for (uint8_t& sample : picture.Y)
            sample = static_cast<uint8_t>(std::clamp(sample + noise.Next(m_Options.Noise), 0, 255));
    }

    bool WriteFrame(YuvPicture& picture, bool last)
    {
        th_ycbcr_buffer buffer;
        // The planes have no padding, so the stride equals the width. Halving is exact because
        // both sides are multiples of 16.
        buffer[0] = {picture.Width, picture.Height, picture.Width, picture.Y.data()};
        buffer[1] = {picture.Width / 2, picture.Height / 2, picture.Width / 2, picture.U.data()};
        buffer[2] = {picture.Width / 2, picture.Height / 2, picture.Width / 2, picture.V.data()};
        if (th_encode_ycbcr_in(m_Encoder, buffer) != 0)
            return false;
        ogg_packet packet;
        // The packets must be fetched before the next frame goes in. The flag for the last frame
        // marks the end of the stream in its packet.
        while (th_encode_packetout(m_Encoder, last ? 1 : 0, &packet) > 0)
            ogg_stream_packetin(&m_Stream, &packet);
        if (m_Options.PagePerFrame)
            Flush();
        else
        {
            ogg_page page;
            // Hands out a page only once libogg has gathered enough data, so frames share pages
            // and a rest may wait for the final `Flush`.
            while (ogg_stream_pageout(&m_Stream, &page) > 0)
                Append(m_File, page);
        }
        return true;
    }

    void Flush()
    {
        ogg_page page;
        while (ogg_stream_flush(&m_Stream, &page) > 0)
            Append(m_File, page);
    }

    // Only a reference: the options must outlive the encoder.
    const TheoraOptions& m_Options;
    th_enc_ctx* m_Encoder = nullptr;
    ogg_stream_state m_Stream;
    std::vector<uint8_t> m_File;
};

/// One page of `size` bytes, 28 to 282, that holds a single packet of filler.
void AppendFillerPage(std::vector<uint8_t>& file, size_t size, int serial, uint32_t sequence)
{
    // Sizes outside the stated range would break this: below 28 the subtraction wraps, and above
    // 282 the body no longer fits the single segment entry.
    const size_t body = size - kSmallestPage;
    std::vector<uint8_t> header(kSmallestPage, 0);
    std::memcpy(header.data(), "OggS", 4);
    // Version 0, no flags, granule position 0.
    for (int i = 0; i < 4; ++i)
    {
        // Serial and sequence number are stored with the lowest byte first. The checksum in bytes
        // 22 to 25 stays 0 until it is computed below.
        header[14 + size_t(i)] = static_cast<uint8_t>(uint32_t(serial) >> (8 * i));
        header[18 + size_t(i)] = static_cast<uint8_t>(sequence >> (8 * i));
    }
    header[26] = 1;
    header[27] = static_cast<uint8_t>(body);
    std::vector<uint8_t> content(body, 0x55);
    ogg_page page{header.data(), static_cast<long>(header.size()), content.data(), static_cast<long>(content.size())};
    // Covers header and body, so both must be complete by now.
    ogg_page_checksum_set(&page);
    Append(file, page);
}

} // namespace

// `V` copies `U`, which works because `U` is declared before it. Rounding up gives a width of 5
// three chroma columns.
YuvPicture::YuvPicture(int width, int height)
    : Width(width), Height(height), Y(size_t(width) * size_t(height), 16),
      U(size_t((width + 1) / 2) * size_t((height + 1) / 2), 128), V(U)
{
}

void PaintIndexPattern(int frame, YuvPicture& picture)
{
    for (int y = 0; y < picture.Height; ++y)
    {
        const int row = y * kGrid / picture.Height;
        for (int x = 0; x < picture.Width; ++x)
        {
            // Cells are numbered row by row. Frame 5 has bits 0 and 2 set, so the first and third
            // cell of the top row are bright.
            const int bit = row * kGrid + x * kGrid / picture.Width;
            picture.LumaAt(x, y) = (frame >> bit) & 1 ? kBright : kDark;
        }
    }
}

int ReadIndexPattern(std::span<const uint32_t> pixels, int width, int height)
{
    // Each cell needs at least one pixel.
    if (width < kGrid || height < kGrid || pixels.size() < size_t(width) * size_t(height))
        return -1;
    int index = 0;
    for (int bit = 0; bit < kGrid * kGrid; ++bit)
    {
        // The middle half of the cell, away from the edges that compression smears.
        const int left = (bit % kGrid) * width / kGrid;
        const int top = (bit / kGrid) * height / kGrid;
        const int cellWidth = width / kGrid;
        const int cellHeight = height / kGrid;
        int64_t sum = 0;
        int count = 0;
        // A cell 16 high is read from its row 4 to 11. In a cell of one pixel that range is empty;
        // the second condition still admits one row, as the one in the inner loop admits one
        // column, so `count` can't stay 0.
        for (int y = top + cellHeight / 4; y < top + cellHeight * 3 / 4 || count == 0; ++y)
        {
            for (int x = left + cellWidth / 4; x < left + cellWidth * 3 / 4 || x == left + cellWidth / 4; ++x)
            {
                const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
                sum += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
                count += 3;
            }
        }
        // The mean of all three channels over the pixels read.
        if (sum / count > 128)
            index |= 1 << bit;
    }
    return index;
}

std::vector<uint8_t> EncodeTheora(const TheoraOptions& options, const FramePainter& painter)
{
    // Refuses a picture that sticks out of the frame: at width 64, an offset of 20 with a picture
    // width of 50 would reach 70.
    if (options.Width <= 0 || options.Height <= 0 || options.Width % 16 != 0 || options.Height % 16 != 0 ||
        options.FrameCount <= 0 || options.PictureX < 0 || options.PictureY < 0 ||
        options.PictureX + GetPictureWidth(options) > options.Width ||
        options.PictureY + GetPictureHeight(options) > options.Height)
        return {};
    CTheoraEncoder encoder(options);
    return encoder.Encode(painter);
}

std::vector<std::vector<uint8_t>> SplitOggPages(std::span<const uint8_t> file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // libogg owns this buffer. The whole file goes in at once, and `ogg_sync_wrote` tells the
    // library how much of it is filled.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    std::vector<std::vector<uint8_t>> pages;
    ogg_page page;
    int result;
    // Negative means that bytes were skipped in search of a page, so the search goes on. 0 means
    // more data is needed; as none follows, an incomplete page at the end is dropped.
    while ((result = ogg_sync_pageout(&sync, &page)) != 0)
    {
        if (result < 0)
            continue;
        std::vector<uint8_t>& bytes = pages.emplace_back();
        Append(bytes, page);
    }
    ogg_sync_clear(&sync);
    return pages;
}

std::vector<uint8_t> InterleaveOgg(std::span<const uint8_t> first, std::span<const uint8_t> second)
{
    const auto a = SplitOggPages(first);
    const auto b = SplitOggPages(second);
    // Bit 2 of the flags in byte 5 marks the page that begins a stream. Ogg wants these of all
    // streams ahead of any other page.
    auto isBos = [](const std::vector<uint8_t>& page) { return page.size() > 5 && (page[5] & 2) != 0; };
    std::vector<uint8_t> file;
    size_t i = 0;
    size_t j = 0;
    for (; i < a.size() && isBos(a[i]); ++i)
        file.insert(file.end(), a[i].begin(), a[i].end());
    for (; j < b.size() && isBos(b[j]); ++j)
        file.insert(file.end(), b[j].begin(), b[j].end());
    // Goes on where the two loops above stopped. When one file runs out, the rest of the other
    // follows in its own order. Serials aren't changed, so the two files need different ones.
    while (i < a.size() || j < b.size())
    {
        if (i < a.size())
        {
            file.insert(file.end(), a[i].begin(), a[i].end());
            ++i;
        }
        if (j < b.size())
        {
            file.insert(file.end(), b[j].begin(), b[j].end());
            ++j;
        }
    }
    return file;
}

std::vector<uint8_t> PadOgg(std::span<const uint8_t> file, size_t size, int serial)
{
    if (size < file.size())
        return {};
    size_t growth = size - file.size();
    // No page is smaller than 28 bytes, so a growth of 1 to 27 can't be filled.
    if (growth > 0 && growth < kSmallestPage)
        return {};
    const auto pages = SplitOggPages(file);
    std::vector<uint8_t> result;
    bool padded = false;
    for (const std::vector<uint8_t>& page : pages)
    {
        result.insert(result.end(), page.begin(), page.end());
        if (padded || (page[5] & 2) != 0)
            continue;
        padded = true;
        // Rounds up to the fewest pages that can hold the growth; a growth of 0 gives none.
        const size_t count = (growth + kLargestOneSegmentPage - 1) / kLargestOneSegmentPage;
        for (size_t k = 0; k < count; ++k)
        {
            // Divides what is left evenly among the remaining pages: 283 bytes become 141 and 142.
            // Filling the first page to 282 would leave a single byte, too little for a page.
            const size_t pageSize = growth / (count - k);
            AppendFillerPage(result, pageSize, serial, static_cast<uint32_t>(k));
            growth -= pageSize;
        }
    }
    // Also fails when the file has only beginning pages, or when splitting dropped bytes and the
    // total falls short.
    return padded && result.size() == size ? result : std::vector<uint8_t>();
}

} // namespace nf::tools
