/*
 * Follows the renderer through mode changes, device loss, failed creation and reading back, using
 * a fake device that records its calls and returns chosen errors. Tests set Faults, call the
 * renderer, then compare the recorded calls, the log and the requests that reached the fake
 * application. BeginScene is where recovery happens: it checks the device, resets or creates it
 * when needed, and returns false for a frame that cannot be drawn. The mapping from source to
 * window is first tested by itself, since later tests use its numbers.
 */
#include "engine/graphics/ScreenMapping.h"
#include "engine/graphics/TextureManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using core::ScreenMode;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

TEST(ScreenMapping, FitsTheSourceIntoTheWindow)
{
    struct Case
    {
        Point Source;
        Point Window;
        bool KeepAspect;
        Vector2 Scale;
        Vector2 Offset;
    };
    // For 1920 x 1080 the height decides: 1080 / 768 = 1.40625, the picture is 1440 wide, and 480
    // / 2 = 240 is left on each side. At 1280 x 1024 the scale 1.2486979 is 959 / 768, so 65 rows
    // remain and the offset is 32.5. One spare column at 2049 is stretched over instead of
    // becoming a bar. A zero side gives scale 1 and no offset.
    const Point game(1024, 768);
    const Case cases[] = {
        {game, {1024, 768}, true, {1, 1}, {0, 0}},
        {game, {1920, 1080}, true, {1.40625f, 1.40625f}, {240, 0}},
        {game, {1280, 800}, true, {1.0410156f, 1.0416666f}, {107, 0}},
        {game, {1280, 1024}, true, {1.25f, 1.2486979f}, {0, 32.5f}},
        {game, {1280, 1024}, false, {1.25f, 1.3333334f}, {0, 0}},
        {game, {2049, 1536}, true, {2.0009766f, 2}, {0, 0}},
        {game, {0, 768}, true, {1, 1}, {0, 0}},
        {{0, 0}, {800, 600}, true, {1, 1}, {0, 0}},
        {{1024, 0}, {800, 600}, true, {1, 1}, {0, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::tuple(test.Source, test.Window, test.KeepAspect)));
        const ScreenMapping mapping = ComputeAspect(test.Source, test.Window, test.KeepAspect);
        EXPECT_FLOAT_EQ(mapping.Scale.X, test.Scale.X);
        EXPECT_FLOAT_EQ(mapping.Scale.Y, test.Scale.Y);
        EXPECT_EQ(mapping.Offset, test.Offset);
    }
}

// The log capture comes before the renderer so that it also covers construction, and the two
// references come after it because they are taken from it.
class Renderer : public testing::Test
{
protected:
    // Ends the open scene, because the tests start scenes themselves.
    Renderer() { m_Renderer->EndScene(); }

    // Empties the record while returning it, so each check covers only the calls made since the
    // last one.
    std::vector<std::string> TakeCalls() { return std::exchange(m_Recording.Calls, {}); }

    test::CLogCapture m_Log;
    test::CRecordingRenderer m_Renderer;
    test::RenderRecording& m_Recording = m_Renderer.GetRecording();
    test::CFakeApplication& m_Application = m_Renderer.GetApplication();
};

