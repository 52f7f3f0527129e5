/*
 * Builds, checks and reads image records, which are a fixed header followed by the frame
 * rectangles. `Create` and `Share` both yield that same layout, so the getters load fields by
 * offset without caring who owns the bytes. `Share` is the gate for foreign bytes: the getters
 * rely on the limits it has checked.
 */
#include "engine/graphics/TextureInfo.h"

namespace nf::graphics
{
namespace
{

// Gives a default description a full header to read, so the getters need no case for a missing
// record. Static storage keeps the span valid in every copy.
constexpr std::array<uint8_t, sizeof(TextureInfoHeader)> kEmptyRecord = {};

constexpr size_t GetRectOffset(size_t index)
{
    // Rectangle 2 starts at 220 + 2 * 16 = 252.
    return sizeof(TextureInfoHeader) + index * sizeof(UVBox);
}

} // namespace

TextureInfo::TextureInfo() : m_Shared(kEmptyRecord) {}

TextureInfo TextureInfo::Allocate(size_t rectCount)
{
    return Create({}, std::vector<UVBox>(rectCount));
}

TextureInfo TextureInfo::Create(TextureInfoHeader header, std::span<const UVBox> rects)
{
    assert(rects.size() <= INT16_MAX);
    header.RectCount = static_cast<int16_t>(rects.size());

    CByteWriter record;
    record.Write(header);
    for (const UVBox& rect : rects)
        record.Write(rect);

    TextureInfo info;
    // Non-empty owned bytes take precedence in `GetRecord`, so the shared empty record set by the
    // constructor no longer counts.
    info.m_Owned = record.TakeBytes();
    return info;
}

TextureInfo TextureInfo::CreateWholeSurface(std::string_view name, uint16_t width, uint16_t height)
{
    TextureInfoHeader header;
    header.Id.Assign(name);
    header.Width = width;
    header.Height = height;
    header.FrameCount = 1;
    const UVBox whole{0, 0, 1, 1};
    return Create(header, {&whole, 1});
}

std::optional<TextureInfo> TextureInfo::Share(ByteSpan bytes)
{
    // The size must be known before the header is loaded, and the name must be valid because
    // `GetName` uses its stored length unchecked.
    if (bytes.size() < sizeof(TextureInfoHeader) || !ViewStoredString(bytes.first(sizeof(Name))))
        return std::nullopt;
    const auto header = LoadLE<TextureInfoHeader>(bytes.data());
    // The negative test has to come before the offset: a count of -1 would wrap to 220 - 16 = 204
    // and pass as a short record. The limit of 32 keeps frame and sequence positions inside the
    // header's arrays.
    if (header.Animation < AnimationType::None || header.Animation > AnimationType::BackwardPingPong ||
        header.FrameCount > kMaxImageFrames || header.SequenceLength > kMaxImageFrames || header.RectCount < 0 ||
        GetRectOffset(header.RectCount) > bytes.size())
        return std::nullopt;

    TextureInfo info;
    // Cuts off whatever follows the last rectangle, so `GetRecord` returns just this record.
    info.m_Shared = bytes.first(GetRectOffset(header.RectCount));
    return info;
}

std::string_view TextureInfo::GetName() const
{
    return AsText(GetRecord().subspan(kFixedStringHeaderSize, Load<uint16_t>(0)));
}

int TextureInfo::GetSequenceFrame(int position) const
{
    assert(position >= 0 && position < GetSequenceLength());
    return Load<int8_t>(offsetof(TextureInfoHeader, FrameMap) + position);
}

int TextureInfo::GetFrameDelay(int frame) const
{
    // `Share` does not check the numbers inside the frame map, so a sequence entry may name a
    // frame that is absent, such as -1. It then counts as lasting no time.
    if (frame < 0 || frame >= GetFrameCount())
        return 0;
    return Load<int16_t>(offsetof(TextureInfoHeader, Delays) + frame * sizeof(int16_t));
}

UVBox TextureInfo::GetUVRect(int index) const
{
    assert(index >= 0 && index < GetRectCount());
    return Load<UVBox>(GetRectOffset(index));
}

std::vector<UVBox> TextureInfo::GetUVRects() const
{
    std::vector<UVBox> rects;
    for (int index = 0; index < GetRectCount(); ++index)
        rects.push_back(GetUVRect(index));
    return rects;
}

} // namespace nf::graphics
