/*
 * Checks how the texture manager finds declared images, loads their surfaces on first use, counts
 * video memory and evicts or restores surfaces. Most tests write image files, declare surfaces
 * through the fixture's Build, then touch textures by name and compare pixels, log text or counted
 * bytes. A hand-driven clock decides when a new frame begins, which matters for the order of
 * eviction, for repeated attempts and for the loading budget. The last test works without the
 * fixture and draws real pictures on an offscreen device.
 */
#include "engine/graphics/TextureManager.h"

#include "engine/core/FileSystem.h"
#include "engine/graphics/Pvr.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureDeclarations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/graphics/TextureBindumps.h"
#include "tools/png/PngWriter.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using namespace nf::test;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint64_t kMiB = 1 << 20;
constexpr uint32_t kRed = 0xFFFF0000;

void WritePng(const std::string& path, const ImageBuffer& image)
{
    // A failed ASSERT returns only from this helper, so the calling test still goes on.
    ASSERT_TRUE(tools::WritePngFile(path, image.Width, image.Height, image.Pixels));
}

// The buffer must exist before pixels can be read into it. Reading also loads a surface that is
// not on the device yet, and a texture that could not be created gives an empty vector.
std::vector<uint32_t> ReadBack(CTexture* texture)
{
    texture->CreatePixelBuffer();
    texture->ReadPixels();
    return {texture->GetPixelBuffer().begin(), texture->GetPixelBuffer().end()};
}

/// A manager of its own on the recording device.
class TextureManager : public testing::Test
{
protected:
    /// Declares the surfaces, which must be sorted, each with one image named as its path.
    void Build(const std::vector<TextureBindump::Surface>& surfaces)
    {
        TextureBindump content = {surfaces, {{"group"}}, {}};
        // The count of images before the push equals the index of the current surface, which ties
        // each image to its own surface.
        for (const TextureBindump::Surface& surface : surfaces)
            content.Images.push_back({surface.Path, static_cast<int>(content.Images.size()), 0, 1, 1});
        Build(content);
    }

    void Build(const TextureBindump& content)
    {
        // The declarations sit in a field so that they outlive this call, which hands the manager
        // a pointer to them.
        m_Declarations.emplace(MakeTextureBindump(content));
        m_Manager.CreateTextureInfo(&*m_Declarations);
        ASSERT_TRUE(m_Manager.IsBuilt());
    }

    // The name must be declared and Build must have run, because FindTexture gives null otherwise
    // and the result is dereferenced here.
    CTexture* Get(std::string_view name) { return m_Manager.FindTexture(name)->GetTexture(); }

    /// Uses the images named by each letter, a frame apart.
    void Use(std::string_view names)
    {
        for (const char& name : names)
        {
            // Moving the clock before each use gives every letter a later frame than the one
            // before, so the order of the letters is the order of last use: after "ABCDA" the
            // oldest image is B.
            m_Clock.AdvanceFrame(16);
            // The reference to the character gives a one-letter name without a copy. Asking for
            // the device texture is what loads the surface.
            Get({&name, 1})->GetDeviceTexture();
        }
    }

    std::string GetResident(std::string names)
    {
        // HasDeviceTexture only looks and loads nothing, so this question does not change the
        // answer to the next one.
        std::erase_if(names, [&](const char& name) { return !Get({&name, 1})->HasDeviceTexture(); });
        return names;
    }

    // Fields are destroyed in reverse order: the manager goes first, while the declarations, the
    // renderer and the clock that it works with still exist.
    CLogCapture m_Log;
    CManualClock m_Clock;
    CRecordingRenderer m_Renderer;
    std::optional<CTextureDeclarations> m_Declarations;
    CTextureManager m_Manager;
};

