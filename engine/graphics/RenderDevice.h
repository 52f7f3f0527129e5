#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/RenderTypes.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nf::graphics
{

class CRenderStatistics;

/// The settings of one texture stage.
struct StageStates
{
    /// The values that reach the device; those at other indices are only stored.
    enum Index : uint32_t
    {
        ColorOperation = 1,
        ColorArgument1 = 2,
        ColorArgument2 = 3,
        AlphaOperation = 4,
        AlphaArgument1 = 5,
        AlphaArgument2 = 6,
        CoordinateIndex = 11,
        AddressU = 13,
        AddressV = 14,
        MagFilter = 16,
        MinFilter = 17,
        MipFilter = 18,
        Count = 25,
    };

    std::shared_ptr<CDeviceTexture> Texture;
    std::array<uint32_t, Count> Values{};

    bool operator==(const StageStates&) const = default;
};

/// The only code that sets device state and draws: sends state lazily, only where it differs, and joins consecutive
/// primitives of equal state into one draw call.
class CRenderDevice
{
public:
    static constexpr uint32_t kStageCount = 2;
    static constexpr uint32_t kBatchBytes = 6000 * sizeof(RenderVertex);

    CRenderDevice();
    ~CRenderDevice();

    /// Puts a new or reset device into the state all drawing starts from. False when there is no device.
    bool ApplyDefaultStates();

    /// Called before the device is reset or re-created; nothing needs preparing.
    void OnBeforeReset() {}

    /// Replaces `modes` with the display's modes in the driver's order, once per refresh rate.
    bool EnumerateModes(std::vector<DisplayMode>& modes);

    /// Starts a frame on a black back buffer. False when the device refuses.
    bool BeginScene();
    bool Clear(const Color& color);
    /// Draws the batch, ends the frame and shows it.
    bool Present();

    // The state the next primitives want. Stages and indices out of range are ignored.
    void SetTexture(uint32_t stage, CDeviceTexture* texture);
    void SetTextureStageState(uint32_t stage, uint32_t index, uint32_t value);
    void SetBlendMode(int mode);
    void SetPixelShader(CDeviceShader* shader);
    /// Null stands for the back buffer.
    void SetRenderTarget(CDeviceTexture* target);

    /// Appends to the batch, which is drawn first when it was built for another state, type or vertex layout.
    /// Every vertex starts with a RenderVertex.
    void AddPrimitives(PrimitiveType type, const void* vertices, uint32_t count, uint32_t format, uint32_t stride);

    void DrawPrimitives(PrimitiveType type, std::span<const RenderVertex> vertices)
    {
        AddPrimitives(type, vertices.data(), static_cast<uint32_t>(vertices.size()), platform::kRenderVertexFormat,
                      sizeof(RenderVertex));
    }

    /// Draws the batch.
    void Flush();

    /// Sends the wanted state where it differs from the applied one, or all of it when forced.
    void ApplyStates(bool force);

    /// True when the wanted state differs from the one last sent.
    bool IsDirty() const { return m_Wanted != m_Applied; }

    /// Has the next frame recorded in detail and written as a report into the user's data folder.
    void RequestSnapshot() { m_SnapshotRequested = true; }

private:
    /// Owns a share of every resource it names, so none can vanish under a pending batch.
    struct State
    {
        std::array<StageStates, kStageCount> Stages;
        int BlendMode = 0;
        std::shared_ptr<CDeviceShader> PixelShader;
        std::shared_ptr<CDeviceTexture> RenderTarget;

        bool operator==(const State&) const = default;
    };

    /// What all vertices of a batch have in common besides the state.
    struct BatchLayout
    {
        PrimitiveType Type;
        uint32_t Format;
        uint32_t Stride;

        bool operator==(const BatchLayout&) const = default;
    };

    void ApplyStage(CGraphicsDevice& device, uint32_t stage, bool force);
    void ApplyBlendMode(CGraphicsDevice& device);
    void AppendToBatch(const std::byte* vertices, uint32_t count);
    void DiscardBatch();
    void DropWantedTextures();
    void PresentAndWait(CGraphicsDevice& device);

    bool m_WaitForGpu = true;
    bool m_StateDirty = false; ///< A setter changed a wanted value since primitives were last added.
    bool m_SnapshotRequested = false;
    std::unique_ptr<CRenderStatistics> m_Snapshot; ///< Exists during the one frame that is recorded.
    State m_Wanted;
    State m_Applied;
    std::optional<BatchLayout> m_Layout; ///< None at the start of a frame, which forces a state check.
    uint32_t m_BatchCount = 0;
    alignas(RenderVertex) std::array<std::byte, kBatchBytes> m_Batch;
};

} // namespace nf::graphics
