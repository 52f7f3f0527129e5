#pragma once

#include "engine/graphics/Direct3D.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureHandle.h"
#include "platform/render/recording/RenderRecording.h"
#include "tests/support/FakeApplication.h"

#include <optional>

// Ready-made renderers. Declare one as a local or as a member of a fixture; only one can exist at a time.
namespace nf::test
{

using platform::RecordedDraw;
using platform::RenderRecording;

/// Makes every device from now on a recording one. For tests that bring the renderer up themselves.
std::shared_ptr<RenderRecording> UseRecordingDriver();

/// Makes every device from now on a real one that draws into a hidden window of its own, of the requested size.
/// For tests that bring the renderer up themselves, on a system integration without a window.
void UseOffscreenDriver();

/// Whether the devices of `UseOffscreenDriver(drawing)` rasterise what is drawn into the back buffer.
struct BackBufferDrawing
{
    bool On = true;
};

/// The same, but while `drawing` is off their back buffer is neither cleared, drawn into nor presented, which saves
/// rasterising frames that nobody reads. Everything else works as usual (textures are made and filled, render
/// targets are drawn into), so the first frame drawn once it is on again is the one it would have been.
void UseOffscreenDriver(std::shared_ptr<const BackBufferDrawing> drawing);

/// A picture that was read back from a device.
struct Frame
{
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint32_t> Pixels; ///< 0xAARRGGBB, row by row from the top.

    /// What the renderer's current frame holds so far; a failure fails the test.
    static Frame ReadFrom(graphics::CRenderer& renderer);

    uint32_t At(uint32_t x, uint32_t y) const { return Pixels.at(size_t{y} * Width + x); }

    /// The smallest rectangle around the pixels of another colour; all zero when there are none.
    Rect GetDrawnBounds(uint32_t background = 0xFF000000) const;

    /// A failure fails the test.
    void SavePng(const std::string& path) const;

    /// Saves "<name>.png" for people to look at when the environment variable NF_PICTURES names a folder.
    void Keep(const std::string& name) const;
};

/// True when no channel of two colours 0xAARRGGBB differs by more than the tolerance.
bool IsNearColor(uint32_t a, uint32_t b, int tolerance = 1);

/// A new texture of the texture manager with these pixels 0xAARRGGBB, as an image of one frame. Needs a device.
/// In a test that also calls BuildTextures, which starts the manager afresh, make it afterwards.
graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, std::span<const uint32_t> pixels);
graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, uint32_t color = 0xFFFFFFFF);

/// A renderer with a device, a logical screen of the window's size and a frame begun. It joins the test's
/// CFakeApplication when there is one already, and brings its own otherwise.
class CTestRenderer
{
public:
    graphics::CRenderer& Get() { return m_Renderer; }
    graphics::CRenderer& operator*() { return m_Renderer; }
    graphics::CRenderer* operator->() { return &m_Renderer; }
    CFakeApplication& GetApplication() { return m_Application; }

    /// Presents the frame and begins the next.
    void NextFrame();

protected:
    CTestRenderer();
    ~CTestRenderer();

    /// To be called once the driver is chosen.
    void Start(int width, int height);

private:
    std::optional<CFakeApplication> m_OwnApplication;
    CFakeApplication& m_Application;
    graphics::CRenderer m_Renderer;
};

/// A test renderer on the recording device; the recording starts out empty.
class CRecordingRenderer : public CTestRenderer
{
public:
    explicit CRecordingRenderer(int width = 1024, int height = 768);

    RenderRecording& GetRecording() { return *m_Recording; }

    /// Flushes the batch and returns the draw calls since the last Take. Their vertices carry the device's shift
    /// by -0.5.
    std::vector<RecordedDraw> TakeDraws();

    /// The same as one list of vertices, without the shift: in window pixels.
    graphics::VertexList TakeVertices();

    /// The bounding box in window pixels of every six vertices, which is one for each unclipped image, glyph or quad.
    /// Lines are left out.
    std::vector<RectF> TakeRects();

private:
    std::shared_ptr<RenderRecording> m_Recording = UseRecordingDriver();
};

/// A test renderer that really draws, without a display.
class COffscreenRenderer : public CTestRenderer
{
public:
    explicit COffscreenRenderer(int width = 1024, int height = 768);
    /// Draws into its back buffer only while `drawing` is on.
    COffscreenRenderer(int width, int height, std::shared_ptr<const BackBufferDrawing> drawing);

    Frame ReadFrame() { return Frame::ReadFrom(Get()); }
};

} // namespace nf::test
