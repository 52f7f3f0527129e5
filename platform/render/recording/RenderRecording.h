#pragma once

#include "platform/render/RenderTypes.h"

#include <string>
#include <vector>

namespace nf::platform
{

class CDeviceShader;
class CDeviceTexture;

/// One draw call with the state it ran in. The pointers only identify their objects, which may be gone by now.
struct RecordedDraw
{
    PrimitiveType Type = PrimitiveType::TriangleList;
    std::vector<RenderVertex> Vertices;
    const CDeviceTexture* Texture = nullptr; ///< Of stage 0.
    BlendFactor SourceBlend = BlendFactor::One;
    BlendFactor DestinationBlend = BlendFactor::Zero;
    const CDeviceShader* Shader = nullptr;
    const CDeviceTexture* RenderTarget = nullptr;
};

/// What each call of the recording backend answers; anything but Ok makes the call fail until it is changed back.
struct RenderFaults
{
    RenderResult CreateDevice = RenderResult::Ok;
    RenderResult Reset = RenderResult::Ok;
    RenderResult GetCapabilities = RenderResult::Ok;
    /// A reset fails while this is DeviceLost; otherwise a successful reset or creation sets it back to Ok.
    RenderResult CooperativeLevel = RenderResult::Ok;
    RenderResult BeginScene = RenderResult::Ok;
    RenderResult Present = RenderResult::Ok;
    RenderResult CreateTexture = RenderResult::Ok;
    RenderResult UploadTexture = RenderResult::Ok;
    RenderResult CreateEventQuery = RenderResult::Ok;
    RenderResult CompileShader = RenderResult::Ok;
    RenderResult CreatePixelShader = RenderResult::Ok;
};

/// Everything the recording backend was asked to do, and the script it answers by. Outlives drivers and devices.
struct RenderRecording
{
    /// Every call in order, as its name and main arguments: "SetTexture 0 64x32", "DrawPrimitives TriangleList 6".
    std::vector<std::string> Calls;
    std::vector<RecordedDraw> Draws;
    int PresentCount = 0;

    RenderFaults Faults;
    std::vector<ScreenResolution> DisplayModes = {{800, 600}, {1024, 768}, {1280, 800}, {1920, 1080}};
    /// How often each event query answers that it is still pending.
    int QueryLatency = 0;

    /// Forgets what was recorded; the script stays.
    void Clear()
    {
        Calls.clear();
        Draws.clear();
        PresentCount = 0;
    }
};

} // namespace nf::platform
