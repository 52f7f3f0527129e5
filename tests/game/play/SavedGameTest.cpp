/*
 * Tests saving and loading a game through real files: a level and two fake parts, screen and
 * minigames, are captured into a buffer, written to disk and loaded back. A one-byte seed fills
 * the fakes, so the seed read back after a load tells which save it came from. Tests run through a
 * shared fixture in the order allocate, start, capture, write, load, then damage files or
 * interrupt writes through the platform's replace-step hook. They pin down the byte layout, what
 * makes a file refused, and when the backup is made, kept or loaded. The last test covers how the
 * path is built from the current profile.
 */
#include "game/play/SavedGame.h"

#include "engine/core/Bytes.h"
#include "engine/core/Crc32.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/Renderer.h"
#include "game/frontend/ProfileManager.h"
#include "platform/system/Files.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/support/FakeApplication.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/play/SavedGameKit.h"
#include "tests/support/quest/ProbeCommands.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace game
{
namespace
{

using nf::test::CSavedGameKit;
using nf::test::ReadBytes;

// The game's calls take the UTF-16 path and the test helpers the 8-bit one. All three constants
// must name the same save, and the backup is that path with ".bp" appended.
constexpr std::u16string_view kPath = u"saves/abcd1234.save";
const std::string kPath8 = "saves/abcd1234.save";
const std::string kBackup8 = "saves/abcd1234.save.bp";

/// The screen's records beyond its declared size, the minigame count and a minigame's record.
constexpr uint32_t kScreenExtra = 192 + 336 + 172;
// A name record of 96 bytes, a 4-byte field, then the fake's data. Offsets of the CRC are computed
// from this, so it has to follow any change to the record's format.
constexpr uint32_t kMinigameRecord = 96 + 4 + nf::test::CFakeMinigames::kDataSize;

// Serialises a level on its own, giving the bytes a capture must contain. Two levels count as
// equal in these tests when these bytes are equal.
std::vector<uint8_t> LevelState(qe::CLevel& level)
{
    qe::CBinaryWriter writer;
    writer.Allocate(level.GetSaveSize());
    EXPECT_TRUE(level.SaveState(&writer));
    return {writer.GetBuffer(), writer.GetBuffer() + writer.GetLength()};
}

// Takes the whole capacity and not the length, because a capture leaves the buffer's length at 0
// while the file is written from the full capacity.
std::vector<uint8_t> Buffer(const CSavedGame& saved)
{
    return {saved.GetBuffer().GetBuffer(), saved.GetBuffer().GetBuffer() + saved.GetBuffer().GetCapacity()};
}

/// A kit with level "L1" started, its save buffer allocated.
class SavedGame : public testing::Test
{
protected:
    SavedGame()
    {
        // Makes sure the folder exists before the first save is written into it.
        nf::test::WriteFile("saves/.keep", "");
        m_Level = m_Kit.MakeLevel("L1");
        m_Kit.Level = m_Level.get();
        // The buffer comes before the start, because the kit captures whenever the running level
        // asks for a save and needs somewhere to put the state.
        m_Kit.SavedGame.Allocate(*m_Level);
        m_Kit.Start(*m_Level);
    }

    /// Fills the fakes from `seed`, captures and writes.
    void SaveWithSeed(uint8_t seed, int minigames = 2)
    {
        m_Kit.Screen.Fill(seed);
        m_Kit.Minigames.Fill(minigames, seed);
        // A failed ASSERT here leaves only this helper, not the test that called it, so the test
        // goes on and fails at its later checks.
        ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
        ASSERT_TRUE(m_Kit.SavedGame.Write(kPath));
    }

    /// The parts' state as a fresh game window has it.
    void ForgetParts()
    {
        // The tests save with seeds from 1 up, so a screen still reading 0 after a load shows that
        // nothing was restored.
        m_Kit.Screen.Fill(0);
        m_Kit.Minigames.Minigames.clear();
    }

    /// The seed of the screen records that a load restored; -1 when it refused.
    int LoadedSeed()
    {
        // Clears the parts first so that a seed left over from the last capture cannot pass for a
        // loaded one. The loaded level dies with this call; what remains is the state in the kit's
        // parts, so a test that captures afterwards has to fill them again.
        ForgetParts();
        const std::optional<LoadedGame> game = LoadSavedGame(kPath, m_Kit.GetParts());
        if (!game)
            return -1;
        return m_Kit.Screen.GetSeed();
    }

    CSavedGameKit m_Kit;
    // Declared after the kit and therefore destroyed before it. The kit holds just a raw pointer
    // to this level.
    std::unique_ptr<qe::CLevel> m_Level;
};

// Builds the expected file by hand, section by section: a 204-byte header, the level state, 10970
// bytes of screen, then a 7684-byte reserve that holds the screen's extra records, the minigames
// and the CRC. A failure here means that existing saves would no longer be read the same way.
TEST_F(SavedGame, HeaderBytesAreFixedAndTheCrcCoversEverythingBeforeIt)
{
    m_Kit.Minigames.Fill(2, 1);
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    const std::vector<uint8_t> bytes = Buffer(m_Kit.SavedGame);
    const uint32_t levelSize = m_Level->GetSaveSize();
    ASSERT_EQ(bytes.size(), 204 + levelSize + 10970 + 7684);
    EXPECT_EQ(m_Kit.SavedGame.GetSaveSize(*m_Level), bytes.size());

    // Starts from zeros, so the comparison also proves that the unused tail of each name field is
    // zeroed.
    std::vector<uint8_t> header(204, 0);
    // A name record: length 2, capacity 0x58 (88), a 16-bit hash at offset 4, two zero bytes, and
    // the text from offset 8. The field ends at offset 96, which is 8 + 88.
    const uint8_t level[] = {0x02, 0x00, 0x58, 0x00, 0x4C, 0x31, 0x00, 0x00, 0x4C, 0x31};
    const uint8_t scene[] = {0x02, 0x00, 0x58, 0x00, 0x53, 0x31, 0x00, 0x00, 0x53, 0x31};
    std::copy(std::begin(level), std::end(level), header.begin());
    std::copy(std::begin(scene), std::end(scene), header.begin() + 96);
    nf::StoreLE(header.data() + 192, levelSize);
    // The two fixed sizes in little-endian order: 0x2ADA is 10970 and 0x1E04 is 7684.
    const uint8_t sizes[] = {0xDA, 0x2A, 0x00, 0x00, 0x04, 0x1E, 0x00, 0x00};
    std::copy(std::begin(sizes), std::end(sizes), header.begin() + 196);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 204), header);

    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 204, bytes.begin() + 204 + levelSize), LevelState(*m_Level));
    const uint32_t screen = 204 + levelSize;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + screen, bytes.begin() + screen + 1924), m_Kit.Screen.Records[0]);
    // The extra records take 700 bytes past the declared 10970, so the count sits 11670 bytes
    // after the start of the screen section, inside the reserve.
    const uint32_t count = screen + 10970 + kScreenExtra;
    EXPECT_EQ(nf::LoadLE<uint32_t>(bytes.data() + count), 2u);
    const uint32_t crc = count + 4 + 2 * kMinigameRecord;
    // The CRC follows the last minigame directly instead of sitting at the end of the file, so its
    // offset moves with the number of minigames.
    EXPECT_EQ(nf::LoadLE<uint32_t>(bytes.data() + crc), nf::core::Crc32(bytes.data(), crc));
    EXPECT_TRUE(std::all_of(bytes.begin() + crc + 4, bytes.end(), [](uint8_t byte) { return byte == 0; }))
        << "a first capture leaves zeros behind the CRC";
    EXPECT_EQ(m_Kit.SavedGame.GetBuffer().GetLength(), 0u);
}

