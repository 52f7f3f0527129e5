#pragma once

#include "engine/app/InputRecord.h"
#include "game/frontend/GameApplication.h"
#include "tests/support/FakeSystemIntegration.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tools/replay/ReplayScript.h"

#include <gmock/gmock.h>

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
/// playing a recording of input. Every pass of the loop sees exactly 16 ms more, and nothing else moves the game:
/// the frame timer is stopped and the random generator seeded, so equal recordings give equal plays.
class CPlaythrough : public testing::Test
{
protected:
    static constexpr int kPassMs = 16;

    CPlaythrough();

    /// Starts the game at its main menu with a copy of the sample, in a window of 1024 x 768.
    void Start();
    /// Puts the recording into "replay" beside the game and starts it as a developer would, with Ctrl+Alt+P.
    void StartReplay(const std::string& replayPath);
    /// Runs passes until the recording has been played, reading its marks; false when it is still playing after
    /// `maxPasses`. Returns the number of passes through `passes`.
    bool PlayToTheEnd(int maxPasses, int& passes);

    /// The frame as it is on the screen now, with the drawn cursor.
    nf::test::Frame ReadFrame();
    /// The bytes of the current profile's saved game.
    static std::optional<std::string> ReadSavedGame();
    /// Fails the test for each line of level 2 or 3 and each message box.
    void ExpectNoComplaints() const;

    nf::test::CLogCapture m_Log;
    nf::test::CManualClock m_Clock;
    nf::test::CFakeSystemIntegration m_System;
    std::optional<CGameApplication> m_Game;
    std::vector<nf::core::InputRecord> m_Marks; ///< Of the recording, in order.
    std::vector<ReachedMark> m_Reached;
    std::vector<nf::test::Frame> m_Frames; ///< One for each frame mark met.
    /// One for each save mark met: the current profile's saved game, nothing when there was none.
    std::vector<std::optional<std::string>> m_Saves;

private:
    void ReadDueMarks(int pass, int32_t elapsed);

    int32_t m_ReplayStart = 0;
    size_t m_NextMark = 0;
};

} // namespace game::test