TEST_F(TextureManager, FindsImagesByTheirExactNameOnceItIsBuilt)
{
    const CTextureDeclarations nothing;
    // Empty declarations do not count as built, so the real Build below still takes effect.
    m_Manager.CreateTextureInfo(&nothing);
    EXPECT_EQ(m_Manager.FindTexture("door"), nullptr);

    Build(TextureBindump{{{"a.png", 8, 8}, {"b.png", 4, 2}},
                         {{"group"}},
                         {{"", 0}, {"door", 1, 0, 3, 2}, {"homeless", TextureBindump::kNone}, {"key", 1}}});
    const CTextureHandle* door = m_Manager.FindTexture("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(Point(door->GetWidth(), door->GetHeight()), Point(3, 2));
    EXPECT_EQ(door->GetTexture()->GetSurfacePath(), "b.png");
    EXPECT_EQ(door->GetTexture(), Get("key"));
    EXPECT_TRUE(door->GetInfo().IsShared());
    for (const char* name : {"Door", "", "homeless", static_cast<const char*>(nullptr)})
        EXPECT_EQ(m_Manager.FindTexture(name), nullptr);

    // Once built, the manager ignores further declarations: the pointer found earlier stays valid
    // and the log keeps its single line. That line says 0ms because nothing moves the manual
    // clock.
    const CTextureDeclarations others(MakeTextureBindump({}));
    m_Manager.CreateTextureInfo(&others);
    EXPECT_EQ(m_Manager.FindTexture("door"), door);
    EXPECT_EQ(m_Log.Count("[texman][0]: Texture information created in 0ms"), 1);
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 0u) << "nothing is loaded ahead of time";
}

TEST_F(TextureManager, AnImageShowsAllOfAFileThatIsLocalizedOrGivesItsOwnSize)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    // The file system is made anew on its next use, which must come after LANG is set for the
    // German files to be found.
    core::CFileSystem::DestroyInstance();
    WritePng("logo_2!.png", ImageBuffer(8, 8));
    WritePng("!langs/de/logo_2!.png", ImageBuffer(33, 16, kRed));
    WriteFile("own.pvr", MakePvr(ImageBuffer(8, 4), PvrType::Argb4444));
    const std::vector<UVBox> halves = {{0, 0, 0.5, 1}, {0.5, 0, 1, 1}};
    // The declaration gives the logo two half-width frames and an animation. The localized file
    // replaces all of that with one still frame over the full texture.
    Build(TextureBindump{{{"logo_2!.png", 8, 8}, {"own.pvr", 1, 1, 1, TextureSizedFromFile}},
                         {{"group"}},
                         {{"logo", 0, 0, 4, 8, halves, 2, 2, 1, {9, 9}, {0, 1}}, {"own", 1}}});
    unsetenv("LANG");

    const CTextureHandle& logo = *m_Manager.FindTexture("logo");
    EXPECT_EQ(logo.GetName(), "logo");
    // The German file has 33 x 16 pixels and the image comes out at half of that, with the odd
    // pixel dropped: 33 / 2 = 16 and 16 / 2 = 8.
    EXPECT_EQ(Point(logo.GetWidth(), logo.GetHeight()), Point(16, 8));
    EXPECT_FALSE(logo.IsAnimated());
    EXPECT_THAT(logo.GetInfo().GetUVRects(), ElementsAre(UVBox{0, 0, 1, 1}));
    EXPECT_EQ(ReadBack(logo.GetTexture()), ImageBuffer(33, 16, kRed).Pixels);
    EXPECT_EQ(m_Manager.FindTexture("own")->GetWidth(), 8);
    EXPECT_EQ(Get("own")->GetFormat(), PixelFormat::Argb4444);
    // Drops the German instance so that later tests start without it.
    core::CFileSystem::DestroyInstance();
}