// Damages one good file in many ways and expects each to be refused without being touched. Cases
// that alter a size field mostly resize the file to agree, so that the total alone cannot give the
// damage away.
TEST_F(SavedGame, TheLoaderChecksTheSizesAndNamesFirstAndLeavesTheFileAsItIs)
{
    SaveWithSeed(3);
    const std::vector<uint8_t> good = ReadBytes(kPath8);
    const uint32_t levelSize = m_Level->GetSaveSize();
    // Overwrites a name record with the bytes of a Name object. This relies on the object having
    // the same layout in memory as the record in the file.
    const auto setName = [](std::vector<uint8_t>& bytes, size_t offset, const char* name) {
        nf::Name replaced(name);
        std::memcpy(bytes.data() + offset, &replaced, sizeof(replaced));
    };
    struct Case
    {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
    };
    const Case cases[] = {
        {"one byte longer", [](auto& bytes) { bytes.push_back(0); }},
        {"one byte shorter", [](auto& bytes) { bytes.pop_back(); }},
        {"under 204 bytes", [](auto& bytes) { bytes.resize(203); }},
        {"empty", [](auto& bytes) { bytes.clear(); }},
        {"H changed, size to match",
         [](auto& bytes) {
             // 10970 + 4 in the field and 4 more bytes in the file: the sum still adds up, so the
             // refusal must come from comparing the field with the one accepted value.
             nf::StoreLE(bytes.data() + 196, uint32_t{10974});
             bytes.resize(bytes.size() + 4);
         }},
        {"M changed, size to match",
         [](auto& bytes) {
             nf::StoreLE(bytes.data() + 200, uint32_t{7680});
             bytes.resize(bytes.size() - 4);
         }},
        {"L of another build, size to match",
         [levelSize](auto& bytes) {
             // The sum agrees here as well; what is wrong is that the level named in the header
             // does not have this save size.
             nf::StoreLE(bytes.data() + 192, levelSize + 8);
             bytes.resize(bytes.size() + 8);
         }},
        {"L that wraps the sum", [](auto& bytes) { nf::StoreLE(bytes.data() + 192, uint32_t{0xFFFFFFF0}); }},
        {"unknown level", [&](auto& bytes) { setName(bytes, 0, "L9"); }},
        {"level of another size", [&](auto& bytes) { setName(bytes, 0, "L2"); }},
        {"unknown scene", [&](auto& bytes) { setName(bytes, 96, "S9"); }},
        {"name without its NUL", [](auto& bytes) { std::fill(bytes.begin() + 8, bytes.begin() + 96, 'L'); }},
        {"name length 88",
         [](auto& bytes) {
             // 87 letters with the terminator at offset 95 are the longest text that fits. A
             // length of 88 would put the terminator at offset 96, in the next field.
             std::fill(bytes.begin() + 8, bytes.begin() + 95, 'L');
             bytes[0] = 88;
         }},
        {"name length past its NUL", [](auto& bytes) { bytes[96] = 5; }},
        {"level state cut", [](auto& bytes) { nf::StoreLE(bytes.data() + 204, uint32_t{9}); }},
        {"screen record moved", [levelSize](auto& bytes) { bytes[204 + levelSize] ^= 1; }},
        {"minigame count past the end",
         [levelSize](auto& bytes) { nf::StoreLE(bytes.data() + 204 + levelSize + 10970 + kScreenExtra, 39u); }},
    };
    for (const Case& damage : cases)
    {
        // Each case works on a fresh copy, so damage does not add up from one to the next.
        std::vector<uint8_t> bytes = good;
        damage.Damage(bytes);
        nf::test::WriteFile(kPath8, bytes);
        ForgetParts();
        EXPECT_FALSE(LoadSavedGameFile(kPath, m_Kit.GetParts())) << damage.What;
        EXPECT_EQ(ReadBytes(kPath8), bytes) << damage.What << ": the file is left as it was";
    }

    // A wrong CRC alone does not refuse a file. SaveWithSeed ran once, so there is no backup that
    // could be preferred to this one.
    std::vector<uint8_t> crc = good;
    crc[204 + levelSize + 10970 + kScreenExtra + 4 + 2 * kMinigameRecord] ^= 0xFF;
    nf::test::WriteFile(kPath8, crc);
    EXPECT_EQ(LoadedSeed(), 3) << "the CRC is not checked";
    // Clears the level name's 16-bit hash, on top of the wrong CRC. The name must then be accepted
    // by its text, without a hash to compare.
    nf::StoreLE(crc.data() + 4, uint16_t{0});
    nf::test::WriteFile(kPath8, crc);
    EXPECT_EQ(LoadedSeed(), 3) << "a name record without its hash";
}

