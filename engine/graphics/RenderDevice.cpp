/*
 * Collects vertices into one batch and sends device state only when a draw needs it. Setters
 * merely change the wanted state; AddPrimitives compares it with the applied state and, on a
 * difference, draws the pending batch under the old state before sending the new one. A frame runs
 * from BeginScene, which sends everything afresh, to Present, which draws what is left. After the
 * device is created or reset, ApplyDefaultStates must run first, since the applied state no longer
 * describes the device.
 */
#include "engine/graphics/RenderDevice.h"

#include "engine/graphics/Direct3D.h"
#include "engine/graphics/RenderStatistics.h"
#include "engine/graphics/TextureManager.h"

#include <cassert>
#include <cstring>
#include <thread>
#include <utility>

namespace nf::graphics
{
namespace
{

using core::LogLevel;
using platform::BlendFactor;
using platform::RenderState;
using platform::SamplerState;
using platform::TextureStageState;

constexpr uint32_t kOpaqueBlack = 0xFF000000;

/// The device knows these by their own index.
constexpr StageStates::Index kCombinerStates[] = {
    StageStates::ColorOperation, StageStates::ColorArgument1, StageStates::ColorArgument2, StageStates::AlphaOperation,
    StageStates::AlphaArgument1, StageStates::AlphaArgument2, StageStates::CoordinateIndex};

// Sampler states reach the device through a different call with its own enumeration, so each
// stored index is paired with its counterpart.
constexpr std::pair<StageStates::Index, SamplerState> kSamplerStates[] = {
    {StageStates::AddressU, SamplerState::AddressU},
    {StageStates::AddressV, SamplerState::AddressV},
    {StageStates::MagFilter, SamplerState::MagFilter},
    {StageStates::MinFilter, SamplerState::MinFilter},
    {StageStates::MipFilter, SamplerState::MipFilter}};

constexpr RenderState kUnusedFeatures[] = {RenderState::Lighting,  RenderState::Specular, RenderState::DepthWrite,
                                           RenderState::DepthTest, RenderState::Culling,  RenderState::Clipping,
                                           RenderState::Dithering};

CGraphicsDevice* GetDevice()
{
    return CDirect3D::Instance().GetDevice();
}

// Values not set here stay 0, the coordinate index among them.
StageStates MakeDefaultStage(uint32_t operation)
{
    StageStates stage;
    auto& values = stage.Values;
    values[StageStates::ColorOperation] = values[StageStates::AlphaOperation] = operation;
    values[StageStates::ColorArgument1] = values[StageStates::AlphaArgument1] = platform::kArgumentTexture;
    values[StageStates::ColorArgument2] = values[StageStates::AlphaArgument2] = platform::kArgumentCurrent;
    values[StageStates::AddressU] = values[StageStates::AddressV] = platform::kAddressClamp;
    values[StageStates::MagFilter] = values[StageStates::MinFilter] = platform::kFilterLinear;
    values[StageStates::MipFilter] = platform::kFilterNone;
    return stage;
}

/// Makes `wanted` share the resource; true when that is a change.
template <typename Resource>
bool Want(std::shared_ptr<Resource>& wanted, Resource* resource)
{
    // Resources are compared by address. A new one must already be owned by a shared pointer, or
    // shared_from_this throws.
    if (wanted.get() == resource)
        return false;
    wanted = resource ? resource->shared_from_this() : nullptr;
    return true;
}

} // namespace

// Defined here because the header only declares CRenderStatistics, which the unique pointer to it
// must be able to destroy.
CRenderDevice::CRenderDevice() = default;
CRenderDevice::~CRenderDevice() = default;

bool CRenderDevice::ApplyDefaultStates()
{
    CGraphicsDevice* const device = GetDevice();
    if (!device)
        return false;

    // Pending vertices belong to the time before the reset and are dropped, not drawn. Clearing
    // both states also gives up their shares of the old textures, shaders and targets.
    DiscardBatch();
    m_StateDirty = false;
    m_Applied = {};
    m_Wanted = {};
    m_Wanted.BlendMode = BlendNormal;
    m_Wanted.Stages = {MakeDefaultStage(platform::kOperationModulate), MakeDefaultStage(platform::kOperationDisable)};

    // The features and the vertex format set here are not part of State, so ApplyStates does not
    // restore them if they are changed elsewhere.
    device->SetRenderState(RenderState::AlphaBlending, true);
    device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    for (const RenderState feature : kUnusedFeatures)
        device->SetRenderState(feature, false);
    device->SetVertexFormat(platform::kRenderVertexFormat);
    ApplyStates(true);
    return true;
}

bool CRenderDevice::EnumerateModes(std::vector<DisplayMode>& modes)
{
    modes.clear();
    // Without a driver the list stays empty, and the call still succeeds.
    if (platform::CGraphicsDriver* const driver = CDirect3D::Instance().GetDirect3D())
    {
        for (const platform::ScreenResolution& resolution : driver->GetDisplayModes())
            modes.push_back({resolution.Width, resolution.Height, true});
    }
    return true;
}

bool CRenderDevice::BeginScene()
{
    CGraphicsDevice* const device = GetDevice();
    if (!device || CheckD3DResult(device->BeginScene(), "Begin scene", LogLevel::Detail))
        return false;

    device->Clear(kOpaqueBlack);
    // Must come before the forced ApplyStates, so that the report includes the state the frame
    // starts with. The request stays set until Present has written the report.
    if (m_SnapshotRequested)
        m_Snapshot = CRenderStatistics::BeginSnapshot();
    DropWantedTextures();
    ApplyStates(true);
    // Vertices added since the last Present are lost here.
    DiscardBatch();
    return true;
}

bool CRenderDevice::Clear(const Color& color)
{
    // What was drawn before must not land on top of the clear, nor the clear on an earlier render target.
    Flush();
    ApplyStates(false);
    if (CGraphicsDevice* const device = GetDevice())
        device->Clear(color.ToArgb());
    return true;
}

bool CRenderDevice::Present()
{
    Flush();
    // Gives up only the wanted shares; the applied state holds its own until state is next sent.
    DropWantedTextures();
    if (CGraphicsDevice* const device = GetDevice())
    {
        device->EndScene();
        PresentAndWait(*device);
    }

    if (m_Snapshot)
    {
        m_Snapshot->WriteSnapshot();
        m_Snapshot.reset();
        m_SnapshotRequested = false;
    }
    return true;
}

void CRenderDevice::SetTexture(uint32_t stage, CDeviceTexture* texture)
{
    // Nothing is drawn or sent yet. Setting texture B and then A again before the next primitives
    // marks the state dirty, but the full comparison in AddPrimitives finds no difference and the
    // batch goes on.
    if (stage < kStageCount)
        m_StateDirty |= Want(m_Wanted.Stages[stage].Texture, texture);
}

void CRenderDevice::SetTextureStageState(uint32_t stage, uint32_t index, uint32_t value)
{
    // A value at an index that never reaches the device still counts as a difference, so changing
    // it ends the batch.
    if (stage < kStageCount && index < StageStates::Count)
        m_StateDirty |= std::exchange(m_Wanted.Stages[stage].Values[index], value) != value;
}

void CRenderDevice::SetBlendMode(int mode)
{
    m_StateDirty |= std::exchange(m_Wanted.BlendMode, mode) != mode;
}

void CRenderDevice::SetPixelShader(CDeviceShader* shader)
{
    m_StateDirty |= Want(m_Wanted.PixelShader, shader);
}

void CRenderDevice::SetRenderTarget(CDeviceTexture* target)
{
    m_StateDirty |= Want(m_Wanted.RenderTarget, target);
}

void CRenderDevice::AddPrimitives(PrimitiveType type, const void* vertices, uint32_t count, uint32_t format,
                                  uint32_t stride)
{
    // A stride of zero would divide by zero in AppendToBatch, and a batch without room for one
    // whole primitive would make its loop run forever.
    assert(stride >= sizeof(RenderVertex) && stride <= kBatchBytes / platform::GetMinimumVertices(type));

    const BatchLayout layout = {type, format, stride};
    // The flag spares the costly comparison of whole states while no setter has changed anything.
    // An empty layout differs from any other, so the first primitives after DiscardBatch always
    // enter here.
    if ((m_StateDirty && IsDirty()) || m_Layout != layout)
    {
        // The order matters: the old vertices need the state still on the device and the old
        // layout.
        Flush();
        ApplyStates(false);
        m_Layout = layout;
    }
    m_StateDirty = false;

    // The vertices of an incomplete primitive would shift all later ones in the batch.
    const uint32_t step = platform::GetVerticesPerPrimitive(type);
    // With 3 vertices per primitive, 7 vertices are cut to 6.
    AppendToBatch(static_cast<const std::byte*>(vertices), count - count % step);
}

void CRenderDevice::Flush()
{
    // The count is cleared even without a device, so the batch is then dropped. The layout stays,
    // and further primitives of the same kind can follow without a state check.
    const uint32_t count = std::exchange(m_BatchCount, 0);
    CGraphicsDevice* const device = GetDevice();
    if (count == 0 || !device)
        return;

    // A batch that is not empty has a layout: AddPrimitives sets it before appending, and
    // DiscardBatch clears both together.
    const auto [type, format, stride] = *m_Layout;
    if (const uint32_t primitiveCount = platform::GetPrimitiveCount(type, count))
        device->DrawPrimitives(type, primitiveCount, m_Batch.data(), stride);
    if (m_Snapshot)
        m_Snapshot->RecordPrimitives(type, m_Batch.data(), count, stride);
}

// Does not draw the batch. Pending vertices would be drawn with the new state, so callers flush
// first or discard them.
void CRenderDevice::ApplyStates(bool force)
{
    CGraphicsDevice* const device = GetDevice();
    if (!device)
        return;

    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        ApplyStage(*device, stage, force);
    if (force || m_Wanted.RenderTarget != m_Applied.RenderTarget)
        device->SetRenderTarget(m_Wanted.RenderTarget.get());
    if (force || m_Wanted.PixelShader != m_Applied.PixelShader)
        device->SetPixelShader(m_Wanted.PixelShader.get());
    if (force || m_Wanted.BlendMode != m_Applied.BlendMode)
        ApplyBlendMode(*device);
    // Comes last, so that a replaced resource loses its share only after the device has been given
    // the new one.
    m_Applied = m_Wanted;
}

void CRenderDevice::ApplyStage(CGraphicsDevice& device, uint32_t stage, bool force)
{
    const StageStates& wanted = m_Wanted.Stages[stage];
    const StageStates& applied = m_Applied.Stages[stage];
    for (const StageStates::Index index : kCombinerStates)
    {
        if (force || wanted.Values[index] != applied.Values[index])
            device.SetTextureStageState(stage, static_cast<TextureStageState>(index), wanted.Values[index]);
    }
    for (const auto& [index, state] : kSamplerStates)
    {
        if (force || wanted.Values[index] != applied.Values[index])
            device.SetSamplerState(stage, state, wanted.Values[index]);
    }

    if (force || wanted.Texture != applied.Texture)
    {
        CDeviceTexture* const texture = wanted.Texture.get();
        device.SetTexture(stage, texture);
        if (m_Snapshot)
            m_Snapshot->RecordTextureChange(texture ? CTextureManager::Instance().FindByDeviceTexture(texture)
                                                    : nullptr);
    }
}

// Any mode other than these three leaves the blend factors as they are, yet is recorded and counts
// as applied.
void CRenderDevice::ApplyBlendMode(CGraphicsDevice& device)
{
    if (m_Wanted.BlendMode == BlendNone)
        device.SetBlendFactors(BlendFactor::One, BlendFactor::Zero);
    else if (m_Wanted.BlendMode == BlendNormal)
        device.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
    else if (m_Wanted.BlendMode == BlendAdditive)
        device.SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);