TEST_F(TextureManager, EveryDrawablePvrTypeLoadsIsCountedAndReadsBackForHitTests)
{
    const ImageBuffer image = MakeQuartersImage(16, 10); // The last row of blocks is not full.
    // The last value is the memory counted for 16 x 10 = 160 pixels: 4 bytes each give 640, 2 give
    // 320, and half a byte for DXT1 gives 80. Compressed types are counted by pixel too, not by
    // their 4 x 3 blocks, which would be 96 bytes for DXT1.
    const std::tuple<std::string, PvrType, uint32_t> cases[] = {
        {"a.pvr", PvrType::Argb8888, 640}, {"b.pvr", PvrType::Argb4444, 320}, {"c.pvr", PvrType::Argb1555, 320},
        {"d.pvr", PvrType::Rgb565, 320},   {"e.pvr", PvrType::Dxt1, 80},      {"f.pvr", PvrType::Dxt3, 160},
        {"g.pvr", PvrType::Dxt5, 160},
    };
    std::vector<TextureBindump::Surface> surfaces;
    for (const auto& [path, type, bytes] : cases)
    {
        WriteFile(path, MakePvr(image, type));
        surfaces.push_back({path, 0, 0, 0, TextureSizedFromFile});
    }
    Build(surfaces);

    for (const auto& [path, type, bytes] : cases)
    {
        // Surfaces load one by one as they are read back, so the difference is the cost of this
        // one alone.
        const uint64_t usedBefore = m_Manager.GetUsedVideoMemory();
        EXPECT_EQ(ReadBack(Get(path)), image.Pixels) << path;
        EXPECT_EQ(m_Manager.GetUsedVideoMemory() - usedBefore, bytes) << path;
    }
}

TEST_F(TextureManager, FillingAnUnloadedTextureFromAnotherCompressedFileTakesThatFile)
{
    WriteFile("own.pvrlzo", MakePvrLzo(MakePvr(ImageBuffer(2, 2), PvrType::Argb8888)));
    WriteFile("other.pvrlzo", MakePvrLzo(MakePvr(ImageBuffer(2, 2, kRed), PvrType::Argb8888)));
    Build({{"own.pvrlzo", 2, 2}});

    // The texture has not been used yet, so its own file is still waiting to be loaded. Reading it
    // back must not bring that file in over the pixels filled in here.
    ASSERT_TRUE(LoadPvrTexture("other.pvrlzo", Get("own.pvrlzo")));
    EXPECT_THAT(ReadBack(Get("own.pvrlzo")), Each(kRed));
}

TEST_F(TextureManager, AFileThatDoesNotFitItsSurfaceLeavesItBlank)
{
    std::vector<uint8_t> cutBlocks = MakePvr(ImageBuffer(5, 5, kRed), PvrType::Dxt5);
    // One byte short of the blocks that a 5 x 5 image needs, which are 2 x 2 because partial
    // blocks are stored whole.
    cutBlocks.pop_back();
    WriteFile("blocks.pvr", cutBlocks);
    WriteFile("format.pvr", MakePvr(ImageBuffer(2, 2, kRed), PvrType::Argb8888));
    WriteFile("junk.png", "junk");
    // A 4 x 1 image has as many pixels as the 2 x 2 surface, so comparing the pixel counts alone
    // would not notice the difference.
    WritePng("size.png", ImageBuffer(4, 1, kRed));
    WriteFile("size.pvr", MakePvr(ImageBuffer(4, 1, kRed), PvrType::Argb8888));
    // Next to each surface stands the loader that the log must name; an empty one means that
    // nothing is logged.
    const std::pair<TextureBindump::Surface, std::string> cases[] = {
        {{"blocks.pvr", 5, 5, 15}, "pvrimagecontainer"},
        {{"format.pvr", 2, 2, 3}, "pvrimagecontainer"},
        {{"junk.png", 2, 2}, "imagelib"},
        {{"missing.jpg", 2, 2}, "imagelib"},
        {{"missing.pvrlzo", 2, 2}, "pvrimagecontainer"},
        {{"size.png", 2, 2}, ""},
        {{"size.pvr", 2, 2}, "pvrimagecontainer"},
    };
    std::vector<TextureBindump::Surface> surfaces;
    for (const auto& [surface, loader] : cases)
        surfaces.push_back(surface);
    Build(surfaces);

    for (const auto& [surface, loader] : cases)
    {
        SCOPED_TRACE(surface.Path);
        m_Log.Clear();
        // The surface is still created in its declared size; only its content is blank. The whole
        // log is compared below, so a second line would fail the test as well.
        EXPECT_EQ(ReadBack(Get(surface.Path)), ImageBuffer(surface.Width, surface.Height).Pixels);
        const std::string line =
            "[texman][3]: Cannot load surface data with " + loader + ": \"" + surface.Path + "\"\n";
        EXPECT_EQ(m_Log.GetText(), loader.empty() ? "" : line);
    }
}