// Changes the level by playing it, so that flags, visits and command blocks differ from those of a
// new level, then checks that a load brings the same values back.
TEST_F(SavedGame, ARoundTripRestoresTheLevelAndThePartsInTheMainScene)
{
    ASSERT_TRUE(m_Kit.Click(*m_Level, "S1/key"));
    m_Kit.Settle(*m_Level);
    m_Level->FindScene(nf::Name("S2"))->OnEnter(); // a miniscene over S1
    m_Kit.Frame(*m_Level);
    m_Kit.Screen.Fill(7);
    m_Kit.Screen.SetTutorialStep(2);
    m_Kit.Minigames.Fill(3, 9);
    // Copies taken before ForgetParts clears the originals; they are what the loaded state is
    // compared with.
    const std::vector<uint8_t> level = LevelState(*m_Level);
    const auto screen = m_Kit.Screen.Records;
    const auto minigames = m_Kit.Minigames.Minigames;
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    ASSERT_TRUE(m_Kit.SavedGame.Write(kPath));

    ForgetParts(); // as a new game window has them
    // Another name for the same kit, not a second one. It counts as new because its parts were
    // just cleared.
    CSavedGameKit& fresh = m_Kit;
    const std::optional<LoadedGame> game = LoadSavedGame(kPath, fresh.GetParts());
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->FromBackup);
    ASSERT_NE(game->Scene, nullptr);
    // S2 was entered last, but the capture was given S1, and that is the scene the loaded game
    // resumes in.
    EXPECT_EQ(game->Scene->GetName(), "S1") << "the miniscene is not kept";
    EXPECT_EQ(LevelState(*game->Level), level);
    EXPECT_TRUE(game->Level->FindObject(nf::Name("S1/key"))->GetFlags() & qe::ObjectHidden);
    EXPECT_FALSE(game->Level->FindObject(nf::Name("S1/bell"))->GetFlags() & qe::ObjectHidden);
    EXPECT_EQ(game->Level->FindScene(nf::Name("S2"))->GetVisits(), 1u);
    EXPECT_EQ(game->Level->FindScene(nf::Name("S1"))->GetVisits(), 1u);
    EXPECT_EQ(CSavedGameKit::GetBlockFlags(*game->Level, "take_key"),
              CSavedGameKit::GetBlockFlags(*m_Level, "take_key"));
    EXPECT_EQ(CSavedGameKit::GetBlockFlags(*game->Level, "after_key"),
              CSavedGameKit::GetBlockFlags(*m_Level, "after_key"));
    EXPECT_EQ(fresh.Screen.Records, screen);
    ASSERT_EQ(fresh.Minigames.Minigames.size(), minigames.size());
    for (size_t index = 0; index < minigames.size(); ++index)
        EXPECT_EQ(fresh.Minigames.Minigames[index].Data, minigames[index].Data);

    // The step set before the capture was 2, which maps to this scene. Step 3 must also name a
    // scene that exists in the level, while the steps in the loop below give an empty name.
    EXPECT_EQ(GetTutorialResumeScene(fresh.Screen.GetTutorialStep()), "Bedroom_Closeup_Table");
    EXPECT_NE(game->Level->FindScene(nf::Name(GetTutorialResumeScene(3))), nullptr);
    for (const int step : {0, 1, 4, 11})
        EXPECT_EQ(GetTutorialResumeScene(step), "") << step;
}