TEST_F(Renderer, ModeChangeResetsTheDeviceAndPublishesTheMapping)
{
    std::vector<RectF> viewports;
    m_Renderer->SetScreenMappingListener([&](const RectF& viewport, const Vector2&) { viewports.push_back(viewport); });

    EXPECT_TRUE(m_Renderer->SetDisplayMode(true, true, 1920, 1080));
    EXPECT_THAT(TakeCalls(), IsSupersetOf({"Reset 1920x1080 fullscreen", "SetRenderState AlphaBlending on"}));
    EXPECT_TRUE(m_Log.Contains("m_AspectK.X=1.406250 m_AspectK.Y=1.406250 m_AspectOffset.Y=0.000000 "
                               "m_AspectOffset.X=240.000000"));

    // Repeating the current mode neither resets the device nor publishes again. Dropping the
    // aspect publishes a new mapping, but needs no device call either.
    EXPECT_TRUE(m_Renderer->SetDisplayMode(true, true, 1920, 1080));
    m_Renderer->SetKeepAspect(false);
    EXPECT_THAT(TakeCalls(), IsEmpty());

    // In a window the client area decides.
    m_Application.System.ClientSize = {800, 600};
    EXPECT_TRUE(m_Renderer->SetDisplayMode(false, true, 1024, 768));
    EXPECT_THAT(TakeCalls(), Contains("Reset 800x600 windowed"));
    // Three viewports for four changes: the bars at 1920 x 1080, the same window filled
    // completely, and the client area, which replaces the requested 1024 x 768.
    EXPECT_THAT(viewports, ElementsAre(RectF(240, 0, 1440, 1080), RectF(0, 0, 1920, 1080), RectF(0, 0, 800, 600)));
}

TEST_F(Renderer, LostDeviceSkipsFramesUntilItCanBeReset)
{
    const CTextureHandle image = test::MakeTexture(2, 2);
    const auto target = CTextureHandle::FromTexture(CTextureManager::Instance().CreateRenderTarget(2, 2));
    // Discards the calls made while creating the textures, so that the emptiness check below
    // speaks for BeginScene alone.
    TakeCalls();

    m_Recording.Faults.CooperativeLevel = RenderResult::DeviceLost;
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(m_Log.Contains("Test cooperative level failed, result: 88760868"));

    // The device now reports that it can be reset, but the reset fails. Each attempt has to give
    // up before the scene starts, and two failures write a single log line.
    m_Recording.Faults = {.Reset = RenderResult::Failed, .CooperativeLevel = RenderResult::DeviceNotReset};
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_THAT(TakeCalls(), Not(Contains("BeginScene")));
    EXPECT_EQ(m_Log.Count("Reset D3D device failed"), 1);

    m_Recording.Faults.Reset = RenderResult::Ok;
    // One call now does the whole recovery: it resets, sets the render states again and opens the
    // scene. IsSupersetOf checks that these calls happen, not their order.
    ASSERT_TRUE(m_Renderer->BeginScene());
    EXPECT_THAT(TakeCalls(),
                IsSupersetOf({"Reset 1024x768 windowed", "SetRenderState AlphaBlending on", "BeginScene"}));
    // The ordinary texture is back on the device after the reset, whereas the render target holds
    // no device texture.
    EXPECT_TRUE(image.GetTexture()->HasDeviceTexture());
    EXPECT_FALSE(target.GetTexture()->HasDeviceTexture());
    m_Renderer->DrawFrameAt(&image, 0, 0, 0, Color());
    EXPECT_EQ(m_Renderer.TakeDraws().at(0).Texture, image.GetTexture()->GetDeviceTexture());
}

TEST_F(Renderer, RefusedSceneLeadsToAReset)
{
    m_Recording.Faults.BeginScene = RenderResult::InvalidCall;
    EXPECT_FALSE(m_Renderer->BeginScene());
    m_Recording.Faults = {};
    // No error is set any more, so the one reset recorded below comes from the renderer
    // remembering that the previous scene was refused.
    EXPECT_TRUE(m_Renderer->BeginScene());
    EXPECT_THAT(TakeCalls(), Contains("Reset 1024x768 windowed").Times(1));
}

TEST_F(Renderer, FailedCreationIsReportedLoggedOnceAndRetriedEveryFrame)
{
    m_Renderer->ReleaseDeviceResources(false);
    m_Recording.Faults.CreateDevice = RenderResult::NotAvailable;
    m_Log.Clear();

    EXPECT_FALSE(m_Renderer->SetDisplayMode(true, true, 800, 600));
    // With a working device a repeated mode does nothing, but without one it has to try again.
    EXPECT_FALSE(m_Renderer->SetDisplayMode(true, true, 800, 600));
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(m_Renderer->BeginScene());
    // Two mode changes and three frames make five attempts, yet the log holds one line for the
    // call and one for the error.
    EXPECT_THAT(TakeCalls(), Contains("CreateDevice 800x600 fullscreen").Times(5));
    EXPECT_THAT(m_Log.GetLines(), ElementsAre(testing::HasSubstr("InitGraphics called"),
                                              testing::HasSubstr("Create D3D device failed, result: 8876086a")));

    m_Recording.Faults = {};
    EXPECT_TRUE(m_Renderer->BeginScene());
}

