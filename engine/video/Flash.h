#pragma once

#include "engine/core/FixedString.h"

#include <string>
#include <string_view>

namespace nf::graphics
{

class CTextureHandle;

/// The host of one Flash movie that is drawn into a texture.
///
/// This platform has no Flash player, so a host never gets a movie: it stays stopped, has no size and no texture, and
/// only counts its pauses. Main thread only.
class CFlash
{
public:
    enum class State
    {
        Paused,
        Playing,
        Stopped,
    };

    enum class Quality
    {
        Low,
        Medium,
        High,
    };

    struct Size
    {
        int32_t Width = 0;
        int32_t Height = 0;
    };

    explicit CFlash(std::u16string_view moviePath = {}, int32_t width = 0, int32_t height = 0,
                    const Name& soundName = {});
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;
    virtual ~CFlash();

    /// One pause or resume step for every living host.
    static void PauseAll(bool pause);
    /// 0 when no player is installed.
    static double GetPlayerVersion() { return 0.0; }

    /// Pauses nest; a resume without a pause is ignored.
    void Pause();
    void Resume();
    int GetPauseCount() const { return m_PauseCount; }

    /// Mutes the movie's companion sound.
    void SetMuted(bool muted) { m_Muted = muted; }
    bool IsMuted() const { return m_Muted; }

    // Everything below needs a player, and answers as a host without one does.

    /// Whether the movie was loaded and started together with its companion sound.
    bool Load(std::u16string_view /*moviePath*/, int32_t /*width*/, int32_t /*height*/, const Name& /*soundName*/)
    {
        return false;
    }

    void Play() {}
    void Stop() {}
    void Update() {}
    State GetState() const { return State::Stopped; }

    /// The movie's texture; null while no movie is loaded, and then the caller draws nothing.
    CTextureHandle* RenderToTexture(bool /*redraw*/) { return nullptr; }
    Size GetSize() const { return {}; }
    void SetQuality(Quality) {}
    int32_t GetTotalFrames() const { return 0; }
    int32_t GetCurrentFrame() const { return 0; }

    void SetVariable(std::u16string_view /*name*/, std::u16string_view /*value*/) {}
    std::u16string GetVariable(std::u16string_view /*name*/) const { return {}; }

private:
    int m_PauseCount = 0;
    bool m_Muted = false;
};

} // namespace nf::graphics
