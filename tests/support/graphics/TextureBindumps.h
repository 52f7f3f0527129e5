#pragma once

#include "engine/core/Geometry.h"
#include "engine/graphics/ImageBuffer.h"

#include <string>

// Writers of the prebuilt texture files. They lay out every field by hand, sharing nothing with the engine's records,
// and keep the order that they are given: surfaces and names must be sorted for a sound file.
namespace nf::test
{

/// The content of "properties/resources.bindump".
struct TextureBindump
{
    static constexpr int kNone = -1;

    struct Surface
    {
        std::string Path;
        uint16_t Width = 0;
        uint16_t Height = 0;
        uint8_t Format = 1;
        uint16_t Flags = 0;
    };

    struct Group
    {
        std::string Id;
        uint32_t Flags = 0;
        int Parent = kNone;
    };

    struct Image
    {
        std::string Id;
        int Surface = 0;
        int Group = 0;
        uint16_t Width = 0;
        uint16_t Height = 0;
        std::vector<UVBox> Rects = {UVBox{0, 0, 1, 1}};
        int32_t Animation = 0;
        uint8_t Columns = 0;
        uint8_t Rows = 0;
        std::vector<int16_t> Delays = {0};
        std::vector<int8_t> FrameMap = {0};
    };

    std::vector<Surface> Surfaces;
    std::vector<Group> Groups;
    std::vector<Image> Images;
};

std::vector<uint8_t> MakeTextureBindump(const TextureBindump& content);

/// One entry of "properties/texturesalpha.bindump".
struct AlphaMask
{
    std::string Id;
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::vector<uint16_t> Runs = {}; ///< None for a mask that is `UniformValue` everywhere.
    bool IsRowByRow = true;
    bool UniformValue = false;
};

/// Opaque wherever the image's alpha is not 0.
AlphaMask MakeAlphaMask(const std::string& id, const misc::imagelib::ImageBuffer& image);

std::vector<uint8_t> MakeAlphaMasksBindump(const std::vector<AlphaMask>& masks);

} // namespace nf::test
