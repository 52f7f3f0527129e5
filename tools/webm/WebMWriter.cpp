/*
 * Compresses painted pictures to VP8 with libvpx and wraps the frames in a WebM file built in
 * memory. Every EBML element is a byte vector made from the inside out: small helpers encode
 * numbers and text, and their results are joined and wrapped by the parent element. WriteWebM
 * first fixes the frame times, then builds Info, Tracks and the clusters, and only then works out
 * the byte positions that SeekHead and Cues refer to. The layout options vary the structure of the
 * file around the same compressed frames. EncodeWebM chains both steps and passes on an empty
 * result when encoding gives no frames.
 */
#include "tools/webm/WebMWriter.h"

#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace nf::tools
{

namespace
{

using Bytes = std::vector<uint8_t>;

namespace id
{
constexpr uint32_t kEbml = 0x1A45DFA3, kEbmlVersion = 0x4286, kEbmlReadVersion = 0x42F7, kMaxIdLength = 0x42F2,
                   kMaxSizeLength = 0x42F3, kDocType = 0x4282, kDocTypeVersion = 0x4287, kDocTypeReadVersion = 0x4285;
constexpr uint32_t kSegment = 0x18538067, kSeekHead = 0x114D9B74, kSeek = 0x4DBB, kSeekId = 0x53AB,
                   kSeekPosition = 0x53AC, kVoid = 0xEC;
constexpr uint32_t kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1, kDuration = 0x4489, kMuxingApp = 0x4D80,
                   kWritingApp = 0x5741;
constexpr uint32_t kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackNumber = 0xD7, kTrackUid = 0x73C5, kTrackType = 0x83,
                   kCodecId = 0x86, kDefaultDuration = 0x23E383, kVideo = 0xE0, kPixelWidth = 0xB0, kPixelHeight = 0xBA,
                   kAudio = 0xE1, kSamplingFrequency = 0xB5, kChannels = 0x9F;
constexpr uint32_t kCluster = 0x1F43B675, kTimecode = 0xE7, kSimpleBlock = 0xA3, kBlockGroup = 0xA0, kBlock = 0xA1,
                   kReferenceBlock = 0xFB;
constexpr uint32_t kCues = 0x1C53BB6B, kCuePoint = 0xBB, kCueTime = 0xB3, kCueTrackPositions = 0xB7, kCueTrack = 0xF7,
                   kCueClusterPosition = 0xF1;
} // namespace id

// The id constants already contain their EBML length marker, so the bytes go out as they are, high
// byte first, and the count follows from the highest set bit: 0xA3 takes one byte, 0x4286 two and
// 0x1A45DFA3 four.
void AppendId(Bytes& out, uint32_t value)
{
    const int bytes = static_cast<int>((std::bit_width(value) + 7) / 8);
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

/// Sizes always take eight bytes, so that an element's size can be written before its body is known.
void AppendSize(Bytes& out, uint64_t size)
{
    // The leading 0x01 marks an eight-byte size, which leaves 56 bits for the value. A size of 300
    // becomes 01 00 00 00 00 00 01 2C.
    out.push_back(0x01);
    for (int i = 6; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(size >> (8 * i)));
}

// All 56 value bits set is the pattern EBML reserves for a size that is not known.
constexpr uint64_t kUnknownSize = 0x00FFFFFFFFFFFFFF;

Bytes Element(uint32_t elementId, const Bytes& body)
{
    Bytes out;
    AppendId(out, elementId);
    AppendSize(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Uses the fewest big-endian bytes that hold the value, so 300 is stored as 01 2C. Zero has no set
// bits and would give an empty body, hence the minimum of one byte.
Bytes Unsigned(uint32_t elementId, uint64_t value)
{
    Bytes body;
    const int bytes = std::max(1, static_cast<int>((std::bit_width(value) + 7) / 8));
    for (int i = bytes - 1; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return Element(elementId, body);
}

// Writes all eight bytes in two's complement, so the sign needs no special care: -40 is seven
// bytes of FF followed by D8.
Bytes Signed(uint32_t elementId, int64_t value)
{
    Bytes body;
    for (int i = 7; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return Element(elementId, body);
}

// Stores the IEEE double high byte first. Shifting the integer image of the value gives the same
// bytes on a host of either byte order.
Bytes Float(uint32_t elementId, double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    Bytes body;
    for (int i = 7; i >= 0; --i)
        body.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return Element(elementId, body);
}

Bytes Text(uint32_t elementId, std::string_view text)
{
    return Element(elementId, Bytes(text.begin(), text.end()));
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        Append(out, part);
    return out;
}

/// A block's payload: track, relative time, flags, then the frames (Xiph-laced when there are two).
Bytes BlockPayload(int track, int relativeTime, uint8_t flags, const std::vector<const Vp8Frame*>& frames)
{
    Bytes body;
    // The top bit marks a track number of one byte, so the number has to fit in the seven bits
    // below it.
    body.push_back(static_cast<uint8_t>(0x80 | track));
    // The time is a signed 16-bit value, high byte first. The caller has to keep it in range, as
    // higher bits are cut off here.
    body.push_back(static_cast<uint8_t>(static_cast<uint16_t>(relativeTime) >> 8));
    body.push_back(static_cast<uint8_t>(relativeTime));
    if (frames.size() > 1)
    {
        body.push_back(static_cast<uint8_t>(flags | 0x02));
        // Lacing stores the number of frames less one, then the size of each frame but the last,
        // whose size is whatever remains of the block.
        body.push_back(static_cast<uint8_t>(frames.size() - 1));
        for (size_t i = 0; i + 1 < frames.size(); ++i)
        {
            size_t size = frames[i]->Bytes.size();
            // A size is a run of 255s closed by a byte below 255. A frame of 600 bytes gives 255,
            // 255, 90, and one of 510 gives 255, 255, 0: the closing zero is needed to end the
            // run.
            for (; size >= 255; size -= 255)
                body.push_back(255);
            body.push_back(static_cast<uint8_t>(size));
        }
    }
    else
        body.push_back(flags);
    for (const Vp8Frame* frame : frames)
        Append(body, frame->Bytes);
    return body;
}

} // namespace

// Paints, copies and encodes one picture at a time, gathering the packets after each call. Returns
// either exactly FrameCount frames or none, because WriteWebM derives a frame's time from its
// place in the vector and a missing frame would shift those after it.
std::vector<Vp8Frame> EncodeVp8(const Vp8Options& options, const FramePainter& painter)
{
    if (options.Width <= 0 || options.Height <= 0)
        return {};
    vpx_codec_enc_cfg_t config;
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        return {};
    config.g_w = static_cast<unsigned>(options.Width);
    config.g_h = static_cast<unsigned>(options.Height);
    // One tick is one frame at 25 frames a second, so the frame index serves as the timestamp and
    // each frame lasts 1.
    config.g_timebase = {1, 25};
    config.rc_target_bitrate = static_cast<unsigned>(options.Bitrate);
    // Without lookahead the encoder need not hold a picture back to wait for later ones.
    config.g_lag_in_frames = 0;
    config.g_threads = 1;
    // The encoder places no key frames by its own judgement; beyond the first frame they come from
    // the force flag below.
    config.kf_mode = VPX_KF_DISABLED;
    vpx_codec_ctx_t codec;
    if (vpx_codec_enc_init(&codec, vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        return {};
    // A fixed speed: in real-time mode the encoder otherwise picks its speed by the time frames take, and the same
    // frames would not always give the same file.
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, -4);

    std::vector<Vp8Frame> frames;
    YuvPicture picture(options.Width, options.Height);
    vpx_image_t image;
    bool failed = !vpx_img_alloc(&image, VPX_IMG_FMT_I420, config.g_w, config.g_h, 1);
    auto collect = [&] {
        // A null iterator starts a fresh walk over the packets of the latest encode call. Their
        // data belongs to the codec and lasts only until the next call to it, so it is copied.
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iterator))
        {
            if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
                continue;
            const auto* data = static_cast<const uint8_t*>(packet->data.frame.buf);
            frames.push_back(
                {Bytes(data, data + packet->data.frame.sz), (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0});
        }
    };
    // Row by row into libvpx's own layout, which pads the rows of an odd width.
    auto copyPlane = [](const std::vector<uint8_t>& from, int width, int height, uint8_t* to, int stride) {
        // The source rows are read as packed, width bytes apart, while the target rows are stride
        // bytes apart.
        for (int y = 0; y < height; ++y)
            std::memcpy(to + ptrdiff_t{y} * stride, from.data() + size_t(y) * size_t(width), size_t(width));
    };
    for (int index = 0; index < options.FrameCount && !failed; ++index)
    {
        // Resets the picture to black, so that a painter which draws only part of it does not
        // inherit the previous frame.
        std::fill(picture.Y.begin(), picture.Y.end(), uint8_t{16});
        std::fill(picture.U.begin(), picture.U.end(), uint8_t{128});
        std::fill(picture.V.begin(), picture.V.end(), uint8_t{128});
        if (painter)
            painter(index, picture);
        else
            PaintIndexPattern(index, picture);
        copyPlane(picture.Y, picture.Width, picture.Height, image.planes[VPX_PLANE_Y], image.stride[VPX_PLANE_Y]);
        copyPlane(picture.U, picture.GetChromaWidth(), picture.GetChromaHeight(), image.planes[VPX_PLANE_U],
                  image.stride[VPX_PLANE_U]);
        copyPlane(picture.V, picture.GetChromaWidth(), picture.GetChromaHeight(), image.planes[VPX_PLANE_V],
                  image.stride[VPX_PLANE_V]);
        // An interval of 50 forces frames 0, 50, 100 and so on. An interval of 0 or less forces
        // none, and the check also keeps the modulo from dividing by zero.
        const vpx_enc_frame_flags_t flags =
            options.KeyframeInterval > 0 && index % options.KeyframeInterval == 0 ? VPX_EFLAG_FORCE_KF : 0;
        failed = vpx_codec_encode(&codec, &image, index, 1, flags, VPX_DL_REALTIME) != VPX_CODEC_OK;
        collect();
    }
    if (!failed)
    {
        // A null image tells the encoder that the input has ended, and what it still holds comes
        // out.
        vpx_codec_encode(&codec, nullptr, options.FrameCount, 1, 0, VPX_DL_REALTIME);
        collect();
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&codec);
    if (failed || frames.size() != size_t(options.FrameCount))
        return {};
    return frames;
}

// The frames are taken in order and their times come from the layout alone. Times are kept in
// milliseconds and turned into ticks only where they are written.
std::vector<uint8_t> WriteWebM(const std::vector<Vp8Frame>& frames, int width, int height, const WebMLayout& layout)
{
    const Bytes header = Element(
        id::kEbml, Concat({Unsigned(id::kEbmlVersion, 1), Unsigned(id::kEbmlReadVersion, 1),
                           Unsigned(id::kMaxIdLength, 4), Unsigned(id::kMaxSizeLength, 8), Text(id::kDocType, "webm"),
                           Unsigned(id::kDocTypeVersion, 2), Unsigned(id::kDocTypeReadVersion, 2)}));

    // Block times: a frame's own step, or the next frame's time for a block of no duration.
    std::vector<int64_t> times(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        times[i] = layout.FirstMs + int64_t(i) * layout.FrameMs;
    // Runs backwards so that neighbouring entries chain. With steps of 40 ms and frames 1 and 2
    // listed, frame 2 takes 120 from frame 3, then frame 1 takes 120 from frame 2. The last frame
    // has no successor and keeps its own time.
    for (size_t i = frames.size(); i-- > 0;)
        if (layout.ZeroDurationFrames.contains(int(i)) && i + 1 < frames.size())
            times[i] = times[i + 1];
    // Counted from 0, not from the first frame: ten frames of 40 ms starting at 100 give 500, or
    // 460 when the duration stops at the last block.
    const double durationMs = layout.FirstMs + double(frames.size()) * layout.FrameMs -
                              (layout.DurationToLastBlock && !frames.empty() ? layout.FrameMs : 0);
    // A TimecodeScale of 1000000 gives 1, and 500000 gives 0.5, so that 40 ms are written as 80
    // ticks.
    const double scale = double(layout.TimecodeScale) / 1e6; // Milliseconds per tick.

    Bytes info = Concat({Unsigned(id::kTimecodeScale, uint64_t(layout.TimecodeScale)), Text(id::kMuxingApp, "nf"),
                         Text(id::kWritingApp, "nf")});
    if (layout.Duration)
        Append(info, Float(id::kDuration, durationMs / scale));
    info = Element(id::kInfo, info);

    Bytes tracks;
    // The audio track comes first in Tracks but takes the number after the video track's, so the
    // two stay distinct and the blocks still point to the video.
    if (layout.AudioTrackFirst)
        Append(tracks,
               Element(id::kTrackEntry,
                       Concat({Unsigned(id::kTrackNumber, uint64_t(layout.TrackNumber + 1)), Unsigned(id::kTrackUid, 2),
                               Unsigned(id::kTrackType, 2), Text(id::kCodecId, "A_VORBIS"),
                               Element(id::kAudio,
                                       Concat({Float(id::kSamplingFrequency, 8000), Unsigned(id::kChannels, 1)}))})));
    Bytes video = Concat({Unsigned(id::kTrackNumber, uint64_t(layout.TrackNumber)), Unsigned(id::kTrackUid, 1),
                          Unsigned(id::kTrackType, 1), Text(id::kCodecId, "V_VP8")});
    // DefaultDuration is in nanoseconds, whatever the timecode scale: 40 ms are written as
    // 40000000.
    if (layout.DefaultDurationMs > 0)
        Append(video, Unsigned(id::kDefaultDuration, uint64_t(layout.DefaultDurationMs) * 1000000));
    Append(video, Element(id::kVideo, Concat({Unsigned(id::kPixelWidth, uint64_t(width)),
                                              Unsigned(id::kPixelHeight, uint64_t(height))})));
    Append(tracks, Element(id::kTrackEntry, video));
    tracks = Element(id::kTracks, tracks);

    // Clusters, with their positions relative to the segment body for the cues.
    std::vector<Bytes> clusters;
    std::vector<std::pair<int64_t, size_t>> cuePoints; // Time, cluster index.
    size_t i = 0;
    while (i < frames.size())
    {
        const int64_t clusterTime = times[i];
        Bytes body = Unsigned(id::kTimecode, uint64_t(std::llround(double(clusterTime) / scale)));
        // Only a key frame that opens a cluster gets a cue. A cluster opened because the tick
        // limit was reached may start with a delta frame and then has none.
        if (frames[i].Key)
            cuePoints.push_back({clusterTime, clusters.size()});
        int64_t previousTime = clusterTime;
        bool first = true;
        // The first frame is taken unconditionally, so each cluster makes progress. After that a
        // key frame at least ClusterMs later ends the cluster: with key frames at 0, 400, 800 and
        // 1200 ms and a ClusterMs of 1000, the next cluster starts at 1200.
        while (i < frames.size() && (first || !(frames[i].Key && times[i] - clusterTime >= layout.ClusterMs)) &&
               double(times[i] - clusterTime) / scale < 32000) // Block times are 16-bit ticks from the cluster's.
        {
            std::vector<const Vp8Frame*> blockFrames = {&frames[i]};
            const size_t index = i;
            ++i;
            // The next frame joins this block without passing the cluster test, and its own time
            // and key flag are not written. If it is listed as laced too, that entry has no
            // effect, since the frame is already used up.
            if (layout.LacedFrames.contains(int(index)) && i < frames.size())
                blockFrames.push_back(&frames[i++]);
            const int relative = static_cast<int>(std::llround(double(times[index] - clusterTime) / scale));
            if (layout.BlockGroups)
            {
                Bytes group = Element(id::kBlock, BlockPayload(layout.TrackNumber, relative, 0, blockFrames));
                // A BlockGroup has no key flag: a reader takes a block without a ReferenceBlock
                // for a key frame. The reference is the previous block's time relative to this
                // one, such as -40. Where both times are equal, or a delta frame opens the
                // cluster, the difference is 0 and -1 is written instead.
                if (!frames[index].Key)
                    Append(group,
                           Signed(id::kReferenceBlock,
                                  std::min<int64_t>(-1, std::llround(double(previousTime - times[index]) / scale))));
                Append(body, Element(id::kBlockGroup, group));
            }
            else
                Append(body, Element(id::kSimpleBlock, BlockPayload(layout.TrackNumber, relative,
                                                                    frames[index].Key ? 0x80 : 0, blockFrames)));
            previousTime = times[index];
            first = false;
        }
        Bytes cluster;
        // Put together by hand instead of through Element, because the size field may have to say
        // unknown. That field takes eight bytes either way, so later positions do not depend on
        // the choice.
        AppendId(cluster, id::kCluster);
        AppendSize(cluster, layout.UnknownSizeClusters ? kUnknownSize : body.size());
        Append(cluster, body);
        clusters.push_back(std::move(cluster));
    }

    // The segment's body: SeekHead (fixed size, so positions can be filled in afterwards), Void, Info, Tracks,
    // clusters, Cues.
    auto makeSeekHead = [&](uint64_t infoPos, uint64_t tracksPos, uint64_t cuesPos) {
        Bytes seeks;
        auto seek = [&](uint32_t target, uint64_t position) {
            Bytes targetId;
            AppendId(targetId, target);
            Append(seeks,
                   Element(id::kSeek, Concat({Element(id::kSeekId, targetId),
                                              Element(id::kSeekPosition, Bytes{static_cast<uint8_t>(position >> 24),
                                                                               static_cast<uint8_t>(position >> 16),
                                                                               static_cast<uint8_t>(position >> 8),
                                                                               static_cast<uint8_t>(position)})})));
        };
        seek(id::kInfo, infoPos);
        seek(id::kTracks, tracksPos);
        if (layout.Cues)
            seek(id::kCues, cuesPos);
        return Element(id::kSeekHead, seeks);
    };
    // A trial run with zeros gives the size. With all three entries it is 126 bytes, and the Void
    // element adds 49, so Info starts at 175.
    const size_t seekHeadSize = layout.SeekHead ? makeSeekHead(0, 0, 0).size() : 0;
    const Bytes voidElement = layout.Void ? Element(id::kVoid, Bytes(40, 0)) : Bytes();
    const uint64_t infoPos = seekHeadSize + voidElement.size();
    const uint64_t tracksPos = infoPos + info.size();
    // After the loop this is the end of the last cluster, which is where Cues begins; the final
    // SeekHead uses it as such.
    uint64_t position = tracksPos + tracks.size();
    std::vector<uint64_t> clusterPositions;
    for (const Bytes& cluster : clusters)
    {
        clusterPositions.push_back(position);
        position += cluster.size();
    }
    Bytes cues;
    if (layout.Cues)
    {
        // Cue times are absolute ticks, unlike block times. Cues follows the clusters, so its own
        // length moves none of the positions it lists.
        for (const auto& [time, cluster] : cuePoints)
            Append(cues,
                   Element(id::kCuePoint,
                           Concat({Unsigned(id::kCueTime, uint64_t(std::llround(double(time) / scale))),
                                   Element(id::kCueTrackPositions,
                                           Concat({Unsigned(id::kCueTrack, uint64_t(layout.TrackNumber)),
                                                   Unsigned(id::kCueClusterPosition, clusterPositions[cluster])}))})));
        cues = Element(id::kCues, cues);
    }

    Bytes segment;
    // The order of these appends has to match the order in which the positions were added up
    // above.
    if (layout.SeekHead)
        Append(segment, makeSeekHead(infoPos, tracksPos, position));
    Append(segment, voidElement);
    Append(segment, info);
    Append(segment, tracks);
    for (const Bytes& cluster : clusters)
        Append(segment, cluster);
    Append(segment, cues);
    if (!layout.UnknownSizeSegment)
        return Concat({header, Element(id::kSegment, segment)});
    // Only the size field differs from the known-size form; the body and the positions within it
    // are the same.
    Bytes file = header;
    AppendId(file, id::kSegment);
    AppendSize(file, kUnknownSize);
    Append(file, segment);
    return file;
}

std::vector<uint8_t> EncodeWebM(const Vp8Options& options, const WebMLayout& layout, const FramePainter& painter)
{
    const std::vector<Vp8Frame> frames = EncodeVp8(options, painter);
    // WriteWebM would build a file without clusters from no frames, so a failed encoding is caught
    // here.
    return frames.empty() ? Bytes() : WriteWebM(frames, options.Width, options.Height, layout);
}

} // namespace nf::tools
