/*
 * Drives the sample game through its own replay, one pass of the loop at a time, and looks at it
 * wherever the recording has a mark. Start has to come first, then StartReplay, which collects the
 * marks; PlayToTheEnd and PlayToMark then call RunPass, which hands the time the replay saw to
 * ReadDueMarks. That reads the frame or the saved game, compares it if UseGoldens was called, and
 * gathers the differences as text instead of failing, so the play goes on.
 */
#include "tests/game/playthrough/Playthrough.h"

#include "engine/core/Path.h"
#include "engine/core/TextConversion.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/CursorManager.h"
#include "engine/gui/WindowManager.h"
#include "game/frontend/ProfileManager.h"
#include "game/minigames/Minigames.h"
#include "game/play/GamePlay.h"
#include "game/play/GameWindow.h"
#include "tests/game/frontend/SampleGame.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>

namespace game::test
{

using namespace nf;

CPlaythrough::CPlaythrough()
{
    m_Drawing->On = false;
    nf::test::UseOffscreenDriver(m_Drawing);
}

// Everything on disk has to be in place before Init: the sample, then the caller's changes to it,
// then the settings. A failed assertion leaves only this function, not the test that called it.
void CPlaythrough::Start(const std::function<void()>& changeContent)
{
    nf::test::CopySampleTo(".");
    if (changeContent)
        changeContent();
    // The saves folder that the sample's game.xml names, with the settings of a window of the logical screen's size.
    const std::filesystem::path saves = std::getenv("XDG_DATA_HOME") + std::string("/nf/sample/saves");
    std::filesystem::create_directories(saves);
    // Without an overwrite option the copy throws if the settings exist already, so each play
    // needs a fresh saves folder.
    std::filesystem::copy_file("windowed-settings.xml", saves / "settings.xml");
    m_System.DesktopResolution = {1920, 1080};
    // What the program's entry does before the application starts.
    RegisterGamePlay(RegisterMinigameClasses);

    m_Game.emplace(CCommandLine(std::vector<const char*>{"game"}));
    m_Game->SetSystemIntegration(&m_System);
    ASSERT_TRUE(m_Game->Init());
    // Passes do not wait for the frame timer.
    m_Game->SetFrameRate(0);
    ASSERT_EQ(m_Game->GetScreenMode(), (core::ScreenMode{false, true, 1024, 768}));
}

void CPlaythrough::StartReplay(const std::string& replayPath)
{
    namespace fs = std::filesystem;
    fs::copy_file(replayPath, "replay", fs::copy_options::overwrite_existing);
    const std::string file = nf::test::ReadFile("replay");
    const std::optional<std::vector<core::InputRecord>> records =
        core::ReadInputRecords(ByteSpan(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    ASSERT_TRUE(records) << replayPath << " is not a replay file";
    m_Marks.clear();
    for (const core::InputRecord& record : *records)
        if (tools::GetReplayMark(record))
            m_Marks.push_back(record);
    m_NextMark = 0;
    // An empty recording has no last record to ask for its time.
    m_LastRecordTime = records->empty() ? 0 : records->back().Time;

    // The modifiers have to be held while the key message is handled, and are let go before any
    // pass runs.
    m_System.HeldModifiers = {platform::VK_CONTROL, platform::VK_MENU};
    m_System.Send(platform::WM_KEYDOWN, 'P');
    m_System.HeldModifiers = {};
    ASSERT_TRUE(m_Game->IsReplayPlaying());
    // Times of the replay count from here, so the first pass sees 0.
    m_ReplayStart = core::CTimeManager::Instance().GetRootTime();
}

// A pass that fails is not counted. If the application quits during playback, the result is false
// although `maxPasses` was not reached.
bool CPlaythrough::PlayToTheEnd(int maxPasses, int& passes)
{
    for (passes = 0; passes < maxPasses && m_Game->IsReplayPlaying(); ++passes)
        if (!RunPass())
            break;
    return !m_Game->IsReplayPlaying();
}

bool CPlaythrough::PlayToMark(size_t count)
{
    // One pass can meet several marks, so more than `count` may have been reached afterwards.
    // Marks met by earlier calls count too.
    while (m_Reached.size() < count && m_Game->IsReplayPlaying())
        if (!RunPass())
            break;
    return m_Reached.size() >= count;
}

// With passes of 16 ms, pass n sees (n - 1) * 16. A record at 2350 ms is still ahead of pass 147,
// which sees 2336, and is due in pass 148, which sees 2352.
bool CPlaythrough::RunPass()
{
    // The replay sees the time as it was before the pass updates the time system.
    const int32_t seen = core::CTimeManager::Instance().GetRootTime() - m_ReplayStart;
    if (!m_System.RunPass())
        return false;
    m_PreviousSeen = m_LastSeen;
    m_LastSeen = seen;
    ReadDueMarks(++m_Passes, seen);
    return true;
}

void CPlaythrough::ReadDueMarks(int pass, int32_t elapsed)
{
    // The replay delivered the records whose time lies before `elapsed` in this pass, and skipped its marks.
    for (; m_NextMark < m_Marks.size() && m_Marks[m_NextMark].Time < elapsed; ++m_NextMark)
    {
        const core::InputRecord& mark = m_Marks[m_NextMark];
        // Has a value for each entry, since StartReplay keeps only the records that are marks.
        const tools::ReplayMark kind = *tools::GetReplayMark(mark);
        m_Reached.push_back({kind, mark.Value, pass});
        std::string difference;
        if (kind == tools::ReplayMark::Frame)
        {
            m_Frames.push_back(ReadFrame());
            if (m_Goldens)
                difference = m_Goldens->CheckFrame(mark.Value, m_Frames.back());
        }
        else
        {
            m_Saves.push_back(ReadSavedGame());
            const CGameWindow* window = GetGameWindow();
            const qe::CLevel* level = window ? window->GetLevel() : nullptr;
            if (m_Goldens)
                difference = m_Goldens->CheckSave(mark.Value, m_Saves.back(), level);
            if (m_OnSaveMark && m_Saves.back() && level)
                m_OnSaveMark(*m_Saves.back(), *level);
        }
        if (!difference.empty())
            m_Differences.push_back("checkpoint " + std::to_string(mark.Value) + " (pass " + std::to_string(pass) +
                                    "): " + difference);
    }
}

nf::test::Frame CPlaythrough::ReadFrame()
{
    graphics::CRenderer& renderer = *m_Game->GetRenderer();
    // Rasterising is on just for this extra drawing of the current state, which runs no pass and
    // so does not advance the play.
    m_Drawing->On = true;
    EXPECT_TRUE(renderer.BeginScene());
    m_Game->GetWindowManager()->Render(renderer);
    // Drawn after the windows so that the cursor lies on top of them.
    gui::CCursorManager::Instance().Render(renderer);
    nf::test::Frame frame = nf::test::Frame::ReadFrom(renderer);
    renderer.EndScene();
    m_Drawing->On = false;
    return frame;
}

std::optional<std::string> CPlaythrough::ReadSavedGame()
{
    const CProfileManager& profiles = *CProfileManager::Instance();
    char16_t path[core::kMaxPathLength + 1] = {};
    // The order matters: the profile is dereferenced only once it is known to exist.
    if (!profiles.GetCurrentProfile() ||
        !profiles.GetSaveFilePath(*profiles.GetCurrentProfile(), path, std::size(path)))
        return std::nullopt;
    const std::string file = core::WideToUtf8(path);
    if (!std::filesystem::exists(file))
        return std::nullopt;
    return nf::test::ReadFile(file);
}

void CPlaythrough::UseGoldens(const std::string& folder, const std::string& name, bool mayUpdate)
{
    m_Goldens.emplace(folder, name, mayUpdate);
}

void CPlaythrough::ExpectNoComplaints() const
{
    // A line such as "[gui][2]" fails the test, while "[gui][1]" passes.
    EXPECT_THAT(m_Log.GetLines(),
                testing::Each(testing::Not(testing::ContainsRegex(R"(^\[message\]|^\[[a-z_]+\]\[[23]\])"))));
}

} // namespace game::test
