#pragma once

#include "quest/SceneObject.h"

namespace nf::graphics
{
class CTextureHandle;
}

namespace qe
{

/// A still or animated declared image, drawn centred on its position. Its animation runs on the level's clock.
class CImageObject : public CSceneObject
{
public:
    enum Flip : uint8_t
    {
        FlipHorizontal = 1,
        FlipVertical = 2,
    };

    explicit CImageObject(CScene* scene) : CSceneObject(scene) {}

    /// Position, size, angle, tint and flips from the record, and the texture named by its image_id.
    void Init(const QuestObjectView& record);

    /// Advances the animation by the level clock's step times the speed.
    void Update() override;
    /// Whether the pixel under the point is opaque, by the alpha masks when they are loaded, else by the pixels.
    bool HitTest(const nf::Point& point) const override;
    int GetType() const override { return SceneObjectImage; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    nf::Vector2 GetPosition() const override { return m_Position; }
    nf::Vector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void Draw(nf::graphics::CRenderer& renderer) override;

    /// Null when the image_id names no declared image.
    nf::graphics::CTextureHandle* GetTexture() const { return m_Texture; }
    void SetTexture(std::string_view imageId);
    const nf::Color& GetColor() const { return m_Color; }
    void SetColor(const nf::Color& color) { m_Color = color; }
    uint8_t GetFlip() const { return m_Flip; }

    /// The animation's length at the current speed, in whole milliseconds; 0 without a texture.
    int GetAnimationDuration() const;
    void ResetAnimation() { m_AnimationTime = 0; }
    int32_t GetAnimationTime() const { return m_AnimationTime; }
    void SetAnimationPaused(bool paused) { m_Paused = paused; }
    /// Goes to the start of a position of the animation's play sequence.
    void SetAnimationFrame(int position);
    void SetAnimationSpeed(float speed) { m_Speed = speed; }
    /// The frame that a draw shows now.
    int GetCurrentFrame() const;

protected:
    /// For `Clone`, also of custom classes.
    CImageObject(const CImageObject&) = default;

private:
    bool IsPixelOpaque(int x, int y) const;

    nf::graphics::CTextureHandle* m_Texture = nullptr;
    nf::Vector2 m_Position;
    nf::Vector2 m_Size;
    float m_Angle = 0;
    nf::Color m_Color;
    uint8_t m_Flip = 0;
    int32_t m_AnimationTime = 0;
    float m_Speed = 1.0f;
    bool m_Paused = false;
};

} // namespace qe
