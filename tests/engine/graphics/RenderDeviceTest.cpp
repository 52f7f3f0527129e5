/*
 * Runs the render device against a recording renderer and compares the exact list of calls that
 * reach the platform. State changes are remembered by the device and sent when the next primitives
 * arrive, after the batch gathered under the earlier state has been drawn. The tests therefore set
 * state, add triangles and then take the recorded calls, which also empties the list for the next
 * step. Scripted faults in the same recording make single platform calls fail. The pixel shader
 * tests share this fixture and follow a shader through loss and return of the device.
 */
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/PixelShader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::graphics
{
namespace
{

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;

// The references are bound to m_Renderer in the order of declaration, so m_Renderer has to stay
// above them.
class RenderDevice : public testing::Test
{
protected:
    platform::DeviceTexturePtr MakeDeviceTexture(uint32_t side)
    {
        platform::DeviceTexturePtr texture;
        EXPECT_EQ(CDirect3D::Instance().GetDevice()->CreateTexture({side, side}, texture), RenderResult::Ok);
        // Drops the calls made while creating the texture, so that tests see just what follows.
        // Calls recorded earlier and not yet taken are lost too.
        m_Recording.Clear();
        return texture;
    }

    void AddTriangles(size_t count = 1) { m_Device.DrawPrimitives(PrimitiveType::TriangleList, VertexList(3 * count)); }
    std::vector<std::string> TakeCalls() { return std::exchange(m_Recording.Calls, {}); }

    test::CLogCapture m_Log;
    test::CRecordingRenderer m_Renderer;
    CRenderDevice& m_Device = m_Renderer->GetDevice();
    test::RenderRecording& m_Recording = m_Renderer.GetRecording();
};

TEST_F(RenderDevice, SendsOnlyDifferencesAndOnlyAfterTheEarlierBatch)
{
    const auto small = MakeDeviceTexture(2);
    const auto large = MakeDeviceTexture(8);

    m_Device.SetTexture(0, small.get());
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(m_Device.IsDirty());
    AddTriangles();
    // No draw call appears here, because the triangles wait in the batch until a state change,
    // another primitive type or a flush closes it.
    EXPECT_THAT(TakeCalls(), ElementsAre("SetTexture 0 2x2"));

    // A change that is undone before the next primitives is no change.
    m_Device.SetTexture(0, large.get());
    m_Device.SetTexture(0, small.get());
    AddTriangles();
    EXPECT_THAT(TakeCalls(), IsEmpty());

    m_Device.SetTexture(0, large.get());
    m_Device.SetBlendMode(BlendAdditive);
    m_Device.SetTextureStageState(0, StageStates::MagFilter, platform::kFilterPoint);
    m_Device.SetTextureStageState(1, StageStates::CoordinateIndex, 1);
    // This state and the one for stage 2 below are not passed on: neither leaves a call in the
    // list.
    m_Device.SetTextureStageState(1, 20, 1);
    m_Device.SetTextureStageState(2, 99, 1);
    AddTriangles();
    // The 6 vertices are the two earlier batches of 3, joined because the texture change between
    // them was undone. They are drawn before any new state is sent, or they would appear with the
    // 8x8 texture and additive blending.
    EXPECT_THAT(TakeCalls(), ElementsAre("DrawPrimitives TriangleList 6", "SetSamplerState 0 5 1", "SetTexture 0 8x8",
                                         "SetTextureStageState 1 11 1", "SetBlendFactors SourceAlpha One"));

    // A batch holds one primitive type, so the lines push out the 3 waiting triangle vertices. The
    // first flush draws the lines and the second finds nothing to draw.
    m_Device.DrawPrimitives(PrimitiveType::LineList, VertexList(2));
    m_Device.Flush();
    m_Device.Flush();
    EXPECT_THAT(TakeCalls(), ElementsAre("DrawPrimitives TriangleList 3", "DrawPrimitives LineList 2"));
}

TEST_F(RenderDevice, UnknownBlendModeKeepsThePreviousFactors)
{
    for (const int mode : {1, 0, 4})
    {
        m_Device.SetBlendMode(mode);
        AddTriangles();
    }
    // Modes 0 and 4 still close the batch, but no new factors follow. The third triangle is still
    // waiting, hence two draws for three modes.
    EXPECT_THAT(TakeCalls(), ElementsAre("SetBlendFactors One Zero", "DrawPrimitives TriangleList 3",
                                         "DrawPrimitives TriangleList 3"));
}

TEST_F(RenderDevice, FullBatchIsDrawnWithoutSplittingOrLosingAPrimitive)
{
    // At this stride the batch holds 5333 vertices, which is no whole number of triangles.
    struct WideVertex
    {
        RenderVertex Vertex;
        uint32_t Extra = 0;
    };
    std::vector<WideVertex> vertices(12000);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i].Vertex.Diffuse = i;

    // 31 vertices make 10 triangles and one vertex over, which must be dropped. The second call
    // starts again at vertex 30, so the drawn vertices run from 0 to 11999 without a gap or a
    // repeat.
    m_Device.AddPrimitives(PrimitiveType::TriangleList, &vertices[0], 31, 0, sizeof(WideVertex));
    m_Device.AddPrimitives(PrimitiveType::TriangleList, &vertices[30], 11970, 0, sizeof(WideVertex));

    const VertexList drawn = m_Renderer.TakeVertices();
    // 5333 is rounded down to 5331, the nearest multiple of 3. Two such batches take 10662 of the
    // 12000 vertices and leave 1338.
    EXPECT_THAT(TakeCalls(), ElementsAre("DrawPrimitives TriangleList 5331", "DrawPrimitives TriangleList 5331",
                                         "DrawPrimitives TriangleList 1338"));
    for (size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(drawn[i].Diffuse, i);
}

TEST_F(RenderDevice, ClearComesAfterWhatWasDrawnBeforeIt)
{
    AddTriangles();
    m_Device.Clear(Color(0xFF102030));
    EXPECT_THAT(TakeCalls(), ElementsAre("DrawPrimitives TriangleList 3", "Clear ff102030"));
}

TEST_F(RenderDevice, FrameEndsWithAWaitAndBeginsWithTheWholeState)
{
    // Once the inner block has ended, the test holds no owning pointer, so expired() at the end
    // tells whether the device has let go of the texture.
    std::weak_ptr<CDeviceTexture> bound;
    {
        const auto texture = MakeDeviceTexture(2);
        bound = texture;
        m_Device.SetTexture(0, texture.get());
    }
    AddTriangles();
    TakeCalls();

    // With a latency of 1 the first poll finds the query unfinished and the second finds it done,
    // which gives the two PollQuery calls below.
    m_Recording.QueryLatency = 1;
    m_Device.Present();
    EXPECT_THAT(TakeCalls(), ElementsAre("DrawPrimitives TriangleList 3", "EndScene", "CreateEventQuery", "IssueQuery",
                                         "Present", "PollQuery", "PollQuery"));

    // A new frame cannot rely on what the device was told before, so the state is sent in full and
    // not as differences. The counts below are exact and change when a state is added to that set.
    ASSERT_TRUE(m_Device.BeginScene());
    const auto calls = TakeCalls();
    EXPECT_THAT(std::span(calls).first(2), ElementsAre("BeginScene", "Clear ff000000"));
    EXPECT_THAT(calls, Contains(StartsWith("SetTextureStageState")).Times(14));
    EXPECT_THAT(calls, Contains(StartsWith("SetSamplerState")).Times(10));
    EXPECT_THAT(calls,
                IsSupersetOf({"SetTextureStageState 0 1 4", "SetTextureStageState 1 1 1", "SetSamplerState 0 1 3",
                              "SetTexture 0 none", "SetTexture 1 none", "SetRenderTarget none", "SetPixelShader none",
                              "SetBlendFactors SourceAlpha InverseSourceAlpha"}));
    EXPECT_TRUE(bound.expired()) << "a texture is let go when the next frame begins";
}

TEST_F(RenderDevice, FailedPresentIsNotWaitedForAndFailedQueryIsNotTriedAgain)
{
    m_Recording.Faults.Present = RenderResult::DeviceLost;
    m_Device.Present();
    // No PollQuery follows a failed present.
    EXPECT_THAT(TakeCalls(), ElementsAre("EndScene", "CreateEventQuery", "IssueQuery", "Present"));
    EXPECT_TRUE(m_Log.Contains("Present failed, result: 88760868"));

    // Replacing the whole set of faults also lifts the one on Present. After the query could not
    // be created, frames are still presented, but without a wait, and the third present does not
    // ask for a query again.
    m_Recording.Faults = {.CreateEventQuery = RenderResult::NotAvailable};
    m_Device.Present();
    m_Device.Present();
    EXPECT_THAT(TakeCalls(), ElementsAre("EndScene", "CreateEventQuery", "Present", "EndScene", "Present"));
    EXPECT_EQ(m_Log.Count("Create query failed, result: 8876086a"), 1);
}

TEST_F(RenderDevice, ModesAreListedAsTheDriverGivesThem)
{
    m_Recording.DisplayModes = {{1024, 768}, {800, 600}, {800, 600}};
    // The one element already in the list must be replaced, not kept in front of the driver's
    // modes. Repeated modes stay in, in the driver's order.
    std::vector<DisplayMode> modes(1);
    EXPECT_TRUE(m_Device.EnumerateModes(modes));
    EXPECT_THAT(modes,
                ElementsAre(DisplayMode{1024, 768, true}, DisplayMode{800, 600, true}, DisplayMode{800, 600, true}));
}

using PixelShader = RenderDevice;

TEST_F(PixelShader, ReachesTheDeviceAndComesBackAfterTheDeviceWasReleased)
{
    test::WriteFile("grey.psh", "source");
    CPixelShader shader;
    ASSERT_TRUE(shader.Load("grey.psh", "main", "basic"));
    m_Renderer->SetPixelShader(&shader);
    m_Renderer->DrawQuad(Quad(0, 0, 1, 1), Color());
    ASSERT_NE(shader.GetDeviceShader(), nullptr);
    EXPECT_EQ(m_Renderer.TakeDraws().at(0).Shader, shader.GetDeviceShader());

    // The shader object outlives the device and loses just its device shader. Until InitGraphics
    // has run again, a new load fails too.
    m_Renderer->ReleaseDeviceResources(false);
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
    EXPECT_FALSE(CPixelShader().Load("grey.psh", "main", "basic"));
    ASSERT_TRUE(m_Renderer->InitGraphics());
    RecreateDeviceShaders();
    EXPECT_NE(shader.GetDeviceShader(), nullptr);

    // A released shader must no longer take part in recreation, so the call below may not reach
    // the platform at all.
    shader.Release();
    TakeCalls();
    RecreateDeviceShaders();
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(PixelShader, FailedLoadLeavesNoShader)
{
    test::WriteFile("grey.psh", "source");
    CPixelShader shader;
    ASSERT_TRUE(shader.Load("grey.psh", "main", "basic"));
    // A failed load also discards the shader that was loaded before, so the old one cannot go on
    // being used by mistake.
    EXPECT_FALSE(shader.Load("missing.psh", "main", "basic"));
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);

    m_Recording.Faults = {.CompileShader = RenderResult::Failed};
    EXPECT_FALSE(shader.Load("grey.psh", "main", "basic"));
    EXPECT_TRUE(m_Log.Contains("LoadShader failed: scripted failure"));

    m_Recording.Faults = {.CreatePixelShader = RenderResult::Failed};
    EXPECT_FALSE(shader.Load("grey.psh", "main", "basic"));
    EXPECT_TRUE(m_Log.Contains("CreatePixelShader failed"));
    EXPECT_EQ(shader.GetDeviceShader(), nullptr);
}

} // namespace
} // namespace nf::graphics
