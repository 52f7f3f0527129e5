/*
 * Collects input events in memory, each stamped with its time since the start of the recording,
 * and writes them out as a replay file. The public methods differ only in how they fit their event
 * into a record's value and parameter; all of them go through one function, which drops events
 * while no recording runs.
 */
#include "engine/app/InputRecorder.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"

namespace nf::core
{

using gui::KeyCode;
using gui::KeyModifiers;
using gui::MouseButton;

CInputRecorder& CInputRecorder::Instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static auto* instance = new CInputRecorder;
    return *instance;
}

void CInputRecorder::Start()
{
    m_Recording = true;
    // Time zero for the new records. Starting again during a recording discards what it held so
    // far.
    m_StartTime = CTimeManager::Instance().GetRootTime();
    m_Records.clear();
}

void CInputRecorder::RecordMouseDown(const Point& point, MouseButton button, KeyModifiers modifiers)
{
    Record(InputKind::MouseDown, modifiers, static_cast<uint16_t>(button), InputRecord::PackPoint(point));
}

void CInputRecorder::RecordMouseUp(const Point& point, MouseButton button, KeyModifiers modifiers)
{
    Record(InputKind::MouseUp, modifiers, static_cast<uint16_t>(button), InputRecord::PackPoint(point));
}

void CInputRecorder::RecordMouseMove(const Point& point, KeyModifiers modifiers)
{
    Record(InputKind::MouseMove, modifiers, 0, InputRecord::PackPoint(point));
}

void CInputRecorder::RecordDoubleClick(const Point& point, KeyModifiers modifiers)
{
    Record(InputKind::DoubleClick, modifiers, 0, InputRecord::PackPoint(point));
}

void CInputRecorder::RecordWheel(const Point& point, int32_t notches, KeyModifiers modifiers)
{
    // Notches can be negative: -1 is stored as 0xFFFF, so a reader has to convert the value back
    // to int16.
    Record(InputKind::Wheel, modifiers, static_cast<uint16_t>(notches), InputRecord::PackPoint(point));
}

void CInputRecorder::RecordKeyDown(KeyCode key, KeyModifiers modifiers, int32_t extra)
{
    Record(InputKind::KeyDown, modifiers, static_cast<uint16_t>(key), static_cast<uint32_t>(extra));
}

void CInputRecorder::RecordKeyUp(KeyCode key, KeyModifiers modifiers, int32_t extra)
{
    Record(InputKind::KeyUp, modifiers, static_cast<uint16_t>(key), static_cast<uint32_t>(extra));
}

void CInputRecorder::RecordChar(char16_t character, KeyModifiers modifiers, int32_t extra)
{
    Record(InputKind::Char, modifiers, character, static_cast<uint32_t>(extra));
}

bool CInputRecorder::Save(std::u16string_view path) const
{
    // Saving neither ends the recording nor clears it, so a later save holds the same events and
    // those added since. With no events the file is just the header with a count of 0.
    return SaveFileW(path, WriteInputRecords(m_Records));
}

void CInputRecorder::DrawMarker(graphics::CRenderer& renderer) const
{
    constexpr Quad kSquare(0, 0, 50, 50);
    constexpr uint32_t kRed = 0xFFFF0000;
    if (m_Recording)
        renderer.DrawQuad(kSquare, Color(kRed));
}

void CInputRecorder::Record(InputKind kind, KeyModifiers modifiers, uint16_t value, uint32_t parameter)
{
    if (!m_Recording)
        return;
    // An event at root time 5250 in a recording started at 5000 gets 250. The reserved fields are
    // not named here and so keep their default of 0 in the file.
    m_Records.push_back({.Time = CTimeManager::Instance().GetRootTime() - m_StartTime,
                         .KindAndModifiers = InputRecord::PackKind(kind, modifiers),
                         .Value = value,
                         .Parameter = parameter});
}

} // namespace nf::core
