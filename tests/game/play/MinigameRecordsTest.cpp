/*
 * Two tests drive a minigame manager through its record interface, on a harness built from a small
 * quest of probe minigames. The first compares the saved bytes with a record put together by hand,
 * then feeds those bytes back whole and one byte short. The second discards the minigames while
 * the harness still holds their level.
 */
#include "game/play/Minigame.h"

#include "tests/game/play/RecordBytes.h"
#include "tests/support/minigames/MinigameHarness.h"
#include "tests/support/minigames/ProbeMinigame.h"

#include <gmock/gmock.h>

namespace game
{
namespace
{

using test::CMinigameHarness;
using test::CMinigameQuest;
using test::CProbeMinigame;

TEST(MinigameRecords, AreTheManagersRecordsForTheSavedGame)
{
    CMinigameQuest quest;
    quest.Minigame("probe", {}, "a").Minigame("probe", {}, "b");
    CMinigameHarness harness(quest);
    harness.Start();
    IMinigameRecords& records = harness.GetManager();
    EXPECT_EQ(records.GetStateSize(), 7684u);

    qe::CBinaryWriter writer;
    writer.Allocate(records.GetStateSize());
    CProbeMinigame::Live()[1]->Clicks = 4;
    ASSERT_TRUE(records.SaveState(writer));
    std::vector<uint8_t> expected;
    test::AppendInt(expected, 2);
    for (const int32_t clicks : {0, 4})
    {
        test::Append(expected, test::NameRecord("ProbeMinigame"));
        test::AppendInt(expected, 7);
        test::AppendInt(expected, clicks);
    }
    EXPECT_EQ(std::vector<uint8_t>(writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()), expected);

    qe::CBinaryWriter small;
    small.Allocate(100);
    // The two name records alone take 2 x 96 = 192 bytes, so 100 bytes cannot hold the save and it
    // has to report failure.
    EXPECT_FALSE(records.SaveState(small)) << "the records do not fit";

    // Zeroing the count first means that the 4 checked after the load can only come from the
    // record.
    CProbeMinigame::Live()[1]->Clicks = 0;
    qe::CBinaryReader reader(expected.data(), static_cast<uint32_t>(expected.size()));
    ASSERT_TRUE(records.LoadState(reader, harness.GetLevel()));
    EXPECT_EQ(CProbeMinigame::Live()[1]->Clicks, 4);
    qe::CBinaryReader cut(expected.data(), static_cast<uint32_t>(expected.size() - 1));
    EXPECT_FALSE(records.LoadState(cut, harness.GetLevel()));
}

TEST(MinigameRecords, ARefusedLoadDeletesTheMinigamesBeforeTheirLevelGoes)
{
    CMinigameQuest quest;
    quest.Minigame("probe", {}, "a");
    CMinigameHarness harness(quest);
    harness.Start();
    IMinigameRecords& records = harness.GetManager();
    ASSERT_EQ(CProbeMinigame::Live().size(), 1u);
    records.DiscardLoadedState();
    EXPECT_TRUE(CProbeMinigame::Live().empty());
    EXPECT_EQ(harness.GetManager().GetCount(), 0u);

    // With the list already emptied, removing finished minigames has nothing to visit and must
    // leave the active count at zero.
    records.RemoveFinished();
    EXPECT_EQ(harness.GetManager().GetActiveCount(), 0u);
}

} // namespace
} // namespace game
