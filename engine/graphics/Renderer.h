#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/RenderStateStack.h"
#include "engine/graphics/RenderTypes.h"
#include "engine/graphics/TextRender.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nf::graphics
{

class CFont;
class CRenderDevice;
class CTexture;
class CTextureHandle;
struct ShortRect;

/// The one drawing front end: maps a logical screen of fixed size, the source, into the window, keeps the device
/// alive, and turns draw calls into transformed, clipped, batched vertices. Main thread only.
///
/// Positions are in source coordinates before the current transform. A `uv` box is in texture coordinates. Colours are
/// modulated by the current colour. A call draws nothing when either colour is fully transparent, when its handle is
/// null or when the handle's texture cannot be loaded.
class CRenderer
{
public:
    /// Told the game area in window pixels and the scale from source units whenever the mapping is recomputed.
    using ScreenMappingListener = std::function<void(const RectF& viewport, const Vector2& scale)>;

    CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;
    ~CRenderer();

    // Screen mode

    bool EnumerateDisplayModes();
    const std::vector<DisplayMode>& GetDisplayModes() const { return m_DisplayModes; }

    /// Adopts the mode and brings the device up in it; false when that fails. Nothing happens for the current mode.
    bool SetDisplayMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height);
    bool IsFullscreen() const { return m_IsFullscreen; }
    bool Is32Bit() const { return m_Is32Bit; }
    /// Size of the back buffer in window pixels.
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

    /// Creates or resets the device for the main window. After a failure every BeginScene tries again.
    bool InitGraphics();
    /// Releases what stands in the way of a reset, or everything including the device.
    void ReleaseDeviceResources(bool forReset);

    /// Notes that the display changed. In a window the next ApplyPendingModeChange acts on it, in full screen the next
    /// loss of the device.
    void RequestModeChange(bool is32Bit);
    void ApplyPendingModeChange();

    // Mapping from the source to the window

    void SetScreenMappingListener(ScreenMappingListener listener);
    void SetSourceSize(int width, int height);
    Point GetSourceSize() const { return Point(m_SourceWidth, m_SourceHeight); }
    void SetKeepAspect(bool keepAspect);
    bool GetKeepAspect() const { return m_KeepAspect; }
    const Vector2& GetAspectK() const { return m_AspectK; }
    Vector2 GetAspectOffset() const { return m_AspectOffset; }
    /// The game area between the letterbox bars, in window pixels.
    RectF GetViewportRect() const;

    // Frame

    /// False when the frame must be skipped: nothing may be drawn and EndScene is not called.
    bool BeginScene();
    bool EndScene();
    /// Recovers a lost or missing device where possible; false while it is not.
    bool TestDevice();
    void Flush();
    void Clear(const Color& color);

    /// Null returns to the back buffer; a texture that is no render target is ignored.
    void SetRenderTarget(CTexture* texture);

    /// Copies what the current frame holds so far as opaque pixels 0xAARRGGBB. `area` is in source coordinates; an
    /// empty one stands for the whole back buffer. The outputs are empty after a failure.
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, uint32_t& width, uint32_t& height, const Rect& area);

    // Untextured shapes

    void DrawLine(const Vector2& from, const Vector2& to, const Color& color);
    void DrawRectOutline(const RectF& rect, const Color& color);
    void DrawQuad(const Quad& quad, const Color& color);

    // Parts of a texture, given in texture coordinates or in texels; an empty texel rectangle stands for frame 0

    void DrawTexture(const CTextureHandle* handle, const RectF& destination, const UVBox& uv, const Color& color);
    void DrawTexturePixels(const CTextureHandle* handle, const RectF& destination, const ShortRect& source,
                           const Color& color);
    void DrawTexturePixelsAt(const CTextureHandle* handle, float x, float y, const ShortRect& source,
                             const Color& color);
    void DrawTextureQuad(const CTextureHandle* handle, const Quad& quad, const UVBox& uv, const Color& color);
    void DrawTexturePixelsQuad(const CTextureHandle* handle, const Quad& quad, const ShortRect& source,
                               const Color& color);
    void DrawTextureTriangle(const CTextureHandle* handle, const Vector2& a, const Vector2& b, const Vector2& c,
                             const Vector2& uvA, const Vector2& uvB, const Vector2& uvC, const Color& color);

    /// Cuts the image into thirds, keeps the corners and tiles edges and centre over the destination. A destination
    /// smaller than the image in either direction gets the whole image, squeezed.
    void DrawTextureNineSlice(const CTextureHandle* handle, const RectF& destination, const UVBox& uv,
                              const Color& color);
    void DrawTextureNineSliceTexels(const CTextureHandle* handle, const RectF& destination, const ShortRect& source,
                                    const Color& color);

    // Frames of an image; a frame out of range stands for frame 0

    void DrawFrameAt(const CTextureHandle* handle, float x, float y, int frame, const Color& color);
    void DrawFrame(const CTextureHandle* handle, const RectF& destination, int frame, const Color& color);
    void DrawFrameQuad(const CTextureHandle* handle, const Quad& quad, int frame, const Color& color);
    void DrawFrameNineSlice(const CTextureHandle* handle, const RectF& destination, int frame, const Color& color);

    // Text; see CTextRender::RenderText for the flags, the colours and the selection

    bool DrawText(const CFont* font, const char16_t* text, const Rect& box, uint32_t flags, int length,
                  const Color& textColor, const Color& backgroundColor, const Color& selectedTextColor,
                  const Color& selectionColor, int selectionStart, int selectionEnd);
    bool DrawTextStr(const CFont* font, const std::u16string& text, const Rect& box, uint32_t flags, int length,
                     const Color& textColor, const Color& backgroundColor, const Color& selectedTextColor,
                     const Color& selectionColor, int selectionStart, int selectionEnd);

    /// Anchors the text at a point. `horizontal`: 0 centred, 1 right, else left; `vertical`: 0 centred, 1 bottom,
    /// else top. `factor` has no effect.
    void DrawTextAligned(const CFont* font, const char16_t* text, float x, float y, int horizontal, int vertical,
                         float factor, const Color& textColor, const Color& backgroundColor);
    void DrawTextAlignedStr(const CFont* font, const std::u16string& text, float x, float y, int horizontal,
                            int vertical, float factor, const Color& textColor, const Color& backgroundColor);

    // State; see CRenderStateStack

    void PushState() { m_StateStack.PushState(); }
    void PopState() { m_StateStack.PopState(); }

    const Matrix3& GetTransform() const { return m_StateStack.GetTransform(); }
    void MultiplyTransform(const Matrix3& matrix) { m_StateStack.MultiplyTransform(matrix); }
    void PushTransform() { m_StateStack.PushTransform(); }
    void PopTransform() { m_StateStack.PopTransform(); }

    const Color& GetColor() const { return m_StateStack.GetColor(); }
    void SetColor(const Color& color) { m_StateStack.SetColor(color); }
    void PushColor() { m_StateStack.PushColor(); }
    void PopColor() { m_StateStack.PopColor(); }

    BlendMode GetBlendMode() const { return m_StateStack.GetBlendMode(); }
    void SetBlendMode(int mode) { m_StateStack.SetBlendMode(mode); }
    void PushBlendMode() { m_StateStack.PushBlendMode(); }
    void PopBlendMode() { m_StateStack.PopBlendMode(); }

    void SetPixelShader(CPixelShader* shader) { m_StateStack.SetPixelShader(shader); }
    void ClipToRect(const Quad& quad) { m_StateStack.IntersectClip(quad); }
    void ClipToRect(const RectF& rect) { m_StateStack.IntersectClip(Quad(rect)); }
    bool GetNoClip() const { return m_NoClip; }

    // Parts, for code that builds its own vertices

    CRenderStateStack& GetStateStack() { return m_StateStack; }
    CRenderDevice& GetDevice() { return *m_Device; }
    CTextRender& GetTextRender() { return m_TextRender; }

