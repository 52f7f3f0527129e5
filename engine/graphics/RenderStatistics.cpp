/*
 * Collects what one frame does with textures, blend modes and vertices, and formats it as a text
 * report. RecordTextureChange selects the entry that later RecordPrimitives calls are charged to;
 * before the first change, triangles count only towards the frame totals. The log grows as calls
 * arrive, so it keeps their order, while WriteSnapshot computes the totals and the texture table
 * from the counters at the end.
 */
#include "engine/graphics/RenderStatistics.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/Bytes.h"
#include "engine/core/Color.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace nf::graphics
{
namespace
{

using core::FormatText;

// Indexed by the PrimitiveType value minus one, so the order must follow that enum.
constexpr const char* kPrimitiveNames[] = {"PointList",    "LineList",      "LineStrip",
                                           "TriangleList", "TriangleStrip", "RenderTriangleFan"};
constexpr const char* kBlendNames[] = {"BlendNone", "BlendNormal", "BlendAdditive"};

// The last line names the columns that FormatTextures prints; change both together.
constexpr const char* kTextureTableHead =
    "Used surfaces list:\n"
    "# - order of appearance\n"
    "sx - texture dimension, width\n"
    "sy - texture dimension, height\n"
    "vmem - texture size in video memory\n"
    "tc - amount of texture state changes to this texture\n"
    "vp - amount of vertices pushed with this texture\n"
    "pr - total pixels rendered with this texture\n"
    "tf - total texels fetched from this texture\n"
    "bf - total bytes fetched from this texture\n"
    "  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n";

// Half the absolute cross product of two edges, so the winding does not matter. For (0,0), (4,0),
// (0,3) the product is 12 and the area 6.
double GetArea(Vector2 a, Vector2 b, Vector2 c)
{
    return std::abs((b - a).Cross(c - a)) / 2;
}

std::string FormatVertex(const RenderVertex& vertex, bool startsPrimitive)
{
    const Color color(vertex.Diffuse);
    return FormatText("%sx=%6.1f y=%6.1f u=%2.2f v=%2.2f a=%3d r=%3d g=%3d b=%3d\n",
                      startsPrimitive ? "    >" : "     ", vertex.X, vertex.Y, vertex.U, vertex.V, color.A, color.R,
                      color.G, color.B);
}

std::u16string MakeReportPath()
{
    const std::time_t now = std::time(nullptr);
    // ctime ends its text with a newline and puts spaces and colons inside. Windows allows no
    // colon in a file name, so 09:05:00 becomes 09_05_00. Two snapshots within the same second get
    // the same path.
    std::string time = std::ctime(&now);
    std::erase(time, '\n');
    std::replace_if(
        time.begin(), time.end(), [](char c) { return c == ':' || c == ' '; }, '_');

    const core::CApplicationServices* application = core::CApplicationServices::Get();
    std::u16string folder = application ? application->GetUserDataFolder() : std::u16string();
    if (folder.empty())
        folder = u".";
    return core::AppendPath(folder, core::Utf8ToWide("render_snapshot_at_" + time));
}

} // namespace

void CRenderStatistics::RecordTextureChange(const CTexture* texture)
{
    const auto known = std::find_if(m_Textures.begin(), m_Textures.end(),
                                    [texture](const TextureUse& use) { return use.Identity == texture; });
    // For an unknown texture this is the old size of the list, which is the index the entry
    // appended below will have: with two entries known, the third gets index 2. An index stays
    // valid when the vector reallocates.
    m_Current = known - m_Textures.begin();
    // Any return to a texture already seen counts as repeated: binding A, B, A adds one.
    if (known != m_Textures.end())
        ++m_RepeatedChanges;
    else if (texture)
        m_Textures.push_back({texture, std::string(texture->GetSurfacePath()), texture->GetWidth(),
                              texture->GetHeight(), texture->GetVideoMemoryBytes()});
    else
        m_Textures.emplace_back();

    // Taken only after the possible append, which could have moved the entries.
    TextureUse& use = m_Textures[*m_Current];
    ++use.Changes;
    ++m_TextureChanges;
    // Numbers start at 1 to match the # column of the table.
    m_Log += FormatText("texture change: #%d(%dx%d): %s\n", static_cast<int>(*m_Current + 1), use.Width, use.Height,
                        use.Name.c_str());
}

void CRenderStatistics::RecordBlendChange(int mode)
{
    // A mode outside the named range gets no log line but still counts as a change.
    if (mode >= BlendNone && mode <= BlendAdditive)
        m_Log += FormatText("blend mode change: %s\n", kBlendNames[mode - BlendNone]);
    ++m_BlendChanges;
}

void CRenderStatistics::RecordPrimitives(PrimitiveType type, const void* vertices, uint32_t count, uint32_t stride)
{
    const auto at = [=](uint32_t index) { return platform::LoadVertex(vertices, index, stride); };

    m_Log += FormatText("push a %s with %u vertices:\n", kPrimitiveNames[static_cast<size_t>(type) - 1], count);
    if (m_Current)
        m_Textures[*m_Current].Vertices += count;

    // Only triangle lists feed the triangle, pixel and texel counts; other types add just vertices
    // and log lines. Leftover vertices are ignored: seven give triangles at 0 and 3.
    for (uint32_t i = 0; type == PrimitiveType::TriangleList && i + 3 <= count; i += 3)
        RecordTriangle(at(i), at(i + 1), at(i + 2));

    const uint32_t step = platform::GetVerticesPerPrimitive(type);
    // The mark shows where each primitive starts. Testing step > 1 first also keeps the remainder
    // from dividing by zero.
    for (uint32_t i = 0; i < count; ++i)
        m_Log += FormatVertex(at(i), step > 1 && i % step == 0);
}

void CRenderStatistics::WriteSnapshot() const
{
    const std::u16string path = MakeReportPath();
    const std::string report = FormatTotals() + FormatTextures() + "\nRender log:\n" + m_Log + "End of render log.\n";
    if (!core::SaveFileW(path, AsBytes(report)))
        core::LogError("graphics", "cannot write the render snapshot %s", core::WideToUtf8(path).c_str());
}

void CRenderStatistics::RecordTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c)
{
    // Overlapping triangles each add their full area, so the sum includes overdraw.
    const double pixels = GetArea({a.X, a.Y}, {b.X, b.Y}, {c.X, c.Y});
    ++m_Triangles;
    m_Pixels += pixels;
    if (!m_Current)
        return;

    TextureUse& use = m_Textures[*m_Current];
    // Texture coordinates span 0 to 1, so their area is scaled by the texture size. Half of a
    // 64x64 texture gives 0.5 * 64 * 64 = 2048 texels. The entry for no texture has size 0 and
    // gets none.
    const double texels = GetArea({a.U, a.V}, {b.U, b.V}, {c.U, c.V}) * use.Width * use.Height;
    use.Pixels += pixels;
    use.Texels += texels;
    m_Texels += texels;
}