// Walks through the states in which a capture holds nothing. Write returns true in them without
// creating a file, so its result says that nothing went wrong, not that a file exists.
TEST_F(SavedGame, CapturesOnlyAWholeStateOfALevelAtRest)
{
    EXPECT_FALSE(m_Kit.SavedGame.Capture(nullptr, nf::Name("S1")));
    EXPECT_TRUE(m_Kit.SavedGame.Write(kPath));
    EXPECT_FALSE(nf::core::PathExists(kPath));

    // The bell's command keeps running until it is released, which holds the level busy. A state
    // taken in the middle of a command is refused.
    ASSERT_TRUE(m_Kit.Click(*m_Level, "S1/bell"));
    ASSERT_TRUE(m_Level->IsBusy());
    EXPECT_FALSE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    EXPECT_FALSE(m_Kit.SavedGame.IsCaptured());
    nf::test::CProbeJournal::Instance().Release("bell");
    m_Kit.Settle(*m_Level);
    EXPECT_GE(m_Kit.SaveRequests, 1) << "the level asks when its last command ends";
    EXPECT_TRUE(m_Kit.SavedGame.IsCaptured());
    // Finished minigames are removed once per save request. The two captures refused above add
    // nothing to this count.
    EXPECT_EQ(m_Kit.Minigames.RemoveFinishedCount, m_Kit.SaveRequests);

    m_Kit.SavedGame.Allocate(*m_Level);
    EXPECT_FALSE(m_Kit.SavedGame.IsCaptured()) << "a new buffer holds no state";
    EXPECT_TRUE(m_Kit.SavedGame.Write(kPath));
    EXPECT_FALSE(nf::core::PathExists(kPath)) << "zeros are never written";

    m_Kit.SavedGame.SetSavingOff(true);
    // With saving off a capture reports success yet keeps no state, so callers have to ask
    // IsCaptured to know whether there is something to write.
    EXPECT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    EXPECT_FALSE(m_Kit.SavedGame.IsCaptured());
    m_Kit.SavedGame.SetSavingOff(false);

    m_Kit.Minigames.Fill(3, 1);
    // Marks the middle one of three. The capture removes it from the live list too, not just from
    // the saved bytes.
    m_Kit.Minigames.Minigames[1].Finished = true;
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    EXPECT_EQ(m_Kit.Minigames.Minigames.size(), 2u) << "finished minigames go first";
}

// A capture that overflows must also drop the state captured before it, or the next write would
// save something out of date or half overwritten.
TEST_F(SavedGame, ACaptureThatDoesNotFitIsRefusedAndNeverWritten)
{
    SaveWithSeed(4);
    const std::vector<uint8_t> good = ReadBytes(kPath8);
    // The reserve left behind the screen's extra records holds 52 minigames and the CRC.
    m_Kit.Minigames.Fill(52, 1);
    // After the 700 extra bytes, the 4-byte count and the 4-byte CRC, 7684 leaves 6976 bytes for
    // records: enough for 52 and too few for 53.
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    m_Kit.Minigames.Fill(53, 1);
    nf::test::CLogCapture log;
    EXPECT_FALSE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    EXPECT_TRUE(log.Contains("does not fit into")) << log.GetText();
    EXPECT_FALSE(m_Kit.SavedGame.IsCaptured());
    EXPECT_TRUE(m_Kit.SavedGame.Write(kPath));
    EXPECT_EQ(ReadBytes(kPath8), good) << "the file keeps the last good state";
}

