#pragma once

#include "engine/graphics/ImageDecoder.h"

#include <array>

namespace nf::misc::imagelib
{

/// Decodes PNG files of every colour type, bit depth and interlacing through libpng.
class CPNGDecoder : public CImageDecoder
{
public:
    using ErrorText = std::array<char, 256>;

    bool ReadInfo(ByteSpan data, uint32_t& width, uint32_t& height) override;
    bool Decode(ByteSpan data, ImageBuffer& image) override;

    /// Why the latest call failed; empty when it did not.
    std::string_view GetError() const { return m_Error.data(); }

private:
    ErrorText m_Error = {};
};

} // namespace nf::misc::imagelib
