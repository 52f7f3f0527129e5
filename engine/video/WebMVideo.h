#pragma once

#include "engine/video/Video.h"

namespace nf::graphics
{

/// The WebM players. There is no WebM reader yet: no file opens, and a player stays closed and draws nothing.
class CWebMOpaqueVideo : public CVideo
{
public:
    ~CWebMOpaqueVideo() override;

    bool Open(const char* file);

    void Close() override;
    void Pause() override { ++m_PauseCount; }
    void Resume() override { --m_PauseCount; }
    void Seek(uint32_t) override {}
    void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) override;
    void Update() override {}
    uint32_t GetTime() const override { return 0; }
    uint32_t GetDuration() const override { return 0; }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool) override {}

private:
    int32_t m_PauseCount = 0;
};

class CWebMTranslucentVideo : public CVideo
{
public:
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colourFile, const char* alphaFile);

    void Close() override;
    void Pause() override { ++m_PauseCount; }
    void Resume() override { --m_PauseCount; }
    void Seek(uint32_t) override {}
    void Render(CRenderer& renderer, float x, float y, float width, float height, const Color& color) override;
    void Update() override {}
    uint32_t GetTime() const override { return 0; }
    uint32_t GetDuration() const override { return 0; }
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLoop(bool) override {}

private:
    int32_t m_PauseCount = 0;
};

} // namespace nf::graphics