TEST_F(SavedGame, EachWriteBacksUpThePreviousFileExactly)
{
    // With nothing captured, Write creates neither the save nor a backup. This is the starting
    // point for the three saves below.
    m_Kit.SavedGame.Allocate(*m_Level);
    EXPECT_TRUE(m_Kit.SavedGame.Write(kPath));
    EXPECT_FALSE(nf::core::PathExists(kPath));
    EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.bp"));

    SaveWithSeed(1);
    EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.bp")) << "no file, no backup";
    const std::vector<uint8_t> first = ReadBytes(kPath8);
    EXPECT_EQ(first, Buffer(m_Kit.SavedGame)) << "the whole capacity";
    SaveWithSeed(2);
    EXPECT_EQ(ReadBytes(kBackup8), first);
    const std::vector<uint8_t> second = ReadBytes(kPath8);
    // One minigame where the last capture had two, so the new state ends earlier in a buffer that
    // still holds the old bytes.
    SaveWithSeed(1, 1);
    EXPECT_EQ(ReadBytes(kBackup8), second);
    const std::vector<uint8_t> third = ReadBytes(kPath8);
    ASSERT_EQ(third.size(), first.size());
    const uint32_t count = 204 + m_Level->GetSaveSize() + 10970 + kScreenExtra;
    const uint32_t crc = count + 4 + kMinigameRecord;
    EXPECT_EQ(nf::LoadLE<uint32_t>(third.data() + crc), nf::core::Crc32(third.data(), crc));
    // The new CRC stands where the second record used to start. From there up to the old CRC's end
    // the bytes are those of the second save, and beyond that the buffer was never written and is
    // still zero.
    EXPECT_TRUE(std::equal(third.begin() + crc + 4, third.begin() + count + 4 + 2 * kMinigameRecord + 4,
                           second.begin() + crc + 4))
        << "a shorter capture leaves the longer one's bytes behind its CRC";
    EXPECT_TRUE(std::all_of(third.begin() + count + 8 + 2 * kMinigameRecord, third.end(),
                            [](uint8_t byte) { return byte == 0; }));
    EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.tmp"));
}

/// Fails the `failAt`th step of the file replacements from now on, as a full disk or a failed flush does.
struct StepFailure
{
    // Counts on through both replacements of one write, so step 5 is the first step of the saved
    // game and not of the backup.
    int Steps = 0;
    int FailAt = 0;

    static bool Hook(nf::platform::EReplaceStep step, void* context)
    {
        auto* self = static_cast<StepFailure*>(context);
        ++self->Steps;
        // Returning false makes the step fail. Rename steps always succeed here, so steps 3 and 7
        // cannot be chosen, and a FailAt of 0 fails nothing because the count starts at 1.
        return step == nf::platform::EReplaceStep::Renamed || self->Steps != self->FailAt;
    }
};

// Before each case the save holds seed 2, the backup seed 1 and the buffer seed 3. Whichever step
// fails, each file must equal one complete state, and the write must report failure.
TEST_F(SavedGame, AFailedWriteKeepsBothFilesWhole)
{
    SaveWithSeed(1);
    SaveWithSeed(2);
    const std::vector<uint8_t> backup = ReadBytes(kBackup8);
    const std::vector<uint8_t> saved = ReadBytes(kPath8);
    m_Kit.Screen.Fill(3);
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    const std::vector<uint8_t> captured = Buffer(m_Kit.SavedGame);

    // Each replacement writes, flushes, renames and flushes its folder: the backup's steps 1 to 4, then the saved
    // game's 5 to 8. A failed folder flush comes after the rename, so that file already holds its new bytes.
    struct Case
    {
        // Loaded is the seed a load gives afterwards. With a failure at 4 the backup already
        // equals the save, but the save is not attempted, so 2 loads; at 8 the new save is in
        // place although Write returned false, so 3 loads.
        int FailAt;
        const std::vector<uint8_t>* Save;
        const std::vector<uint8_t>* Backup;
        int Loaded;
    };
    for (const Case& c : {Case{1, &saved, &backup, 2}, Case{2, &saved, &backup, 2}, Case{4, &saved, &saved, 2},
                          Case{5, &saved, &saved, 2}, Case{6, &saved, &saved, 2}, Case{8, &captured, &saved, 3}})
    {
        StepFailure failure{0, c.FailAt};
        nf::platform::SetReplaceStepHook(&StepFailure::Hook, &failure);
        nf::test::CLogCapture log;
        EXPECT_FALSE(m_Kit.SavedGame.Write(kPath)) << c.FailAt;
        // Unhooks before anything else, since the hook is global and its context is a local that
        // ends with this iteration.
        nf::platform::SetReplaceStepHook(nullptr, nullptr);
        EXPECT_TRUE(log.Contains("saved game: cannot")) << log.GetText();
        EXPECT_EQ(ReadBytes(kPath8), *c.Save) << c.FailAt;
        EXPECT_EQ(ReadBytes(kBackup8), *c.Backup) << c.FailAt;
        EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.tmp"));
        EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.bp.tmp"));
        EXPECT_EQ(LoadedSeed(), c.Loaded) << c.FailAt;
        // Puts both files back for the next case. The captured buffer needs no such care, as
        // LoadedSeed changes the parts and not the buffer.
        nf::test::WriteFile(kPath8, saved);
        nf::test::WriteFile(kBackup8, backup);
    }
}

