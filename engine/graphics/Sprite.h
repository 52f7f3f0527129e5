#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Timer.h"
#include "engine/graphics/ShortRect.h"

#include <optional>
#include <string_view>

namespace nf::graphics
{

class CRenderer;
class CTextureHandle;

enum SpriteFlags : int
{
    SpriteNineSlice = 1,    ///< Keeps the image's corners and tiles the rest instead of stretching it.
    SpriteSnapToPixels = 2, ///< Truncates the destination to whole pixels.
};

/// A drawable instance of an image with its own place, look and animation clock; a copy animates on its own.
class CSprite
{
public:
    /// The image is not owned; without one the sprite draws nothing.
    explicit CSprite(const CTextureHandle* image = nullptr);
    /// Has no image when the name is not declared.
    static CSprite CreateByName(std::string_view name);

    void Assign(const CSprite& other) { *this = other; }

    /// Restarts the animation and, when there is an image, restores rectangle, transform, scale, colour and flags.
    void Reset();

    const CTextureHandle* GetTexture() const { return m_Image; }
    void SetTexture(const CTextureHandle* image, bool reset);
    void SetTextureByName(std::string_view name, bool reset);

    /// The image's logical size.
    Point GetSize() const;

    const RectF& GetRect() const { return m_Rect; }
    /// A width or height of 0 stands for the image's own.
    void SetRect(const RectF& rect);

    /// The texels that are drawn: the source rectangle, or else frame 0.
    ShortRect GetSourceRect() const;
    /// A width or height of -1 goes back to the whole frame. Ignored for an animated image.
    void SetSourceRect(const Rect& texels);

    const Matrix3& GetTransform() const { return m_Transform; }
    void SetTransform(const Matrix3& transform) { m_Transform = transform; }
    /// Multiplies the destination's width and height, not its position.
    float GetScale() const { return m_Scale; }
    void SetScale(float scale) { m_Scale = scale; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    /// SpriteFlags.
    int GetFlags() const { return m_Flags; }
    void SetFlags(int flags) { m_Flags = flags; }

    bool IsAnimated() const;
    /// The frame that the animation shows now; 0 for a still image.
    int GetCurrentFrame() const;
    /// Moves the animation to the start of a position in its play sequence.
    void SetSequencePosition(int position);

    void Draw(CRenderer& renderer) const { Render(renderer, m_Rect, m_Transform); }
    void DrawInRect(CRenderer& renderer, const RectF& rect) const { Render(renderer, rect, m_Transform); }
    /// At the image's logical size.
    void DrawAt(CRenderer& renderer, float x, float y) const;
    void DrawWithTransform(CRenderer& renderer, const Matrix3& transform) const { Render(renderer, m_Rect, transform); }
    void DrawInRectWithTransform(CRenderer& renderer, const RectF& rect, const Matrix3& transform) const
    {
        Render(renderer, rect, transform);
    }

    /// The transform applies before the renderer's own.
    void Render(CRenderer& renderer, RectF destination, const Matrix3& transform) const;

private:
    void EnsureClock();
    void DrawImage(CRenderer& renderer, const RectF& destination) const;

    core::TimerPtr m_Clock;
    const CTextureHandle* m_Image = nullptr;
    RectF m_Rect;
    std::optional<ShortRect> m_SourceRect;
    Matrix3 m_Transform;
    float m_Scale = 1.0f;
    Color m_Color;
    int m_Flags = 0;
};

} // namespace nf::graphics
