#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace nf::graphics
{
class CRenderer;
}

namespace game
{

/// The player of a cutscene's videos, reused for each one. The game's plays WebM files without alpha; tests give one
/// of their own.
class ICutsceneVideo
{
public:
    virtual ~ICutsceneVideo() = default;

    /// False when the file cannot be played; the player is closed then.
    virtual bool Open(const char* path) = 0;
    virtual void Close() = 0;
    /// Advances the playback time by the frame's step.
    virtual void Update() = 0;
    /// Both 0 while closed.
    virtual uint32_t GetTime() const = 0;
    virtual uint32_t GetDuration() const = 0;
    virtual void Render(nf::graphics::CRenderer& renderer, float x, float y, float width, float height,
                        const nf::Color& color) = 0;
};

} // namespace game
