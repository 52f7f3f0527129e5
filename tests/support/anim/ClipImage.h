#pragma once

#include "engine/anim/ClipRecords.h"

#include <string>
#include <utility>
#include <vector>

// Clip images written field by field, independently of the compiler, to compare it with and to damage.
namespace nf::test
{

/// A name record of 96 bytes; a text that is set carries its hash, the unset empty name none.
std::vector<uint8_t> MakeNameRecord(std::string_view text, bool set = true);

struct ClipLayerSpec
{
    uint32_t Kind = misc::ClipLayerImage;
    std::string Name;
    Vector2 Position;
    Quad Shape;
    float Angle = 0;
    Color Tint;
    int32_t Flip = 0;
    int32_t UserFlags = 0;
    int32_t PlayMode = 0;
    int32_t Direction = 0;
    std::string PathName;
    uint8_t Snap = 0;
    uint8_t Additive = 0;
    uint8_t Visible = 1;
    /// The whole resource part; empty for the compiler's defaults of the kind.
    std::vector<uint8_t> Resource;
    std::vector<misc::ClipKeyPoint> Keys;
    std::vector<std::pair<int32_t, std::string>> Sounds;
    std::vector<std::pair<int32_t, std::string>> Events;
};

struct ClipSpec
{
    std::string Name;
    uint32_t Flags = 0;
    RectF Rect;
    std::vector<ClipLayerSpec> Layers;
};

/// The resource part of each kind, as the compiler fills it.
std::vector<uint8_t> MakeDefaultResource(uint32_t kind);
std::vector<uint8_t> MakePathResource(bool closed, const std::vector<misc::ClipPathPoint>& points);
/// Image and clip-view layers: one name.
std::vector<uint8_t> MakeNamedResource(std::string_view id);
std::vector<uint8_t> MakeParticleResource(std::string_view id, int32_t advanceMs, bool fixedEmitter, bool scale);
struct TextResourceSpec
{
    std::string Font;
    int32_t Flags = 0;
    std::array<float, 4> Bounds{};
    std::string Background;
    Color BackgroundColor;
    std::array<float, 4> Insets{};
    std::string Text;
};
std::vector<uint8_t> MakeTextResource(const TextResourceSpec& text);

std::vector<uint8_t> WriteClipLayer(const ClipLayerSpec& layer);
std::vector<uint8_t> WriteClipDeclaration(const ClipSpec& clip);
/// The index in name order, then the declarations in the same order.
std::vector<uint8_t> WriteClipImage(std::vector<ClipSpec> clips);

/// A key as the compiler makes it from a "kp" element with only a time.
misc::ClipKeyPoint MakeKey(int32_t time);

} // namespace nf::test