TEST_F(TextureManager, ASurfaceThatCannotBeCreatedIsTriedAgainOnceAFrameAndReportedOnce)
{
    WritePng("good.png", ImageBuffer(2, 2, kRed));
    WriteFile("pvrtc.pvr", MakePvr(8, 8, PvrType::Pvrtc4, std::vector<uint8_t>(32)));
    Build({{"good.png", 2, 2},
           {"huge.png", 16384, 16384},
           {"missing.png", 2, 2, 1, TextureSizedFromFile},
           {"pvrtc.pvr", 0, 0, 0, TextureSizedFromFile}});
    std::vector<std::string>& calls = m_Renderer.GetRecording().Calls;
    // Each frame draws the image twice. The second draw must not try to create the surface again,
    // so the number of attempts equals the number of frames, while the complaint appears once for
    // all of them.
    const auto drawFrames = [&](const char* name, int frames) {
        m_Log.Clear();
        calls.clear();
        for (int frame = 0; frame < frames; ++frame)
        {
            m_Clock.AdvanceFrame(16);
            m_Renderer->DrawFrame(m_Manager.FindTexture(name), {0, 0, 9, 9}, 0, Color());
            m_Renderer->DrawFrame(m_Manager.FindTexture(name), {0, 0, 9, 9}, 0, Color());
        }
        EXPECT_EQ(m_Log.Count("[texman][3]: Can't create surface"), 1) << name;
    };
    drawFrames("huge.png", 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateTexture 16384x16384"), 3);
    drawFrames("missing.png", 3);
    drawFrames("pvrtc.pvr", 3);
    EXPECT_EQ(m_Log.Count("[texman][3]: unknown format for windows texture: 8"), 1);

    // The fault stays set until it is cleared, so both frames of the next call fail.
    m_Renderer.GetRecording().Faults.CreateTexture = RenderResult::OutOfVideoMemory;
    drawFrames("good.png", 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateTexture 2x2"), 2);
    EXPECT_EQ(m_Log.Count("Create texture failed, result: 8876017c"), 1);
    EXPECT_THAT(m_Renderer.TakeDraws(), IsEmpty());
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 0u);

    // Once the device has memory again, the next frame's first use brings the surface.
    m_Renderer.GetRecording().Faults = {};
    // The fault is gone, but the last frame drawn has used up its attempt and the clock has not
    // moved since.
    EXPECT_THAT(ReadBack(Get("good.png")), IsEmpty()) << "tried twice in one frame";
    m_Clock.AdvanceFrame(16);
    EXPECT_THAT(ReadBack(Get("good.png")), ElementsAre(kRed, kRed, kRed, kRed));

    // A texture that was made once reports its next failure again; a device reset lets it try again at once.
    Get("good.png")->Unload();
    m_Renderer.GetRecording().Faults.CreateTexture = RenderResult::OutOfVideoMemory;
    drawFrames("good.png", 1);
    m_Renderer.GetRecording().Faults = {};
    // Stands for the device reset: the read below succeeds although no new frame has begun.
    m_Manager.ReleaseRenderTargets();
    EXPECT_THAT(ReadBack(Get("good.png")), ElementsAre(kRed, kRed, kRed, kRed));
}

TEST_F(TextureManager, ATextureThatCannotBeCreatedIsNamedWithTheReason)
{
    WritePng("good.png", ImageBuffer(2, 2, kRed));
    WriteFile("pvrtc.pvr", MakePvr(8, 8, PvrType::Pvrtc4, std::vector<uint8_t>(32)));
    Build({{"good.png", 2, 2},
           {"huge.png", 16384, 4},
           {"missing.png", 2, 2, 1, TextureSizedFromFile},
           {"pvrtc.pvr", 0, 0, 0, TextureSizedFromFile}});
    platform::RenderFaults& faults = m_Renderer.GetRecording().Faults;
    // Faults are cleared after each run, so one that is set beforehand covers a single call. The
    // log is read only after the creation has run.
    const auto getLog = [&](const std::function<void()>& create) {
        m_Log.Clear();
        create();
        faults = {};
        return m_Log.GetText();
    };
    // Returns the drawing as a function instead of doing it, so that getLog can clear the log
    // first. The name is captured by value because the function outlives this call.
    const auto draw = [&](const char* name) {
        return [this, name] { m_Renderer->DrawFrame(m_Manager.FindTexture(name), {0, 0, 9, 9}, 0, Color()); };
    };

    // The width alone is over the limit here; a height of 4 does not help.
    EXPECT_EQ(getLog(draw("huge.png")),
              "[graphics][3]: Create texture failed, result: 8876086c, for \"huge.png\": its 16384 x 4 texels are more "
              "than the device's largest texture, 8192 x 8192\n"
              "[texman][3]: Can't create surface \"huge.png\": its 16384 x 4 texels are more than the device's largest "
              "texture, 8192 x 8192\n");
    EXPECT_EQ(getLog(draw("missing.png")),
              "[graphics][3]: Create texture failed, result: 8876086c, for \"missing.png\": its file gave no size: it "
              "is missing or cannot be read\n"
              "[texman][3]: Can't create surface \"missing.png\": its file gave no size: it is missing or cannot be "
              "read\n");
    // No line from the graphics side appears: a format that the device lacks is turned down before
    // a texture creation can fail.
    EXPECT_EQ(getLog(draw("pvrtc.pvr")), "[texman][3]: unknown format for windows texture: 8\n"
                                         "[texman][3]: Can't create surface \"pvrtc.pvr\": the device has no texture "
                                         "of its format, PVRTC 4 bits per pixel\n");

    const std::pair<RenderResult, std::string> deviceFailures[] = {
        {RenderResult::OutOfVideoMemory, "8876017c, for \"good.png\": video memory is full"},
        {RenderResult::DeviceLost, "88760868, for \"good.png\": the graphics device is lost"},
        {RenderResult::Failed, "80004005, for \"good.png\": the graphics driver failed"},
    };
    for (const auto& [result, line] : deviceFailures)
    {
        // Lets the same image be tried again in the same frame, as the clock stands still
        // throughout this test.
        m_Manager.ReleaseRenderTargets();
        faults.CreateTexture = result;
        EXPECT_THAT(getLog(draw("good.png")),
                    testing::StartsWith("[graphics][3]: Create texture failed, result: " + line + "\n"));
    }

    // A texture without a file has no name to report, so the message gives its size instead.
    EXPECT_EQ(getLog([&] { EXPECT_EQ(m_Manager.CreateTexture(9000, 2), nullptr); }),
              "[graphics][3]: Create texture failed, result: 8876086c, for a 9000 x 2 texture without a file: its "
              "9000 x 2 texels are more than the device's largest texture, 8192 x 8192\n");
}

TEST_F(TextureManager, PassingTheLimitEvictsTheLeastRecentlyUsedDownToTheTarget)
{
    Build({{"A", 2048, 2048}, {"B", 2048, 2048}, {"C", 2048, 2048}, {"D", 2048, 2048}, {"E", 1024, 1024}});
    const CTextureHandle video = CTextureHandle::FromTexture(m_Manager.CreateTexture(1024, 1024));
    video.GetTexture()->GetDeviceTexture();
    // Four images of 2048 x 2048 at 4 bytes take 16 MiB each, the video texture takes 4, and these
    // 60 bring the sum to 128 MiB once A to D are loaded. That is still within the limit.
    m_Manager.AddVideoMemory(60 * kMiB);
    Use("ABCDA");
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 128 * kMiB);
    EXPECT_EQ(GetResident("ABCDE"), "ABCD");

    // E adds 4 MiB and passes the limit at 132. B, C and D go in the order of their last use, 16
    // MiB each, which leaves 84. A stays because it was used again after D.
    Use("E");
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 84 * kMiB);
    EXPECT_EQ(GetResident("ABCDE"), "AE");
    // The video texture was used before all the images but is kept: it has no file to load it
    // again from.
    EXPECT_TRUE(video.GetTexture()->HasDeviceTexture());
    EXPECT_TRUE(Get("B")->GetFlags() & TextureNotResident);

    // B brings the sum to 100 MiB, above the target but below the limit, so nothing is evicted for
    // it. Eviction starts at the limit and only then runs down to the target.
    Use("B");
    EXPECT_EQ(GetResident("ABCDE"), "ABE");
    EXPECT_FALSE(Get("B")->GetFlags() & TextureNotResident);
}