// Cuts the save in half, so that a load has to use the backup, and then checks that the next write
// does not copy the broken file over it. Losing the backup at that point would leave no good state
// if the write failed.
TEST_F(SavedGame, ARefusedFileIsNeverBackedUpAndTheLoadFallsBackToTheBackup)
{
    SaveWithSeed(1);
    SaveWithSeed(2);
    const std::vector<uint8_t> backup = ReadBytes(kBackup8);
    std::vector<uint8_t> broken = ReadBytes(kPath8);
    broken.resize(broken.size() / 2);
    nf::test::WriteFile(kPath8, broken);

    ForgetParts();
    const std::optional<LoadedGame> game = LoadSavedGame(kPath, m_Kit.GetParts());
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->FromBackup);
    EXPECT_EQ(m_Kit.Screen.GetSeed(), 1);
    EXPECT_EQ(ReadBytes(kPath8), broken) << "a refused file stays as it is";

    m_Kit.Level = m_Level.get();
    SaveWithSeed(3);
    EXPECT_EQ(ReadBytes(kBackup8), backup) << "the broken file did not replace the good backup";
    EXPECT_EQ(LoadedSeed(), 3);

    ASSERT_TRUE(nf::core::RemoveFile(kPath));
    EXPECT_EQ(LoadedSeed(), 1) << "a missing file falls back too";
    ASSERT_TRUE(nf::core::RemoveFile(u"saves/abcd1234.save.bp"));
    EXPECT_EQ(LoadedSeed(), -1);
}

// Covers a refusal that comes late, once the first file's screen records are already in the parts.
// Those must be discarded, or the backup would load on top of them.
TEST_F(SavedGame, ALoadRefusedAfterTheScriptsStartedDiscardsThePartsBeforeTheBackupLoads)
{
    SaveWithSeed(1, 4);
    SaveWithSeed(2, 4);
    std::vector<uint8_t> bytes = ReadBytes(kPath8);
    // A minigame tag that does not check out, after the screen records loaded.
    const uint32_t tag = 204 + m_Level->GetSaveSize() + 10970 + kScreenExtra + 4 + kMinigameRecord + 8;
    bytes[tag] = 'x';
    nf::test::WriteFile(kPath8, bytes);
    ForgetParts();
    const std::optional<LoadedGame> game = LoadSavedGame(kPath, m_Kit.GetParts());
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->FromBackup);
    EXPECT_EQ(m_Kit.Screen.DiscardCount, 1);
    // One load for each file. Exactly 4 minigames afterwards shows that none from the refused file
    // stayed behind.
    EXPECT_EQ(m_Kit.Screen.LoadCount, 2);
    EXPECT_EQ(m_Kit.Minigames.Minigames.size(), 4u);
    EXPECT_EQ(m_Kit.Screen.GetSeed(), 1);
}

/// The offset of the CRC in a file of `minigames` fake minigame records.
uint32_t CrcOffset(const qe::CLevel& level, int minigames)
{
    // The fixed parts add up to 11878 bytes plus the level's size; each minigame then pushes the
    // CRC back by one record.
    return 204 + level.GetSaveSize() + 10970 + kScreenExtra + 4 + minigames * kMinigameRecord;
}

// A game loaded from the backup must not lose it to the damaged save. The backup is kept through
// the first write, and is replaced by the second only if the first one succeeded.
TEST_F(SavedGame, AGameFromTheBackupKeepsItUntilAWholeFileIsWrittenWhicheverStepFails)
{
    SaveWithSeed(1);
    SaveWithSeed(2);
    const std::vector<uint8_t> backup = ReadBytes(kBackup8);
    std::vector<uint8_t> damaged = ReadBytes(kPath8);
    damaged[204] ^= 1; // the level's scene count: refused after the header checked out

    // The first write of a game from the backup makes no backup: its steps are the saved game's write, flush, rename
    // and folder flush. 0 fails none; after a failed folder flush (4) the file holds the new state.
    for (const int failAt : {0, 1, 2, 4})
    {
        nf::test::WriteFile(kPath8, damaged);
        nf::test::WriteFile(kBackup8, backup);
        ForgetParts();
        // Shares the kit's parts but has its own buffer and its own record of which file can
        // become the backup.
        CSavedGame saved(m_Kit.Screen, m_Kit.Minigames); // a new game window's
        const std::optional<LoadedGame> game = LoadSavedGame(kPath, m_Kit.GetParts());
        ASSERT_TRUE(game && game->FromBackup);
        saved.Allocate(*game->Level);
        // Tells the save object that the game came from the backup; the first write then leaves
        // that file alone.
        saved.OnLoaded(*game);
        m_Kit.Screen.Fill(3);
        ASSERT_TRUE(saved.Capture(game->Level.get(), nf::Name("S1")));
        StepFailure failure{0, failAt};
        nf::platform::SetReplaceStepHook(&StepFailure::Hook, &failure);
        nf::test::CLogCapture log;
        EXPECT_EQ(saved.Write(kPath), failAt == 0) << failAt;
        nf::platform::SetReplaceStepHook(nullptr, nullptr);
        EXPECT_TRUE(log.Contains("saved game: saves/abcd1234.save.bp stays as it is")) << log.GetText();
        EXPECT_EQ(ReadBytes(kBackup8), backup) << failAt << ": the refused file never replaces the backup";
        // Failures at 1 and 2 leave the damaged file in place, so the load falls back to seed 1.
        // With 0 and 4 the new file was renamed into place and gives 3.
        EXPECT_EQ(LoadedSeed(), failAt == 0 || failAt == 4 ? 3 : 1) << failAt;

        // Only a file this game wrote whole becomes the backup; one whose write was reported failed does not.
        const std::vector<uint8_t> first = ReadBytes(kPath8);
        // The load just above overwrote the screen's records, so they are filled again before the
        // second capture.
        m_Kit.Screen.Fill(4);
        ASSERT_TRUE(saved.Capture(game->Level.get(), nf::Name("S1")));
        ASSERT_TRUE(saved.Write(kPath));
        EXPECT_EQ(ReadBytes(kBackup8), failAt == 0 ? first : backup) << failAt;
        EXPECT_EQ(LoadedSeed(), 4) << failAt;
        // The kit's minigames outlive this iteration's game, so what was loaded into them is
        // dropped before its level goes away.
        m_Kit.Minigames.DiscardLoadedState();
    }
}

