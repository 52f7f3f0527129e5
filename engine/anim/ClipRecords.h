#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Color.h"
#include "engine/core/FixedString.h"
#include "engine/core/Geometry.h"

#include <string_view>

// The compiled clip declarations: one image of little-endian records that is read in place and never written.
namespace nf::misc
{

/// The bytes "C", "L", "P" and the format version 2.
constexpr uint32_t kClipImageMagic = 0x02504C43;
constexpr int kClipFormatVersion = 2;

constexpr size_t kClipIndexEntrySize = 100;
constexpr size_t kClipDeclarationHeaderSize = 120;
constexpr size_t kClipLayerFixedSize = 276;
constexpr size_t kClipKeyPointSize = 72;
constexpr size_t kClipSoundPointSize = 100;
constexpr size_t kClipKeyEventSize = 100;
constexpr size_t kClipPathPointSize = 24;
/// A layer holds at most this many key points, sound points, key events and path points.
constexpr int kClipMaxRecords = 255;

/// The short text of a text layer: 64 bytes.
using ShortText = FixedString<char, 56>;

enum ClipLayerKind : uint32_t
{
    ClipLayerPath = 1,
    ClipLayerImage = 2,
    ClipLayerParticle = 3,
    ClipLayerClipView = 4,
    ClipLayerText = 5,
};

enum ClipPlayMode : int32_t
{
    PlayOnce = 0,
    PlayLoop = 1,
    PlayPingPong = 2,
};

/// Offsets inside a declaration and a layer record.
namespace clip_layout
{
constexpr size_t kDeclSize = 0, kDeclName = 4, kDeclFlags = 100, kDeclRect = 104;

constexpr size_t kLayerSize = 0, kLayerKind = 4, kLayerName = 8, kLayerPosition = 104, kLayerQuad = 112,
                 kLayerAngle = 144, kLayerColor = 148, kLayerFlip = 156, kLayerUserFlags = 160, kLayerPlayMode = 164,
                 kLayerDirection = 168, kLayerPathName = 172, kLayerSnap = 268, kLayerAdditive = 269,
                 kLayerVisible = 270, kLayerKeyCount = 271, kLayerSoundCount = 272, kLayerEventCount = 273;

// Resource parts, from the end of the fixed part.
constexpr size_t kPathClosed = 0, kPathPointCount = 1, kPathPoints = 4;
constexpr size_t kImageId = 0;
constexpr size_t kParticleId = 0, kParticleAdvanceTime = 96, kParticleFixedEmitter = 100, kParticleScale = 101;
constexpr size_t kClipViewId = 0;
constexpr size_t kTextFont = 0, kTextFlags = 96, kTextBounds = 100, kTextBackground = 116, kTextBackgroundColor = 212,
                 kTextInsets = 220, kTextText = 236;
} // namespace clip_layout

/// The resource part's size for a kind without its points; 0 for an unknown kind.
size_t GetClipResourceSize(uint32_t kind);

/// One key of a layer's timeline, byte for byte as stored.
struct ClipKeyPoint
{
    int32_t Time = 0;
    Vector2 Position;
    float PathPlace = 0; ///< A fraction of the path's length.
    Quad Shape;
    float Angle = 0;
    Color Tint{0, 0, 0, 0};
    int32_t Flip = 0;
    int32_t ControlFlags = 0;
    uint8_t Interpolate = 0; ///< 1: blend towards the next key; 0: hold until it.
    uint8_t Padding[3] = {};
};

static_assert(sizeof(ClipKeyPoint) == kClipKeyPointSize && std::is_trivially_copyable_v<ClipKeyPoint>);

/// One point of a path: the first control point shapes the segment that leaves it, the second the one that arrives.
struct ClipPathPoint
{
    Vector2 Control1;
    Vector2 Control2;
    Vector2 Anchor;
};

static_assert(sizeof(ClipPathPoint) == kClipPathPointSize && std::is_trivially_copyable_v<ClipPathPoint>);

/// A timed name: a sound point or a key event.
struct ClipTimedName
{
    int32_t Time = 0;
    std::string_view Name;
};

/// A layer record inside a checked image; copies are views.
class ClipLayerRecord
{
public:
    ClipLayerRecord() = default;
    /// The bytes must have passed `IsValidClipLayer`.
    explicit ClipLayerRecord(ByteSpan bytes) : m_Bytes(bytes) {}

    explicit operator bool() const { return !m_Bytes.empty(); }
    ByteSpan GetBytes() const { return m_Bytes; }