TEST_F(TextureManager, TheBudgetHoldsWhenTexturesAreEvictedAndReloadedWithinOneFrame)
{
    Build({{"A", 4, 4}, {"B", 4, 4}, {"C", 4, 4}});
    // Room for exactly one 4 x 4 texture at 4 bytes a pixel. With a target of 0 each load pushes
    // out the one before, but never the texture being asked for.
    m_Manager.SetVideoMemoryLimit(64);
    m_Manager.SetVideoMemoryTarget(0);
    // The clock does not move, so a texture that was evicted must be able to come back in the same
    // frame, as A and B do here.
    for (const char* name : {"A", "B", "A", "C", "B"})
    {
        EXPECT_NE(Get(name)->GetDeviceTexture(), nullptr);
        EXPECT_EQ(GetResident("ABC"), name);
    }
}

TEST_F(TextureManager, WithoutAllOnDemandOnlySurfacesMarkedEvictableAreReleased)
{
    m_Manager.SetAllOnDemand(false);
    Build({{"A", 4, 4}, {"B", 4, 4, 1, TextureEvictable}, {"C", 4, 4}});
    Use("ABC");
    m_Manager.UnloadEvictable();
    EXPECT_EQ(GetResident("ABC"), "AC");

    Use("B");
    // A surface can also become evictable after it was declared and loaded.
    Get("C")->MarkEvictable();
    // Adding memory from outside triggers eviction by itself. A stays although the total remains
    // far over the limit.
    m_Manager.AddVideoMemory(1000 * kMiB);
    EXPECT_EQ(GetResident("ABC"), "A");
}

