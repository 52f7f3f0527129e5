#include "tests/support/graphics/TestRenderer.h"

#include "engine/graphics/TextureManager.h"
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

constexpr float kDeviceShift = 0.5f;
constexpr size_t kVerticesPerRect = 6;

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

} // namespace

std::shared_ptr<RenderRecording> UseRecordingDriver()
{
    auto recording = std::make_shared<RenderRecording>();
    CDirect3D::Instance().SetDriverFactory(
        [recording] { return std::make_unique<platform::CRecordingDriver>(recording); });
    return recording;
}

void UseOffscreenDriver()
{
    using platform::CSdlGraphicsDriver;
    CDirect3D::Instance().SetDriverFactory(
        [] { return CSdlGraphicsDriver::Create(CSdlGraphicsDriver::Target::HiddenWindow); });
}

Frame Frame::ReadFrom(graphics::CRenderer& renderer)
{
    Frame frame;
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
        box.Add({i % Width, i / Width});
        box.Add({i % Width + 1, i / Width + 1});
    }
    return Rect(box.Get());
}

void Frame::SavePng(const std::string& path) const
{
    EXPECT_TRUE(tools::WritePngFile(path, Width, Height, Pixels)) << path;
}

void Frame::Keep(const std::string& name) const
{
    if (const char* folder = std::getenv("NF_PICTURES"))
        SavePng(std::string(folder) + '/' + name + ".png");
}

bool IsNearColor(uint32_t a, uint32_t b, int tolerance)
{
    const Color x(a);
    const Color y(b);
    return std::max({std::abs(x.A - y.A), std::abs(x.R - y.R), std::abs(x.G - y.G), std::abs(x.B - y.B)}) <= tolerance;
}

graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, std::span<const uint32_t> pixels)
{
    graphics::CTexture* texture = graphics::CTextureManager::Instance().CreateTexture(width, height);
    EXPECT_TRUE(texture && texture->Upload(pixels));
    return graphics::CTextureHandle::FromTexture(texture);
}

graphics::CTextureHandle MakeTexture(uint32_t width, uint32_t height, uint32_t color)
{
    return MakeTexture(width, height, std::vector<uint32_t>(size_t{width} * height, color));
}

CTestRenderer::CTestRenderer() : m_Application(JoinOrCreateApplication(m_OwnApplication))
{
    m_Application.Renderer = &m_Renderer;
}

CTestRenderer::~CTestRenderer()
{
    m_Application.Renderer = nullptr;
}

void CTestRenderer::Start(int width, int height)
{
    m_Application.System.ClientSize = {width, height};
    m_Application.Mode = {false, true, width, height};
    m_Renderer.SetSourceSize(width, height);
    EXPECT_TRUE(m_Renderer.SetDisplayMode(false, true, width, height));
    EXPECT_TRUE(m_Renderer.BeginScene());
}

void CTestRenderer::NextFrame()
{
    m_Renderer.EndScene();
    EXPECT_TRUE(m_Renderer.BeginScene());
}

CRecordingRenderer::CRecordingRenderer(int width, int height)
{
    Start(width, height);
    m_Recording->Clear();
}

std::vector<RecordedDraw> CRecordingRenderer::TakeDraws()
{
    Get().Flush();
    return std::exchange(m_Recording->Draws, {});
}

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
        if (draw.Type != graphics::PrimitiveType::TriangleList)
            continue;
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
    UseOffscreenDriver();
    Start(width, height);
}

} // namespace nf::test
