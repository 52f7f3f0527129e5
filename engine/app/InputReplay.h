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
class CInputReplay
{
public:
    static CInputReplay& Instance();

    /// Replaces the records; after a failure there are none. A damaged file is reported, a missing one is not.
    bool Load(std::u16string_view path);
    void FreeRecords() { m_Records.clear(); }

    /// Plays from the first record; playback stops by itself after the last.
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