std::string CRenderStatistics::FormatTotals() const
{
    double videoMemory = 0;
    for (const TextureUse& use : m_Textures)
        videoMemory += use.VideoMemory;

    return FormatText("General statistics:\n"
                      "Total video memory used to draw this frame: %d bytes\n"
                      "Total texture state changes occurs: %d\n"
                      "Total texture blend state changes occurs: %d\n"
                      "Total triangles drawn: %d\n"
                      "Total sub-optimal texture changes (non-batching): %d\n"
                      "Total pixels rasterized: %d\n"
                      "Total texels fetched: %d\n\n",
                      Truncate(videoMemory), m_TextureChanges, m_BlendChanges, m_Triangles, m_RepeatedChanges,
                      Truncate(m_Pixels), Truncate(m_Texels));
}

std::string CRenderStatistics::FormatTextures() const
{
    std::string table = kTextureTableHead;
    int number = 0;
    for (const TextureUse& use : m_Textures)
    {
        const double texelCount = static_cast<double>(use.Width) * use.Height;
        // Video memory divided by the texel count is the cost of one texel. A 64x64 texture of
        // 16384 bytes with 2048 texels fetched gives 8192 bytes and a ratio of 0.5. The zero
        // checks cover the entry for no texture.
        const int bytesFetched = texelCount > 0 ? Truncate(use.VideoMemory * use.Texels / texelCount) : 0;
        const double ratio = use.VideoMemory > 0 ? static_cast<double>(bytesFetched) / use.VideoMemory : 0;
        table += FormatText("%3d, %4d, %4d, %7d, %2d, %6u, %6u, %6u, %7u, %7.2f, %s\n", ++number, use.Width, use.Height,
                            Truncate(use.VideoMemory), use.Changes, use.Vertices, Truncate(use.Pixels),
                            Truncate(use.Texels), bytesFetched, ratio, use.Name.c_str());
    }
    return table;
}

} // namespace nf::graphics
