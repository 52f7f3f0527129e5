/*
 * Turns parsed XML declarations into the binary declarations image: header, surfaces, groups,
 * image index and image records, in that order. Records refer to each other by byte offset, and
 * these offsets are computed while the records are still being collected. This works only if the
 * set of surfaces is final before the first group is added, and the groups before the first image.
 * Problems in a declaration are logged and the affected part is dropped or cut, while the build
 * goes on.
 */
#include "engine/graphics/TextureDeclarationsBuilder.h"

#include "engine/core/Log.h"
#include "engine/graphics/Pvr.h"
#include "engine/graphics/SurfaceFile.h"

#include <map>
#include <numeric>

namespace nf::graphics
{
namespace
{

using Image = TextureXml::Image;

constexpr size_t kMaxParts = 512;
constexpr int kMaxDuration = INT16_MAX;
constexpr std::string_view kNearestMark = "!nearest";

void Report(const Image& image, const char* problem)
{
    core::LogError(kTextureLogChannel, "Image \"%s\" %s", image.Id.c_str(), problem);
}

/// A name as it is stored: with its hash.
template <typename String>
String MakeStoredName(std::string_view text)
{
    const String name(text);
    name.ComputeHash();
    return name;
}

/// Fills a stored list, which ends with -1 unless it is full, and returns its length.
template <typename T>
uint8_t StoreList(const std::vector<int>& values, std::array<T, kMaxImageFrames>& list)
{
    // The caller must pass no more values than the list holds; `CountFrames` and `MakeFrameMap`
    // see to that.
    for (size_t index = 0; index < values.size(); ++index)
        list[index] = static_cast<T>(values[index]);
    if (values.size() < list.size())
        list[values.size()] = -1;
    return static_cast<uint8_t>(values.size());
}

// Frames and their timing

/// The number of frames: more than one for an animation strip.
int CountFrames(const Image& image)
{
    const int cells = image.Columns * image.Rows;
    // A grid without an animation type counts as one frame, as does one with zero columns or rows.
    if (cells <= 1 || image.Animation == AnimationType::None)
        return 1;
    if (cells > static_cast<int>(kMaxImageFrames))
        Report(image, "has too many frames; the last ones are left out");
    return std::min<int>(cells, kMaxImageFrames);
}

std::vector<int> GenerateFrameMap(AnimationType type, int frameCount)
{
    std::vector<int> frames(frameCount);
    std::iota(frames.begin(), frames.end(), 0);

    // With two frames there is nothing between the ends to play back, so the sequence stays 0 1,
    // even for the backward kind.
    const bool isPingPong =
        frameCount > 2 && (type == AnimationType::PingPong || type == AnimationType::BackwardPingPong);
    if (type == AnimationType::BackwardLoop || (isPingPong && type == AnimationType::BackwardPingPong))
        std::reverse(frames.begin(), frames.end());
    // Adds the inner frames in reverse and leaves out both ends, which would otherwise show twice
    // in a row when the sequence repeats. Four frames become 0 1 2 3 2 1, or 3 2 1 0 1 2 backward.
    for (int position = frameCount - 2; isPingPong && position > 0; --position)
        frames.push_back(frames[position]);
    return frames;
}

std::vector<int> MakeFrameMap(const Image& image, int frameCount)
{
    std::vector<int> frames = image.FrameMap.empty() ? GenerateFrameMap(image.Animation, frameCount) : image.FrameMap;
    // `SetTiming` uses these numbers as indices into the delays, where `frameCount` is already
    // past the end. Removing them first also means that they do not count towards the length
    // limit.
    if (std::erase_if(frames, [&](int frame) { return frame >= frameCount; }) > 0)
        Report(image, "maps frames that it does not have; they are left out");
    if (frames.size() > kMaxImageFrames)
    {
        Report(image, "has too long a frame sequence; its end is left out");
        frames.resize(kMaxImageFrames);
    }
    return frames;
}

void SetTiming(TextureInfoHeader& header, const Image& image, int frameCount)
{
    // A still image keeps these defaults: one frame, a sequence of one step and a duration of 0.
    std::vector<int> delays = {0};
    std::vector<int> frames = {0};
    if (frameCount > 1)
    {
        delays = image.Delays;
        // The last declared delay stands for the missing ones, and surplus delays are cut off.
        // Delays 100 and 50 for four frames become 100 50 50 50.
        delays.resize(frameCount, image.Delays.empty() ? 0 : image.Delays.back());
        frames = MakeFrameMap(image, frameCount);
    }

    int64_t duration = 0;
    // Sums over the sequence, not the frames, so a frame shown twice counts twice: with the delays
    // above, 0 1 2 3 2 1 lasts 100 + 5 * 50 = 350. The sum is 64-bit and is taken before the
    // delays are capped.
    for (const int frame : frames)
        duration += delays[frame];
    if (duration > kMaxDuration)
        Report(image, "has too long an animation; it is cut short");
    for (int& delay : delays)
        delay = std::min(delay, kMaxDuration);

    header.FrameCount = StoreList(delays, header.Delays);
    header.SequenceLength = StoreList(frames, header.FrameMap);
    header.TotalDuration = static_cast<int16_t>(std::min<int64_t>(duration, kMaxDuration));
}

// Frame rectangles

UVBox ToTextureCoordinates(const Rect& texels, const SurfaceRecord& surface)
{
    // An unknown size would divide by zero, so the box stays at its default.
    if (surface.Width == 0 || surface.Height == 0)
        return {};
    const Vector2 size(surface.Width, surface.Height);
    // The box holds two corners, not a corner and a size: texels 64, 32 with size 64 x 32 on a 256
    // x 128 surface give 0.25, 0.25, 0.5, 0.5.
    return {texels.X / size.X, texels.Y / size.Y, (texels.X + texels.Width) / size.X,
            (texels.Y + texels.Height) / size.Y};
}

bool UsesParts(const Image& image)
{
    // The first part decides for the whole image; if it has no area, the image is laid out as a
    // grid.
    return !image.Parts.empty() && image.Parts[0].Width != 0 && image.Parts[0].Height != 0;
}

std::vector<UVBox> LayOutParts(TextureInfoHeader& header, const Image& image, const SurfaceRecord& surface)
{
    if (image.Parts.size() > kMaxParts)
        Report(image, "has too many parts; the last ones are left out");
    // The image's size is that of its first part, although each rectangle keeps its own.
    header.Width = static_cast<uint16_t>(image.Parts[0].Width);
    header.Height = static_cast<uint16_t>(image.Parts[0].Height);

    std::vector<UVBox> rects;
    for (const ShortRect& part : std::span(image.Parts).first(std::min(image.Parts.size(), kMaxParts)))
        rects.push_back(ToTextureCoordinates({part.X, part.Y, part.Width, part.Height}, surface));
    return rects;
}

std::vector<UVBox> LayOutGrid(TextureInfoHeader& header, const Image& image, const SurfaceRecord& surface)
{
    // Missing columns or rows count as one, which also avoids a division by zero.
    const int columns = std::max<int>(image.Columns, 1);
    header.Width = static_cast<uint16_t>(surface.Width / columns);
    header.Height = static_cast<uint16_t>(surface.Height / std::max<int>(image.Rows, 1));
    // `FrameCount` must be set by then, so `SetTiming` has to run before the layout.
    if (header.FrameCount == 1)
        return {UVBox{0, 0, 1, 1}};

    std::vector<UVBox> rects;
    for (int frame = 0; frame < header.FrameCount; ++frame)
    {
        // Cells are numbered row by row: on a 256 x 128 surface with 4 columns and 2 rows, frame 5
        // is the 64 x 64 cell at 64, 64.
        const Rect cell(frame % columns * header.Width, frame / columns * header.Height, header.Width, header.Height);
        rects.push_back(ToTextureCoordinates(cell, surface));
    }
    return rects;
}

void SizeFromFile(SurfaceRecord& surface)
{
    if (!MeasureSurfaceFile(surface))
        core::LogError(kTextureLogChannel, "Cannot load surface dimensions: \"%s\"", surface.Path.GetText());
    // Replaces the flags as a whole; the mark may stand anywhere in the path.
    surface.Flags = surface.Path.Find(kNearestMark) >= 0 ? TextureNearest : 0;
}

/// Collects the stored records: surfaces come first, then groups, then images, as each refers to those before.
class CDeclarationsBuilder
{
public:
    void SetSurfaces(const std::vector<TextureXml::Surface>& surfaces)
    {
        for (const TextureXml::Surface& declared : surfaces)
            AddSurface(declared);
        // `FindSurface` searches by halves and needs this order. The stable sort keeps equal paths
        // as declared, so the first of them is the one found.
        std::stable_sort(m_Surfaces.begin(), m_Surfaces.end(),
                         [](const SurfaceRecord& a, const SurfaceRecord& b) { return a.Path < b.Path; });
    }