TEST_F(TextureManager, AResetTakesRenderTargetsAndANewDeviceTakesEverything)
{
    WritePng("a.png", ImageBuffer(1, 1, kRed));
    Build({{"a.png", 1, 1}, {"unused.png", 1, 1}});
    CTexture* declared = Get("a.png");
    CTexture* target = m_Manager.CreateRenderTarget(1, 1);
    CTexture* bare = m_Manager.CreateTexture(1, 1);
    ASSERT_TRUE(bare->Upload({&kRed, 1}));
    ReadBack(bare);
    // Asking for the device texture also loads the declared image, so three textures of 4 bytes
    // each are now counted. The image named unused.png is never touched.
    EXPECT_EQ(m_Manager.FindByDeviceTexture(declared->GetDeviceTexture()), declared);
    EXPECT_EQ(m_Manager.FindByDeviceTexture(nullptr), nullptr);

    m_Manager.ReleaseRenderTargets();
    EXPECT_FALSE(target->HasDeviceTexture());
    // Only the render target's 4 bytes are gone; the other two survive a reset.
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 8u);
    m_Manager.ReleaseAllSurfaces();
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 0u);

    m_Manager.RestoreSurfaces();
    // The three textures come back, 12 bytes and not 16, since a surface that was never loaded is
    // not loaded now.
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 12u);
    EXPECT_THAT(ReadBack(declared), ElementsAre(kRed));
    // The declared image is read from its file again, but the red pixel that was uploaded by hand
    // has no source and is lost.
    EXPECT_THAT(ReadBack(bare), ElementsAre(0));
}