    if (m_Snapshot)
        m_Snapshot->RecordBlendChange(m_Wanted.BlendMode);
}

/// Draws the batch whenever it fills up; a primitive is never split.
void CRenderDevice::AppendToBatch(const std::byte* vertices, uint32_t count)
{
    const auto [type, format, stride] = *m_Layout;
    while (count > 0)
    {
        const uint32_t room = kBatchBytes / stride - m_BatchCount;
        // With room for 100 vertices and 3 per primitive, 120 vertices are split: 100 - 100 % 3 =
        // 99 go in, the batch is drawn, and the other 21 start the next one. A batch filled
        // exactly waits for a later call to draw it.
        const uint32_t taken = count <= room ? count : room - room % platform::GetVerticesPerPrimitive(type);
        std::memcpy(m_Batch.data() + m_BatchCount * stride, vertices, taken * stride);
        m_BatchCount += taken;
        vertices += taken * stride;
        count -= taken;
        if (count > 0)
            Flush();
    }
}

void CRenderDevice::DiscardBatch()
{
    m_BatchCount = 0;
    // Without a layout, the next AddPrimitives has to check the state.
    m_Layout.reset();
}

void CRenderDevice::DropWantedTextures()
{
    // The pixel shader, render target and blend mode are kept from frame to frame.
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        SetTexture(stage, nullptr);
}

/// Waiting keeps the graphics processor from falling more than a frame behind, which would make the cursor lag.
void CRenderDevice::PresentAndWait(CGraphicsDevice& device)
{
    std::unique_ptr<platform::CEventQuery> query;
    // One failure to create a query turns waiting off for good, so the warning is not repeated
    // every frame.
    if (m_WaitForGpu && CheckD3DResult(device.CreateEventQuery(query), "Create query", LogLevel::Warning))
        m_WaitForGpu = false;
    // Issued before Present, so that it completes once the drawing of this frame is done.
    if (query)
        query->Issue();

    // After a failed Present the wait is skipped.
    if (CheckD3DResult(device.Present(), "Present", LogLevel::Detail))
        return;
    while (query && query->IsPending())
        std::this_thread::yield();
}

} // namespace nf::graphics