// Tells two kinds of damage apart. A file whose content does not check out never loads, while one
// with just a wrong CRC gives way to an intact backup and still loads if there is none.
TEST_F(SavedGame, AFileWithAWrongCrcGivesWayToAnIntactBackupAndEveryStepIsLogged)
{
    SaveWithSeed(1);
    SaveWithSeed(2);
    const std::vector<uint8_t> goodBackup = ReadBytes(kBackup8);
    const std::vector<uint8_t> goodSave = ReadBytes(kPath8);
    const uint32_t crc = CrcOffset(*m_Level, 2);
    // Flips the CRC alone, leaving the content loadable.
    const auto withCrc = [crc](std::vector<uint8_t> bytes) {
        bytes[crc] ^= 0xFF;
        return bytes;
    };
    // Flips a bit in the level's scene count. This also makes the CRC wrong, but the refusal is
    // what is reported.
    const auto refused = [](std::vector<uint8_t> bytes) {
        bytes[204] ^= 1;
        return bytes;
    };
    struct Case
    {
        const char* What;
        std::vector<uint8_t> Save;
        std::vector<uint8_t> Backup;
        // The save holds seed 2 and the backup seed 1, so this tells which one was loaded; -1
        // means neither. CrcMatches speaks of the file that was loaded, not of the one passed
        // over.
        int Seed;
        bool FromBackup;
        bool CrcMatches;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"the file's CRC",
         withCrc(goodSave),
         goodBackup,
         1,
         true,
         true,
         {"the CRC of saves/abcd1234.save does not match",
          "falling back to saves/abcd1234.save.bp, whose CRC matches"}},
        {"both CRCs",
         withCrc(goodSave),
         withCrc(goodBackup),
         2,
         false,
         false,
         {"the CRC of saves/abcd1234.save does not match",
          "the CRC of saves/abcd1234.save.bp does not match either; saves/abcd1234.save loads all the same"}},
        {"the file's CRC, a refused backup",
         withCrc(goodSave),
         refused(goodBackup),
         2,
         false,
         false,
         {"saves/abcd1234.save.bp does not load (its level state does not check out); saves/abcd1234.save loads"}},
        {"a refused file, the backup's CRC",
         refused(goodSave),
         withCrc(goodBackup),
         1,
         true,
         false,
         {"refusing saves/abcd1234.save: its level state does not check out", "falling back to saves/abcd1234.save.bp",
          "the CRC of saves/abcd1234.save.bp does not match"}},
        {"both refused",
         refused(goodSave),
         refused(goodBackup),
         -1,
         false,
         false,
         {"refusing saves/abcd1234.save: its level state does not check out",
          "refusing saves/abcd1234.save.bp as well: its level state does not check out; neither file loads"}},
    };
    for (const Case& c : cases)
    {
        nf::test::WriteFile(kPath8, c.Save);
        nf::test::WriteFile(kBackup8, c.Backup);
        ForgetParts();
        nf::test::CLogCapture log;
        const std::optional<LoadedGame> game = LoadSavedGame(kPath, m_Kit.GetParts());
        EXPECT_EQ(game ? m_Kit.Screen.GetSeed() : -1, c.Seed) << c.What;
        EXPECT_EQ(game && game->FromBackup, c.FromBackup) << c.What;
        for (const std::string& line : c.Lines)
            EXPECT_TRUE(log.Contains("saved game: " + line)) << c.What << "\n" << log.GetText();
        EXPECT_EQ(ReadBytes(kPath8), c.Save) << c.What << ": loading writes nothing";
        EXPECT_EQ(ReadBytes(kBackup8), c.Backup) << c.What;
        if (!game)
            continue;
        EXPECT_EQ(game->CrcMatches, c.CrcMatches) << c.What;

        // A game from the backup keeps it; a file that loaded whole, good CRC or not, becomes the next backup.
        CSavedGame saved(m_Kit.Screen, m_Kit.Minigames);
        saved.Allocate(*game->Level);
        saved.OnLoaded(*game);
        ASSERT_TRUE(saved.Capture(game->Level.get(), nf::Name("S1")));
        ASSERT_TRUE(saved.Write(kPath));
        EXPECT_EQ(ReadBytes(kBackup8), c.FromBackup ? c.Backup : c.Save) << c.What;
        m_Kit.Minigames.DiscardLoadedState();
    }

    // No file at all is no refusal.
    ASSERT_TRUE(nf::core::RemoveFile(kPath));
    ASSERT_TRUE(nf::core::RemoveFile(u"saves/abcd1234.save.bp"));
    // A new capture, so that refusals logged by the cases above cannot be found in the search for
    // "refusing".
    nf::test::CLogCapture log;
    EXPECT_EQ(LoadedSeed(), -1);
    EXPECT_THAT(log.GetLines(),
                testing::Contains(testing::HasSubstr("saved game: there is none at saves/abcd1234.save")));
    EXPECT_FALSE(log.Contains("refusing"));
}

