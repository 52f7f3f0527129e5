/*
 * Gives tests a working renderer over either a recording driver or an SDL driver with a hidden
 * window, and the means to inspect what it drew. The driver factory is installed in the Direct3D
 * singleton first; starting the renderer then sets the display mode and opens a scene, which stays
 * open between frames. Recorded draws are taken out as vertices or rectangles, while offscreen
 * frames are read back as pixels. A pair of wrappers can also suppress back buffer output through
 * a flag shared with the test.
 */
#include "tests/support/graphics/TestRenderer.h"

#include "engine/graphics/TextureManager.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/recording/RecordingDriver.h"
#include "platform/render/sdl/SdlGraphicsDriver.h"
#include "tools/png/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace nf::test
{
namespace
{

using graphics::CDirect3D;
using graphics::RenderVertex;

// Added to recorded positions before they are returned, so a vertex recorded at 9.5 is reported at
// 10 and tests can compare whole numbers.
constexpr float kDeviceShift = 0.5f;
// A rectangle in a triangle list is two triangles of three vertices each.
constexpr size_t kVerticesPerRect = 6;

// Uses the fake application already installed, if there is one. The cast gives null both when no
// services are set and when they are of another type, and then a new one is made in `own`, which
// must outlive the reference.
CFakeApplication& JoinOrCreateApplication(std::optional<CFakeApplication>& own)
{
    auto* existing = dynamic_cast<CFakeApplication*>(core::CApplicationServices::Get());
    return existing ? *existing : own.emplace();
}

/// The smallest rectangle around the points given to it.
class CBoundingBox
{
public:
    void Add(Vector2 point)
    {
        // The first point sets both corners, so the box does not stretch to the initial values.
        // Both lines read m_IsEmpty, so it is cleared only after them.
        m_Min = m_IsEmpty ? point : Vector2(std::min(m_Min.X, point.X), std::min(m_Min.Y, point.Y));
        m_Max = m_IsEmpty ? point : Vector2(std::max(m_Max.X, point.X), std::max(m_Max.Y, point.Y));
        m_IsEmpty = false;
    }

    RectF Get() const { return {m_Min, m_Max}; }

private:
    Vector2 m_Min;
    Vector2 m_Max;
    bool m_IsEmpty = true;
};

/// Passes everything on to a device, but drops what would go into the back buffer while drawing is off.
class CSwitchedDevice final : public platform::CGraphicsDevice
{
public:
    // Owns the device, but shares the flag, so a test that keeps its own pointer can switch
    // drawing while the device is in use.
    CSwitchedDevice(std::unique_ptr<platform::CGraphicsDevice> device, std::shared_ptr<const BackBufferDrawing> drawing)
        : m_Device(std::move(device)), m_Drawing(std::move(drawing))
    {
    }

    platform::RenderResult TestCooperativeLevel() override { return m_Device->TestCooperativeLevel(); }
    platform::RenderResult Reset(const platform::PresentParameters& parameters) override
    {
        // After a reset, drawing counts as going to the back buffer again until a new target is
        // set.
        m_HasTarget = false;
        return m_Device->Reset(parameters);
    }
    platform::RenderResult GetCapabilities(platform::DeviceCapabilities& capabilities) override
    {
        return m_Device->GetCapabilities(capabilities);
    }
    platform::RenderResult CreateTexture(const platform::TextureDescription& description,
                                         platform::DeviceTexturePtr& texture) override
    {
        return m_Device->CreateTexture(description, texture);
    }
    platform::RenderResult CreatePixelShader(std::span<const uint8_t> code, platform::DeviceShaderPtr& shader) override
    {
        return m_Device->CreatePixelShader(code, shader);
    }
    platform::RenderResult CreateEventQuery(std::unique_ptr<platform::CEventQuery>& query) override
    {
        return m_Device->CreateEventQuery(query);
    }
    void SetRenderState(platform::RenderState state, bool enabled) override
    {
        m_Device->SetRenderState(state, enabled);
    }
    void SetBlendFactors(platform::BlendFactor source, platform::BlendFactor destination) override
    {
        m_Device->SetBlendFactors(source, destination);
    }
    void SetVertexFormat(uint32_t format) override { m_Device->SetVertexFormat(format); }
    void SetTextureStageState(uint32_t stage, platform::TextureStageState state, uint32_t value) override
    {
        m_Device->SetTextureStageState(stage, state, value);
    }
    void SetSamplerState(uint32_t stage, platform::SamplerState state, uint32_t value) override
    {
        m_Device->SetSamplerState(stage, state, value);
    }
    void SetTexture(uint32_t stage, platform::CDeviceTexture* texture) override
    {
        m_Device->SetTexture(stage, texture);
    }
    void SetRenderTarget(platform::CDeviceTexture* target) override
    {
        // A null target means the back buffer. The target is tracked even while drawing is off, so
        // that the state is right when it is switched on again.
        m_HasTarget = target != nullptr;
        m_Device->SetRenderTarget(target);
    }
    void SetPixelShader(platform::CDeviceShader* shader) override { m_Device->SetPixelShader(shader); }
    void SetPixelShaderConstants(std::span<const float> constants) override
    {
        m_Device->SetPixelShaderConstants(constants);
    }
    platform::RenderResult BeginScene() override { return m_Device->BeginScene(); }
    void Clear(uint32_t color) override
    {
        // With drawing off, a clear still goes through when a texture is the target, so render
        // textures keep their proper content.
        if (IsDrawing())
            m_Device->Clear(color);
    }
    void DrawPrimitives(platform::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                        uint32_t stride) override
    {
        if (IsDrawing())
            m_Device->DrawPrimitives(type, primitiveCount, vertices, stride);
    }
    void EndScene() override { m_Device->EndScene(); }
    platform::RenderResult Present() override
    {
        // Reports success without presenting, so the caller carries on as after a normal frame.
        return m_Drawing->On ? m_Device->Present() : platform::RenderResult::Ok;
    }
    platform::RenderResult ReadBackBuffer(const platform::PixelArea& area, std::span<uint32_t> pixels) override
    {
        return m_Device->ReadBackBuffer(area, pixels);
    }
    platform::RenderResult SetCursorImage(platform::CDeviceTexture& image, int hotSpotX, int hotSpotY) override
    {
        return m_Device->SetCursorImage(image, hotSpotX, hotSpotY);
    }
    void SetCursorPosition(int screenX, int screenY) override { m_Device->SetCursorPosition(screenX, screenY); }
    void ShowCursor(bool show) override { m_Device->ShowCursor(show); }

private:
    // Reads the flag on each call, so a switch takes effect from the next operation, even in the
    // middle of a scene.
    bool IsDrawing() const { return m_Drawing->On || m_HasTarget; }

    std::unique_ptr<platform::CGraphicsDevice> m_Device;
    std::shared_ptr<const BackBufferDrawing> m_Drawing;
    bool m_HasTarget = false;
};

// Exists to wrap each device its inner driver creates; the other requests pass straight through.
class CSwitchedDriver final : public platform::CGraphicsDriver
{
public:
    CSwitchedDriver(std::unique_ptr<platform::CGraphicsDriver> driver, std::shared_ptr<const BackBufferDrawing> drawing)
        : m_Driver(std::move(driver)), m_Drawing(std::move(drawing))
    {
    }

    std::vector<platform::ScreenResolution> GetDisplayModes() override { return m_Driver->GetDisplayModes(); }
    platform::RenderResult CreateDevice(const platform::PresentParameters& parameters,
                                        std::unique_ptr<platform::CGraphicsDevice>& device) override
    {
        const platform::RenderResult result = m_Driver->CreateDevice(parameters, device);
        // Tests the pointer and not the result, so a failed creation that leaves no device is
        // passed on without wrapping a null.
        if (device)
            device = std::make_unique<CSwitchedDevice>(std::move(device), m_Drawing);
        return result;
    }
    platform::RenderResult CompileShader(std::string_view source, std::string_view entryPoint, std::string_view profile,
                                         platform::CompiledShader& shader, std::string& errors) override
    {
        return m_Driver->CompileShader(source, entryPoint, profile, shader, errors);
    }

private:
    std::unique_ptr<platform::CGraphicsDriver> m_Driver;
    std::shared_ptr<const BackBufferDrawing> m_Drawing;
};

} // namespace

std::shared_ptr<RenderRecording> UseRecordingDriver()
{
    auto recording = std::make_shared<RenderRecording>();
    // The factory holds a share of the recording, so each driver it makes writes to the same one,
    // and the recording lives on while the factory does.
    CDirect3D::Instance().SetDriverFactory(
        [recording] { return std::make_unique<platform::CRecordingDriver>(recording); });
    return recording;
}

// Replaces any factory set before, so the last Use call decides which driver is made next.
void UseOffscreenDriver()
{
    using platform::CSdlGraphicsDriver;
    CDirect3D::Instance().SetDriverFactory(
        [] { return CSdlGraphicsDriver::Create(CSdlGraphicsDriver::Target::HiddenWindow); });
}

void UseOffscreenDriver(std::shared_ptr<const BackBufferDrawing> drawing)
{
    using platform::CSdlGraphicsDriver;
    CDirect3D::Instance().SetDriverFactory([drawing]() -> std::unique_ptr<platform::CGraphicsDriver> {
        std::unique_ptr<platform::CGraphicsDriver> driver =
            CSdlGraphicsDriver::Create(CSdlGraphicsDriver::Target::HiddenWindow);
        // A null driver is passed on as null, since a wrapper around it would look like a working
        // driver and then dereference it.
        if (!driver)
            return nullptr;
        return std::make_unique<CSwitchedDriver>(std::move(driver), drawing);
    });
}

Frame Frame::ReadFrom(graphics::CRenderer& renderer)
{
    Frame frame;
    // A failed read marks the test as failed, but the frame is still returned.
    EXPECT_TRUE(renderer.ReadBackBuffer(frame.Pixels, frame.Width, frame.Height, Rect()));
    return frame;
}

Rect Frame::GetDrawnBounds(uint32_t background) const
{
    CBoundingBox box;
    for (size_t i = 0; i < Pixels.size(); ++i)
    {
        if (Pixels[i] == background)
            continue;
        // Pixels are stored row by row, so with a width of 10, index 23 is column 3, row 2. Adding
        // both (3, 2) and (4, 3) covers the whole pixel, which makes the right and bottom edges
        // exclusive and a single drawn pixel 1 by 1.
        box.Add({i % Width, i / Width});
        box.Add({i % Width + 1, i / Width + 1});
    }
    return Rect(box.Get());
}

void Frame::SavePng(const std::string& path) const
{
    EXPECT_TRUE(tools::WritePngFile(path, Width, Height, Pixels)) << path;
}

// Does nothing unless NF_PICTURES names a folder, so tests can call it at any time without leaving
// files behind.
void Frame::Keep(const std::string& name) const
{
    if (const char* folder = std::getenv("NF_PICTURES"))
        SavePng(std::string(folder) + '/' + name + ".png");
}

bool IsNearColor(uint32_t a, uint32_t b, int tolerance)
{
    const Color x(a);
    const Color y(b);
    // The largest difference in any one channel decides, alpha included, and the tolerance itself
    // still passes: 0xFF102030 and 0xFF122030 differ by 2 and are near at a tolerance of 2.
    return std::max({std::abs(x.A - y.A), std::abs(x.R - y.R), std::abs(x.G - y.G), std::abs(x.B - y.B)}) <= tolerance;
}

graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, std::span<const uint32_t> pixels)
{
    graphics::CTexture* texture = graphics::CTextureManager::Instance().CreateTexture(width, height);
    // The `&&` keeps a null texture from being uploaded to.
    EXPECT_TRUE(texture && texture->Upload(pixels));
    return graphics::CTextureHandle::FromTexture(texture);
}

graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, uint32_t color)
{
    // Widening before multiplying keeps the pixel count from overflowing 32 bits.
    return MakeTexture(width, height, std::vector<uint32_t>(size_t{width} * height, color));
}

// m_OwnApplication is handed over while m_Application is being initialised, so it has to be
// declared ahead of it in the class.
CTestRenderer::CTestRenderer() : m_Application(JoinOrCreateApplication(m_OwnApplication))
{
    m_Application.Renderer = &m_Renderer;
}

CTestRenderer::~CTestRenderer()
{
    // A joined application outlives this object, so it must not keep a pointer to the renderer.
    m_Application.Renderer = nullptr;
}

// Call it after a driver factory is installed. It gives the fake window, the application's mode
// and the renderer the same size, and leaves a scene open so that a test can draw at once.
void CTestRenderer::Start(int width, int height)
{
    m_Application.System.ClientSize = {width, height};
    m_Application.Mode = {false, true, width, height};
    m_Renderer.SetSourceSize(width, height);
    EXPECT_TRUE(m_Renderer.SetDisplayMode(false, true, width, height));
    EXPECT_TRUE(m_Renderer.BeginScene());
}

// Ends the scene opened by Start or by the previous call and opens the next, so the renderer is
// within a scene whenever the test draws.
void CTestRenderer::NextFrame()
{
    m_Renderer.EndScene();
    EXPECT_TRUE(m_Renderer.BeginScene());
}