    uint32_t GetSize() const { return Load<uint32_t>(clip_layout::kLayerSize); }
    uint32_t GetKind() const { return Load<uint32_t>(clip_layout::kLayerKind); }
    std::string_view GetName() const { return GetString(clip_layout::kLayerName, Name::kRecordSize); }
    Vector2 GetPosition() const { return Load<Vector2>(clip_layout::kLayerPosition); }
    Quad GetQuad() const { return Load<Quad>(clip_layout::kLayerQuad); }
    float GetAngle() const { return Load<float>(clip_layout::kLayerAngle); }
    Color GetColor() const { return Load<Color>(clip_layout::kLayerColor); }
    int32_t GetFlip() const { return Load<int32_t>(clip_layout::kLayerFlip); }
    int32_t GetUserFlags() const { return Load<int32_t>(clip_layout::kLayerUserFlags); }
    int32_t GetPlayMode() const { return Load<int32_t>(clip_layout::kLayerPlayMode); }
    int32_t GetDirection() const { return Load<int32_t>(clip_layout::kLayerDirection); }
    std::string_view GetPathName() const { return GetString(clip_layout::kLayerPathName, Name::kRecordSize); }
    bool IsSnapped() const { return m_Bytes[clip_layout::kLayerSnap] == 1; }
    bool IsAdditive() const { return m_Bytes[clip_layout::kLayerAdditive] != 0; }
    uint8_t GetVisible() const { return m_Bytes[clip_layout::kLayerVisible]; }
    int GetKeyCount() const { return m_Bytes[clip_layout::kLayerKeyCount]; }
    int GetSoundCount() const { return m_Bytes[clip_layout::kLayerSoundCount]; }
    int GetEventCount() const { return m_Bytes[clip_layout::kLayerEventCount]; }

    /// The resource part, whose layout depends on the kind.
    ByteSpan GetResource() const { return m_Bytes.subspan(kClipLayerFixedSize, GetResourceSize()); }
    size_t GetResourceSize() const;
    /// A name field of the resource part.
    std::string_view GetResourceName(size_t offset) const
    {
        return GetString(kClipLayerFixedSize + offset, Name::kRecordSize);
    }
    std::string_view GetResourceShortText(size_t offset) const
    {
        return GetString(kClipLayerFixedSize + offset, ShortText::kRecordSize);
    }
    template <typename T>
    T LoadResource(size_t offset) const
    {
        return Load<T>(kClipLayerFixedSize + offset);
    }

    /// Path layers only.
    bool IsPathClosed() const { return m_Bytes[kClipLayerFixedSize + clip_layout::kPathClosed] == 1; }
    int GetPathPointCount() const { return m_Bytes[kClipLayerFixedSize + clip_layout::kPathPointCount]; }
    ClipPathPoint GetPathPoint(int index) const
    {
        return Load<ClipPathPoint>(kClipLayerFixedSize + clip_layout::kPathPoints + kClipPathPointSize * index);
    }

    /// Where the key points start; they are read in place from there.
    const uint8_t* GetKeyData() const { return m_Bytes.data() + GetKeysOffset(); }
    ClipKeyPoint GetKeyPoint(int index) const
    {
        return Load<ClipKeyPoint>(GetKeysOffset() + kClipKeyPointSize * index);
    }
    ClipTimedName GetSoundPoint(int index) const
    {
        return GetTimedName(GetKeysOffset() + kClipKeyPointSize * GetKeyCount() + kClipSoundPointSize * index);
    }
    ClipTimedName GetKeyEvent(int index) const
    {
        return GetTimedName(GetKeysOffset() + kClipKeyPointSize * GetKeyCount() +
                            kClipSoundPointSize * GetSoundCount() + kClipKeyEventSize * index);
    }

private:
    template <typename T>
    T Load(size_t offset) const
    {
        return LoadLE<T>(m_Bytes.data() + offset);
    }
    std::string_view GetString(size_t offset, size_t recordSize) const;
    ClipTimedName GetTimedName(size_t offset) const
    {
        return {Load<int32_t>(offset), GetString(offset + 4, Name::kRecordSize)};
    }
    size_t GetKeysOffset() const { return kClipLayerFixedSize + GetResourceSize(); }

    ByteSpan m_Bytes;
};

/// One declared clip inside a checked image; copies are views.
class ClipDeclaration
{
public:
    static constexpr uint32_t kAbsoluteTransform = 1; ///< A bit of the flags.

    ClipDeclaration() = default;
    /// The bytes must have passed `IsValidClipDeclaration`.
    explicit ClipDeclaration(ByteSpan bytes) : m_Bytes(bytes) {}

    explicit operator bool() const { return !m_Bytes.empty(); }
    ByteSpan GetBytes() const { return m_Bytes; }

    std::string_view GetName() const;
    uint32_t GetFlags() const { return LoadLE<uint32_t>(m_Bytes.data() + clip_layout::kDeclFlags); }
    RectF GetRect() const { return LoadLE<RectF>(m_Bytes.data() + clip_layout::kDeclRect); }

    /// The layer records in document order.
    std::vector<ClipLayerRecord> GetLayers() const;

private:
    ByteSpan m_Bytes;
};

/// Whether the bytes are one whole layer record whose counts, sizes and names all lie inside it.
bool IsValidClipLayer(ByteSpan layer);
/// Whether the bytes are one whole declaration: its size, name and every layer up to the ending 0 inside it.
bool IsValidClipDeclaration(ByteSpan declaration);
/// Whether a whole image is sound: the index inside it, its names terminated and ascending, and every declaration
/// valid and inside it.
bool IsValidClipImage(ByteSpan image);

} // namespace nf::misc
