#pragma once

#include "engine/app/InputRecord.h"

#include <string_view>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::core
{

/// Collects input events with their times and writes them as a file for `CInputReplay`. Main thread only.
class CInputRecorder
{
public:
    static CInputRecorder& Instance();

    /// Begins a new recording.
    void Start();
    void Stop() { m_Recording = false; }
    bool IsRecording() const { return m_Recording; }

    // Each does nothing unless recording. Points are in the space of the window on screen.

    void RecordMouseDown(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers);
    void RecordMouseUp(const Point& point, gui::MouseButton button, gui::KeyModifiers modifiers);
    void RecordMouseMove(const Point& point, gui::KeyModifiers modifiers);
    void RecordDoubleClick(const Point& point, gui::KeyModifiers modifiers);
    void RecordWheel(const Point& point, int32_t notches, gui::KeyModifiers modifiers);
    void RecordKeyDown(gui::KeyCode key, gui::KeyModifiers modifiers, int32_t extra);
    void RecordKeyUp(gui::KeyCode key, gui::KeyModifiers modifiers, int32_t extra);
    void RecordChar(char16_t character, gui::KeyModifiers modifiers, int32_t extra);

    bool Save(std::u16string_view path) const;
    /// A red square in the top left corner while recording.
    void DrawMarker(graphics::CRenderer& renderer) const;

private:
    void Record(InputKind kind, gui::KeyModifiers modifiers, uint16_t value, uint32_t parameter);

    bool m_Recording = false;
    int32_t m_StartTime = 0;
    std::vector<InputRecord> m_Records;
};

} // namespace nf::core
