#pragma once

#include "engine/app/InputRecord.h"
#include "engine/app/InputReplay.h"
#include "game/frontend/GameApplication.h"
#include "tests/game/playthrough/Goldens.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/replay/ReplayScript.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game::test
{

/// A mark of the recording as the runner met it.
struct ReachedMark
{
    nf::tools::ReplayMark Kind = nf::tools::ReplayMark::Frame;
    uint16_t Number = 0;
    int Pass = 0; ///< The pass of the loop after which it was met.
};

/// The sample game as a player would run it, on a fake desktop with the offscreen device, in the test's own folder,
/// playing a recording of input through the game's own replay, which gives every pass of the loop exactly 16 ms and
/// seeds the random generator, so equal recordings give equal plays. The frame timer is stopped: passes do not wait.
class CPlaythrough : public testing::Test
{
protected:
    static constexpr int kPassMs = nf::core::CInputReplay::kFrameStepMs;

    CPlaythrough();

    /// Starts the game at its main menu with a copy of the sample, in a window of 1024 x 768. `changeContent` runs in
    /// the game's folder once the copy is there.
    void Start(const std::function<void()>& changeContent = {});
    /// Puts the recording into "replay" beside the game and starts it as a developer would, with Ctrl+Alt+P.
    void StartReplay(const std::string& replayPath);
    /// The pass in which the recording's last record is delivered, which ends the playback: a pass delivers what lies
    /// before the time at its start, and the first pass starts at 0 ms.
    int GetLastPass() const { return m_LastRecordTime / kPassMs + 2; }
    /// The recording's time as the last pass of `PlayToTheEnd` and the one before it saw it: playback ended when it
    /// should when the last record lies between them.
    int32_t GetLastRecordTime() const { return m_LastRecordTime; }
    int32_t GetLastPassTime() const { return m_LastSeen; }
    int32_t GetPassTimeBeforeLast() const { return m_PreviousSeen; }
    /// Runs passes until the recording has been played, reading its marks; false when it is still playing after
    /// `maxPasses`. Returns the number of passes through `passes`.
    bool PlayToTheEnd(int maxPasses, int& passes);
    /// Runs passes until `count` marks have been met; false when the recording ends first.
    bool PlayToMark(size_t count);

    /// The frame as it is on the screen now, with the drawn cursor.
    nf::test::Frame ReadFrame();
    /// The bytes of the current profile's saved game.
    static std::optional<std::string> ReadSavedGame();
    /// Fails the test for each line of level 2 or 3 and each message box.
    void ExpectNoComplaints() const;

    /// From now on each frame mark and each save mark N is a checkpoint, compared with the goldens "<name>-N" in
    /// `folder` as it is met, while the level that names the saved game's records still runs. What differs goes to
    /// `m_Differences`. `mayUpdate`: NF_UPDATE_GOLDEN=1 rewrites these goldens.
    void UseGoldens(const std::string& folder, const std::string& name, bool mayUpdate);

    nf::test::CLogCapture m_Log;
    nf::test::CFakeSystemIntegration m_System;
    std::optional<CGameApplication> m_Game;
    std::vector<nf::core::InputRecord> m_Marks; ///< Of the recording, in order.
    std::vector<ReachedMark> m_Reached;
    std::vector<nf::test::Frame> m_Frames; ///< One for each frame mark met.
    /// One for each save mark met: the current profile's saved game, nothing when there was none.
    std::vector<std::optional<std::string>> m_Saves;
    /// Called at each save mark that finds a saved game while a level runs, with both.
    std::function<void(const std::string& save, const qe::CLevel& level)> m_OnSaveMark;
    /// "checkpoint N: ..." for each frame or saved game that differs from its golden.
    std::vector<std::string> m_Differences;

private:
    /// One pass of the loop, 16 ms after the last; false when the application has quit.
    bool RunPass();
    void ReadDueMarks(int pass, int32_t elapsed);

    /// Off but while a frame is read: the frames of the passes are drawn but not rasterised.
    std::shared_ptr<nf::test::BackBufferDrawing> m_Drawing = std::make_shared<nf::test::BackBufferDrawing>();
    std::optional<CGoldens> m_Goldens;
    int32_t m_ReplayStart = 0;
    int m_Passes = 0; ///< Since the replay started.
    int32_t m_LastRecordTime = 0;
    int32_t m_LastSeen = 0;
    int32_t m_PreviousSeen = 0;
    size_t m_NextMark = 0;
};

} // namespace game::test
