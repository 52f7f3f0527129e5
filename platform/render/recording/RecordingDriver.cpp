/*
 * Stands in for a drawing backend: nothing is rasterised, and calls are written as lines of text
 * into a shared RenderRecording. The outcome of calls that can be made to fail is read from the
 * recording's Faults at the time of the call, so a change there acts on a device that already
 * exists. State setters collect what they keep in m_State, and each draw stores a copy of it
 * together with its vertices. Driver, device and textures share ownership of the recording, while
 * queries only refer to it.
 */
#include "platform/render/recording/RecordingDriver.h"

#include "platform/render/GraphicsDevice.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace nf::platform
{
namespace
{

// Both reported to callers and used to check new textures, so the two cannot disagree.
constexpr DeviceCapabilities kCapabilities = {kMaxTextureSide, kMaxTextureSide};
constexpr uint32_t kOpaque = 0xFF000000;

// Joins the call's name and its arguments with single spaces, so stage 0 and a 64x32 texture give
// "SetTexture 0 64x32".
template <typename... Arguments>
void Record(RenderRecording& recording, const char* call, const Arguments&... arguments)
{
    std::ostringstream line;
    line << call;
    ((line << ' ' << arguments), ...);
    recording.Calls.push_back(line.str());
}

std::string DescribeSize(uint32_t width, uint32_t height)
{
    return std::to_string(width) + 'x' + std::to_string(height);
}

std::string Describe(const PresentParameters& parameters)
{
    return DescribeSize(parameters.Width, parameters.Height) + (parameters.Fullscreen ? " fullscreen" : " windowed");
}

// Names a texture by size alone, so two textures of equal size read the same in the call list.
std::string Describe(const CDeviceTexture* texture)
{
    return texture ? DescribeSize(texture->GetDescription().Width, texture->GetDescription().Height) : "none";
}

const char* Describe(BlendFactor factor)
{
    // Indexed by the enumerator's value, so the names must keep the order of BlendFactor.
    constexpr std::array kNames = {"Zero", "One", "SourceAlpha", "InverseSourceAlpha"};
    return kNames[static_cast<size_t>(factor)];
}

const char* Describe(RenderState state)
{
    // Must keep the order of RenderState, for the same reason.
    constexpr std::array kNames = {"AlphaBlending", "Lighting", "Specular", "DepthWrite",
                                   "DepthTest",     "Culling",  "Clipping", "Dithering"};
    return kNames[static_cast<size_t>(state)];
}

const char* Describe(PrimitiveType type)
{
    constexpr std::array kNames = {"PointList",    "LineList",      "LineStrip",
                                   "TriangleList", "TriangleStrip", "TriangleFan"};
    // PrimitiveType counts from 1: TriangleList is 4 and takes the name at index 3.
    return kNames[static_cast<size_t>(type) - 1];
}

class CRecordingTexture final : public CDeviceTexture
{
public:
    CRecordingTexture(std::shared_ptr<RenderRecording> recording, const TextureDescription& description)
        : CDeviceTexture(description), m_Recording(std::move(recording))
    {
    }

private:
    // The texels are ignored, as the base class already holds them. The line is written even when
    // the upload is set to fail.
    RenderResult Upload(std::span<const uint8_t>) override
    {
        Record(*m_Recording, "UploadTexture", Describe(this));
        return m_Recording->Faults.UploadTexture;
    }

    // Nothing is ever drawn into a render target, so its main-memory copy is already up to date.
    RenderResult Download(std::span<uint8_t>) override { return RenderResult::Ok; }

    // Shared because a texture may outlive its device, and Unlock still records then.
    std::shared_ptr<RenderRecording> m_Recording;
};

class CRecordingQuery final : public CEventQuery
{
public:
    explicit CRecordingQuery(RenderRecording& recording) : m_Recording(recording) {}

    void Issue() override
    {
        Record(m_Recording, "IssueQuery");
        // Each Issue restarts the countdown with the latency set at that moment.
        m_PollsLeft = m_Recording.QueryLatency;
    }

    bool IsPending() override
    {
        Record(m_Recording, "PollQuery");
        // With a latency of 2, two polls answer true and the third false. A query that was never
        // issued is not pending.
        return m_PollsLeft-- > 0;
    }

private:
    RenderRecording& m_Recording;
    int m_PollsLeft = 0;
};

class CRecordingDevice final : public CGraphicsDevice
{
public:
    CRecordingDevice(std::shared_ptr<RenderRecording> recording, const PresentParameters& parameters)
        : m_Recording(std::move(recording)), m_Faults(m_Recording->Faults), m_Parameters(parameters)
    {
    }

    ~CRecordingDevice() override { Note("ReleaseDevice"); }

    RenderResult TestCooperativeLevel() override { return m_Faults.CooperativeLevel; }

    RenderResult Reset(const PresentParameters& parameters) override
    {
        Note("Reset", Describe(parameters));
        // Checked first, so a lost device refuses the reset whatever result is set for Reset. A
        // failed reset leaves parameters and state as they were.
        if (m_Faults.CooperativeLevel == RenderResult::DeviceLost)
            return RenderResult::DeviceLost;
        if (m_Faults.Reset != RenderResult::Ok)
            return m_Faults.Reset;

        // Written back into the shared faults, so TestCooperativeLevel reports Ok from here on.
        m_Faults.CooperativeLevel = RenderResult::Ok;
        m_Parameters = parameters;
        // Bindings and blend factors fall back to their defaults, so later draws show only what
        // was set again after the reset.
        m_State = {};
        return RenderResult::Ok;
    }

    RenderResult GetCapabilities(DeviceCapabilities& capabilities) override
    {
        capabilities = kCapabilities;
        return m_Faults.GetCapabilities;
    }

    RenderResult CreateTexture(const TextureDescription& description, DeviceTexturePtr& texture) override
    {
        Note("CreateTexture", DescribeSize(description.Width, description.Height));
        // An unsupported description, such as a width of 0 or an R5G6B5 render target, is an
        // InvalidCall whatever fault is set.
        const RenderResult result =
            description.IsSupportedBy(kCapabilities) ? m_Faults.CreateTexture : RenderResult::InvalidCall;
        texture = result == RenderResult::Ok ? std::make_shared<CRecordingTexture>(m_Recording, description) : nullptr;
        return result;
    }

    RenderResult CreatePixelShader(std::span<const uint8_t>, DeviceShaderPtr& shader) override
    {
        Note("CreatePixelShader");
        // The code is dropped; the bare object only gives the shader an identity that draws can
        // refer to.
        shader = m_Faults.CreatePixelShader == RenderResult::Ok ? std::make_shared<CDeviceShader>() : nullptr;
        return m_Faults.CreatePixelShader;
    }

    RenderResult CreateEventQuery(std::unique_ptr<CEventQuery>& query) override
    {
        Note("CreateEventQuery");
        query =
            m_Faults.CreateEventQuery == RenderResult::Ok ? std::make_unique<CRecordingQuery>(*m_Recording) : nullptr;
        return m_Faults.CreateEventQuery;
    }

    void SetRenderState(RenderState state, bool enabled) override
    {
        // Goes into the call list only; recorded draws do not carry these switches.
        Note("SetRenderState", Describe(state), enabled ? "on" : "off");
    }

    void SetBlendFactors(BlendFactor source, BlendFactor destination) override
    {
        Note("SetBlendFactors", Describe(source), Describe(destination));
        m_State.SourceBlend = source;
        m_State.DestinationBlend = destination;
    }

    void SetVertexFormat(uint32_t format) override { Note("SetVertexFormat", format); }

    void SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override
    {
        Note("SetTextureStageState", stage, static_cast<uint32_t>(state), value);
    }

    void SetSamplerState(uint32_t stage, SamplerState state, uint32_t value) override
    {
        Note("SetSamplerState", stage, static_cast<uint32_t>(state), value);
    }

    void SetTexture(uint32_t stage, CDeviceTexture* texture) override
    {
        Note("SetTexture", stage, Describe(texture));
        // Draws keep the texture of stage 0 alone; other stages appear only in the call list.
        if (stage == 0)
            m_State.Texture = texture;
    }

    void SetRenderTarget(CDeviceTexture* target) override
    {
        Note("SetRenderTarget", Describe(target));
        m_State.RenderTarget = target;
    }

    void SetPixelShader(CDeviceShader* shader) override
    {
        Note("SetPixelShader", shader ? "shader" : "none");
        m_State.Shader = shader;
    }

    void SetPixelShaderConstants(std::span<const float> constants) override
    {
        // Notes how many floats were passed, not their values.
        Note("SetPixelShaderConstants", constants.size());
    }

    RenderResult BeginScene() override
    {
        Note("BeginScene");
        return m_Faults.BeginScene;
    }

    void Clear(uint32_t color) override
    {
        // A stream of its own keeps the hexadecimal mode out of Record's line. There is no prefix
        // or padding: 0x00FF0000 is written as ff0000.
        Note("Clear", (std::ostringstream() << std::hex << color).str());
        m_ClearColor = color;
    }

    void DrawPrimitives(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override
    {
        // The line gives vertices, not primitives: two triangles make 6 as a list but 4 as a
        // strip. The primitive count must be at least one.
        const uint32_t count = GetVertexCount(type, primitiveCount);
        Note("DrawPrimitives", Describe(type), count);

        // Copies the state, so later setters do not alter draws already recorded.
        RecordedDraw& draw = m_Recording->Draws.emplace_back(m_State);
        draw.Type = type;
        // The vertices belong to the caller, who may reuse the memory after the call, so each is
        // copied out.
        for (uint32_t i = 0; i < count; ++i)
            draw.Vertices.push_back(LoadVertex(vertices, i, stride));
    }

    void EndScene() override { Note("EndScene"); }

    RenderResult Present() override
    {
        Note("Present");
        // A failed present is in the call list but not in the count.
        if (m_Faults.Present == RenderResult::Ok)
            ++m_Recording->PresentCount;
        return m_Faults.Present;
    }

    /// Nothing is rasterised, so the back buffer keeps the colour it was cleared to.
    RenderResult ReadBackBuffer(const PixelArea& area, std::span<uint32_t> pixels) override
    {
        Note("ReadBackBuffer", area.X, area.Y, DescribeSize(area.Width, area.Height));
        // Measured against the size given at creation or at the last successful reset: in a width
        // of 640, an area at X 600 that is 100 wide is refused.
        if (!area.LiesWithin(m_Parameters.Width, m_Parameters.Height) || pixels.size() != area.GetPixelCount())
            return RenderResult::InvalidCall;
        // A clear to 0x00102030 reads back as 0xFF102030, since the result has to be opaque.
        std::fill(pixels.begin(), pixels.end(), m_ClearColor | kOpaque);
        return RenderResult::Ok;
    }

    RenderResult SetCursorImage(CDeviceTexture& image, int hotSpotX, int hotSpotY) override
    {
        Note("SetCursorImage", Describe(&image), hotSpotX, hotSpotY);
        return RenderResult::Ok;
    }

    void SetCursorPosition(int screenX, int screenY) override { Note("SetCursorPosition", screenX, screenY); }
    void ShowCursor(bool show) override { Note("ShowCursor", show ? "on" : "off"); }

private:
    template <typename... Arguments>
    void Note(const char* call, const Arguments&... arguments)
    {
        Record(*m_Recording, call, arguments...);
    }

    // Must stay declared before m_Faults, which the constructor binds through this member after
    // the parameter has been moved from.
    std::shared_ptr<RenderRecording> m_Recording;
    RenderFaults& m_Faults;
    PresentParameters m_Parameters;
    RecordedDraw m_State; ///< What the next draw call runs in.
    uint32_t m_ClearColor = 0;
};

} // namespace

CRecordingDriver::CRecordingDriver(std::shared_ptr<RenderRecording> recording) : m_Recording(std::move(recording)) {}

std::vector<ScreenResolution> CRecordingDriver::GetDisplayModes()
{
    // Returned as listed and without a line in the recording, so whoever fills the list decides
    // the order.
    return m_Recording->DisplayModes;
}

RenderResult CRecordingDriver::CreateDevice(const PresentParameters& parameters,
                                            std::unique_ptr<CGraphicsDevice>& device)
{
    Record(*m_Recording, "CreateDevice", Describe(parameters));
    RenderFaults& faults = m_Recording->Faults;
    if (faults.CreateDevice == RenderResult::Ok)
    {
        // A new device starts out healthy, so a loss has to be set after its creation. When
        // creation fails, neither this level nor the output pointer is touched.
        faults.CooperativeLevel = RenderResult::Ok;
        device = std::make_unique<CRecordingDevice>(m_Recording, parameters);
    }
    return faults.CreateDevice;
}

RenderResult CRecordingDriver::CompileShader(std::string_view source, std::string_view entryPoint,
                                             std::string_view profile, CompiledShader& shader, std::string& errors)
{
    Record(*m_Recording, "CompileShader", entryPoint, profile);
    const RenderResult result = m_Recording->Faults.CompileShader;
    // Nothing is compiled: the source text itself becomes the code, and the default constants are
    // left alone.
    if (result == RenderResult::Ok)
        shader.Code.assign(source.begin(), source.end());
    else
        errors = "scripted failure";
    return result;
}

} // namespace nf::platform
