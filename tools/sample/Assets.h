#pragma once

#include "tools/sample/Canvas.h"
#include "tools/vorbis/VorbisWriter.h"

#include <string>

// What the sample game shows and plays.
namespace nf::tools
{

struct SampleImage
{
    std::string Id;
    CCanvas Canvas;
    int FrameCount = 1; ///< More than one make an animation that loops.
    int FrameDelayMs = 0;
};

struct SampleSound
{
    std::string Id;
    PcmSound Sound;
};

struct SampleVideo
{
    std::string Path; ///< Under "videos/".
    std::vector<uint8_t> Bytes;
};

/// The parts that the GUI templates are built from.
std::vector<SampleImage> PaintSkin();
/// The illustrations and the cursors.
std::vector<SampleImage> PaintPictures();
std::vector<SampleSound> SynthesiseSounds();
/// The backgrounds and objects of the quest's scenes.
std::vector<SampleImage> PaintQuestScenes();
/// Opaque Theora and WebM videos, and the colour and alpha files of translucent ones.
std::vector<SampleVideo> FilmVideos();

} // namespace nf::tools
