/*
 * Checks two reports on drawing cost: fill rate averaged by emitter, and a snapshot that logs a
 * single frame in full. Fill rate is summed by name within a frame and averaged over the last 32,
 * with the renderer moving the shared statistics on at each new frame. A snapshot is requested
 * first, records the next frame and is written to a file when that frame ends. The tests compare
 * the text of both reports, so a change of layout has to be made here as well.
 */
#include "engine/graphics/FillrateStatistics.h"
#include "engine/graphics/RenderDevice.h"
#include "platform/system/Folders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace nf::graphics
{
namespace
{

using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

std::string GetFillrateReportPath()
{
    return platform::GetTemporaryFolder() + "/nf_particles_workload_stat.txt";
}

// Looks in the current folder, where the snapshots of these tests end up unless another user data
// folder is set.
std::vector<platform::FolderEntry> ListSnapshots()
{
    return platform::ListFolder(".", "render_snapshot_at_*");
}

TEST(FillrateStatistics, AveragesOverTheLast32RenderedFrames)
{
    test::CRecordingRenderer renderer;
    CFillrateStatistics& statistics = CFillrateStatistics::Instance();
    statistics.AddFillrate("smoke", 100, 32);
    statistics.AddSourcePixels("smoke", 64, 1);
    renderer.NextFrame();
    statistics.AddFillrate("smoke", 32, 1);
    // The first frame adds 100 * 32 = 3200 and the second 32, and 3232 / 32 is 101. The 64 source
    // pixels come to 2 a frame.
    EXPECT_EQ(statistics.GetAverageFillrate(), 101);
    EXPECT_EQ(statistics.GetAverageSourcePixels(), 2);

    // These 30 frames bring the total to 31 steps, which keeps the first frame just inside the
    // window. One more step pushes it out and leaves 32 / 32 = 1.
    for (int frame = 2; frame < 32; ++frame)
        renderer.NextFrame();
    EXPECT_EQ(statistics.GetAverageFillrate(), 101);
    renderer.NextFrame();
    EXPECT_EQ(statistics.GetAverageFillrate(), 1);
    EXPECT_EQ(statistics.GetAverageSourcePixels(), 0);
}

TEST(FillrateStatistics, ReportListsEmittersByRisingAverage)
{
    CFillrateStatistics statistics;
    statistics.AddFillrate("gone", 1000, 1);
    // Moves the entry for "gone" out of the history. Its name stays known, so the report still
    // lists it, with 0.
    for (size_t frame = 0; frame < CFillrateStatistics::kHistoryFrames; ++frame)
        statistics.BeginFrame();
    // Calls for the same name within a frame add up: 2 * 160 * 10 / 32 is 100 for the first
    // emitter and 2 * 16 * 3 / 32 is 3 for the second.
    for (int particle = 0; particle < 2; ++particle)
    {
        statistics.AddFillrate("fire", 160, 10);
        statistics.AddFillrate("fumée", 16, 3);
    }
    statistics.AddSourcePixels("fire", 64, 1);

    test::CLogCapture log;
    ASSERT_TRUE(statistics.DumpToFile());
    EXPECT_TRUE(log.Contains(GetFillrateReportPath()));
    // Names are aligned by characters and not by bytes, which the two-byte letter in the second
    // name would otherwise put out of line by one column.
    EXPECT_EQ(test::ReadFile(GetFillrateReportPath()), "==== Fillrate statistics ===\n"
                                                       "                          gone - 0\n"
                                                       "                         fumée - 3\n"
                                                       "                          fire - 100\n"
                                                       "\n==== Source pixels usage statistics ===\n"
                                                       "                          fire - 2\n");

    // Without its folder the file cannot be created, and the failure has to reach the caller.
    std::filesystem::remove_all(platform::GetTemporaryFolder());
    EXPECT_FALSE(statistics.DumpToFile());
}

TEST(RenderSnapshot, ReportsExactlyTheFrameAfterTheRequest)
{
    test::CRecordingRenderer renderer;
    test::DeclareImage("tile", 8, 4);
    test::BuildTextures();
    const CTextureHandle* tile = test::GetImage("tile");

    renderer->GetDevice().RequestSnapshot();
    // Starts the recorded frame. What was drawn before this point is not part of the report, and
    // no file exists until the frame ends.
    renderer.NextFrame();
    EXPECT_THAT(ListSnapshots(), IsEmpty());
    renderer->DrawFrame(tile, {10, 20, 16, 8}, 0, Color(0x80102030));
    // The line has no texture, so it separates the two uses of the tile. That is why the tile is
    // set twice below.
    renderer->DrawLine({1, 1}, {5, 1}, Color());
    renderer->SetBlendMode(BlendAdditive);
    renderer->DrawFrameAt(tile, 0, 0, 0, Color());
    renderer.NextFrame();

    const auto snapshots = ListSnapshots();
    ASSERT_THAT(snapshots, SizeIs(1));
    EXPECT_THAT(snapshots[0].Name, testing::MatchesRegex("render_snapshot_at_[A-Za-z_]{8}[0-9_]{16}"));
    const std::string report = test::ReadFile(snapshots[0].Name);
    // The tile is drawn once at 16 by 8 and once at its own 8 by 4, so 128 + 32 = 160 pixels are
    // filled. Each time its 32 texels are fetched, 64 in all, and at 4 bytes a texel it takes 128
    // bytes of memory.
    EXPECT_THAT(report, StartsWith("General statistics:\n"
                                   "Total video memory used to draw this frame: 128 bytes\n"
                                   "Total texture state changes occurs: 5\n"
                                   "Total texture blend state changes occurs: 2\n"
                                   "Total triangles drawn: 4\n"
                                   "Total sub-optimal texture changes (non-batching): 3\n"
                                   "Total pixels rasterized: 160\n"
                                   "Total texels fetched: 64\n\n"
                                   "Used surfaces list:\n"));
    // The log opens with the state sent at the start of the frame, two empty textures and the
    // blend mode. Positions are those after the half-pixel shift: 10 becomes 9.5, and 10 + 16
    // becomes 25.5.
    EXPECT_THAT(report,
                HasSubstr("  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n"
                          "  1,    0,    0,       0,  3,      2,      0,      0,       0,    0.00, zero texture\n"
                          "  2,    8,    4,     128,  2,     12,    160,     64,     256,    2.00, images/tile.png\n"
                          "\nRender log:\n"
                          "texture change: #1(0x0): zero texture\n"
                          "texture change: #1(0x0): zero texture\n"
                          "blend mode change: BlendNormal\n"
                          "texture change: #2(8x4): images/tile.png\n"
                          "push a TriangleList with 6 vertices:\n"
                          "    >x=   9.5 y=  19.5 u=0.00 v=0.00 a=128 r= 16 g= 32 b= 48\n"
                          "     x=  25.5 y=  19.5 u=1.00 v=0.00 a=128 r= 16 g= 32 b= 48\n"));
    EXPECT_THAT(report, HasSubstr("push a LineList with 2 vertices:\n    >x=   0.5"));
    EXPECT_THAT(report, EndsWith("\nEnd of render log.\n"));

    // With the file out of the way, a second report would show up in the list. There must be none,
    // as a request covers one frame.
    std::filesystem::remove(snapshots[0].Name);
    renderer.NextFrame();
    EXPECT_THAT(ListSnapshots(), IsEmpty());
}

TEST(RenderSnapshot, UnwritableReportIsLoggedAndEndsTheRequest)
{
    test::CLogCapture log;
    test::CRecordingRenderer renderer;
    // This folder does not exist, so opening the report fails. It has to be set before the
    // recorded frame ends.
    renderer.GetApplication().UserDataFolder = u"missing/folder";
    renderer->GetDevice().RequestSnapshot();
    // The second step ends the recorded frame and tries to write. The other two show that the
    // failed attempt is not repeated, hence the single message.
    for (int frame = 0; frame < 4; ++frame)
        renderer.NextFrame();
    EXPECT_EQ(log.Count("cannot write the render snapshot missing/folder/render_snapshot_at_"), 1);
}

} // namespace
} // namespace nf::graphics