CRecordingRenderer::CRecordingRenderer(int width, int height)
{
    Start(width, height);
    // Drops what starting up recorded, so the first Take holds only the test's own operations.
    m_Recording->Clear();
}

std::vector<RecordedDraw> CRecordingRenderer::TakeDraws()
{
    // Draws still waiting in the renderer reach the recording only on a flush; without it the
    // latest ones would be missing. The exchange then empties the list, so each draw is returned
    // once.
    Get().Flush();
    return std::exchange(m_Recording->Draws, {});
}

// Joins the vertices of all draws in order, losing the borders between draws and their primitive
// types. It consumes the draws, so a TakeRects right after it finds none.
graphics::VertexList CRecordingRenderer::TakeVertices()
{
    graphics::VertexList vertices;
    for (const RecordedDraw& draw : TakeDraws())
        vertices.insert(vertices.end(), draw.Vertices.begin(), draw.Vertices.end());
    for (RenderVertex& vertex : vertices)
    {
        vertex.X += kDeviceShift;
        vertex.Y += kDeviceShift;
    }
    return vertices;
}

std::vector<RectF> CRecordingRenderer::TakeRects()
{
    std::vector<RectF> rects;
    for (const RecordedDraw& draw : TakeDraws())
    {
        // Lines, strips and other types do not come in groups of six that form rectangles, so they
        // are left out.
        if (draw.Type != graphics::PrimitiveType::TriangleList)
            continue;
        // One draw may hold several rectangles, and each six vertices give one. Leftovers are
        // ignored: 14 vertices give two rectangles. A rotated shape is reported as the upright box
        // around it.
        for (size_t first = 0; first + kVerticesPerRect <= draw.Vertices.size(); first += kVerticesPerRect)
        {
            CBoundingBox box;
            for (const RenderVertex& vertex : std::span(draw.Vertices).subspan(first, kVerticesPerRect))
                box.Add({vertex.X + kDeviceShift, vertex.Y + kDeviceShift});
            rects.push_back(box.Get());
        }
    }
    return rects;
}

COffscreenRenderer::COffscreenRenderer(int width, int height)
{
    // The driver factory has to be in place before Start sets the display mode.
    UseOffscreenDriver();
    Start(width, height);
}

COffscreenRenderer::COffscreenRenderer(int width, int height, std::shared_ptr<const BackBufferDrawing> drawing)
{
    // The wrapped driver shares `drawing`, so the caller must keep its own pointer to switch the
    // output later.
    UseOffscreenDriver(std::move(drawing));
    Start(width, height);
}

} // namespace nf::test
