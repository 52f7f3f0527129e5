/*
 * Covers how a sprite turns its image, rectangle, scale, flags and clock into drawn geometry. Each
 * test creates sprites by name from two declared images, draws them through a recording renderer
 * and compares rectangles, vertices or the current frame. Time moves only when a test advances the
 * manual clock, so animation results are exact. Settings stay on a sprite from one draw to the
 * next, and later expectations within a test build on earlier calls.
 */
#include "engine/graphics/Sprite.h"

#include "engine/core/TimeManager.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using namespace nf::test;
using testing::ElementsAre;
using testing::IsEmpty;

class Sprite : public testing::Test
{
protected:
    // Members are built before this body runs, so the clock and the renderer exist when the images
    // are declared. BuildTextures comes last because it works on what has been declared.
    Sprite()
    {
        DeclareImage("still", 64, 32);
        DeclareAnimation("blink", 8, 8, {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333}, 100);
        BuildTextures();
    }

    /// Left, top, right and bottom of the texture coordinates that the sprite is drawn with.
    UVBox DrawAndGetUV(const CSprite& sprite)
    {
        sprite.Draw(*m_Renderer);
        const VertexList vertices = m_Renderer.TakeVertices();
        // The first vertex is the top left corner and the last the bottom right. Using at(0) makes
        // a sprite that drew nothing throw here, before back() is called on an empty list.
        return {vertices.at(0).U, vertices.at(0).V, vertices.back().U, vertices.back().V};
    }

    CManualClock m_Clock;
    CRecordingRenderer m_Renderer;
};

TEST_F(Sprite, ScalesItsSizeThenSnapsThenTransformsInsideTheRenderersTransform)
{
    CSprite sprite = CSprite::CreateByName("still");
    sprite.Draw(*m_Renderer);
    // A width of 0 stands for the image's own 64. Scaling by 0.5 gives 32 x 2.5 and leaves the
    // position alone; snapping then turns 10.5, 20.5 and 2.5 into 10, 20 and 2.
    sprite.SetRect({10.5, 20.5, 0, 5});
    sprite.SetScale(0.5f);
    sprite.Draw(*m_Renderer);
    sprite.SetFlags(SpriteSnapToPixels);
    sprite.Draw(*m_Renderer);
    EXPECT_THAT(m_Renderer.TakeRects(),
                ElementsAre(RectF(0, 0, 64, 32), RectF(10.5, 20.5, 32, 2.5), RectF(10, 20, 32, 2)));

    m_Renderer->MultiplyTransform(Matrix3::MakeTranslation(100, 0));
    sprite.SetTransform(Matrix3::MakeScale(2, 2));
    sprite.DrawAt(*m_Renderer, 1, 2);
    sprite.DrawInRect(*m_Renderer, {1, 2, 6, 8});
    sprite.DrawWithTransform(*m_Renderer, Matrix3::Identity());
    // Scale 0.5 and the transform's 2 cancel out in size. DrawAt uses the image's 64 x 32, not the
    // sprite's rectangle, and lands at 1 * 2 + 100 = 102. The identity passed last replaces the
    // sprite's own transform, so only the renderer's shift of 100 is left.
    EXPECT_THAT(m_Renderer.TakeRects(), ElementsAre(RectF(102, 4, 64, 32), RectF(102, 4, 6, 8), RectF(110, 20, 32, 2)));
}

TEST_F(Sprite, DrawsNothingWithoutAnImageOrASize)
{
    CSprite sprite = CSprite::CreateByName("still");
    sprite.SetScale(0);
    sprite.Draw(*m_Renderer);

    // The scale goes back to 1 so that the second draw stays empty for lack of an image and not
    // because of its size.
    sprite.SetScale(1);
    sprite.SetTextureByName("unknown", true);
    sprite.SetSequencePosition(1);
    sprite.Draw(*m_Renderer);
    EXPECT_THAT(m_Renderer.TakeDraws(), IsEmpty());
    EXPECT_EQ(sprite.GetSize(), Point());
    EXPECT_EQ(sprite.GetSourceRect(), ShortRect());
}