TEST_F(Renderer, DisplayChangeInAWindowReappliesTheStoredSizeOnce)
{
    m_Application.WindowSize = {800, 600};
    // Nothing has been requested yet, so this call must not reach the application; the last one
    // must not either, as the request is used up by then.
    m_Renderer->ApplyPendingModeChange();
    m_Renderer->RequestModeChange(true);
    m_Renderer->ApplyPendingModeChange();
    m_Renderer->ApplyPendingModeChange();
    EXPECT_THAT(m_Application.ScreenModeRequests, ElementsAre(ScreenMode{false, true, 800, 600}));
}

TEST_F(Renderer, DisplayChangeInFullScreenWaitsForTheLossOfTheDevice)
{
    const CTextureHandle image = test::MakeTexture(2, 2);
    m_Renderer->SetDisplayMode(true, true, 1920, 1080);
    m_Renderer->RequestModeChange(false);
    // In full screen the request stays pending here. It is acted on only when BeginScene finds
    // that the device needs a reset.
    m_Renderer->ApplyPendingModeChange();
    EXPECT_TRUE(m_Renderer->TestDevice());
    EXPECT_THAT(m_Application.ScreenModeRequests, IsEmpty());

    m_Recording.Faults.CooperativeLevel = RenderResult::DeviceNotReset;
    EXPECT_FALSE(m_Renderer->BeginScene());
    EXPECT_THAT(m_Application.ScreenModeRequests, ElementsAre(ScreenMode{true, false, 0, 0}));
    EXPECT_THAT(TakeCalls(), Contains("ReleaseDevice"));
    EXPECT_FALSE(image.GetTexture()->HasDeviceTexture());

    // The application was asked for a size of 0 x 0, but the new device keeps the 1920 x 1080 set
    // earlier.
    EXPECT_TRUE(m_Renderer->BeginScene());
    EXPECT_THAT(TakeCalls(), Contains("CreateDevice 1920x1080 fullscreen"));
}

TEST_F(Renderer, ReadsBackTheAreaThatTheSourceRectangleCovers)
{
    m_Renderer->SetDisplayMode(true, true, 1920, 1080);
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;

    // The rectangle is first cut to the 1024 x 768 source: x 960 to 1024 and y 0 to 32. Scaled by
    // 1.40625 and moved by 240, it starts at 1590 and measures 90 x 45.
    ASSERT_TRUE(m_Renderer->ReadBackBuffer(pixels, width, height, {960, -10, 200, 42}));
    EXPECT_EQ(TakeCalls().back(), "ReadBackBuffer 1590 0 90x45");
    EXPECT_EQ(pixels.size(), 90u * 45);
    // An empty rectangle means the whole back buffer, while one entirely outside the source fails.
    ASSERT_TRUE(m_Renderer->ReadBackBuffer(pixels, width, height, {5, 5, 0, 10}));
    EXPECT_EQ(std::pair(width, height), std::pair(1920u, 1080u));
    EXPECT_FALSE(m_Renderer->ReadBackBuffer(pixels, width, height, {2000, 0, 10, 10}));

    m_Recording.Faults.CooperativeLevel = RenderResult::DeviceLost;
    // Lets the renderer notice the loss, after which reading fails and leaves all three outputs
    // empty or zero.
    m_Renderer->TestDevice();
    EXPECT_FALSE(m_Renderer->ReadBackBuffer(pixels, width, height, {}));
    EXPECT_TRUE(pixels.empty() && width == 0 && height == 0);
}

} // namespace
} // namespace nf::graphics
