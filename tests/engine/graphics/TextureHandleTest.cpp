/*
 * Checks the handle that pairs a counted texture with a record of sizes, frame rectangles and
 * animation timing. The timing and rectangle tests pass a null texture and build records by hand,
 * so they need no device. The tests that look pixels up create a recording renderer before any
 * texture and then a pixel buffer, since the lookup gives null without one.
 */
#include "engine/graphics/TextureHandle.h"

#include "tests/support/Printers.h"
#include "tests/support/graphics/ImageFixtures.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <map>

namespace nf::graphics
{
namespace
{

using namespace nf::test;

CTextureHandle MakeAnimation(AnimationType type, const std::vector<int16_t>& delays, const std::vector<int8_t>& map)
{
    TextureInfoHeader header;
    header.Animation = type;
    header.FrameCount = static_cast<uint8_t>(delays.size());
    header.SequenceLength = static_cast<uint8_t>(map.size());
    std::copy(delays.begin(), delays.end(), header.Delays.begin());
    std::copy(map.begin(), map.end(), header.FrameMap.begin());
    // Converting to size_t turns a negative entry into a huge number, so one comparison rejects
    // both -128 and 127. Delays are looked up by frame, not by step.
    for (const size_t frame : map)
        header.TotalDuration += frame < delays.size() ? delays[frame] : 0;
    return {nullptr, TextureInfo::Create(header, {})};
}

TEST(TextureHandle, FindsTheFrameOfAnyTime)
{
    using enum AnimationType;
    // Looping types wrap by the total: 650 is 50 ms into a 300 ms loop, and INT32_MAX leaves 247,
    // which is frame 2. In the row about delays, frame 2 lasts until 100, frame 1 takes no time
    // and frame 0 lasts until 110.
    const std::tuple<const char*, CTextureHandle, std::map<int, int>> cases[] = {
        {"loop",
         MakeAnimation(Loop, {100, 100, 100}, {0, 1, 2}),
         {{INT32_MIN, 0}, {0, 0}, {99, 0}, {100, 1}, {299, 2}, {300, 0}, {650, 0}, {INT32_MAX, 2}}},
        {"once", MakeAnimation(Once, {100, 100, 100}, {0, 2, 1}), {{0, 0}, {150, 2}, {300, 1}, {5000, 1}}},
        {"backward", MakeAnimation(BackwardLoop, {50, 50, 50, 50}, {3, 2, 1, 0}), {{0, 3}, {199, 0}, {200, 3}}},
        {"delays go by frame", MakeAnimation(PingPong, {10, 0, 100}, {2, 1, 0}), {{99, 2}, {100, 0}, {110, 2}}},
        {"no duration", MakeAnimation(BackwardLoop, {0, 0}, {1, 0}), {{0, 1}, {777, 1}}},
        {"over 32767 ms", MakeAnimation(Loop, {30000, 10000}, {0, 1}), {{29999, 0}, {35000, 1}, {40000, 0}}},
        {"one frame", MakeAnimation(None, {0}, {}), {{0, 0}, {777, 0}}},
        {"one step", MakeAnimation(Loop, {5, 5}, {1}), {{0, 1}, {777, 1}}},
        {"no steps", MakeAnimation(Loop, {5, 5}, {}), {{0, kNoFrame}}},
        {"no frames", CTextureHandle(), {{0, kNoFrame}}},
        {"frames that it lacks", MakeAnimation(Loop, {5, 5}, {127, -128, 1}), {{0, 1}, {9, 1}}},
    };
    for (const auto& [name, handle, frameOfTime] : cases)
    {
        for (const auto& [time, frame] : frameOfTime)
            EXPECT_EQ(handle.GetFrameAtTime(time), frame) << name << " at " << time;
    }
}

TEST(TextureHandle, SumsTheDelaysBeforeASequencePosition)
{
    const CTextureHandle handle = MakeAnimation(AnimationType::Loop, {1, 20, 300}, {2, 0, 1});
    // Position 2 follows frames 2 and 0, so it starts at 300 + 1 = 301. Positions outside the
    // sequence start at 0.
    for (const auto& [position, time] : std::map<int, int>{{-1, 0}, {0, 0}, {1, 300}, {2, 301}, {3, 0}})
        EXPECT_EQ(handle.GetSequenceStartTime(position), time) << position;
}

TEST(TextureHandle, AFrameThatItLacksHasTheFirstRectangle)
{
    const UVBox rects[] = {{0, 0, 0.5, 1}, {0.5, 0, 1, 1}};
    const CTextureHandle handle(nullptr, TextureInfo::Create({}, rects));
    EXPECT_EQ(handle.GetFrameUV(1), rects[1]);
    EXPECT_EQ(handle.GetFrameUV(2), rects[0]);
    EXPECT_EQ(handle.GetFrameUV(kNoFrame), rects[0]);
    EXPECT_EQ(CTextureHandle().GetFrameUV(0), UVBox());
}

TEST(TextureHandle, CopiesCountTheTextureAndDuplicateOnlyAnOwnedRecord)
{
    CTextureManager manager;
    CTexture* texture = manager.GetPool().CreateTexture(6, 4, 0);
    auto owner = std::make_unique<CTextureHandle>(CTextureHandle::FromTexture(texture));
    CTextureHandle copy = *owner;
    copy.Assign(copy);
    EXPECT_EQ(texture->GetRefCount(), 2);
    owner.reset();
    EXPECT_EQ(texture->GetRefCount(), 1);
    EXPECT_EQ(Point(copy.GetWidth(), copy.GetHeight()), Point(6, 4));

    const TextureInfo stored = TextureInfo::Allocate(2);
    // The shared record is used in place, hence the equal addresses below. Taking a null texture
    // gives up the last reference, yet the texture stays in its pool and can still be asked for
    // its count.
    copy.Assign({nullptr, TextureInfo::Share(stored.GetRecord()).value()});
    EXPECT_EQ(texture->GetRefCount(), 0);
    EXPECT_EQ(copy.GetInfo().GetRecord().data(), stored.GetRecord().data());
    EXPECT_EQ(copy.GetRectCount(), 2);
}

TEST(TextureHandle, LooksPixelsUpInsideAFrameOnceThereIsACopy)
{
    CRecordingRenderer renderer;
    DeclareImage("quarters", MakeQuartersImage(8, 4, 0x12345678), R"(anim_type="loop" cols="2" rows="2")");
    BuildTextures();
    const CTextureHandle& image = *GetImage("quarters");
    EXPECT_EQ(image.GetPixelPtr(0, 0), nullptr);

    image.CreatePixelBuffer();
    image.ReadPixels();
    image.CreatePixelBuffer();
    EXPECT_EQ(*image.GetPixelPtr(3, 1), 0xFFFF0000);
    // Frames are 4 x 2, so frame 2 starts at texel (0, 2), in the blue quarter.
    EXPECT_EQ(*image.GetPixelPtr(0, 0, 2), 0xFF0000FF);
    EXPECT_EQ(*image.GetPixelPtr(3, 1, 3), 0x12345678u);
    // The frame is the limit, not the texture: (-1, 0) in frame 1 would be texel (3, 0), which
    // exists but belongs to frame 0.
    for (const Point outside : {Point(4, 0), Point(0, 2), Point(-1, 0), Point(0, -1)})
        EXPECT_EQ(image.GetPixelPtr(outside.X, outside.Y, 1), nullptr);

    *image.GetPixelPtr(0, 0) = 7;
    // Only the 7 reaches the texture; the 8 stays in the buffer until reading back overwrites it.
    image.UploadPixels();
    *image.GetPixelPtr(0, 0) = 8;
    image.ReadPixels();
    EXPECT_EQ(*image.GetPixelPtr(0, 0), 7u);

    image.Unload();
    EXPECT_EQ(image.GetPixelPtr(0, 0), nullptr);
}

TEST(TextureHandle, AnImageThatReachesBeyondItsTextureHasNoPixelsThere)
{
    CRecordingRenderer renderer;
    const CTextureHandle whole = MakeTexture(4, 4);
    whole.CreatePixelBuffer();
    TextureInfoHeader header;
    header.Width = header.Height = 100;
    // In a 4 x 4 texture the first rectangle starts at (2, 2), so (1, 1) is texel (3, 3) and (2,
    // 1) is past the edge. The second starts at (-4, -4), the third too far out for an int.
    const UVBox rects[] = {{0.5, 0.5, 9, 9}, {-1, -1, 1, 1}, {1e30, 1e30, 0, 0}};
    const CTextureHandle image(whole.GetTexture(), TextureInfo::Create(header, rects));

    EXPECT_EQ(image.GetPixelPtr(1, 1), whole.GetPixelPtr(3, 3));
    EXPECT_EQ(image.GetPixelPtr(2, 1), nullptr);
    EXPECT_EQ(image.GetPixelPtr(1, 2), nullptr);
    EXPECT_EQ(image.GetPixelPtr(0, 0, 1), nullptr);
    EXPECT_EQ(image.GetPixelPtr(99, 99, 2), nullptr);
}

} // namespace
} // namespace nf::graphics