    void AddGroup(const TextureXml::Group& group)
    {
        // A parent offset of 0 means none; the header lies there, so no group can.
        m_Groups.push_back({MakeStoredName<Name>(group.Id), group.LoadOnDemand ? kTextureGroupLoadOnDemand : 0,
                            group.Parent ? GetGroupOffset(*group.Parent) : 0});
    }

    void AddImage(const Image& image)
    {
        if (image.Id.size() > Name::kMaxLength)
            Report(image, "has too long an id and is left out");
        else if (!image.Group)
            Report(image, "is not inside a group and is left out");
        else
            m_Images.insert_or_assign(image.Id, DescribeImage(image));
    }

    std::vector<uint8_t> Assemble() const
    {
        CByteWriter writer;
        writer.Write(TextureDeclarationsHeader{kTextureDeclarationsMagic, static_cast<uint32_t>(m_Surfaces.size()),
                                               static_cast<uint32_t>(m_Groups.size()),
                                               static_cast<uint32_t>(m_Images.size())});
        for (const SurfaceRecord& surface : m_Surfaces)
            writer.Write(surface);
        for (const TextureGroupRecord& group : m_Groups)
            writer.Write(group);

        // The records vary in length, so each offset is the sum of the lengths before it, starting
        // behind the complete index. If that start is 1000 and the first record takes 200 bytes,
        // the second lies at 1200. Both loops go through the same map, so records follow in the
        // order of their index entries.
        size_t infoOffset = writer.GetSize() + m_Images.size() * sizeof(TextureIndexEntry);
        for (const auto& [id, info] : m_Images)
        {
            const TextureInfoHeader header = info.GetHeader();
            writer.Write(TextureIndexEntry{header.Id, static_cast<uint32_t>(infoOffset), header.GroupOffset});
            infoOffset += info.GetRecord().size();
        }
        for (const auto& [id, info] : m_Images)
            writer.WriteBytes(info.GetRecord());
        return writer.TakeBytes();
    }

private:
    void AddSurface(const TextureXml::Surface& declared)
    {
        if (declared.Path.size() > SurfacePath::kMaxLength)
        {
            core::LogError(kTextureLogChannel, "Surface \"%s\" has too long a path and is left out",
                           declared.Path.c_str());
            return;
        }
        SurfaceRecord surface = {MakeStoredName<SurfacePath>(declared.Path), declared.Width, declared.Height,
                                 PixelFormat::Argb8888};
        // A PVR file states its own pixel format; other surfaces keep the default.
        if (IsPvrPath(declared.Path))
            ReadPvrInfo(declared.Path, nullptr, nullptr, &surface.Format);
        m_Surfaces.push_back(surface);
    }

