#pragma once

#include "engine/app/InputRecord.h"

#include <string_view>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::gui
{
class CWindowManager;
}

namespace nf::core
{

/// Plays recorded input into the window manager as if the user had made it. Main thread only.
///
/// So that a recording makes the same game on every machine and in every run, the application advances the game
/// clock by a fixed step in every frame while it plays, and playback seeds the random generator as it starts.
class CInputReplay
{
public:
    /// The step of the game clock in a frame while a replay plays: the frame period at 60 frames per second.
    static constexpr int32_t kFrameStepMs = 16;
    /// What the random generator is seeded with as playback starts.
    static constexpr unsigned kRandomSeed = 1;

    static CInputReplay& Instance();

    /// Replaces the records; after a failure there are none. A damaged file is reported, a missing one is not.
    bool Load(std::u16string_view path);
    void FreeRecords() { m_Records.clear(); }

    /// Plays from the first record and seeds the random generator; playback stops by itself after the last.
    void Start();
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

    /// Delivers every record whose time has passed.
    void Update(gui::CWindowManager& windowManager);
    /// A green triangle in the top left corner while playing.
    void DrawMarker(graphics::CRenderer& renderer) const;

private:
    bool m_Playing = false;
    std::vector<InputRecord> m_Records;
    size_t m_Next = 0;
    int32_t m_StartTime = 0;
};

} // namespace nf::core
