/*
 * Plays the sample level's replay and examines the saved games it makes along the way. Each one
 * must split into fields without a gap, and a byte changed in it must be reported under the right
 * record and field. The first save is also compared with known values. Since minigame records have
 * no length of their own, a second file with two of them is built from each save to try out how
 * their ends are found.
 */
#include "tests/game/playthrough/SavedGameFields.h"
#include "tests/game/playthrough/Playthrough.h"

#include "engine/core/Crc32.h"
#include "game/play/Minigame.h"
#include "quest/BinaryStream.h"

#include <algorithm>

namespace game::test
{
namespace
{

using testing::StartsWith;

// Returns the first match or null. The pointer leads into `fields`, so it is valid only while that
// object lives unchanged.
const SavedField* FindField(const SavedGameFields& fields, std::string_view record, std::string_view field)
{
    const auto found = std::find_if(fields.Fields.begin(), fields.Fields.end(), [&](const SavedField& each) {
        return each.Record == record && each.Field == field;
    });
    return found != fields.Fields.end() ? &*found : nullptr;
}

/// A saved game of the sample level's checkpoints, taken apart with the level that wrote it.
void CheckTheWalk(const std::string& save, const qe::CLevel& level)
{
    const SavedGameFields fields = DecodeSavedGame(nf::AsBytes(save), level);
    EXPECT_EQ(fields.Stopped, "");
    // A failed ASSERT leaves only this helper, not the test that called it. Here it protects the
    // back() calls below from an empty list.
    ASSERT_FALSE(fields.Fields.empty());
    // Every byte up to the CRC belongs to exactly one field.
    uint32_t next = 0;
    for (const SavedField& field : fields.Fields)
    {
        // Each field must begin where the one before it ended, starting at 0, so both gaps and
        // overlaps fail here.
        EXPECT_EQ(field.Offset, next) << field.Record << ", " << field.Field;
        next = field.Offset + field.Size;
    }
    EXPECT_EQ(fields.Fields.back().Record, "end");
    EXPECT_EQ(fields.Fields.back().Field, "crc");

    // One byte changed in a field is named by that field.
    const struct
    {
        const char* Record;
        const char* Field;
        uint32_t Byte; ///< Of the field: the text of a name begins at 8.
    } changes[] = {
        {"header", "scene name", 8},
        {"level", "scene 0 guid", 0},
        {"scene Bedroom", "visits", 0},
        {"scripts of Bedroom", "block 0 take_roses flags", 0},
        {"object Bedroom/Roses_inv", "flags", 0},
        {"inventory", "item 0", 9},
        {"hint button", "elapsed ms", 0},
        {"notepad tab notes", "current note", 0},
        {"notepad button", "unread", 0},
        {"map", "location 3 visited", 0},
        {"tutorial", "step", 1},
        {"end", "crc", 2},
    };
    // Each change is made in a fresh copy and flips one bit. In the scene name, byte 8 turns the
    // "B" of "Bedroom" (0x42) into "R" (0x52). Some changes, like that of the scene's guid, also
    // stop the walk of the changed file, but the field is kept before that and is still the first
    // to differ.
    for (const auto& change : changes)
    {
        const SavedField* field = FindField(fields, change.Record, change.Field);
        ASSERT_NE(field, nullptr) << change.Record << ", " << change.Field;
        std::string changed = save;
        changed[field->Offset + change.Byte] ^= 0x10;
        // Only the start of the line is compared: the expected value is known from the walk, while
        // the text after "got" depends on the flipped bit.
        EXPECT_THAT(DescribeFirstDifference(save, changed, level),
                    StartsWith(std::string(change.Record) + ", " + change.Field + " (offset " +
                               std::to_string(field->Offset) + "): expected " + field->Value + ", got "));
    }

    // After the CRC: the filler, then the size.
    std::string changed = save;
    changed.back() ^= 1;
    EXPECT_EQ(DescribeFirstDifference(save, changed, level),
              "the filler, offset " + std::to_string(save.size() - 1) + ": expected byte 0, got 1");
    EXPECT_EQ(DescribeFirstDifference(save, save + '\0', level), "the file size: expected " +
                                                                     std::to_string(save.size()) + " bytes, got " +
                                                                     std::to_string(save.size() + 1));
    EXPECT_EQ(DescribeFirstDifference(save, save, level), "");
}

/// What the bedroom done left, as the walk reads it.
void CheckTheBedroom(const std::string& save, const qe::CLevel& level)
{
    const SavedGameFields fields = DecodeSavedGame(nf::AsBytes(save), level);
    const struct
    {
        const char* Record;
        const char* Field;
        const char* Value;
    } values[] = {
        {"header", "level name", "\"sample\""},
        {"header", "scene name", "\"Bedroom\""},
        {"object Bedroom/Roses_inv", "flags", "0x2"},
        {"inventory", "item count", "1"},
        {"inventory", "item 0", "\"Bedroom_Closeup_Table/Table_Ether_Oil_inv\""},
        {"notepad tab notes", "note count", "1"},
        {"held item", "object", "\"\""},
        {"scripts of Bedroom", "block 0 take_roses flags", "1"},
        {"scripts of Bedroom_Closeup_Table", "block 0 oil_with_roses flags", "1"},
    };
    // Values are compared as the text the walk gives them: names carry their quotes, object flags
    // are in hex, and a block's flags are a plain decimal byte.
    for (const auto& expected : values)
    {
        const SavedField* field = FindField(fields, expected.Record, expected.Field);
        ASSERT_NE(field, nullptr) << expected.Record << ", " << expected.Field;
        EXPECT_EQ(field->Value, expected.Value) << expected.Record << ", " << expected.Field;
    }
}

/// The same saved game with two minigames' records after the screen's, its CRC computed again.
std::string WithTwoMinigames(const std::string& save, const qe::CLevel& level)
{
    const SavedGameFields fields = DecodeSavedGame(nf::AsBytes(save), level);
    const SavedField* count = FindField(fields, "minigames", "count");
    // ASSERT cannot be used in a function that returns a value. The empty string makes the
    // caller's size comparison fail instead.
    if (!count)
        return {};
    qe::CBinaryWriter writer;
    writer.Allocate(1024);
    writer.WriteInt(2);
    WriteRecordHeader(writer, "clock", 1);
    writer.WriteFloat(90);
    writer.WriteFloat(180);
    WriteRecordHeader(writer, "tumba", 2);
    for (const float angle : {10.0f, 20.0f, 30.0f})
        writer.WriteFloat(angle);
    // Everything from the old count on is cut off, with the old CRC and filler, and the new count
    // and records take its place.
    std::string games = save.substr(0, count->Offset) +
                        std::string(reinterpret_cast<const char*>(writer.GetBuffer()), writer.GetLength());
    uint8_t crc[4];
    // Computed before anything is appended, because the CRC covers exactly the bytes in front of
    // it. The zeros added afterwards bring the file back to the save's size and stay outside the
    // CRC.
    nf::StoreLE<uint32_t>(crc, nf::core::Crc32(games.data(), games.size()));
    games.append(reinterpret_cast<const char*>(crc), 4);
    games.resize(save.size(), '\0');
    return games;
}

/// Minigames' records have no length: each runs up to the next one's tag, the last up to the CRC.
void CheckTheMinigameRecords(const std::string& save, const qe::CLevel& level)
{
    const std::string games = WithTwoMinigames(save, level);
    ASSERT_EQ(games.size(), save.size());
    const SavedGameFields fields = DecodeSavedGame(nf::AsBytes(games), level);
    EXPECT_EQ(fields.Stopped, "");
    std::vector<std::string> names;
    for (const SavedField& field : fields.Fields)
        if (field.Record.starts_with("minigame "))
            names.push_back(field.Record + ", " + field.Field + " = " + field.Value);
    // The tag is filed under the number alone, the values after it under number and tag. That the
    // words of "clock" stop after two shows that the tag of "tumba" was found as the end.
    EXPECT_THAT(names, testing::ElementsAre("minigame 0, tag = \"clock\"", "minigame 0 clock, check = 1",
                                            "minigame 0 clock, word 0 = 90 (as an integer 1119092736)",
                                            "minigame 0 clock, word 1 = 180 (as an integer 1127481344)",
                                            "minigame 1, tag = \"tumba\"", "minigame 1 tumba, check = 2",
                                            "minigame 1 tumba, word 0 = 10 (as an integer 1092616192)",
                                            "minigame 1 tumba, word 1 = 20 (as an integer 1101004800)",
                                            "minigame 1 tumba, word 2 = 30 (as an integer 1106247680)"));
    const SavedField* word = FindField(fields, "minigame 1 tumba", "word 1");
    ASSERT_NE(word, nullptr);
    std::string changed = games;
    // 20 is stored as 00 00 A0 41; flipping the lowest bit of the last byte gives 00 00 A0 40,
    // which is 5. The changed file's list ends at the minigame count, so its side of the report
    // shows raw bytes.
    changed[word->Offset + 3] ^= 0x01;
    // The changed file's CRC no longer checks out, which hides where its records end: it is read along the other's.
    EXPECT_EQ(DescribeFirstDifference(games, changed, level),
              "minigame 1 tumba, word 1 (offset " + std::to_string(word->Offset) +
                  "): expected 20 (as an integer 1101004800), got bytes 00 00 A0 40");
}

TEST_F(CPlaythrough, ASavedGameIsTakenApartAlongItsLayoutAndNamesWhatDiffers)
{
    int saves = 0;
    // Set before the replay starts so that the first save is not missed. `saves` is captured by
    // reference and counts across calls.
    m_OnSaveMark = [&saves](const std::string& save, const qe::CLevel& level) {
        // The known values describe the state after the bedroom, so they are compared with the
        // first save only; the other checks hold for each save.
        if (++saves == 1)
            CheckTheBedroom(save, level);
        CheckTheWalk(save, level);
        CheckTheMinigameRecords(save, level);
    };
    Start();
    StartReplay(NF_SAMPLE_LEVEL_REPLAY);
    int passes = 0;
    ASSERT_TRUE(PlayToTheEnd(100000, passes));
    // The checks run inside the callback, so without this count a replay that never saved would
    // pass.
    EXPECT_EQ(saves, 9);
}

} // namespace
} // namespace game::test