/// Steps of a write, in order: the backup's write, flush, rename and folder flush, then the saved game's.
enum CrashPoint
{
    // Starts at 1 to match KillAtStep, which counts a step before comparing.
    BackupWritten = 1,
    BackupFlushed,
    BackedUp,
    BackupFolderFlushed,
    TemporaryWritten,
    TemporaryFlushed,
    Renamed,
    FolderFlushed,
    // The value 9, one more than the eight steps of a write, so the count never reaches it and the
    // write finishes.
    NoCrash,
};

// Set in the forked child alone. The parent's copies stay 0, so each child starts counting from
// zero without a reset.
int g_KillAt = 0;
int g_Steps = 0;

bool KillAtStep(nf::platform::EReplaceStep /*step*/, void* /*context*/)
{
    // SIGKILL cannot be caught, so no cleanup or destructor runs, much as when the process is
    // killed from outside. The hook is called once the step's work is done, so a kill at Renamed
    // finds the new file already in place.
    if (++g_Steps == g_KillAt)
        raise(SIGKILL);
    return true;
}

// Runs the write in a child process that dies at a chosen step, then loads in the parent whatever
// the child left on disk.
TEST_F(SavedGame, AWriteKilledAtAnyStepLeavesTheOldOrTheNewState)
{
    SaveWithSeed(1);
    SaveWithSeed(2);
    const std::vector<uint8_t> oldBackup = ReadBytes(kBackup8);
    const std::vector<uint8_t> oldSave = ReadBytes(kPath8);
    for (int killAt = BackupWritten; killAt <= NoCrash; ++killAt)
    {
        nf::test::WriteFile(kPath8, oldSave);
        nf::test::WriteFile(kBackup8, oldBackup);
        // Needed in every round, since LoadedSeed at the end of the previous one replaced the
        // screen's records. Capturing before the fork leaves just the write to the child.
        m_Kit.Screen.Fill(3);
        ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            g_KillAt = killAt;
            nf::platform::SetReplaceStepHook(&KillAtStep, nullptr);
            const bool written = m_Kit.SavedGame.Write(kPath);
            // Ends the child at once, without running the parent's exit handlers or the remaining
            // tests a second time.
            _exit(written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killAt == NoCrash)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killAt;

        const int seed = LoadedSeed();
        // Killed at step 6, the new state is complete but still under its temporary name, so seed
        // 2 loads; from step 7 on it is 3. The backup changes in the same way at step 3.
        EXPECT_EQ(seed, killAt >= Renamed ? 3 : 2) << "killed at step " << killAt;
        const std::vector<uint8_t> backup = ReadBytes(kBackup8);
        EXPECT_EQ(backup, killAt >= BackedUp ? oldSave : oldBackup) << "killed at step " << killAt;
    }
    // What a killed write left over is cleared away by the next one.
    nf::test::WriteFile("saves/abcd1234.save.tmp", "partial");
    m_Kit.Screen.Fill(4);
    ASSERT_TRUE(m_Kit.SavedGame.Capture(m_Level.get(), nf::Name("S1")));
    EXPECT_TRUE(m_Kit.SavedGame.Write(kPath));
    EXPECT_EQ(LoadedSeed(), 4);
    EXPECT_FALSE(nf::core::PathExists(u"saves/abcd1234.save.tmp"));
}

} // namespace
} // namespace game

namespace game
{
namespace
{

// Without a current profile the call returns false and leaves the caller's string as it was.
TEST(SavedGamePath, IsTheCurrentProfilesAndNoneWithoutOne)
{
    nf::test::CFakeApplication app;
    nf::graphics::CRenderer renderer;
    app.Renderer = &renderer;
    CProfileManager profiles(u"saves");
    std::u16string path = u"kept";
    EXPECT_FALSE(GetSavedGamePath(profiles, path));
    EXPECT_EQ(path, u"kept");
    Profile* profile = profiles.CreateProfile(u"Ann");
    ASSERT_NE(profile, nullptr);
    profiles.SetCurrentProfile(profile);
    ASSERT_TRUE(GetSavedGamePath(profiles, path));
    // The file is named after the profile's Uid and not after the name "Ann" it was created with.
    EXPECT_EQ(path, u"saves/" + nf::core::Utf8ToWide(profile->Uid.GetText()) + u".save");
}

} // namespace
} // namespace game
