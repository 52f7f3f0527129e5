#pragma once

#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"

#include <array>
#include <cstddef>
#include <vector>

namespace nf::graphics
{

/// How an image's frames play. The order itself is in the frame map: at run time all types but `Once` repeat it.
enum class AnimationType : int32_t
{
    None,
    Once,
    Loop,
    PingPong,
    BackwardLoop,
    BackwardPingPong,
};

/// The most frames an image has, and the most entries of its play sequence.
constexpr size_t kMaxImageFrames = 32;

/// The fixed part of an image's stored record, byte for byte; the frame rectangles follow it.
struct TextureInfoHeader
{
    Name Id;
    AnimationType Animation = AnimationType::None;
    uint32_t Flags = 0; ///< Those of the image's group.
    uint16_t Width = 0;
    uint16_t Height = 0;
    std::array<int16_t, kMaxImageFrames> Delays = {};  ///< Milliseconds by frame number; -1 after the last.
    std::array<int8_t, kMaxImageFrames> FrameMap = {}; ///< The play sequence as frame numbers; -1 after the last.
    uint32_t GroupOffset = 0;                          ///< From the start of the declarations image; 0 for none.
    uint32_t SurfaceOffset = 0;                        ///< Likewise.
    uint8_t Columns = 0;
    uint8_t Rows = 0;
    uint8_t FrameCount = 0;
    uint8_t SequenceLength = 0;
    int16_t TotalDuration = 0;
    int16_t RectCount = 0;
};
static_assert(sizeof(TextureInfoHeader) == 220 && sizeof(UVBox) == 16);

/// Describes one image on a surface: its logical size, its frame rectangles and their timing.
///
/// It either shares a record that lies in the declarations image or owns one; a copy does the same. Frame rectangles
/// are boxes in texture coordinates.
class TextureInfo
{
public:
    /// An image without name, size or frames.
    TextureInfo();

    /// An owned record, all zero but for its rectangle count.
    static TextureInfo Allocate(size_t rectCount);
    /// An owned record; the header's rectangle count is taken from `rects`.
    static TextureInfo Create(TextureInfoHeader header, std::span<const UVBox> rects);
    /// An owned record of one frame that covers its whole surface.
    static TextureInfo CreateWholeSurface(std::string_view name, uint16_t width, uint16_t height);
    /// Shares the record that the bytes begin with, which must outlive every copy; nothing when it is damaged.
    static std::optional<TextureInfo> Share(ByteSpan bytes);

    bool IsShared() const { return m_Owned.empty(); }
    /// The stored form.
    ByteSpan GetRecord() const { return IsShared() ? m_Shared : ByteSpan(m_Owned); }
    TextureInfoHeader GetHeader() const { return Load<TextureInfoHeader>(0); }

    /// Followed by a NUL.
    std::string_view GetName() const;
    AnimationType GetAnimationType() const { return Load<AnimationType>(offsetof(TextureInfoHeader, Animation)); }
    uint16_t GetWidth() const { return Load<uint16_t>(offsetof(TextureInfoHeader, Width)); }
    uint16_t GetHeight() const { return Load<uint16_t>(offsetof(TextureInfoHeader, Height)); }
    int GetFrameCount() const { return Load<uint8_t>(offsetof(TextureInfoHeader, FrameCount)); }
    int GetSequenceLength() const { return Load<uint8_t>(offsetof(TextureInfoHeader, SequenceLength)); }
    /// Read without a sign: a prebuilt record may hold a sum that has run into the sign bit.
    int GetTotalDuration() const { return Load<uint16_t>(offsetof(TextureInfoHeader, TotalDuration)); }
    int GetRectCount() const { return Load<int16_t>(offsetof(TextureInfoHeader, RectCount)); }

    /// The frame number at a position below the sequence length.
    int GetSequenceFrame(int position) const;
    /// Milliseconds; 0 for a frame that the image does not have.
    int GetFrameDelay(int frame) const;
    /// The rectangle at an index below the rectangle count.
    UVBox GetUVRect(int index) const;
    std::vector<UVBox> GetUVRects() const;

private:
    template <typename T>
    T Load(size_t offset) const
    {
        return LoadLE<T>(GetRecord().data() + offset);
    }

    ByteSpan m_Shared;
    std::vector<uint8_t> m_Owned;
};

} // namespace nf::graphics
