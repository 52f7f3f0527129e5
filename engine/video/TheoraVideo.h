#pragma once

#include "engine/video/TheoraStream.h"
#include "engine/video/Video.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace nf::graphics
{

/// What the Theora players share: one or two streams decoded side by side when the video is drawn, up to the playback
/// time; frames that fell behind are decoded but not shown. The first stream sets the size and the duration. Main
/// thread only.
class CTheoraVideoBase : public CVideo
{
public:
    ~CTheoraVideoBase() override;

    void Close() override;
    void Pause() override { ++m_PauseCount; }
    void Resume() override { --m_PauseCount; }
    void Seek(uint32_t timeMs) override;
    void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) override;
    void Update() override;
    uint32_t GetTime() const override { return m_Time; }
    uint32_t GetDuration() const override { return m_Duration; }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool loop) override { m_Loop = loop; }

    bool IsOpen() const { return m_Open; }
    int32_t GetPauseCount() const { return m_PauseCount; }
    /// The last converted frame, pixels 0xAARRGGBB; empty before the first.
    std::span<const uint32_t> GetFrameBuffer() const { return m_FrameBuffer; }

protected:
    /// Where the players' seeks differ.
    struct SeekRules
    {
        bool RefusesDuration = false; ///< A seek to the duration itself does nothing.
        bool ClearsEndFirst = false;  ///< The end flags are cleared before decoding up to the time, not after.
    };

    CTheoraVideoBase(size_t streamCount, SeekRules rules);

    /// Opens one file a stream, all or none; then measures the duration and shows the fourth frame.
    bool OpenFiles(std::initializer_list<const char*> files);
    CTheoraStream& GetStreamAt(size_t index) const { return *m_Streams[index]; }
    /// Converts the streams' last decoded frames into the frame buffer; nothing when there is none to convert.
    virtual void ConvertFrame() = 0;
    /// Makes the buffer a frame of that many pixels, filled with fill, unless it is one already.
    void SizeFrameBuffer(size_t pixels, uint32_t fill);
    uint8_t* GetFramePixels() { return reinterpret_cast<uint8_t*>(m_FrameBuffer.data()); }

private:
    void ShowFrame();
    /// Decodes one stream up to the playback time; whether it decoded anything.
    bool DecodeUpTo(CTheoraStream& stream);
    void ClearEnds();

    std::vector<std::unique_ptr<CTheoraStream>> m_Streams;
    SeekRules m_SeekRules;
    std::vector<uint32_t> m_FrameBuffer;
    uint32_t m_Time = 0;
    uint32_t m_Duration = 0;
    int32_t m_PauseCount = 0;
    bool m_Open = false;
    bool m_Loop = false;
};

/// Plays an Ogg Theora file.
class CTheoraOpaqueVideo final : public CTheoraVideoBase
{
public:
    CTheoraOpaqueVideo();

    /// Reads the headers, measures the duration and shows the fourth frame.
    bool Open(const char* file) { return OpenFiles({file}); }

    const CTheoraStream& GetStream() const { return GetStreamAt(0); }

private:
    void ConvertFrame() override;
};

/// Plays a colour file and an alpha file of the same size side by side; the alpha file's luma is the opacity.
class CTheoraTranslucentVideo final : public CTheoraVideoBase
{
public:
    CTheoraTranslucentVideo();

    bool Open(const char* colourFile, const char* alphaFile) { return OpenFiles({colourFile, alphaFile}); }

    const CTheoraStream& GetColourStream() const { return GetStreamAt(0); }
    const CTheoraStream& GetAlphaStream() const { return GetStreamAt(1); }

private:
    void ConvertFrame() override;
};

} // namespace nf::graphics