TEST_F(Sprite, OnlyAChangeOfImageWithResetRestoresTheLook)
{
    CSprite sprite = CSprite::CreateByName("blink");
    sprite.SetColor(Color(0x80102030));
    sprite.SetScale(2);
    sprite.SetTransform(Matrix3::MakeTranslation(3, 4));
    sprite.SetFlags(SpriteSnapToPixels);

    sprite.SetTextureByName("still", false);
    sprite.Draw(*m_Renderer);
    const VertexList kept = m_Renderer.TakeVertices();
    // The size of the 8 x 8 image is kept too: 8 * 2 + 3 = 19 and 8 * 2 + 4 = 20.
    EXPECT_EQ(Vector2(kept.back().X, kept.back().Y), Vector2(19, 20));
    EXPECT_EQ(kept.back().Diffuse, 0x80102030);

    // The image is the same as before, so it is the reset argument that restores size, colour,
    // transform and flags.
    sprite.SetTextureByName("still", true);
    sprite.Draw(*m_Renderer);
    const VertexList restored = m_Renderer.TakeVertices();
    EXPECT_EQ(Vector2(restored.back().X, restored.back().Y), Vector2(64, 32));
    EXPECT_EQ(restored.back().Diffuse, 0xFFFFFFFF);
    EXPECT_EQ(sprite.GetFlags(), 0);
}

TEST_F(Sprite, ASourceRectangleSelectsTexelsOfAStillImageUntilItIsRemoved)
{
    CSprite sprite = CSprite::CreateByName("still");
    sprite.SetSourceRect({16, 8, 32, 16});
    EXPECT_EQ(DrawAndGetUV(sprite), (UVBox{0.25, 0.25, 0.75, 0.75}));
    // A negative height removes the source rectangle, and the whole image is drawn again.
    sprite.SetSourceRect({0, 0, 1, -1});
    EXPECT_EQ(DrawAndGetUV(sprite), (UVBox{0, 0, 1, 1}));

    CSprite animated = CSprite::CreateByName("blink");
    // An animated image ignores the rectangle and goes on reporting its 8 x 8 frame.
    animated.SetSourceRect({1, 1, 2, 2});
    EXPECT_EQ(animated.GetSourceRect(), (ShortRect{0, 0, 8, 8}));

    const UVBox uv{0.25, 0.5, 0.5, 1};
    const CTextureHandle part(GetImage("still")->GetTexture(), TextureInfo::Create({}, {&uv, 1}));
    // The box is converted to texels of the 64 x 32 texture: 0.25 * 64 = 16, 0.5 * 32 = 16, and
    // likewise 16 for both sides.
    EXPECT_EQ(CSprite(&part).GetSourceRect(), (ShortRect{16, 16, 16, 16}));
}

TEST_F(Sprite, NineSliceCutsTheFrameOrTheSourceRectangleIntoThirds)
{
    CSprite sprite = CSprite::CreateByName("still");
    sprite.SetFlags(SpriteNineSlice);
    sprite.DrawInRect(*m_Renderer, {0, 0, 100, 100});
    EXPECT_FLOAT_EQ(m_Renderer.TakeRects().at(0).Width, 64.0f / 3);

    sprite.SetSourceRect({0, 0, 12, 6});
    sprite.DrawInRect(*m_Renderer, {0, 0, 100, 100});
    // The first piece is a third of the 12 x 6 source, so 4 x 2.
    EXPECT_EQ(m_Renderer.TakeRects().at(0), RectF(0, 0, 4, 2));
}

TEST_F(Sprite, AnimatesOnAClockOfItsOwnThatACopyInherits)
{
    CSprite sprite = CSprite::CreateByName("blink");
    m_Clock.AdvanceFrame(150);
    EXPECT_EQ(DrawAndGetUV(sprite), (UVBox{0.25, 0, 0.5, 1}));

    const CSprite copy = sprite;
    // Resets after copying, so the two clocks part: after 50 more the sprite is at 50, in frame 0,
    // and the copy at 200, in frame 2.
    sprite.Reset();
    m_Clock.AdvanceFrame(50);
    EXPECT_EQ(sprite.GetCurrentFrame(), 0);
    EXPECT_EQ(copy.GetCurrentFrame(), 2);

    sprite.SetSequencePosition(3);
    // Setting the image it already has, without a reset, must not restart the animation.
    sprite.SetTextureByName("blink", false);
    EXPECT_EQ(sprite.GetCurrentFrame(), 3);
}

TEST_F(Sprite, HoldsAClockOnlyForAnAnimatedImage)
{
    const core::CTimeManager& time = core::CTimeManager::Instance();
    // Counts relative to the timers that already exist, since the time manager is shared.
    const size_t otherTimers = time.GetTimerCount();
    CSprite sprite = CSprite::CreateByName("still");
    EXPECT_EQ(time.GetTimerCount(), otherTimers);
    sprite.SetTextureByName("blink", false);
    EXPECT_EQ(time.GetTimerCount(), otherTimers + 1);
    sprite.SetTextureByName("still", true);
    EXPECT_EQ(time.GetTimerCount(), otherTimers);
}

} // namespace
} // namespace nf::graphics