TEST_F(TextureManager, ReleaseUnusedErasesOnlyTexturesWithoutAHandle)
{
    const CTextureHandle kept = CTextureHandle::FromTexture(m_Manager.CreateTexture(1, 1));
    // The temporary handle ends with this statement. Its texture stays in the pool without a
    // handle and is still counted: 4 x 4 x 4 = 64 bytes, plus 4 for the one that is kept.
    CTextureHandle::FromTexture(m_Manager.CreateTexture(4, 4)).GetTexture()->GetDeviceTexture();
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 68u);

    m_Manager.ReleaseUnused();
    m_Manager.SetVideoMemoryTarget(0);
    m_Manager.EvictToTarget(); // Would trip over a texture left in the usage list.
    EXPECT_EQ(m_Manager.GetPool().GetTextureCount(), 1u);
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 4u);
}

TEST_F(TextureManager, ABareTextureNeedsADeviceAPossibleSizeAndAllItsPixels)
{
    EXPECT_EQ(m_Manager.CreateTexture(0, 1), nullptr);
    EXPECT_EQ(m_Manager.CreateTexture(65537, 1), nullptr);

    CTexture* texture = m_Manager.CreateTexture(2, 1);
    // One pixel for a texture of two is refused. The next upload has the right size and fails only
    // through the fault set on the device.
    EXPECT_FALSE(texture->Upload({&kRed, 1}));
    m_Renderer.GetRecording().Faults.UploadTexture = RenderResult::Failed;
    EXPECT_FALSE(texture->Upload(ImageBuffer(2, 1).Pixels));
    EXPECT_TRUE(m_Log.Contains("[3]: UnlockRect failed"));

    m_Renderer->ReleaseDeviceResources(false);
    EXPECT_EQ(m_Manager.CreateTexture(1, 1), nullptr);
}

TEST_F(TextureManager, CopiesAreIndependent32BitTextures)
{
    const ImageBuffer image = MakeQuartersImage(4, 4);
    WriteFile("a.pvr", MakePvr(image, PvrType::Rgb565));
    Build({{"a.pvr", 4, 4, 5}});

    CTextureHandle copy;
    ASSERT_TRUE(m_Manager.DuplicateHandle(*m_Manager.FindTexture("a.pvr"), copy));
    EXPECT_EQ(copy.GetName(), "a.pvr");
    EXPECT_EQ(ReadBack(copy.GetTexture()), image.Pixels);
    // Making the copy leaves no pixel buffer behind on the source.
    EXPECT_TRUE(Get("a.pvr")->GetPixelBuffer().empty());

    ASSERT_TRUE(m_Manager.GetPool().CreateScaledCopy(Get("a.pvr"), copy.GetTexture(), 2, 1));
    // Each of the two pixels averages a 2 x 4 half. On the left, red over blue gives 255 / 2 =
    // 127, or 7F, in both channels; on the right, green over white gives 7FFF7F.
    EXPECT_THAT(ReadBack(copy.GetTexture()), ElementsAre(0xFF7F007F, 0xFF7FFF7F));
    // The source has 16 pixels of 2 bytes. The scaled copy has 2 of 4 bytes and takes the place of
    // the 64 bytes that the first copy held.
    EXPECT_EQ(m_Manager.GetUsedVideoMemory(), 32u + 8u);
    EXPECT_FALSE(m_Manager.DuplicateHandle(CTextureHandle(), copy));
}

