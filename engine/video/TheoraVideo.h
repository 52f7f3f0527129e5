#pragma once

#include "engine/video/TheoraStream.h"
#include "engine/video/Video.h"

#include <memory>
#include <vector>

namespace nf::graphics
{

/// Plays an Ogg Theora file. Decoding happens when the video is drawn, up to the playback time; frames that fell
/// behind are decoded but not shown. Main thread only.
class CTheoraOpaqueVideo : public CVideo
{
public:
    CTheoraOpaqueVideo();
    ~CTheoraOpaqueVideo() override;

    /// Reads the headers, measures the duration and shows the fourth frame.
    bool Open(const char* file);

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
    const CTheoraStream& GetStream() const { return *m_Stream; }
    /// The last converted frame, pixels 0xAARRGGBB; empty before the first.
    std::span<const uint32_t> GetFrameBuffer() const { return m_FrameBuffer; }

private:
    void ConvertFrame();
    void ShowFrame();

    std::unique_ptr<CTheoraStream> m_Stream = std::make_unique<CTheoraStream>();
    std::vector<uint32_t> m_FrameBuffer;
    uint32_t m_Time = 0;
    uint32_t m_Duration = 0;
    int32_t m_PauseCount = 0;
    bool m_Open = false;
    bool m_Loop = false;
};

/// Plays a colour file and an alpha file of the same size side by side; the alpha file's luma is the opacity.
class CTheoraTranslucentVideo : public CVideo
{
public:
    CTheoraTranslucentVideo();
    ~CTheoraTranslucentVideo() override;

    bool Open(const char* colourFile, const char* alphaFile);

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
    const CTheoraStream& GetColourStream() const { return *m_Colour; }
    const CTheoraStream& GetAlphaStream() const { return *m_Alpha; }
    std::span<const uint32_t> GetFrameBuffer() const { return m_FrameBuffer; }

private:
    void ConvertFrame();
    void ShowFrame();
    /// Decodes one stream up to the playback time; whether it decoded anything.
    bool DecodeUpTo(CTheoraStream& stream);

    std::unique_ptr<CTheoraStream> m_Colour = std::make_unique<CTheoraStream>();
    std::unique_ptr<CTheoraStream> m_Alpha = std::make_unique<CTheoraStream>();
    std::vector<uint32_t> m_FrameBuffer;
    uint32_t m_Time = 0;
    uint32_t m_Duration = 0;
    int32_t m_PauseCount = 0;
    bool m_Open = false;
    bool m_Loop = false;
};

} // namespace nf::graphics
