/*
 * Checks a compiled clip image from the index down to the single record, and reads declarations,
 * layers and names out of the same bytes in place. The image check walks the index and hands each
 * declaration on, the declaration check follows the chain of layer sizes, and the layer check adds
 * up the record counts. The readers trust stored sizes and counts without testing them again, so
 * bytes have to pass the matching check before a record object is built on them.
 */
#include "engine/anim/ClipRecords.h"

namespace nf::misc
{
namespace
{

using namespace clip_layout;

bool IsValidString(ByteSpan bytes, size_t offset, size_t recordSize)
{
    return HasRange(bytes, offset, recordSize) && ViewStoredString(bytes.subspan(offset, recordSize)).has_value();
}

bool IsValidName(ByteSpan bytes, size_t offset)
{
    return IsValidString(bytes, offset, Name::kRecordSize);
}

bool AreResourceNamesValid(ByteSpan layer, uint32_t kind)
{
    // The caller has already found the layer long enough for its resource part, so the name fields
    // read here lie inside it.
    const ByteSpan resource = layer.subspan(kClipLayerFixedSize);
    switch (kind)
    {
    case ClipLayerImage:
        return IsValidName(resource, kImageId);
    case ClipLayerParticle:
        return IsValidName(resource, kParticleId);
    case ClipLayerClipView:
        return IsValidName(resource, kClipViewId);
    case ClipLayerText:
        return IsValidName(resource, kTextFont) && IsValidName(resource, kTextBackground) &&
               IsValidString(resource, kTextText, ShortText::kRecordSize);
    default:
        return true;
    }
}

} // namespace

size_t GetClipResourceSize(uint32_t kind)
{
    // Sizes follow the offsets in `clip_layout`: a text layer ends with the short text at 236, and
    // 236 + 64 = 300. An unknown kind counts as having no resource part.
    switch (kind)
    {
    case ClipLayerPath:
        return 4;
    case ClipLayerImage:
    case ClipLayerClipView:
        return 96;
    case ClipLayerParticle:
        return 104;
    case ClipLayerText:
        return 300;
    default:
        return 0;
    }
}

size_t ClipLayerRecord::GetResourceSize() const
{
    const uint32_t kind = GetKind();
    // The point count is read for path layers alone, as other kinds keep different data at that
    // byte. A path with 3 points takes 4 + 24 * 3 = 76 bytes.
    return GetClipResourceSize(kind) + (kind == ClipLayerPath ? kClipPathPointSize * GetPathPointCount() : 0);
}

std::string_view ClipLayerRecord::GetString(size_t offset, size_t recordSize) const
{
    return ViewStoredString(m_Bytes.subspan(offset, recordSize)).value_or(std::string_view());
}

std::string_view ClipDeclaration::GetName() const
{
    return ViewStoredString(m_Bytes.subspan(kDeclName, Name::kRecordSize)).value_or(std::string_view());
}

std::vector<ClipLayerRecord> ClipDeclaration::GetLayers() const
{
    std::vector<ClipLayerRecord> layers;
    // The loop has no bounds test: it relies on the ending 0 that `IsValidClipDeclaration` found,
    // and on layer sizes being at least the fixed size, so the offset moves on.
    for (size_t offset = kClipDeclarationHeaderSize;;)
    {
        const auto size = LoadLE<uint32_t>(m_Bytes.data() + offset);
        if (size == 0)
            return layers;
        layers.emplace_back(m_Bytes.subspan(offset, size));
        offset += size;
    }
}

bool IsValidClipLayer(ByteSpan layer)
{
    if (layer.size() < kClipLayerFixedSize || LoadLE<uint32_t>(layer.data() + kLayerSize) != layer.size())
        return false;
    const auto kind = LoadLE<uint32_t>(layer.data() + kLayerKind);
    size_t resourceSize = GetClipResourceSize(kind);
    if (kind == ClipLayerPath)
    {
        // The four bytes before the points must be present before the count among them can be
        // read.
        if (!HasRange(layer, kClipLayerFixedSize, resourceSize))
            return false;
        resourceSize += kClipPathPointSize * layer[kClipLayerFixedSize + kPathPointCount];
    }
    // The parts follow one another without gaps. An image layer with 2 keys and 1 sound has its
    // keys at 276 + 96 = 372, its sound at 372 + 144 = 516 and its end at 616.
    const size_t keys = kClipLayerFixedSize + resourceSize;
    const size_t sounds = keys + kClipKeyPointSize * layer[kLayerKeyCount];
    const size_t events = sounds + kClipSoundPointSize * layer[kLayerSoundCount];
    const size_t end = events + kClipKeyEventSize * layer[kLayerEventCount];
    // The end is compared first, because the name checks after it slice the resource part without
    // testing the layer's length.
    if (end > layer.size() || !IsValidName(layer, kLayerName) || !IsValidName(layer, kLayerPathName) ||
        !AreResourceNamesValid(layer, kind))
        return false;
    for (int i = 0; i < layer[kLayerSoundCount]; ++i)
    {
        // The name stands behind the record's 4-byte time.
        if (!IsValidName(layer, sounds + kClipSoundPointSize * i + 4))
            return false;
    }
    for (int i = 0; i < layer[kLayerEventCount]; ++i)
    {
        if (!IsValidName(layer, events + kClipKeyEventSize * i + 4))
            return false;
    }
    return true;
}

bool IsValidClipDeclaration(ByteSpan declaration)
{
    // The minimum is a header and the ending 0, which also keeps `size() - 4` below from wrapping
    // around.
    if (declaration.size() < kClipDeclarationHeaderSize + 4 ||
        LoadLE<uint32_t>(declaration.data() + kDeclSize) != declaration.size() || !IsValidName(declaration, kDeclName))
        return false;
    // Each layer must leave room for the size field that follows it.
    for (size_t offset = kClipDeclarationHeaderSize; offset <= declaration.size() - 4;)
    {
        const auto size = LoadLE<uint32_t>(declaration.data() + offset);
        if (size == 0)
            return true;
        // The sum is made in 64 bits, so a stored size near the 32-bit limit can't wrap to a small
        // number and pass.
        if (!HasRange(declaration, offset, uint64_t{size} + 4) || !IsValidClipLayer(declaration.subspan(offset, size)))
            return false;
        offset += size;
    }
    // The layers ran up to the end without a closing 0, which `GetLayers` needs in order to stop.
    return false;
}

bool IsValidClipImage(ByteSpan image)
{
    CByteReader reader(image);
    const auto magic = reader.Read<uint32_t>();
    const auto count = reader.Read<uint32_t>();
    // Dividing the remaining bytes, instead of multiplying the count, keeps a huge count from
    // overflowing.
    if (reader.HasFailed() || magic != kClipImageMagic || count > reader.GetRemaining() / kClipIndexEntrySize)
        return false;
    std::string_view previous;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ByteSpan entry = reader.ReadBytes(kClipIndexEntrySize);
        const std::optional<std::string_view> name = ViewStoredString(entry.first(Name::kRecordSize));
        // Names must rise strictly, so duplicates fail as well. The first entry has nothing to
        // compare with and may even be empty.
        if (!name || (i > 0 && *name <= previous))
            return false;
        previous = *name;
        const auto offset = LoadLE<uint32_t>(entry.data() + Name::kRecordSize);
        // Offsets count from the start of the image. The size field has to be inside it before it
        // can be read.
        if (!HasRange(image, offset, 4))
            return false;
        const auto size = LoadLE<uint32_t>(image.data() + offset);
        if (!HasRange(image, offset, size) || !IsValidClipDeclaration(image.subspan(offset, size)))
            return false;
    }
    return true;
}

} // namespace nf::misc
