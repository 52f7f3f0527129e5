/*
 * Compiles clip XML into binary declarations and joins them into one image. The parser's callbacks
 * drive it: a start element opens a clip, a layer or a record, attributes are written into
 * whatever is open, and an end element closes it. A layer grows in its own buffer, is appended to
 * the clip when it ends, and the finished clip is filed under its name. The counts stored in the
 * layer buffer decide where records lie, so they must stay in step with the bytes inserted there.
 */
#include "engine/anim/ClipsLoader.h"

#include "engine/anim/ClipRecords.h"
#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextConversion.h"

#include <cstdlib>

namespace nf::misc
{
namespace
{

using namespace clip_layout;

bool IsLayerElement(std::string_view element, int depth)
{
    // The comparison is case-sensitive: "clip" is a layer that shows another clip, while "Clip"
    // opens a declaration. A "path" element at another depth is not a layer.
    return element == "image" || element == "text" || element == "particle" || element == "clip" ||
           (element == "path" && depth == 1);
}

uint32_t GetLayerKindOf(std::string_view element)
{
    if (element == "path")
        return ClipLayerPath;
    if (element == "image")
        return ClipLayerImage;
    if (element == "particle")
        return ClipLayerParticle;
    if (element == "clip")
        return ClipLayerClipView;
    // Callers ask after `IsLayerElement` has agreed, so "text" is what remains.
    return ClipLayerText;
}

/// The message box of a layer that is given too many records, and the end of the program: nothing is cleaned up.
[[noreturn]] void AbortCompiling(const char* message)
{
    core::ShowMessage(message);
    std::_Exit(EXIT_FAILURE);
}

/// Numbers separated by blanks; those missing are 0.
template <size_t Count>
std::array<float, Count> ParseFloats(std::string_view value)
{
    std::array<float, Count> numbers{};
    for (float& number : numbers)
    {
        // The first scan that fails ends the loop, so "5" read as two numbers gives 5 and 0.
        const std::optional<float> scanned = ScanFloat(value);
        if (!scanned)
            break;
        number = *scanned;
    }
    return numbers;
}

// The count must be 2, 4 or 8. Other values fall into the last branch, which writes 32 bytes.
void StoreFloats(uint8_t* target, std::string_view value, size_t count)
{
    if (count == 2)
        StoreLE(target, ParseFloats<2>(value));
    else if (count == 4)
        StoreLE(target, ParseFloats<4>(value));
    else
        StoreLE(target, ParseFloats<8>(value));
}

/// A colour is the signed decimal value of 0xAARRGGBB.
void StoreColor(uint8_t* target, std::string_view value)
{
    // The text "-16777216" becomes 0xFF000000, an opaque black.
    StoreLE(target, Color(static_cast<uint32_t>(TextToInt(value))));
}

// Nothing but the exact text "true" counts, so "1" and "True" both store 0.
void StoreBool(uint8_t* target, std::string_view value)
{
    *target = value == "true" ? 1 : 0;
}

/// A text that a stored record can hold: a NUL would end it early and make the record count as damaged.
std::string_view UpToNul(std::string_view value)
{
    return value.substr(0, value.find('\0'));
}

/// Sets a name with its hash computed; a long one is cut with a log line.
void StoreName(uint8_t* target, std::string_view value)
{
    const Name name(UpToNul(value));
    name.ComputeHash();
    StoreLE(target, name);
}

void StoreShortText(uint8_t* target, std::string_view utf8)
{
    // The conversion comes first, so the record's length limit applies to the converted text and
    // not to the UTF-8 bytes.
    const ShortText text(core::Utf8ToAnsi(UpToNul(utf8)));
    text.ComputeHash();
    StoreLE(target, text);
}

const char* GetOverflowMessage(int cursor)
{
    // The numbers are those of `Cursor`, in the same order as `kSizes` in `AddRecord`; path points
    // take the default.
    switch (cursor)
    {
    case 0:
        return "ClipsLoader - clip can't have more than 255 keypoints, aborting";
    case 1:
        return "ClipsLoader - clip can't have more than 255 soundpoints, aborting";
    case 2:
        return "ClipsLoader - clip can't have more than 255 keypoint events, aborting";
    default:
        return "ClipsLoader - path can't have more than 255 points, aborting";
    }
}

} // namespace

void ClipsLoader::Compile(std::string_view xml)
{
    // Drops what an earlier text left unfinished but keeps the clips already filed in `m_Clips`,
    // so several texts can be compiled one after another. `m_Open` is reset when the next clip
    // starts.
    m_ClipOpen = false;
    m_Clip.clear();
    m_Layer.clear();
    core::ParseXml(xml.data(), xml.size(), this, OnStart, OnAttribute, nullptr, OnEnd, nullptr);
}

std::vector<uint8_t> ClipsLoader::BuildImage(const ClipMap& clips)
{
    CByteWriter index;
    index.Write(kClipImageMagic);
    index.Write(static_cast<uint32_t>(clips.size()));
    CByteWriter blobs;
    // The 8 bytes are the magic and the count. With two clips the first declaration starts at 8 +
    // 200 = 208, and if it is 124 bytes long, the second starts at 332.
    const size_t firstOffset = 8 + kClipIndexEntrySize * clips.size();
    // Entries are written in the map's own order, which has to be ascending by name for
    // `IsValidClipImage` to accept the result.
    for (const auto& [name, blob] : clips)
    {
        const Name entryName(name);
        entryName.ComputeHash();
        index.Write(entryName);
        index.Write(static_cast<uint32_t>(firstOffset + blobs.GetSize()));
        blobs.WriteBytes(blob);
    }
    index.WriteBytes(blobs.GetBytes());
    return index.TakeBytes();
}

void ClipsLoader::OnStart(void* user, core::XmlElementFrame* frames, int index)
{
    // The user pointer is the `this` that `Compile` gave to the parser.
    static_cast<ClipsLoader*>(user)->StartElement(frames[index].GetName(), index);
}

void ClipsLoader::OnAttribute(void* user, core::XmlElementFrame* frames, int index, core::XmlSpan name,
                              core::XmlSpan value, bool)
{
    static_cast<ClipsLoader*>(user)->SetAttribute(frames[index].GetName(), name.GetView(), value.GetView());
}

void ClipsLoader::OnEnd(void* user, core::XmlElementFrame* frames, int index)
{
    static_cast<ClipsLoader*>(user)->EndElement(frames[index].GetName(), index);
}

void ClipsLoader::StartElement(std::string_view element, int depth)
{
    // The order of the tests matters: a clip must be open before a layer can start, and a layer
    // must be open before a record can, because records are inserted into the layer buffer.
    if (element == "Clip")
        StartClip();
    else if (!m_ClipOpen)
        return;
    else if (IsLayerElement(element, depth))
        StartLayer(GetLayerKindOf(element));
    else if (m_Layer.empty())
        return;
    else if (element == "kp")
        AddRecord(Cursor::KeyPoint);
    else if (element == "sd")
        AddRecord(Cursor::SoundPoint);
    else if (element == "kpid")
        AddRecord(Cursor::KeyEvent);
    else if (element == "p" && GetLayerKind() == ClipLayerPath)
        AddRecord(Cursor::PathPoint);
}

void ClipsLoader::EndElement(std::string_view element, int depth)
{
    // Closing something that isn't open does no harm: `EndClip` and `EndLayer` return at once, and
    // resetting an empty cursor changes nothing. The depth test matches the one at the start, so a
    // "path" that opened no layer ends none.
    if (element == "Clip")
        EndClip();
    else if (IsLayerElement(element, depth))
        EndLayer();
    else if (element == "kp")
        m_Open[int(Cursor::KeyPoint)].reset();
    else if (element == "sd")
        m_Open[int(Cursor::SoundPoint)].reset();
    else if (element == "kpid")
        m_Open[int(Cursor::KeyEvent)].reset();
    else if (element == "p")
        m_Open[int(Cursor::PathPoint)].reset();
}

void ClipsLoader::SetAttribute(std::string_view element, std::string_view name, std::string_view value)
{
    if (!m_ClipOpen)
        return;
    if (element == "Clip")
        return SetClipAttribute(name, value);
    if (m_Layer.empty())
        return;
    // The open record, not the element's name, picks the target. `m_Open` holds an index because
    // inserting records can move the buffer and shift what follows, so the offset is worked out
    // anew for each attribute.
    if (const auto& key = m_Open[int(Cursor::KeyPoint)])
        SetKeyAttribute(&m_Layer[GetRecordOffset(Cursor::KeyPoint, *key)], name, value);
    else if (const auto& sound = m_Open[int(Cursor::SoundPoint)])
        SetTimedNameAttribute(&m_Layer[GetRecordOffset(Cursor::SoundPoint, *sound)], name, value);
    else if (const auto& event = m_Open[int(Cursor::KeyEvent)])
        SetTimedNameAttribute(&m_Layer[GetRecordOffset(Cursor::KeyEvent, *event)], name, value);
    else if (const auto& point = m_Open[int(Cursor::PathPoint)])
        SetPathPointAttribute(&m_Layer[GetRecordOffset(Cursor::PathPoint, *point)], name, value);
    else if (element != "p") // a point outside a path layer is ignored, and so are its attributes
        SetLayerAttribute(name, value);
}

void ClipsLoader::StartClip()
{
    m_ClipOpen = true;
    m_Clip.assign(kClipDeclarationHeaderSize, 0);
    // An empty name record is stored in case no "id" attribute follows.
    StoreLE(&m_Clip[kDeclName], Name());
    m_Layer.clear();
    for (auto& open : m_Open)
        open.reset();
}

void ClipsLoader::EndClip()
{
    if (!m_ClipOpen)
        return;
    // Takes in a layer that is still open, which must come before the closing bytes are added.
    EndLayer();
    // The four new bytes are zero and form the ending 0 of the layer chain. They are part of the
    // stored size, so a clip without layers has 120 + 4 = 124 bytes.
    m_Clip.resize(m_Clip.size() + 4);
    StoreLE(&m_Clip[kDeclSize], static_cast<uint32_t>(m_Clip.size()));
    // The name is copied out because the view points into `m_Clip`, whose bytes are moved away
    // next.
    const std::string name(ClipDeclaration(m_Clip).GetName());
    // A later clip with the same name replaces the earlier one.
    m_Clips[name] = std::move(m_Clip);
    m_Clip.clear();
    m_ClipOpen = false;
}

void ClipsLoader::StartLayer(uint32_t kind)
{
    // A layer inside another ends the outer one, so that neither overwrites the other.
    EndLayer();
    // Zeroed bytes mean that all record counts start at 0; the names and colours below get their
    // default objects instead.
    m_Layer.assign(kClipLayerFixedSize + GetClipResourceSize(kind), 0);
    uint8_t* layer = m_Layer.data();
    StoreLE(layer + kLayerKind, kind);
    StoreLE(layer + kLayerName, Name());
    StoreLE(layer + kLayerColor, Color());
    StoreLE(layer + kLayerPathName, Name());
    uint8_t* resource = layer + kClipLayerFixedSize;
    switch (kind)
    {
    case ClipLayerImage:
    case ClipLayerParticle:
    case ClipLayerClipView:
        // Image, particle and clip-view layers all keep their name at offset 0 of the resource
        // part.
        StoreLE(resource, Name());
        break;
    case ClipLayerText:
        StoreLE(resource + kTextFont, Name());
        StoreLE(resource + kTextBackground, Name());
        StoreLE(resource + kTextBackgroundColor, Color());
        StoreLE(resource + kTextText, ShortText());
        break;
    default:
        break;
    }
}

void ClipsLoader::EndLayer()
{
    if (m_Layer.empty())
        return;
    // The size can be written no sooner, as each added record makes the layer longer.
    StoreLE(&m_Layer[kLayerSize], static_cast<uint32_t>(m_Layer.size()));
    m_Clip.insert(m_Clip.end(), m_Layer.begin(), m_Layer.end());
    m_Layer.clear();
    // An index left over from this layer would point into the wrong place in the next one.
    for (auto& open : m_Open)
        open.reset();
}

void ClipsLoader::AddRecord(Cursor cursor)
{
    uint8_t& count = GetCount(cursor);
    // The count is one byte, so a 256th record would wrap it to 0.
    if (count >= kClipMaxRecords)
        AbortCompiling(GetOverflowMessage(int(cursor)));
    // The count serves as the new index, which puts the record behind the last of its sort. A
    // third key in an image layer with two keys goes to 372 + 72 * 2 = 516.
    const size_t offset = GetRecordOffset(cursor, count);
    static constexpr size_t kSizes[] = {kClipKeyPointSize, kClipSoundPointSize, kClipKeyEventSize, kClipPathPointSize};
    // The count must be raised before the insertion, which may move the buffer and leave the
    // reference dangling.
    const int index = count++;
    // Inserting pushes later parts back: a sound that stood at 516 moves to 588 when a key is put
    // in front of it.
    m_Layer.insert(m_Layer.begin() + static_cast<ptrdiff_t>(offset), kSizes[int(cursor)], 0);
    // Timed names need an empty name behind their 4-byte time; key points and path points start as
    // plain zeros.
    if (cursor == Cursor::SoundPoint || cursor == Cursor::KeyEvent)
        StoreLE(&m_Layer[offset + 4], Name());
    m_Open[int(cursor)] = index;
}

void ClipsLoader::SetClipAttribute(std::string_view name, std::string_view value)
{
    // The rectangle is four floats from offset 104, so the height at 116 ends exactly with the
    // 120-byte header. Unknown attributes are ignored.
    uint8_t* clip = m_Clip.data();
    if (name == "id")
        StoreName(clip + kDeclName, value);
    else if (name == "absolute_transform")
        StoreLE<uint32_t>(clip + kDeclFlags, value == "true" ? ClipDeclaration::kAbsoluteTransform : 0);
    else if (name == "x")
        StoreLE(clip + kDeclRect, TextToFloat(value));
    else if (name == "y")
        StoreLE(clip + kDeclRect + 4, TextToFloat(value));
    else if (name == "w")
        StoreLE(clip + kDeclRect + 8, TextToFloat(value));
    else if (name == "h")
        StoreLE(clip + kDeclRect + 12, TextToFloat(value));
}

void ClipsLoader::SetLayerAttribute(std::string_view name, std::string_view value)
{
    uint8_t* layer = m_Layer.data();
    uint8_t* resource = layer + kClipLayerFixedSize;
    // The kind guards each write to the resource part, whose length depends on it: "tx" writes at
    // offset 236, far beyond the 4 bytes of a path without points. Note that "closed" takes a
    // number, while the other switches want "true".
    const uint32_t kind = GetLayerKind();
    if (name == "id")
        StoreName(layer + kLayerName, value);
    else if (name == "p")
        StoreFloats(layer + kLayerPosition, value, 2);
    else if (name == "py")
        StoreFloats(layer + kLayerQuad, value, 8);
    else if (name == "a")
        StoreLE(layer + kLayerAngle, TextToFloat(value));
    else if (name == "c")
        StoreColor(layer + kLayerColor, value);
    else if (name == "flip")
        StoreLE(layer + kLayerFlip, TextToInt(value));
    else if (name == "uflags")
        StoreLE(layer + kLayerUserFlags, TextToInt(value));
    else if (name == "at")
        StoreLE(layer + kLayerPlayMode, TextToInt(value));
    else if (name == "ad")
        StoreLE(layer + kLayerDirection, TextToInt(value));
    else if (name == "path")
        StoreName(layer + kLayerPathName, value);
    else if (name == "snap")
        StoreBool(layer + kLayerSnap, value);
    else if (name == "add_b")
        StoreBool(layer + kLayerAdditive, value);
    else if (name == "vis")
        StoreBool(layer + kLayerVisible, value);
    else if (kind == ClipLayerImage && name == "i_id")
        StoreName(resource + kImageId, value);
    else if (kind == ClipLayerParticle && name == "p_id")
        StoreName(resource + kParticleId, value);
    else if (kind == ClipLayerParticle && name == "adv_time")
        StoreLE(resource + kParticleAdvanceTime, TextToInt(value));
    else if (kind == ClipLayerParticle && name == "fix_emit")
        StoreBool(resource + kParticleFixedEmitter, value);
    else if (kind == ClipLayerParticle && name == "scale")
        StoreBool(resource + kParticleScale, value);
    else if (kind == ClipLayerClipView && name == "clip_id")
        StoreName(resource + kClipViewId, value);
    else if (kind == ClipLayerText && name == "ft")
        StoreName(resource + kTextFont, value);
    else if (kind == ClipLayerText && name == "tx_fl")
        StoreLE(resource + kTextFlags, TextToInt(value));
    else if (kind == ClipLayerText && name == "bnd")
        StoreFloats(resource + kTextBounds, value, 4);
    else if (kind == ClipLayerText && name == "ins")
        StoreFloats(resource + kTextInsets, value, 4);
    else if (kind == ClipLayerText && name == "bk")
        StoreName(resource + kTextBackground, value);
    else if (kind == ClipLayerText && name == "bk_c")
        StoreColor(resource + kTextBackgroundColor, value);
    else if (kind == ClipLayerText && name == "tx")
        StoreShortText(resource + kTextText, value);
    else if (kind == ClipLayerPath && name == "closed")
        resource[kPathClosed] = TextToInt(value) != 0 ? 1 : 0;
}

void ClipsLoader::SetKeyAttribute(uint8_t* key, std::string_view name, std::string_view value)
{
    // Offsets come from `ClipKeyPoint` itself, because `GetKeyPoint` loads the stored bytes as
    // that struct. Attributes that are left out stay 0, so a key without "itpl" holds its pose
    // instead of blending.
    if (name == "t")
        StoreLE(key + offsetof(ClipKeyPoint, Time), TextToInt(value));
    else if (name == "itpl")
        StoreBool(key + offsetof(ClipKeyPoint, Interpolate), value);
    else if (name == "p")
        StoreFloats(key + offsetof(ClipKeyPoint, Position), value, 2);
    else if (name == "k")
        StoreLE(key + offsetof(ClipKeyPoint, PathPlace), TextToFloat(value));
    else if (name == "py")
        StoreFloats(key + offsetof(ClipKeyPoint, Shape), value, 8);
    else if (name == "a")
        StoreLE(key + offsetof(ClipKeyPoint, Angle), TextToFloat(value));
    else if (name == "c")
        StoreColor(key + offsetof(ClipKeyPoint, Tint), value);
    else if (name == "fl")
        StoreLE(key + offsetof(ClipKeyPoint, Flip), TextToInt(value));
    else if (name == "cf")
        StoreLE(key + offsetof(ClipKeyPoint, ControlFlags), TextToInt(value));
}

void ClipsLoader::SetTimedNameAttribute(uint8_t* record, std::string_view name, std::string_view value)
{
    // Here "k" is the time, whereas in a key point "t" is the time and "k" the place on the path.
    if (name == "k")
        StoreLE(record, TextToInt(value));
    else if (name == "id")
        StoreName(record + 4, value);
}

void ClipsLoader::SetPathPointAttribute(uint8_t* point, std::string_view name, std::string_view value)
{
    // In a path point "a" is the anchor, not an angle as in layers and keys. Each value is an x
    // and y pair.
    if (name == "p1")
        StoreFloats(point + offsetof(ClipPathPoint, Control1), value, 2);
    else if (name == "p2")
        StoreFloats(point + offsetof(ClipPathPoint, Control2), value, 2);
    else if (name == "a")
        StoreFloats(point + offsetof(ClipPathPoint, Anchor), value, 2);
}

uint32_t ClipsLoader::GetLayerKind() const
{
    // Needs an open layer: with an empty buffer there would be no bytes to read.
    return LoadLE<uint32_t>(m_Layer.data() + kLayerKind);
}

size_t ClipsLoader::GetResourceSize() const
{
    const uint32_t kind = GetLayerKind();
    // Must agree with `ClipLayerRecord::GetResourceSize`, or the readers would look for the keys
    // in a different place.
    const size_t points = kind == ClipLayerPath ? m_Layer[kClipLayerFixedSize + kPathPointCount] : 0;
    return GetClipResourceSize(kind) + kClipPathPointSize * points;
}

size_t ClipsLoader::GetRecordOffset(Cursor cursor, int index) const
{
    // This is the same order of parts that `IsValidClipLayer` checks, so the two have to change
    // together. In a path layer with 2 points and 1 key, the keys start at 276 + 4 + 48 = 328 and
    // the sounds at 400.
    const size_t keys = kClipLayerFixedSize + GetResourceSize();
    const size_t sounds = keys + kClipKeyPointSize * m_Layer[kLayerKeyCount];
    const size_t events = sounds + kClipSoundPointSize * m_Layer[kLayerSoundCount];
    switch (cursor)
    {
    case Cursor::KeyPoint:
        return keys + kClipKeyPointSize * index;
    case Cursor::SoundPoint:
        return sounds + kClipSoundPointSize * index;
    case Cursor::KeyEvent:
        return events + kClipKeyEventSize * index;
    case Cursor::PathPoint:
        // Path points lie inside the resource part, ahead of the keys, so adding one shifts the
        // keys, sounds and events.
        return kClipLayerFixedSize + kPathPoints + kClipPathPointSize * index;
    }
    return 0;
}

uint8_t& ClipsLoader::GetCount(Cursor cursor)
{
    // The returned reference points into the layer buffer and holds until that buffer next changes
    // size.
    switch (cursor)
    {
    case Cursor::KeyPoint:
        return m_Layer[kLayerKeyCount];
    case Cursor::SoundPoint:
        return m_Layer[kLayerSoundCount];
    case Cursor::KeyEvent:
        return m_Layer[kLayerEventCount];
    case Cursor::PathPoint:
        break;
    }
    // Valid for path layers alone, which `StartElement` makes sure of before it adds a point; in
    // other kinds this byte belongs to a name.
    return m_Layer[kClipLayerFixedSize + kPathPointCount];
}

} // namespace nf::misc
