/*
 * Builds binary clip images from plain specs. Small helpers store values at fixed offsets in
 * buffers that already have their full size; the resource makers use them to fill the part that
 * depends on the layer kind. `WriteClipLayer` joins that part with the keys, sounds and events,
 * `WriteClipDeclaration` strings layers together, and `WriteClipImage` puts a sorted index in
 * front of the declarations.
 */
#include "tests/support/anim/ClipImage.h"

#include <algorithm>

namespace nf::test
{

using namespace misc;
using namespace misc::clip_layout;

namespace
{

// Overwrites bytes in place and never grows the vector, so the caller must size it for the offset
// plus the value. `PutBytes` has the same rule.
template <typename T>
void Put(std::vector<uint8_t>& bytes, size_t offset, const T& value)
{
    StoreLE(bytes.data() + offset, value);
}

void PutBytes(std::vector<uint8_t>& bytes, size_t offset, const std::vector<uint8_t>& part)
{
    std::copy(part.begin(), part.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
}

template <size_t Capacity>
std::vector<uint8_t> MakeStringRecord(std::string_view text, bool set)
{
    // The record is the whole string object, not just its characters, so its size depends on the
    // capacity and not on the text. The hash is computed only for a text that counts as set.
    const FixedString<char, Capacity> string(text);
    if (set)
        string.ComputeHash();
    std::vector<uint8_t> bytes(sizeof(string));
    StoreLE(bytes.data(), string);
    return bytes;
}

} // namespace

std::vector<uint8_t> MakeNameRecord(std::string_view text, bool set)
{
    return MakeStringRecord<88>(text, set);
}

std::vector<uint8_t> MakeDefaultResource(uint32_t kind)
{
    // The buffer starts zeroed, and kinds without a case below keep it so.
    std::vector<uint8_t> resource(GetClipResourceSize(kind));
    switch (kind)
    {
    case ClipLayerImage:
    case ClipLayerParticle:
    case ClipLayerClipView:
        PutBytes(resource, 0, MakeNameRecord("", false));
        break;
    case ClipLayerText:
        return MakeTextResource({});
    default:
        break;
    }
    return resource;
}

std::vector<uint8_t> MakePathResource(bool closed, const std::vector<ClipPathPoint>& points)
{
    // A four-byte head comes before the points, so a path without points is four bytes long. The
    // count is a single byte, which has room for up to 255 points.
    std::vector<uint8_t> resource(4 + kClipPathPointSize * points.size());
    resource[kPathClosed] = closed ? 1 : 0;
    resource[kPathPointCount] = static_cast<uint8_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        Put(resource, kPathPoints + kClipPathPointSize * i, points[i]);
    return resource;
}

std::vector<uint8_t> MakeNamedResource(std::string_view id)
{
    // An empty id becomes the unset name, without a hash; any other text gets one.
    return MakeNameRecord(id, !id.empty());
}

std::vector<uint8_t> MakeParticleResource(std::string_view id, int32_t advanceMs, bool fixedEmitter, bool scale)
{
    std::vector<uint8_t> resource(GetClipResourceSize(ClipLayerParticle));
    PutBytes(resource, kParticleId, MakeNamedResource(id));
    Put(resource, kParticleAdvanceTime, advanceMs);
    resource[kParticleFixedEmitter] = fixedEmitter;
    resource[kParticleScale] = scale;
    return resource;
}

std::vector<uint8_t> MakeTextResource(const TextResourceSpec& text)
{
    std::vector<uint8_t> resource(GetClipResourceSize(ClipLayerText));
    PutBytes(resource, kTextFont, MakeNamedResource(text.Font));
    Put(resource, kTextFlags, text.Flags);
    Put(resource, kTextBounds, text.Bounds);
    PutBytes(resource, kTextBackground, MakeNamedResource(text.Background));
    Put(resource, kTextBackgroundColor, text.BackgroundColor);
    Put(resource, kTextInsets, text.Insets);
    // The text itself uses a capacity of 56, unlike the 88 of the font and background names.
    PutBytes(resource, kTextText, MakeStringRecord<56>(text.Text, !text.Text.empty()));
    return resource;
}

std::vector<uint8_t> WriteClipLayer(const ClipLayerSpec& layer)
{
    // A given resource is taken as it is, whatever its length. The offsets below follow its real
    // size, so an odd resource still leaves keys, sounds and events where the layout puts them.
    const std::vector<uint8_t> resource = layer.Resource.empty() ? MakeDefaultResource(layer.Kind) : layer.Resource;
    // Each part starts where the one before it ends: fixed fields, resource, keys, sounds, events.
    // With a four-byte path resource and two keys, the keys start at `kClipLayerFixedSize` + 4 and
    // the sounds two key sizes later.
    const size_t keys = kClipLayerFixedSize + resource.size();
    const size_t sounds = keys + kClipKeyPointSize * layer.Keys.size();
    const size_t events = sounds + kClipSoundPointSize * layer.Sounds.size();
    const size_t size = events + kClipKeyEventSize * layer.Events.size();
    std::vector<uint8_t> bytes(size);
    Put(bytes, kLayerSize, static_cast<uint32_t>(size));
    Put(bytes, kLayerKind, layer.Kind);
    PutBytes(bytes, kLayerName, MakeNamedResource(layer.Name));
    Put(bytes, kLayerPosition, layer.Position);
    Put(bytes, kLayerQuad, layer.Shape);
    Put(bytes, kLayerAngle, layer.Angle);
    Put(bytes, kLayerColor, layer.Tint);
    Put(bytes, kLayerFlip, layer.Flip);
    Put(bytes, kLayerUserFlags, layer.UserFlags);
    Put(bytes, kLayerPlayMode, layer.PlayMode);
    Put(bytes, kLayerDirection, layer.Direction);
    PutBytes(bytes, kLayerPathName, MakeNamedResource(layer.PathName));
    bytes[kLayerSnap] = layer.Snap;
    bytes[kLayerAdditive] = layer.Additive;
    bytes[kLayerVisible] = layer.Visible;
    bytes[kLayerKeyCount] = static_cast<uint8_t>(layer.Keys.size());
    bytes[kLayerSoundCount] = static_cast<uint8_t>(layer.Sounds.size());
    bytes[kLayerEventCount] = static_cast<uint8_t>(layer.Events.size());
    PutBytes(bytes, kClipLayerFixedSize, resource);
    for (size_t i = 0; i < layer.Keys.size(); ++i)
        Put(bytes, keys + kClipKeyPointSize * i, layer.Keys[i]);
    for (size_t i = 0; i < layer.Sounds.size(); ++i)
    {
        // An entry is a four-byte number followed by a name record, hence the offset of 4. Events
        // below are laid out alike.
        Put(bytes, sounds + kClipSoundPointSize * i, layer.Sounds[i].first);
        PutBytes(bytes, sounds + kClipSoundPointSize * i + 4, MakeNamedResource(layer.Sounds[i].second));
    }
    for (size_t i = 0; i < layer.Events.size(); ++i)
    {
        Put(bytes, events + kClipKeyEventSize * i, layer.Events[i].first);
        PutBytes(bytes, events + kClipKeyEventSize * i + 4, MakeNamedResource(layer.Events[i].second));
    }
    return bytes;
}

std::vector<uint8_t> WriteClipDeclaration(const ClipSpec& clip)
{
    std::vector<uint8_t> bytes(kClipDeclarationHeaderSize);
    PutBytes(bytes, kDeclName, MakeNamedResource(clip.Name));
    Put(bytes, kDeclFlags, clip.Flags);
    Put(bytes, kDeclRect, clip.Rect);
    for (const ClipLayerSpec& layer : clip.Layers)
    {
        const std::vector<uint8_t> record = WriteClipLayer(layer);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // Four zero bytes follow the last layer. The declaration's size includes them, so it can be
    // stored only once everything has been appended.
    bytes.resize(bytes.size() + 4);
    Put(bytes, kDeclSize, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

std::vector<uint8_t> WriteClipImage(std::vector<ClipSpec> clips)
{
    // Sorts the function's own copy, so the caller's list keeps its order. Clips of equal name may
    // end up in either order.
    std::sort(clips.begin(), clips.end(), [](const ClipSpec& a, const ClipSpec& b) { return a.Name < b.Name; });
    CByteWriter index;
    index.Write(kClipImageMagic);
    index.Write(static_cast<uint32_t>(clips.size()));
    CByteWriter blobs;
    for (const ClipSpec& clip : clips)
    {
        index.WriteBytes(MakeNameRecord(clip.Name));
        // Offsets count from the start of the image and must be taken before the clip's own
        // declaration is added to `blobs`. An entry is a 96-byte name record and this four-byte
        // offset, so with two clips the first declaration starts at 8 + 2 * 100 = 208, and the
        // second follows it directly.
        index.Write(static_cast<uint32_t>(8 + kClipIndexEntrySize * clips.size() + blobs.GetSize()));
        blobs.WriteBytes(WriteClipDeclaration(clip));
    }
    index.WriteBytes(blobs.GetBytes());
    return index.TakeBytes();
}

ClipKeyPoint MakeKey(int32_t time)
{
    ClipKeyPoint key;
    key.Time = time;
    return key;
}

} // namespace nf::test
