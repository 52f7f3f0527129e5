/*
 * Plays recorded input back through the window manager, timed by the root game clock. Loading
 * fills the record list, and starting rewinds the position and notes the clock. Each update then
 * compares the time elapsed since the start with the times of the next records and dispatches
 * those that are due, until the list runs out and playback stops itself.
 */
#include "engine/app/InputReplay.h"

#include "engine/core/ApplicationServices.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/MessageBox.h"
#include "engine/core/SystemIntegration.h"
#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Viewport.h"
#include "engine/gui/WindowManager.h"
#include "platform/system/MappedFile.h"

#include <cstdlib>

namespace nf::core
{

namespace
{

// Converts from logical to client pixels and then to screen coordinates, so the visible pointer
// follows the replayed moves. Without a system integration or a renderer it does nothing.
void MoveSystemCursor(const Point& logical)
{
    CSystemIntegration* system = CApplicationServices::FindSystemIntegration();
    // A system integration is found only through an existing application, so `Get` is not null
    // here.
    const graphics::CRenderer* renderer = system ? CApplicationServices::Get()->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const Point pixel = graphics::SourceToPixel(logical, renderer->GetViewportRect(), renderer->GetAspectK());
    system->SetCursorPosition(system->ClientToScreen(pixel));
}

void Dispatch(InputRecord record, gui::CWindowManager& windowManager)
{
    const Point point = record.GetPoint();
    const gui::KeyModifiers modifiers = record.GetModifiers();
    const auto extra = static_cast<int32_t>(record.Parameter);
    switch (record.GetKind())
    {
    case InputKind::MouseDown:
        return windowManager.OnMouseDown(point, gui::MouseButton{record.Value}, modifiers);
    case InputKind::MouseUp:
        return windowManager.OnMouseUp(point, gui::MouseButton{record.Value}, modifiers);
    case InputKind::MouseMove:
        windowManager.OnMouseMove(point, modifiers);
        return MoveSystemCursor(point);
    case InputKind::DoubleClick:
        return windowManager.OnMouseDoubleClick(point, modifiers);
    case InputKind::Wheel:
        // The unsigned 16-bit value carries a signed count: 0xFFFF turns back into -1, one notch
        // the other way.
        return windowManager.OnMouseWheel(point, static_cast<int16_t>(record.Value), modifiers);
    case InputKind::KeyDown:
        return windowManager.OnKeyDown(gui::KeyCode{record.Value}, modifiers, extra);
    case InputKind::KeyUp:
        return windowManager.OnKeyUp(gui::KeyCode{record.Value}, modifiers, extra);
    case InputKind::Char:
        return windowManager.OnChar(record.Value, modifiers, extra);
    }
}

} // namespace

CInputReplay& CInputReplay::Instance()
{
    static auto* instance = new CInputReplay;
    return *instance;
}

bool CInputReplay::Load(std::u16string_view path)
{
    // Cleared before the first check, so both failure paths leave the list empty.
    FreeRecords();
    if (!FileExists(path))
        return false;

    const platform::CMappedFile file(WideToUtf8(path));
    std::optional<std::vector<InputRecord>> records = ReadInputRecords(file.GetBytes());
    if (!records)
    {
        ShowMessageBox("Ошибка",
                       "Невозможно загрузить файл с данными!\n Файл испорчен либо сохранен другой версией движка");
        return false;
    }
    m_Records = std::move(*records);
    return true;
}

void CInputReplay::Start()
{
    std::srand(kRandomSeed);
    m_Playing = true;
    m_Next = 0;
    m_StartTime = CTimeManager::Instance().GetRootTime();
}

void CInputReplay::Update(gui::CWindowManager& windowManager)
{
    if (!m_Playing)
        return;
    const int32_t elapsed = CTimeManager::Instance().GetRootTime() - m_StartTime;
    // The comparison is strict: with 32 ms elapsed, records at 16 and 31 go out and one at 32
    // waits. The record is copied and the position advanced before the handlers run, so a handler
    // may free the list.
    while (m_Next < m_Records.size() && m_Records[m_Next].Time < elapsed)
        Dispatch(m_Records[m_Next++], windowManager);
    // An empty recording ends here, on the first update.
    if (m_Next >= m_Records.size())
        Stop();
}

void CInputReplay::DrawMarker(graphics::CRenderer& renderer) const
{
    // The fourth corner repeats the first, which folds the quad into a triangle.
    constexpr Quad kTriangle({0, 0}, {40, 25}, {0, 50}, {0, 0});
    constexpr uint32_t kGreen = 0xFF00FF00;
    if (m_Playing)
        renderer.DrawQuad(kTriangle, Color(kGreen));
}

} // namespace nf::core
