#pragma once

#include "engine/graphics/RenderTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nf::graphics
{

class CTexture;

/// The detailed record of one frame: every texture bound, every blend change, every vertex drawn.
class CRenderStatistics
{
public:
    static std::unique_ptr<CRenderStatistics> BeginSnapshot() { return std::make_unique<CRenderStatistics>(); }

    /// Null stands for "no texture".
    void RecordTextureChange(const CTexture* texture);
    void RecordBlendChange(int mode);
    /// `vertices` holds a RenderVertex every `stride` bytes.
    void RecordPrimitives(PrimitiveType type, const void* vertices, uint32_t count, uint32_t stride);

    /// Writes the report into the user's data folder, under a name made from the time. A failure is logged.
    void WriteSnapshot() const;

private:
    /// What the frame did with one texture. Holds copies, because the texture may be gone when the frame ends.
    struct TextureUse
    {
        const CTexture* Identity = nullptr;
        std::string Name = "zero texture";
        int Width = 0;
        int Height = 0;
        uint32_t VideoMemory = 0;
        int Changes = 0;
        uint32_t Vertices = 0;
        double Pixels = 0;
        double Texels = 0;
    };

    void RecordTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c);
    std::string FormatTotals() const;
    std::string FormatTextures() const;

    std::vector<TextureUse> m_Textures; ///< In order of first appearance.
    std::optional<size_t> m_Current;
    std::string m_Log;
    int m_TextureChanges = 0;
    int m_RepeatedChanges = 0;
    int m_BlendChanges = 0;
    int m_Triangles = 0;
    double m_Pixels = 0;
    double m_Texels = 0;
};

} // namespace nf::graphics
