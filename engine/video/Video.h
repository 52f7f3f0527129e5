#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/TextureHandle.h"

#include <cstdint>
#include <span>

namespace nf::graphics
{

class CRenderer;

/// A video player that shows its current frame on a texture of its own. Times are milliseconds of the time system.
///
/// A player advances only while its pause count is 0; the count has no lower bound, so a resume without a pause
/// holds the video until the next pause.
class CVideo
{
public:
    CVideo() = default;
    CVideo(const CVideo&) = delete;
    CVideo& operator=(const CVideo&) = delete;
    virtual ~CVideo();

    /// Stops decoding and gives up the file and the frame texture.
    virtual void Close() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    /// Moves the playback time and shows the frame due then.
    virtual void Seek(uint32_t timeMs) = 0;
    /// Draws the current frame stretched into the rectangle; a negative width or height is the frame's.
    virtual void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) = 0;
    virtual void RenderStretched(CRenderer& renderer, float x, float y, float width, float height);
    /// At the frame's own size.
    virtual void RenderAt(CRenderer& renderer, float x, float y);
    /// Advances the playback time by the frame's step.
    virtual void Update() = 0;
    virtual uint32_t GetTime() const = 0;
    virtual uint32_t GetDuration() const = 0;
    /// The frame's size in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetLoop(bool loop) = 0;

    /// The texture the frames go to; empty until the first frame.
    const CTextureHandle& GetFrameHandle() const { return m_Handle; }

protected:
    /// Makes the frame texture when there is none; false when it cannot be made.
    bool MakeFrameTexture(int width, int height);
    /// Copies a whole frame of pixels 0xAARRGGBB into the texture, when there is one of that size.
    void UploadFrame(std::span<const uint32_t> pixels);
    void ReleaseFrameTexture();
    /// Draws the frame texture, when there is one.
    void DrawFrameTexture(CRenderer& renderer, float x, float y, float width, float height, const Color& color);

    CTexture* GetFrameTexture() const { return m_Handle.GetTexture(); }

private:
    CTextureHandle m_Handle;
};

/// A player of one file: Theora for a name that contains ".ogv", WebM for any other. When the file cannot be played,
/// an "Error" box says so and `*ok` becomes false; the player is returned either way, for the caller to delete.
CVideo* CreateOpaqueVideo(const char* file, bool* ok = nullptr);

/// A player of a colour file and an alpha file of the same size, whose luma is the opacity. The colour file's name
/// picks the kind.
CVideo* CreateTranslucentVideo(const char* colourFile, const char* alphaFile, bool* ok = nullptr);

} // namespace nf::graphics