    TextureInfo DescribeImage(const Image& image)
    {
        TextureInfoHeader header;
        header.Id = MakeStoredName<Name>(image.Id);
        header.Animation = image.Animation;
        // `AddImage` has made sure that there is a group, so it can be dereferenced here.
        header.Flags = m_Groups[*image.Group].Flags;
        header.GroupOffset = GetGroupOffset(*image.Group);
        header.Columns = image.Columns;
        header.Rows = image.Rows;
        SetTiming(header, image, CountFrames(image));

        const std::optional<size_t> number = FindSurface(image.Path);
        if (!number)
        {
            Report(image, "lies on a surface that is not declared");
            // The image is kept, with its timing but without rectangles, so its id can still be
            // found.
            return TextureInfo::Create(header, {});
        }
        header.SurfaceOffset = GetSurfaceOffset(*number);

        // A reference, so a measured size is stored in the surface record and is there for later
        // images and for `Assemble`.
        SurfaceRecord& surface = m_Surfaces[*number];
        // A grid is always measured from the file. Parts need that only when the declaration gives
        // no size, which spares opening the file.
        if (!UsesParts(image) || surface.Width == 0 || surface.Height == 0)
            SizeFromFile(surface);
        const std::vector<UVBox> rects =
            UsesParts(image) ? LayOutParts(header, image, surface) : LayOutGrid(header, image, surface);
        return TextureInfo::Create(header, rects);
    }

    std::optional<size_t> FindSurface(std::string_view path) const
    {
        const auto found =
            std::partition_point(m_Surfaces.begin(), m_Surfaces.end(),
                                 [&](const SurfaceRecord& surface) { return surface.Path.GetView() < path; });
        // `partition_point` gives the first path not below the wanted one, which may be a
        // different path or the end.
        if (found == m_Surfaces.end() || found->Path.GetView() != path)
            return std::nullopt;
        return found - m_Surfaces.begin();
    }

    uint32_t GetGroupOffset(size_t number) const
    {
        // Groups start right behind the last surface, so the offset is wrong if a surface is added
        // later.
        return static_cast<uint32_t>(GetSurfaceOffset(m_Surfaces.size()) + number * sizeof(TextureGroupRecord));
    }

    std::vector<SurfaceRecord> m_Surfaces;
    std::vector<TextureGroupRecord> m_Groups;
    // Ordered by id, which makes the index that `Assemble` writes sorted by name.
    std::map<std::string, TextureInfo> m_Images;
};

} // namespace

std::vector<uint8_t> BuildTextureDeclarationsImage(const TextureXml& declared)
{
    CDeclarationsBuilder builder;
    // Surfaces must come first and images last, as group offsets depend on the number of surfaces
    // and images look up both.
    builder.SetSurfaces(declared.Surfaces);
    for (const TextureXml::Group& group : declared.Groups)
        builder.AddGroup(group);
    for (const Image& image : declared.Images)
        builder.AddImage(image);
    return builder.Assemble();
}

} // namespace nf::graphics
