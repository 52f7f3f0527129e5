#pragma once

#include "tools/theora/TheoraWriter.h"

#include <cstdint>
#include <set>
#include <vector>

namespace nf::tools
{

/// One compressed VP8 frame.
struct Vp8Frame
{
    std::vector<uint8_t> Bytes;
    bool Key = false;
};

struct Vp8Options
{
    int Width = 64;
    int Height = 64;
    int FrameCount = 10;
    int KeyframeInterval = 50; ///< In frames: a key frame every so many.
    int Bitrate = 400;         ///< Kilobits per second, at 25 frames a second.
};

/// Frames painted by the painter (the index pattern when empty), compressed by libvpx; none on failure.
std::vector<Vp8Frame> EncodeVp8(const Vp8Options& options, const FramePainter& painter = {});

/// How the frames are laid out in the Matroska file.
struct WebMLayout
{
    int FrameMs = 40;         ///< Each frame's time step.
    int FirstMs = 0;          ///< The first frame's time; a trimmed file starts later than 0.
    int ClusterMs = 1000;     ///< A new cluster at least every so long, and at every key frame that falls after it.
    bool BlockGroups = false; ///< BlockGroups (with ReferenceBlock for delta frames) instead of SimpleBlocks.
    bool Cues = true;
    bool SeekHead = true;
    bool Void = true; ///< A Void element after the SeekHead, as muxers leave for later edits.
    bool UnknownSizeClusters = false;
    bool UnknownSizeSegment = false; ///< As a live recording leaves it.
    bool Duration = true;            ///< Whether Info carries the duration.
    /// The duration that Info carries ends at the last block's time instead of the last frame's end.
    bool DurationToLastBlock = false;
    /// The video track's DefaultDuration, the frame step it announces; none when 0.
    int DefaultDurationMs = 0;
    /// Frames whose block takes the time of the next frame: it has a duration of 0.
    std::set<int> ZeroDurationFrames = {};
    /// Frames whose block also holds the next frame, by Xiph lacing; the next frame has no block of its own.
    std::set<int> LacedFrames = {};
    int64_t TimecodeScale = 1000000;
    int TrackNumber = 1;
    /// An audio track before the video track, without blocks.
    bool AudioTrackFirst = false;
};

/// A WebM file of one VP8 track holding the frames.
std::vector<uint8_t> WriteWebM(const std::vector<Vp8Frame>& frames, int width, int height,
                               const WebMLayout& layout = {});

/// Both steps.
std::vector<uint8_t> EncodeWebM(const Vp8Options& options, const WebMLayout& layout = {},
                                const FramePainter& painter = {});

} // namespace nf::tools
