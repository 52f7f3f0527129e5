#pragma once

#include "game/play/CutsceneVideo.h"

#include <map>
#include <string>
#include <vector>

namespace nf::test
{

/// A cutscene video that plays no file: each path it is told of lasts so many milliseconds, and its time moves by the
/// time system's frame step. Other paths fail to open. It notes what it was asked, and whether the game clock was
/// paused while it opened.
class CFakeCutsceneVideo final : public game::ICutsceneVideo
{
public:
    /// What happened to the video, kept by whoever made it.
    struct Journal
    {
        std::vector<std::string> Opened; ///< Every path asked for, failed ones too.
        std::vector<bool> ClockPaused;   ///< For each open, whether the game clock was paused meanwhile.
        int CloseCount = 0;
        int RenderCount = 0;
    };

    CFakeCutsceneVideo(std::map<std::string, uint32_t> durations, Journal* journal = nullptr)
        : m_Durations(std::move(durations)), m_Journal(journal ? journal : &m_OwnJournal)
    {
    }

    bool Open(const char* path) override;
    void Close() override;
    void Update() override;
    uint32_t GetTime() const override { return m_Time; }
    uint32_t GetDuration() const override { return m_Duration; }
    void Render(graphics::CRenderer& renderer, float x, float y, float width, float height,
                const Color& color) override;

    bool IsOpen() const { return m_Open; }
    std::string_view GetPath() const { return m_Path; }

private:
    std::map<std::string, uint32_t> m_Durations;
    Journal m_OwnJournal;
    Journal* m_Journal;
    std::string m_Path;
    bool m_Open = false;
    uint32_t m_Time = 0;
    uint32_t m_Duration = 0;
};

} // namespace nf::test