TEST_F(TextureManager, QueuedSurfacesLoadForTenMillisecondsAFrame)
{
    for (const char* path : {"level/a.png", "level/b.png", "level/c.png", "level/undeclared.png", "menu/a.png"})
        WriteFile(path, "junk");
    Build({{"level/a.png", 1, 1}, {"level/b.png", 1, 1}, {"level/c.png", 1, 1}, {"menu/a.png", 1, 1}});
    m_Manager.QueueSurfaces("menu");
    // This queue replaces the one for the menu: of the four declared surfaces only the three of
    // the level get loaded.
    m_Manager.QueueSurfaces("level");

    // Each of these files logs a line as it loads, which is made to take 6 ms.
    const auto previous = core::CLog::Instance().SetListener([&](auto...) { m_Clock.Advance(6); });
    std::vector<uint64_t> loadedCounts;
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Manager.UpdateLoading();
        // Every surface is one pixel of 4 bytes, so this is the number loaded so far.
        loadedCounts.push_back(m_Manager.GetUsedVideoMemory() / sizeof(uint32_t));
    }
    // The listener refers to the clock of this test and must not stay in the log, which lives on
    // after it.
    core::CLog::Instance().SetListener(previous);
    // In the first frame 6 ms are within the budget, so a second file starts and ends at 12, which
    // stops the loading. The second frame loads the remaining one and the third finds nothing to
    // do.
    EXPECT_THAT(loadedCounts, ElementsAre(2, 3, 3));
}

TEST(TexturePicture, DeclaredImagesOfEveryFileKindDrawAlikeAndSurviveANewDevice)
{
    constexpr int kSide = 64;
    constexpr int kStep = kSide + 8;
    constexpr uint32_t kBackground = 0xFF606060;
    // The last quarter is yellow with zero alpha. Files that keep alpha show the background there,
    // the others show solid yellow.
    const ImageBuffer image = MakeQuartersImage(kSide, kSide, 0x00FFFF00);
    const std::tuple<std::string, std::vector<uint8_t>, bool> files[] = {
        {"image.png", tools::EncodePng(kSide, kSide, image.Pixels), true},
        {"image.jpg", MakeJpeg(image), false},
        {"565.pvr", MakePvr(image, PvrType::Rgb565), false},
        {"4444.pvr", MakePvr(image, PvrType::Argb4444), true},
        {"8888.pvr", MakePvr(image, PvrType::Argb8888), true},
        {"dxt1.pvr", MakePvr(image, PvrType::Dxt1), true},
        {"dxt5.pvrlzo", MakePvrLzo(MakePvr(image, PvrType::Dxt5)), true},
    };
    for (const auto& [path, bytes, hasAlpha] : files)
    {
        WriteFile(path, bytes);
        DeclareImageFile(path, path);
    }
    BuildTextures();

    // Leaves 8 pixels between neighbours, so that one picture cannot spill into the samples of the
    // next.
    COffscreenRenderer renderer(kStep * std::size(files), kSide);
    const auto draw = [&] {
        renderer->Clear(Color(kBackground));
        for (size_t index = 0; index < std::size(files); ++index)
            CSprite::CreateByName(std::get<0>(files[index])).DrawAt(*renderer, static_cast<float>(index * kStep), 0);
        return renderer.ReadFrame();
    };
    const Frame frame = draw();
    frame.Keep("texture_files");

    uint32_t left = 0;
    for (const auto& [path, bytes, hasAlpha] : files)
    {
        const uint32_t expected[] = {kRed, 0xFF00FF00, 0xFF0000FF, hasAlpha ? kBackground : 0xFFFFFF00};
        for (uint32_t quarter = 0; quarter < 4; ++quarter)
        {
            // Samples the middle of each 32-pixel quarter, away from edges that compression or
            // filtering may blur. For the second file the last quarter is read at x = 72 + 32 + 16
            // = 120 and y = 48.
            const uint32_t pixel = frame.At(left + quarter % 2 * 32 + 16, quarter / 2 * 32 + 16);
            EXPECT_TRUE(IsNearColor(pixel, expected[quarter], 2)) << path << " " << quarter << " " << std::hex << pixel;
        }
        left += kStep;
    }

    // The scene is closed before its device goes away. Opening the next one must succeed on a new
    // device, and drawing the same sprites then has to load every file again and match the first
    // frame exactly.
    renderer->EndScene();
    renderer->ReleaseDeviceResources(false);
    ASSERT_TRUE(renderer->BeginScene());
    EXPECT_TRUE(draw().Pixels == frame.Pixels);
}

} // namespace
} // namespace nf::graphics
