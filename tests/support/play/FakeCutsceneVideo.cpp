/*
 * Plays back a table of path durations instead of a file. Open looks the path up and starts at
 * time zero, Update moves the time on, and Render draws one flat quad while a video is open.
 * Opens, closes and renders are counted or listed in the journal.
 */
#include "tests/support/play/FakeCutsceneVideo.h"

#include "engine/core/TimeManager.h"
#include "engine/graphics/Renderer.h"

namespace nf::test
{

namespace
{

/// One colour per path, so that a picture tells the videos apart.
Color ColourOf(std::string_view path)
{
    // The three computed channels stay within 40 to 159, 60 to 179 and 80 to 199, so no picture is
    // near black.
    const uint32_t hash = static_cast<uint32_t>(std::hash<std::string_view>()(path));
    return Color(255, 40 + static_cast<int>(hash % 120), 60 + static_cast<int>((hash >> 8) % 120),
                 80 + static_cast<int>((hash >> 16) % 120));
}

} // namespace

bool CFakeCutsceneVideo::Open(const char* path)
{
    // Closing first counts a video that was still open, and a failed open then leaves no old path
    // or time behind.
    Close();
    m_Journal->Opened.emplace_back(path);
    m_Journal->ClockPaused.push_back(core::CTimeManager::Instance().GetRootGroup()->GetPauseDepth() > 0);
    const auto found = m_Durations.find(path);
    if (found == m_Durations.end())
        return false;
    m_Path = path;
    m_Open = true;
    m_Duration = found->second;
    return true;
}

void CFakeCutsceneVideo::Close()
{
    // A second close in a row is not counted.
    if (m_Open)
        ++m_Journal->CloseCount;
    m_Open = false;
    m_Path.clear();
    m_Time = 0;
    m_Duration = 0;
}

void CFakeCutsceneVideo::Update()
{
    // A negative frame step counts as 0, and the time stops at the duration: 90 of 100 ms plus a
    // step of 16 gives 100.
    if (m_Open)
        m_Time = std::min<uint32_t>(
            m_Duration, m_Time + static_cast<uint32_t>(std::max(0, core::CTimeManager::Instance().GetFrameDelta())));
}

void CFakeCutsceneVideo::Render(graphics::CRenderer& renderer, float x, float y, float width, float height,
                                const Color& color)
{
    ++m_Journal->RenderCount;
    if (!m_Open)
        return;
    renderer.DrawQuad(Quad(RectF(x, y, width, height)), ColourOf(m_Path));
    (void)color;
}

} // namespace nf::test