private:
    void UpdateMapping();
    Rect MapToBackBuffer(const Rect& area) const;

    bool IsVisible(const Color& color) const;
    uint32_t GetVertexColor(const Color& color) const;
    bool TransformShape(PrimitiveType type);
    void SubmitShape(PrimitiveType type, CDeviceTexture* texture);
    void DrawTexturedShape(const CTextureHandle& handle);

    bool m_KeepAspect = true;
    bool m_IsFullscreen = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Is32Bit = false;
    std::vector<DisplayMode> m_DisplayModes;
    CRenderStateStack m_StateStack;
    CTextRender m_TextRender;
    std::unique_ptr<CRenderDevice> m_Device;
    bool m_DeviceLost = false;
    bool m_InitFailed = false; ///< The last InitGraphics failed; the retries stay out of the log.
    bool m_NoClip = false;
    int32_t m_SourceWidth = 0;
    int32_t m_SourceHeight = 0;
    Vector2 m_AspectK{1.0f, 1.0f};
    Vector2 m_AspectOffset;
    bool m_ModeChangePending = false;
    bool m_PendingIs32Bit = false;
    ScreenMappingListener m_ScreenMappingListener;
    VertexList m_Shape; ///< The vertices of the draw call in progress.
};

/// Saves the renderer's whole state for the length of a scope.
class RendererStateGuard
{
public:
    explicit RendererStateGuard(CRenderer& renderer) : m_Renderer(renderer) { m_Renderer.PushState(); }
    RendererStateGuard(const RendererStateGuard&) = delete;
    RendererStateGuard& operator=(const RendererStateGuard&) = delete;
    ~RendererStateGuard() { m_Renderer.PopState(); }

private:
    CRenderer& m_Renderer;
};

} // namespace nf::graphics
