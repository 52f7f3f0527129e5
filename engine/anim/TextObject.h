#pragma once

#include "engine/anim/ClipObject.h"
#include "engine/core/Color.h"

#include <string>

namespace nf::graphics
{
class CFont;
class CTextureHandle;
} // namespace nf::graphics

namespace nf::misc
{

/// Bits of a text layer's flags.
enum TextLayerFlags : int
{
    TextLayerLeft = 0x1,
    TextLayerCenter = 0x2,
    TextLayerRight = 0x4,
    TextLayerTop = 0x8,
    TextLayerMiddle = 0x10,
    TextLayerBottom = 0x20,
    TextLayerKeepLeft = 0x40, ///< When the bounds are resized, the quad keeps its left edge ...
    TextLayerKeepCenter = 0x80, ///< ... its horizontal centre ...
    TextLayerKeepRight = 0x100, ///< ... or its right edge; the first one set wins.
    TextLayerKeepTop = 0x200,
    TextLayerKeepMiddle = 0x400,
    TextLayerKeepBottom = 0x800,
    TextLayerWrap = 0x1000, ///< Wrapped lines; also measured otherwise.
    TextLayerDefaultFlags = 0x1492,
};

/// The drawing flags of `TextFlags` for a text layer's flags.
uint32_t GetTextDrawingFlags(int textFlags);

/// Resizes a layer's quad by the factors about the edges or centres that the text flags keep, moving the position so
/// that it keeps its place inside the quad.
void ResizeTextGeometry(LayerGeometry& geometry, Vector2 factors, int textFlags);

/// The text layer of a clip: a text in a bitmap font laid out in its bounds and drawn onto the layer's quad, with an
/// optional nine-slice background. When the text needs more room than its bounds, they grow, and the quad and the
/// key points grow with them as the flags anchor them.
class CTextObject : public anim::CClipObject
{
public:
    CTextObject() = default;

    void Render(graphics::CRenderer& renderer) override;
    Vector2 GetPosition() const override { return m_Geometry.Position; }
    void SetPosition(const Vector2& position) override { m_Geometry.Position = position; }
    Quad GetQuad() const override { return m_Geometry.Shape; }
    void SetQuad(const Quad& quad) override { m_Geometry.Shape = quad; }
    /// The quad takes the size of the bounds; a quad without width or height stays as it is.
    void ResetQuad() override;
    float GetAngle() const override { return m_Geometry.Angle; }
    void SetAngle(float angle) override { m_Geometry.Angle = angle; }
    Color GetColor() const override { return m_Color; }
    void SetColor(const Color& color) override { m_Color = color; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    int GetFlip() const override { return m_Flip; }
    void SetFlip(int flip) override { m_Flip = flip; }
    int GetControlFlags() const override { return 0; }
    void SetControlFlags(int) override {}
    LayerGeometry GetGeometry() const override { return m_Geometry; }
    /// The text resource part, then the base's, then the text.
    void Load(const ClipLayerRecord& record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return "text"; }
    std::unique_ptr<CClipObject> Clone() const override { return std::make_unique<CTextObject>(*this); }

    /// "$" and digits refer to string-table entries; the bounds then grow to fit.
    void SetText(std::string_view text);
    /// The same for a wide text; the narrow source is emptied.
    void SetWideText(std::u16string_view text);
    /// An unknown font leaves the font as it is.
    void SetFont(std::string_view id);
    void SetTextFlags(int flags) { m_TextFlags = flags; }
    void AddTextFlags(int flags) { m_TextFlags |= flags; }
    void RemoveTextFlags(int flags) { m_TextFlags &= ~flags; }
    /// With `resizeKeys` and old bounds of some size, the quad and every key point are resized by the change.
    void SetBounds(const RectF& bounds, bool resizeKeys);
    /// None for an unknown image.
    void SetBackground(std::string_view id);
    void SetBackgroundColor(const Color& color) { m_BackgroundColor = color; }
    void SetInsets(const MarginsF& insets) { m_Insets = insets; }

    const graphics::CFont* GetFont() const { return m_Font; }
    const graphics::CTextureHandle* GetBackground() const { return m_Background; }
    const Color& GetBackgroundColor() const { return m_BackgroundColor; }
    const RectF& GetBounds() const { return m_Bounds; }
    int GetTextFlags() const { return m_TextFlags; }
    const MarginsF& GetInsets() const { return m_Insets; }
    const std::string& GetSourceText() const { return m_SourceText; }
    const std::u16string& GetDisplayText() const { return m_DisplayText; }

private:
    void UpdateLayout();

    LayerGeometry m_Geometry{{}, Quad(Vector2(), Vector2(), Vector2(), Vector2()), 0};
    Color m_Color;
    bool m_Additive = false;
    int m_Flip = 0;
    const graphics::CFont* m_Font = nullptr;
    std::string m_SourceText;
    std::u16string m_DisplayText;
    int m_TextFlags = TextLayerDefaultFlags;
    RectF m_Bounds;
    MarginsF m_Insets{5, 5, 5, 5};
    const graphics::CTextureHandle* m_Background = nullptr;
    Color m_BackgroundColor;
};

} // namespace nf::misc
