#pragma once

#include "engine/graphics/ShortRect.h"
#include "engine/graphics/TextureInfo.h"

#include <string>

namespace nf::graphics
{

/// The texture declarations as their XML document states them, in its order, before any limit is checked.
struct TextureXml
{
    struct Surface
    {
        std::string Path;
        uint16_t Width = 0;
        uint16_t Height = 0;
    };

    struct Group
    {
        std::string Id;
        bool LoadOnDemand = false;
        std::optional<size_t> Parent; ///< An index into `Groups`.
    };

    struct Image
    {
        std::string Id;
        std::string Path;
        std::optional<size_t> Group; ///< An index into `Groups`.
        AnimationType Animation = AnimationType::None;
        uint8_t Columns = 0;
        uint8_t Rows = 0;
        std::vector<int> FrameMap;
        std::vector<int> Delays;
        std::vector<ShortRect> Parts;
    };

    std::vector<Surface> Surfaces;
    std::vector<Group> Groups;
    std::vector<Image> Images;
};

/// Nothing when the text is not XML or is cut off inside a tag.
std::optional<TextureXml> ReadTextureXml(std::string_view xml);

} // namespace nf::graphics
