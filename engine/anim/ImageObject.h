#pragma once

#include "engine/anim/ClipObject.h"

namespace nf::graphics
{
class CTextureHandle;
}

namespace nf::misc::anim
{

/// The image layer of a clip: one declared image, still or animated, drawn onto a free quadrilateral.
class CImageObject : public CClipObject
{
public:
    /// Closer moves of the position or of every quad corner, on both axes, are ignored.
    static constexpr float kPositionThreshold = 0.1f;
    /// Smaller turns are ignored.
    static constexpr float kAngleThreshold = 0.001f;

    /// Without a texture until Load.
    CImageObject() = default;
    /// The image of that declared name, sized to the image; without a texture when none has the name.
    explicit CImageObject(std::string_view image);
    /// Every field copied; the texture handle is shared.
    CImageObject(const CImageObject& other) = default;

    void Render(graphics::CRenderer& renderer) override;
    /// Runs the image's animation on the frame delta, whatever the layer's state.
    void Update() override;
    Name GetResourceName() const override;
    Vector2 GetPosition() const override { return m_Geometry.Position; }
    void SetPosition(const Vector2& position) override;
    Quad GetQuad() const override { return m_Geometry.Shape; }
    void SetQuad(const Quad& quad) override;
    /// The image's own size centred on the position; nothing without a texture.
    void ResetQuad() override;
    float GetAngle() const override { return m_Geometry.Angle; }
    void SetAngle(float angle) override;
    Color GetColor() const override { return m_Color; }
    void SetColor(const Color& color) override { m_Color = color; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    int GetFlip() const override { return m_Flip; }
    void SetFlip(int flip) override;
    int GetControlFlags() const override { return 0; }
    void SetControlFlags(int) override {}
    LayerGeometry GetGeometry() const override { return m_Geometry; }
    /// Takes the image of the resource part, then the base's pose, flags and keys.
    void Load(const ClipLayerRecord& record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "image"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CImageObject>(*this); }
    /// The base's, then the image's animation from its start.
    void Play() override;

    const graphics::CTextureHandle* GetTexture() const { return m_Texture; }
    int32_t GetAnimationTime() const { return m_AnimationTime; }
    /// The corners as last drawn, mirrored by the flip flags.
    const Quad& GetVertexQuad() const { return m_VertexQuad; }

private:
    void SetTexture(std::string_view image);

    graphics::CTextureHandle* m_Texture = nullptr; ///< Owned by the texture manager.
    LayerGeometry m_Geometry;
    Color m_Color;
    int32_t m_AnimationTime = 0;
    Quad m_VertexQuad;
    int m_Flip = 0;
    bool m_Additive = false;
    bool m_Dirty = false;
};

} // namespace nf::misc::anim
