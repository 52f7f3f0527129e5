#pragma once

#include "engine/core/Bytes.h"
#include "engine/graphics/ImageBuffer.h"

namespace nf::misc::imagelib
{

/// Turns the bytes of an image file into 32-bit pixels. A failure leaves the outputs unchanged and logs nothing.
class CImageDecoder
{
public:
    virtual ~CImageDecoder() = default;

    /// Reads the size from the header, without decoding.
    virtual bool ReadInfo(ByteSpan data, uint32_t& width, uint32_t& height) = 0;
    virtual bool ReadFileInfo(std::string_view path, uint32_t& width, uint32_t& height);

    virtual bool Decode(ByteSpan data, ImageBuffer& image) = 0;
    virtual bool DecodeFile(std::string_view path, ImageBuffer& image);

    /// Feeds the codec: copies up to `count` of the bytes being decoded and returns how many there were.
    size_t Read(void* destination, size_t count);

protected:
    void SetSource(ByteSpan data) { m_Unread = data; }

private:
    ByteSpan m_Unread;
};

} // namespace nf::misc::imagelib
